#include "flow/StoredSoundSetting.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"

namespace cakery {

void StoredSoundSetting::Awake() { Apply(*this); }

void StoredSoundSetting::Apply(Script& from) {
  Engine* e = from.engine();
  if (!e) return;
  // Before the first menu ("Vib" not made yet) the game plays; after it, only a stored "Sound" other than 0 does.
  const SettingsStore& s = from.store();
  const bool on = !s.HasKey("Vib") || s.GetInt("Sound") != 0;
  e->audio().SetMasterVolume(on ? 1.0f : 0.0f);
}

}  // namespace cakery

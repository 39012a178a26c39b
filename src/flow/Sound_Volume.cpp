/*
 * Silences the sound source on its own object at start, then raises it to 0.4 in one step two
 * seconds later.
 */
#include "flow/Sound_Volume.h"

#include "platform/audio/SoundSource.h"
#include "platform/core/GameObject.h"

namespace cakery {

void Sound_Volume::Start() {
  Ref<SoundSource> source = gameObject().GetComponent<SoundSource>();
  source->SetVolume(0);
  Invoke([source] { source->SetVolume(0.4f); }, 2.0);
}

}  // namespace cakery

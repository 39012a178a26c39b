/*
 * Draws the sound toggle from the stored "Sound" value and, on a press, changes the two buttons,
 * the master volume and the store together. Awake publishes the object through current and Start
 * then draws it, so another screen that writes the same key can call ShowStored to bring it up to
 * date. The button that shows sound as on is the one that mutes, and the other one unmutes.
 */
#include "flow/Sound_Script_tw.h"

#include "flow/Sound_Effect.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"

namespace cakery {

Ref<Sound_Script_tw> Sound_Script_tw::current;

void Sound_Script_tw::Describe(ClassBuilder<Sound_Script_tw>& c) {
  c.Field("soundonbtn", &Sound_Script_tw::soundonbtn)
      .Field("soundoffbtn", &Sound_Script_tw::soundoffbtn)
      .Handler("OnclickSoundOn", &Sound_Script_tw::OnclickSoundOn)
      .Handler("OnclickSoundOff", &Sound_Script_tw::OnclickSoundOff);
}

void Sound_Script_tw::Awake() { current = this; }

void Sound_Script_tw::Start() { ShowStored(); }

void Sound_Script_tw::ShowStored() {
  // A save without the key reads as 1 here, so the toggle starts out showing sound on.
  const bool on = store().GetInt("Sound", 1) != 0;
  if (soundonbtn) soundonbtn->SetActive(on);
  if (soundoffbtn) soundoffbtn->SetActive(!on);
}

void Sound_Script_tw::Click() {
  GameObject* manager = engine() ? engine()->Find("Sound_Manager") : nullptr;
  Ref<Sound_Effect> player = manager ? manager->GetComponent<Sound_Effect>() : Ref<Sound_Effect>();
  player->Click_SoundPlay();
}

void Sound_Script_tw::SetGlobalVolume(float volume) {
  // Scales every voice of the app; 0 mutes the game.
  if (engine()) engine()->audio().SetMasterVolume(volume);
}

void Sound_Script_tw::OnclickSoundOn() {
  Click();  // before muting, so the press is heard
  SetGlobalVolume(0);
  soundoffbtn->SetActive(true);
  soundonbtn->SetActive(false);
  store().SetInt("Sound", 0);
}

void Sound_Script_tw::OnclickSoundOff() {
  SetGlobalVolume(1);
  Click();  // after unmuting, so the press is heard
  soundoffbtn->SetActive(false);
  soundonbtn->SetActive(true);
  store().SetInt("Sound", 1);
}

}  // namespace cakery

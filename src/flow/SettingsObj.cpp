#include "flow/SettingsObj.h"

#include "flow/Sound_Script_tw.h"
#include "monetization/AdsManager.h"
#include "monetization/MonetizationServices.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/UIImage.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

void SettingsObj::Describe(ClassBuilder<SettingsObj>& c) {
  c.Field("Pop", &SettingsObj::Pop)
      .Field("SoundImg", &SettingsObj::SoundImg)
      .Field("VibImg", &SettingsObj::VibImg)
      .Field("OnSp", &SettingsObj::OnSp)
      .Field("OffSp", &SettingsObj::OffSp)
      .Handler("VibClick", &SettingsObj::VibClick)
      .Handler("SoundClick", &SettingsObj::SoundClick)
      .Handler("PrivacyPolicy", &SettingsObj::PrivacyPolicy)
      .Handler("RateUs", &SettingsObj::RateUs);
}

void SettingsObj::SetGlobalVolume(float volume) {
  // Scales every voice of the app; 0 mutes the game.
  if (engine()) engine()->audio().SetMasterVolume(volume);
}

void SettingsObj::OnEnable() {
  if (Pop) tweens().ScaleTo(*Pop, 1.0f, 0.25f);
  if (store().GetInt("Sound") == 0) {
    SetGlobalVolume(0);
    SoundImg->image = OffSp;
  }
  if (store().GetInt("Vib") == 0) VibImg->image = OffSp;
}

void SettingsObj::OnDisable() {
  // Starting the next showing from 0.9 gives the popup its small grow.
  if (Pop) Pop->transform.localScale = {0.9f, 0.9f, 0.9f};
}

void SettingsObj::VibClick() {
  bool on = store().GetInt("Vib") != 0;
  VibImg->image = on ? OffSp : OnSp;
  store().SetInt("Vib", on ? 0 : 1);
}

void SettingsObj::SoundClick() {
  bool on = store().GetInt("Sound") != 0;
  SetGlobalVolume(on ? 0.0f : 1.0f);
  SoundImg->image = on ? OffSp : OnSp;
  store().SetInt("Sound", on ? 0 : 1);
  if (Sound_Script_tw* corner = Sound_Script_tw::current.Get()) corner->ShowStored();
}

void SettingsObj::PrivacyPolicy() {
  // Opens the privacy-policy page outside the app, or toasts that it is missing.
  AdsManager::Instance->VisitPrivacyPolicy();
}

void SettingsObj::RateUs() {
  const auto& config = MonetizationServices::GameConfig();
  std::string address = config.is_object() ? config.value("storePageUrl", std::string()) : std::string();
  if (address.empty()) {
    Log::Warning("RateUs: no storePageUrl in the game configuration");
    return;
  }
  // Opens the address in the system's browser or store (recorded as a "url" trace event headless).
  Services::Current().urlOpener.Open(address);
}

}  // namespace cakery

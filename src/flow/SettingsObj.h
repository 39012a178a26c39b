#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

class UIImage;

// The settings popup: sound and vibration toggles, privacy policy and rate-us buttons.
class SettingsObj : public Script {
 public:
  Ref<GameObject> Pop;
  Ref<UIImage> SoundImg;
  Ref<UIImage> VibImg;
  std::string OnSp;
  std::string OffSp;

  void OnEnable() override;
  void OnDisable() override;
  void VibClick();
  void SoundClick();
  void PrivacyPolicy();
  void RateUs();

  static void Describe(ClassBuilder<SettingsObj>& c);

 private:
  void SetGlobalVolume(float volume);
};

}  // namespace cakery

#pragma once

#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// The no-internet popup's own script: pauses the game behind it and hides the banners while it is shown.
class NoInternetPanel : public Script {
 public:
  bool PauseTimeScale = true;
  bool MuteAudioListner = true;

  // The retry button: closes the popup when online, else says so (English) or opens the Wi-Fi picker.
  void Panel_RetryBtn();

  void Start() override;
  void OnDestroy() override;

  static void Describe(ClassBuilder<NoInternetPanel>& c);

 private:
  void PauseBackground(bool value);
  bool shown_ = false;
};

}  // namespace cakery

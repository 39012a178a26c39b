#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace cakery {

// The loading scene's script. So far it holds only what the ad panel's AnimCom calls; the loading scene's cake
// animation, its interstitial decision and its hand-off come with the loading scene itself.
class LoadingHandler : public Script {
 public:
  // The running loading scene's script; empty otherwise.
  static Ref<LoadingHandler> instance;

  void Awake() override;
  // Hides the ad panel and opens the stored scene 1 s later; comes with the loading scene.
  void LoadLevel();
};

}  // namespace cakery

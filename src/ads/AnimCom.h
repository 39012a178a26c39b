#pragma once

#include <string>

#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// The ad panel's script: the one place that requests the interstitial of a break point and resumes the scene
// that stopped for it. It takes the first pending ad-break flag, in the order oven, strawberry decoration,
// whisking, doll decoration, caramel decoration; with none pending it is the loading scene's panel.
class AnimCom : public Script {
 public:
  // Seconds from the request to the continuation, whether or not an ad was shown.
  static constexpr double kContinueDelay = 0.1;

  // Requests the pending break's interstitial and schedules its continuation; the panel's animation calls it.
  void LoadAd();

  // The continuations, each run kContinueDelay after its request.
  void SetActiveFalse();
  void SetActiveFalseForOven();
  void SetActiveFalseForDecor();
  void SetActiveFalseForWisk();
  void SetActiveFalseForDoll();
  void SetActiveFalseForCaramel();

  static void Describe(ClassBuilder<AnimCom>& c);

 private:
  static void RequestInterstitial(const std::string& placementName);
  void Hide();
};

}  // namespace cakery

#pragma once

#include <string>

#include "ads/AdBreaks.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// The ad panel's script: the one place that requests the interstitial of a break point and resumes the scene
// that stopped for it. It takes the first pending in-scene break of AdBreaks; with none pending it is the loading
// scene's panel.
class AnimCom : public Script {
 public:
  // Seconds from the request to the continuation, whether or not an ad was shown.
  static constexpr double kContinueDelay = 0.1;

  // Requests the pending break's interstitial and schedules its continuation; the panel's animation calls it.
  void LoadAd();

  // The loading scene's continuation: it hides its panel and opens the stored scene.
  void SetActiveFalse();

  static void Describe(ClassBuilder<AnimCom>& c);

 private:
  static void RequestInterstitial(const std::string& placementName);
  // An in-scene break's continuation: the scene carries on and the panel goes.
  void ResumeScene(const AdBreak& adBreak);
};

}  // namespace cakery

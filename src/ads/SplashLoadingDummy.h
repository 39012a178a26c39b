#pragma once

#include "ads/SplashCallback.h"
#include "platform/core/GameObject.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// Holds the splash scene's visible content back until the privacy policy is accepted, so the splash sequence
// starts only then.
class SplashLoadingDummy : public SplashCallback {
 public:
  Ref<GameObject> Canvas;  // the splash content, inactive in the scene

  // Shows Canvas.
  void OnPolicyAccepted() override;

  static void Describe(ClassBuilder<SplashLoadingDummy>& c);
};

}  // namespace cakery

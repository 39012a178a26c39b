#pragma once

#include "platform/core/Script.h"

namespace cakery {

// What the splash scene's privacy-policy gate (SplashManager) tells once the player has accepted the policy: at
// once on launches after the first acceptance.
class SplashCallback : public Script {
 public:
  virtual void OnPolicyAccepted() = 0;
};

}  // namespace cakery

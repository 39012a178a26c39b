#pragma once

#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// A panel shown once per run until the player's first touch, which stops the next app-open ad from showing
// by itself as soon as it loads.
class AppOpenStandby : public Script {
 public:
  // The ad service keeps its own clock while the game is paused behind its ads and forms.
  bool RunsWhilePaused() const override { return true; }
  // True at the start of every run; cleared by the first qualifying touch.
  static bool flag;
  // Unscaled seconds since the panel started.
  float timer = 0;

  void Start() override;
  void Update() override;

  static void ResetStatics() { flag = true; }
  static void Describe(ClassBuilder<AppOpenStandby>& c);
};

}  // namespace cakery

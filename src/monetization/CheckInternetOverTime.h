#pragma once

#include <functional>

#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// Tests the connection about once a second of real time and reports each change.
class CheckInternetOverTime : public Script {
 public:
  // The ad service keeps its own clock while the game is paused behind its ads and forms.
  bool RunsWhilePaused() const override { return true; }
  std::function<void(bool)> statusChanged;
  float timer = -1;
  bool status = true;

  void SetCallback(std::function<void(bool)> onStatusChange) { statusChanged = std::move(onStatusChange); }
  void Update() override;

  static void Describe(ClassBuilder<CheckInternetOverTime>& c);
};

}  // namespace cakery

#pragma once

#include "platform/core/Math.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// The diagnostics overlay of a launch before the privacy policy is accepted: an invisible "Use Logs" button over
// the bottom-right corner for 10 s; its fifth press switches the service's logs on for good.
class MonetizationDebugger : public Script {
 public:
  // The ad service keeps its own clock while the game is paused behind its ads and forms.
  bool RunsWhilePaused() const override { return true; }
  static constexpr double kLifetime = 10;
  static constexpr int kPressesToEnable = 5;
  static constexpr const char* kLabel = "Use Logs";

  int logsCount = 0;
  float width = 0.2f;
  float height = 0.25f;
  // Immediate-mode screen rectangle (pixels, y down), worked out when the overlay is created.
  Rect buttonRect;
  Color transparent{1, 1, 1, 0};

  void Awake() override;
  void Start() override;
  void Update() override;
  // One press of the button.
  void Press();

  static void Describe(ClassBuilder<MonetizationDebugger>& c);
};

}  // namespace cakery

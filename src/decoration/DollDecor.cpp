/*
 * Gives the shared ending the doll scenes' style and adds a plate move in front of it. The ad
 * break is described by a static function, so its callback reaches the running script through
 * instance, which Awake sets.
 */
#include "decoration/DollDecor.h"

#include "platform/tween/TweenEngine.h"

namespace cakery {

bool DollDecor::IsDollCompleted = false;
Ref<DollDecor> DollDecor::instance;

namespace {
constexpr float kDollPlateSeconds = 0.3f;
}

DollDecor::DollDecor()
    : DecorationEnding({.adBreak = &DollDecor::AdBreakPoint,
                        .mrecAtCompletion = true,
                        .beforeEndButtons = 0,
                        .asksForReview = false,
                        .choicesVibrate = false}) {}

AdBreak DollDecor::AdBreakPoint() {
  return {"DollDecor", &IsDollCompleted, "SceneComplete", "Ad Showed Doll", [] {
            // Looked up when the callback runs, not when the break is described; with no running
            // script it does nothing.
            if (DollDecor* decor = instance.Get()) decor->AfterAdCompleted();
          }};
}

void DollDecor::Describe(ClassBuilder<DollDecor>& c) {
  c.Field("Plate", &DollDecor::Plate).Handler("AfterAdCompleted", &DollDecor::AfterAdCompleted);
  DescribeEnding(c);
}

void DollDecor::Awake() { instance = this; }

void DollDecor::CompleteScene() {
  // The plate is optional: without one the shared completion still runs.
  if (Plate) {
    tweens().MoveLocalY(*Plate, kPlateEndY, kDollPlateSeconds);
    tweens().ScaleTo(*Plate, kPlateEndScale, kDollPlateSeconds);
  }
  DecorationEnding::CompleteScene();
}

void DollDecor::AfterAdCompleted() { EndAfterAdBreak(); }

}  // namespace cakery

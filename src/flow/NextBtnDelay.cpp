/*
 * Shrinks its own object to nothing each time it is enabled, then scales it up over 0.2 s once the
 * delay has passed.
 */
#include "flow/NextBtnDelay.h"

#include "platform/tween/TweenEngine.h"

namespace cakery {

void NextBtnDelay::Describe(ClassBuilder<NextBtnDelay>& c) { c.Field("NextBtn", &NextBtnDelay::NextBtn); }

void NextBtnDelay::OnEnable() {
  NextBtn = &gameObject();
  NextBtn->transform.localScale = {0, 0, 0};
  StartSequence(PopIn());
}

StepSequence NextBtnDelay::PopIn() {
  co_await Wait(1.5);
  tweens().ScaleTo(*NextBtn, Vec3{0.8f, 0.8f, 0.6f}, 0.2f);
}

}  // namespace cakery

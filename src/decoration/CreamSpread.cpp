/*
 * Plays the piping as one sequence of tweens and waits, started by activation and held to a single
 * run by piped_. The waits add up to 0.5 + 0.1 + 1 + 0.4 + 1 = 3 s, the figure kRoutineSeconds
 * states, so a changed wait needs a matching change there.
 */
#include "decoration/CreamSpread.h"

#include "platform/tween/TweenEngine.h"

namespace cakery {

namespace {
constexpr float kConeJumpHeight = 2;
constexpr float kSqueeze = 0.3f;
const Vec3 kConeAway{10, 2, 0};
}  // namespace

void CreamSpread::Describe(ClassBuilder<CreamSpread>& c) {
  c.Field("TopCream", &CreamSpread::TopCream)
      .Field("BottomCream", &CreamSpread::BottomCream)
      .Field("Cone", &CreamSpread::Cone)
      .Field("ConeBone1", &CreamSpread::ConeBone1)
      .Field("ConeBone2", &CreamSpread::ConeBone2)
      .Field("ConePos", &CreamSpread::ConePos)
      .Field("ConePar", &CreamSpread::ConePar)
      .Field("OnComp", &CreamSpread::OnComp)
      .Field("SpreadCream", &CreamSpread::SpreadCream);
}

void CreamSpread::OnEnable() {
  if (piped_) return;
  piped_ = true;
  StartSequence(Pipe());
}

StepSequence CreamSpread::Pipe() {
  Cone->SetActive(true);
  tweens().JumpLocal(*Cone, ConePos, kConeJumpHeight, 1, 0.5f);
  co_await Wait(0.5);

  // The targets are offsets from where the bones stand now: a bone at x 0.1 closes to -0.2.
  tweens().MoveLocalX(*ConeBone1, ConeBone1->transform.localPosition.x - kSqueeze, 1);
  tweens().MoveLocalX(*ConeBone2, ConeBone2->transform.localPosition.x + kSqueeze, 1);
  ConePar->Play();
  co_await Wait(0.1);

  SpreadCream->Play();
  tweens().ScaleTo(*TopCream, 1, 1);
  co_await Wait(1);

  Vec3 bottom = BottomCream->transform.localScale;
  // Growth takes 0.6 s but the wait is 0.4 s, so the cone leaves while the lower layer is still
  // rising.
  tweens().ScaleTo(*BottomCream, Vec3{bottom.x, 1, bottom.z}, 0.6f);
  co_await Wait(0.4);

  ConePar->Stop();
  tweens().JumpLocal(*Cone, kConeAway, kConeJumpHeight, 1, 0.5f);
  // The cone's 0.5 s flight out, then a moment for the cream to settle before the next step is offered.
  co_await Wait(1.0);

  OnComp.Invoke();
}

}  // namespace cakery

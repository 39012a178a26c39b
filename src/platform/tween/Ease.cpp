#include "platform/tween/Ease.h"

#include <cmath>

#include "platform/core/Math.h"

namespace cakery {

namespace {
constexpr float kBackOvershoot = 1.70158f;

// Four falling arcs of shrinking height, each landing on 1.
float OutBounce(float t) {
  constexpr float kSteep = 7.5625f;
  constexpr float kSpan = 2.75f;
  if (t < 1 / kSpan) return kSteep * t * t;
  if (t < 2 / kSpan) {
    t -= 1.5f / kSpan;
    return kSteep * t * t + 0.75f;
  }
  if (t < 2.5f / kSpan) {
    t -= 2.25f / kSpan;
    return kSteep * t * t + 0.9375f;
  }
  t -= 2.625f / kSpan;
  return kSteep * t * t + 0.984375f;
}
}  // namespace

float EaseValue(Ease ease, float t) {
  // Exact ends, so a tween's last write lands precisely on its end value whatever the rounding inside.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (kBackOvershoot + 1) * u * u * u + kBackOvershoot * u * u;
    }
  }
  return t;
}

}  // namespace cakery

#pragma once

namespace cakery {

// How a tween's share of elapsed time turns into its share of the change.
enum class Ease { Linear, OutQuad, OutSine, InBounce, OutBounce, OutBack };

// The eased progress for linear progress t; exactly 0 at t <= 0 and exactly 1 at t >= 1.
float EaseValue(Ease ease, float t);

}  // namespace cakery

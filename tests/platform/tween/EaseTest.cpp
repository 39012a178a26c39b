/*
 * Checks easing curves as functions of progress, where 0 is the start and 1 the end. The
 * parameterized tests run over kEases and check the ends, the approach to them and the halfway
 * value; a separate test looks at the shape of the bounce and overshoot curves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/tween/Ease.h"

namespace cakery {
namespace {

struct EaseCase {
  const char* name;
  Ease ease;
  float atHalf;  // worked out by hand from the curve's formula
};

// OutBounce(0.5) lies on the second arc: 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75; OutBack(0.5) = 1 - 2.70158/8 + 1.70158/4.
const EaseCase kEases[] = {
    {"Linear", Ease::Linear, 0.5f},
    {"OutQuad", Ease::OutQuad, 0.75f},
    {"OutSine", Ease::OutSine, 0.70710678f},
    {"InBounce", Ease::InBounce, 0.234375f},
    {"OutBounce", Ease::OutBounce, 0.765625f},
    {"OutBack", Ease::OutBack, 1.0876975f},
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, StartsAtZeroAndEndsExactlyAtOne) {
  Ease ease = GetParam().ease;
  // The ends are compared exactly, so a tween can finish on its end value with no rounding left
  // over.
  EXPECT_EQ(EaseValue(ease, 0), 0.0f);
  EXPECT_EQ(EaseValue(ease, 1), 1.0f);
  EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f) << "progress before the start clamps";
  EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f) << "progress past the end clamps";
}

TEST_P(EaseTest, RunsSmoothlyIntoBothEnds) {
  // The exact ends must not hide a curve that jumps just inside them.
  Ease ease = GetParam().ease;
  EXPECT_NEAR(EaseValue(ease, 1e-3f), 0.0f, 0.01f);
  EXPECT_NEAR(EaseValue(ease, 1 - 1e-3f), 1.0f, 0.01f);
}

TEST_P(EaseTest, HalfwayGivesTheCurvesValue) {
  EXPECT_NEAR(EaseValue(GetParam().ease, 0.5f), GetParam().atHalf, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Eases, EaseTest, ::testing::ValuesIn(kEases),
                         [](const ::testing::TestParamInfo<EaseCase>& info) { return std::string(info.param.name); });

TEST(EaseShapeTest, BouncesLandOnOneAndStayInRangeWhileOutBackOvershoots) {
  // The first arc is 7.5625 * t * t, which gives 1 at t = 1/2.75. InBounce mirrors it as 1 -
  // OutBounce(1 - t), hence 0 at the mirrored point.
  EXPECT_NEAR(EaseValue(Ease::OutBounce, 1 / 2.75f), 1.0f, 1e-5f) << "the first arc lands on the end";
  EXPECT_NEAR(EaseValue(Ease::InBounce, 1 - 1 / 2.75f), 0.0f, 1e-5f);
  float highestBack = 0;
  for (int i = 0; i <= 100; ++i) {
    float t = i / 100.0f;
    EXPECT_GE(EaseValue(Ease::OutBounce, t), 0.0f) << t;
    EXPECT_LE(EaseValue(Ease::OutBounce, t), 1.0f + 1e-6f) << t;
    EXPECT_GE(EaseValue(Ease::InBounce, t), -1e-6f) << t;
    highestBack = std::max(highestBack, EaseValue(Ease::OutBack, t));
  }
  // The curve peaks near 1.1 at about t = 0.58, so the bound leaves room for the 0.01 steps.
  EXPECT_GT(highestBack, 1.05f) << "OutBack passes its end before settling";
}

}  // namespace
}  // namespace cakery

/*
 * Hands doll numbers to DollVariant::Current through the static SplashObj::DollCake_Num and checks
 * which doll comes back and whether a warning naming the scene is logged. One parameterised body
 * runs for each row of the table at the end.
 */
#include "flow/DollVariant.h"

#include <gtest/gtest.h>

#include "flow/SplashObj.h"
#include "platform/core/Log.h"

namespace cakery::testing {
namespace {

struct VariantCase {
  int handedOver;
  int made;
  bool warned;
};

class DollVariantCases : public ::testing::TestWithParam<VariantCase> {
 protected:
  // The number is static and outlives the test, so without this the last row's 1000 would still be
  // set for whatever runs next in the process.
  void TearDown() override { SplashObj::DollCake_Num = 0; }
};

TEST_P(DollVariantCases, KnownDollsPassAndAnyOtherNumberIsWarnedAboutAndMadeAsThePinkDoll) {
  Log::SetEcho(false);
  SplashObj::DollCake_Num = GetParam().handedOver;
  // Earlier rows may have warned already, so only the difference counts: 1 for the rows 4, -1 and
  // 1000, 0 for 0 to 3.
  const int warningsBefore = Log::WarningCount();
  EXPECT_EQ(DollVariant::Current("DollScene"), GetParam().made);
  EXPECT_EQ(Log::WarningCount() - warningsBefore, GetParam().warned ? 1 : 0);
  if (GetParam().warned) {
    EXPECT_NE(Log::LastLine().find("DollScene"), std::string::npos) << Log::LastLine();
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, DollVariantCases,
                         ::testing::Values(VariantCase{0, DollVariant::kPink, false},
                                           VariantCase{1, DollVariant::kYellow, false},
                                           VariantCase{2, DollVariant::kBlue, false},
                                           VariantCase{3, DollVariant::kYellow2, false},
                                           VariantCase{4, DollVariant::kPink, true},
                                           VariantCase{-1, DollVariant::kPink, true},
                                           VariantCase{1000, DollVariant::kPink, true}));

}  // namespace
}  // namespace cakery::testing

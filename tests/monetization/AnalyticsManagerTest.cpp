/*
 * Checks how lists of strings become JSON and how reported events reach the analytics record. The
 * payload cases call the static Payload directly and need no service, while the event tests create
 * the service first and read the events back by name.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "monetization/AnalyticsManager.h"
#include "monetization/MonetizationTestSupport.h"

namespace cakery::testing {
namespace {

struct PayloadCase {
  std::vector<std::string> data;
  std::string payload;
};

class AnalyticsPayload : public ::testing::TestWithParam<PayloadCase> {};

TEST_P(AnalyticsPayload, NestsEachStringInTheNextAndEscapesThem) {
  const PayloadCase& c = GetParam();
  // The last string is the innermost value and each earlier one is a key around what follows, so
  // A, B gives {"A":"B"}. A single string becomes a bare JSON string.
  EXPECT_EQ(AnalyticsManager::Payload(c.data), c.payload);
  // An empty list gives empty text, which is not valid JSON and must skip the parse.
  if (!c.payload.empty()) {
    // With exceptions turned off, parse returns a discarded value for bad input, so a broken
    // payload fails the check instead of throwing.
    EXPECT_FALSE(nlohmann::json::parse(c.payload, nullptr, false).is_discarded());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnalyticsPayload,
    ::testing::Values(PayloadCase{{"Progression", "Level_3", "Start"}, R"({"Progression":{"Level_3":"Start"}})"},
                      PayloadCase{{"X"}, R"("X")"}, PayloadCase{{"A", "B"}, R"({"A":"B"})"},
                      PayloadCase{{"Monetization", "PersonalizedAds", "True", "OBTAINED"},
                                  R"({"Monetization":{"PersonalizedAds":{"True":"OBTAINED"}}})"},
                      PayloadCase{{}, ""},
                      PayloadCase{{"Say \"hi\"", "back\\slash"}, R"({"Say \"hi\"":"back\\slash"})"},
                      PayloadCase{{"tab\there", "line\nbreak\x01"}, R"({"tab\there":"line\nbreak\u0001"})"}));

class AnalyticsEvents : public ServiceFixture {};

TEST_F(AnalyticsEvents, SendsTheCategoryAsTheEventName) {
  MakeService();
  AnalyticsManager::ReportCustomEvent(AnalyticsCategory::GameData, {"Progression", "Level_3", "Start"});
  AnalyticsManager::ReportCustomEvent(AnalyticsCategory::Extras, {"Monetization", "InternetPopup", "Show"});
  AnalyticsManager::ReportCustomEvent(AnalyticsCategory::Extras, {});

  auto game = Analytics("GameData");
  ASSERT_EQ(game.size(), 1u);
  EXPECT_EQ(game[0], nlohmann::json::parse(R"({"Progression":{"Level_3":"Start"}})"));
  auto extras = Analytics("Extras");
  ASSERT_EQ(extras.size(), 1u) << "an empty list sends nothing";
  EXPECT_EQ(extras[0]["Monetization"]["InternetPopup"], "Show");
}

TEST_F(AnalyticsEvents, AQuoteInAPlacementNameStaysInsideItsString) {
  MakeService();
  // The name is a static that ReportPlacement reads, so it has to be set first. Its quotes and
  // braces must not change the structure around it.
  AnalyticsManager::PlacementName = "Oven \"hot\" {Scene}";
  AnalyticsManager::ReportPlacement(AdFormat::RewardedInt);
  auto placements = Analytics("Placements");
  ASSERT_EQ(placements.size(), 1u);
  EXPECT_EQ(placements[0], nlohmann::json({{"RewardedInt", "Oven \"hot\" {Scene}"}}));
}

}  // namespace
}  // namespace cakery::testing

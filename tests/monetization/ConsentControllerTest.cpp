/*
 * Checks how stored purpose strings, the consent form and failed requests end up as the
 * personalised and area flags. The purpose cases write the stored values and call
 * CheckPurposeConsent directly, while the request tests go through Gather, which starts a request,
 * waits for its completion and hands back the error. Success, error and timeout must all leave
 * loading finished and ads allowed to start, so a consent failure does not block them.
 */
#include <gtest/gtest.h>

#include "monetization/ConsentController.h"
#include "monetization/ConsentPreferences.h"
#include "monetization/MonetizationTestSupport.h"

namespace cakery::testing {
namespace {

struct PurposeCase {
  const char* name;
  // The character at position n stands for purpose n, counted from 1, with 1 for given and 0 for
  // refused.
  std::string purposes;
  bool personalized;
};

class PurposeConsent : public ServiceFixture, public ::testing::WithParamInterface<PurposeCase> {};

TEST_P(PurposeConsent, PersonalisedAdsNeedPurposes1To4And7And9And10) {
  const PurposeCase& c = GetParam();
  AdsManager& ads = MakeService();
  engine.store().SetString("IABTCF_PurposeConsents", c.purposes);
  engine.store().SetInt("IABTCF_gdprApplies", 1);
  ads.ConsentSettings->CheckPurposeConsent();
  EXPECT_EQ(ads.ConsentSettings->isPersonalized(), c.personalized);
  EXPECT_EQ(AdsManager::IsPersonalized(), c.personalized);
  EXPECT_TRUE(ads.ConsentSettings->isEurArea());
  EXPECT_EQ(ConsentController::PurposesAllowPersonalizedAds(c.purposes), c.personalized);
}

// In 1111011111 only the fifth character is 0, and purpose 5 is not required, so ads stay
// personalised; in 1111110111 the seventh is 0, and they do not. Nine characters fail because
// purpose 10 is absent, and an eleventh has no effect.
INSTANTIATE_TEST_SUITE_P(Cases, PurposeConsent,
                         ::testing::Values(PurposeCase{"Purpose5Refused", "1111011111", true},
                                           PurposeCase{"Purpose7Refused", "1111110111", false},
                                           PurposeCase{"NineCharacters", "111111111", false},
                                           PurposeCase{"Empty", "", false},
                                           PurposeCase{"Purpose10Refused", "11111111101", false},
                                           PurposeCase{"ElevenAllGiven", "11111111111", true},
                                           PurposeCase{"Purposes5_6_8_11Refused", "11110010110", true}),
                         [](const auto& info) { return std::string(info.param.name); });

class ConsentFixture : public ServiceFixture {
 protected:
  // Runs one consent request and returns what its completion received.
  std::optional<std::string> Gather(AdsManager& ads) {
    // The outer optional tells whether the completion has run, the inner one whether it brought an
    // error. A single level could not tell success from still waiting.
    std::optional<std::optional<std::string>> result;
    ads.ConsentSettings->GatherConsent(false, false, [&](std::optional<std::string> error) { result = error; });
    EXPECT_TRUE(ads.ConsentSettings->isLoading);
    ads.StartSequence(ads.ConsentSettings->WaitForConsentForm());
    // The 15 s limit lies well above the 5 s consent timeout, so a request that times out still
    // completes within it.
    EXPECT_TRUE(RunUntil([&] { return result.has_value(); }, 15));
    EXPECT_FALSE(ads.ConsentSettings->isLoading);
    EXPECT_TRUE(ads.ConsentSettings->CanInitializeAds());
    return result.value_or(std::nullopt);
  }
};

TEST_F(ConsentFixture, AnsweredFormStoresTheConsentFromThePlayersPurposes) {
  config.consent.inEea = true;
  config.consent.formRequired = true;
  // Purpose 5 alone is refused, which still allows personalised ads.
  config.consent.headlessAnswer = "1111011111";
  AdsManager& ads = MakeService();
  EXPECT_EQ(Gather(ads), std::nullopt);
  EXPECT_TRUE(ads.ConsentSettings->isEurArea());
  EXPECT_TRUE(ads.ConsentSettings->isPersonalized());
  EXPECT_EQ(ads.ConsentSettings->StatusName(), "OBTAINED");
}

TEST_F(ConsentFixture, AFailedUpdateCompletesWithItsMessageAndAdsMayStart) {
  config.consent.updateFails = true;
  AdsManager& ads = MakeService();
  std::optional<std::string> error = Gather(ads);
  ASSERT_TRUE(error.has_value());
  // Finding the prefix at position 0 is a starts-with test; the rest of the message is left open.
  EXPECT_EQ(error->rfind("Consent UpdateError : ", 0), 0u) << *error;
}

TEST_F(ConsentFixture, AFormThatFailsToShowCompletesWithItsMessage) {
  config.consent.inEea = true;
  config.consent.formRequired = true;
  // This answer makes the simulated form fail to show instead of giving a purpose string.
  config.consent.headlessAnswer = "error";
  AdsManager& ads = MakeService();
  std::optional<std::string> error = Gather(ads);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->rfind("Consent ShowError : ", 0), 0u) << *error;
}

TEST_F(ConsentFixture, ARequestThatNeverAnswersTimesOutAsNotPersonalisedOutsideTheArea) {
  // The answer would take far longer than the 5 s timeout, so the timeout decides.
  config.consent.updateLatency = 1000;
  AdsManager& ads = MakeService();
  // Both flags start as 1, so the false values at the end prove that the timeout overwrote them
  // and did not keep an earlier answer.
  engine.store().SetInt("UMP_isPersonalized", 1);
  engine.store().SetInt("UMP_isEurArea", 1);
  double started = engine.time.unscaledTime;
  std::optional<std::string> error = Gather(ads);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, "Consent Timeout : Failed to get consent info within 5 seconds.");
  EXPECT_NEAR(engine.time.unscaledTime - started, 5.0, 0.05);
  EXPECT_FALSE(ads.ConsentSettings->isPersonalized());
  EXPECT_FALSE(ads.ConsentSettings->isEurArea());
}

class PrivacyButton : public ConsentFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(PrivacyButton, ShowsOnlyWhereTheSdkAsksForItAndReappliesConsentAfterTheForm) {
  const bool inEea = GetParam();
  config.consent.inEea = inEea;
  config.consent.formRequired = true;
  AdsManager& ads = MakeService();
  GameObject& button = engine.CreateObject("PrivacyButton");
  GameObject& loading = engine.CreateObject("Loading");
  loading.SetActive(false);
  auto& prefs = button.AddComponent<ConsentPreferences>();
  // The button is both the object carrying the script and the one it hides, so SetActiveBtn is
  // called on it directly while it is inactive.
  prefs.SettingsBtn = &button;
  prefs.LoadingPanel = &loading;
  Step();
  EXPECT_FALSE(button.activeSelf()) << "hidden while the requirement is not known yet";

  Gather(ads);
  prefs.SetActiveBtn();
  EXPECT_EQ(button.activeSelf(), inEea);
  if (!inEea) return;

  // Counted only now, because gathering consent may already have added records. Reapplying the
  // answer must add exactly one.
  size_t shares = MonetizationServices::Attribution().records().size();
  prefs.OpenSettings();
  EXPECT_TRUE(loading.activeSelf());
  // The loading panel closing again is the sign that the form has finished.
  ASSERT_TRUE(RunUntil([&] { return !loading.activeSelf(); }, 5));
  EXPECT_TRUE(button.activeSelf());
  EXPECT_EQ(MonetizationServices::Attribution().records().size(), shares + 1)
      << "the answer is applied to every partner again";
}

INSTANTIATE_TEST_SUITE_P(Area, PrivacyButton, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "InEea" : "OutsideEea"); });

}  // namespace
}  // namespace cakery::testing

/*
 * Tests the splash gate, which holds content back until the privacy policy is accepted, and the
 * button that opens the policy page. The gate's callback object activates the content, either at
 * launch when PrivacyPolicy is already stored as 1 or when Accept is called. The button tests
 * search the trace text for a url event or a message.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/AdsTestSupport.h"
#include "ads/PrivacyPolicyBtn.h"
#include "ads/SplashLoadingDummy.h"
#include "monetization/SplashManager.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"

namespace cakery {
namespace {

using testing::AdsFixture;

// A splash scene: the gate, its callback and the content it holds back.
class SplashGate : public AdsFixture {
 protected:
  void BuildSplash() {
    content = &engine.CreateObject("Canvas");
    // Starts inactive, so an active state later on has to come from the gate's callback.
    content->SetActive(false);
    GameObject& splash = engine.CreateObject("Splash");
    SplashLoadingDummy& dummy = splash.AddComponent<SplashLoadingDummy>();
    dummy.Canvas = content;
    gate = &splash.AddComponent<SplashManager>();
    // Wired before any frame runs, since a stored acceptance can fire the callback within the two
    // frames below.
    gate->Callback = &dummy;
    Frames(2);
  }

  GameObject* content = nullptr;
  SplashManager* gate = nullptr;
};

TEST_F(SplashGate, LaunchAfterAcceptanceShowsTheContentAtOnce) {
  // Has to come before BuildSplash, which already runs the frames in which the gate decides.
  engine.store().SetInt("PrivacyPolicy", 1);
  BuildSplash();
  EXPECT_TRUE(content->activeSelf());
}

TEST_F(SplashGate, FirstLaunchHoldsTheContentUntilThePolicyIsAccepted) {
  BuildSplash();
  EXPECT_FALSE(content->activeSelf());
  Frames(60);
  EXPECT_FALSE(content->activeSelf());
  gate->Accept();
  EXPECT_TRUE(content->activeSelf());
  EXPECT_EQ(engine.store().GetInt("PrivacyPolicy"), 1);
}

class PolicyButton : public AdsFixture {
 protected:
  void Press(const std::string& address) {
    engine.store().SetInt("UseLogs", 1);
    AdsManager& ads = engine.CreateObject("AdsManager").AddComponent<AdsManager>();
    ads.PrivacyPolicy = address;
    PrivacyPolicyBtn& button = engine.CreateObject("PolicyBtn").AddComponent<PrivacyPolicyBtn>();
    Frames(1);
    button.VisitWebsite();
    Frames(1);
  }
};

TEST_F(PolicyButton, OpensTheConfiguredPage) {
  Press("https://example.com/cakery/privacy");
  EXPECT_NE(traceText.str().find(R"("ev":"url","address":"https://example.com/cakery/privacy")"), std::string::npos);
}

TEST_F(PolicyButton, WithoutAnAddressTheServiceSaysSo) {
  Press("");
  EXPECT_EQ(traceText.str().find(R"("ev":"url")"), std::string::npos);
  EXPECT_NE(traceText.str().find("PrivacyPolicy is missing!"), std::string::npos);
}

}  // namespace
}  // namespace cakery

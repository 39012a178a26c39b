/*
 * Covers the privacy policy gate on the splash screen and the hidden corner overlay that enables
 * the logs. The tests build the ad service first and then the splash, because the gate starts the
 * service once the policy is accepted. Acceptance is kept in the store under "PrivacyPolicy",
 * which decides whether the panel and overlay appear at all. The panel's buttons are pressed
 * through the engine's input queue, while the overlay is drawn in immediate mode and gets its
 * pointer events through ImmediateUi.
 */
#include <gtest/gtest.h>

#include "ads/SplashCallback.h"
#include "monetization/MonetizationDebugger.h"
#include "monetization/MonetizationTestSupport.h"
#include "monetization/SplashManager.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/ImmediateUi.h"

namespace cakery::testing {
namespace {

// Counts the acceptances the gate reports, as the splash content would show itself.
class CountingCallback : public SplashCallback {
 public:
  void OnPolicyAccepted() override { ++accepted; }
  int accepted = 0;
};

class PolicyGate : public ServiceFixture {
 protected:
  PolicyGate() {
    // The immediate-mode interface needs its frame closed once per engine frame, and nothing else
    // in this fixture does it.
    engine.AddHook(Engine::Phase::EndOfFrame, [this] { ui.EndFrame(); });
  }

  SplashManager& OpenSplash() {
    GameObject& splash = engine.CreateObject("Splash");
    callback = &splash.AddComponent<CountingCallback>();
    auto& gate = splash.AddComponent<SplashManager>();
    // The callback is assigned before the first step, so it is in place even when the gate accepts
    // at once, as on a later launch.
    gate.Callback = callback;
    Step();
    return gate;
  }
  // One press and release of the pointer at a screen point, through the immediate-mode interface.
  void Press(Vec2 at) {
    // Both phases are handed over before the step, so each call is one full click that takes one
    // frame.
    ui.HandlePointer(Input::Phase::Press, 0, at);
    ui.HandlePointer(Input::Phase::Release, 0, at);
    Step();
  }
  // At 90% of both sides the point lies well inside the overlay's button, which starts at 80% of
  // the width and 75% of the height.
  Vec2 Corner() const { return {engine.device.screenWidth * 0.9f, engine.device.screenHeight * 0.9f}; }

  ImmediateUi ui;
  CountingCallback* callback = nullptr;
};

TEST_F(PolicyGate, TheFirstLaunchWaitsForTheAcceptButton) {
  AdsManager& ads = MakeService();
  SplashManager& gate = OpenSplash();
  ASSERT_TRUE(gate.PolicyPanel) << "the policy panel comes from the game's resources";
  EXPECT_TRUE(gate.PolicyPanel->activeInHierarchy());
  EXPECT_NE(engine.Find("MonetizationDebugger"), nullptr);
  RunFor(1);
  EXPECT_FALSE(ads.Initialized) << "nothing of the service starts before acceptance";
  EXPECT_EQ(callback->accepted, 0);

  GameObject* accept = engine.Find("PolicyPanel/Card/AcceptBtn");
  ASSERT_NE(accept, nullptr);
  Vec2 at = engine.input().TargetPoint(*accept);
  engine.input().QueuePress(at);
  engine.input().QueueRelease(at);
  Step();

  EXPECT_TRUE(ads.Initialized);
  EXPECT_EQ(callback->accepted, 1);
  // This stored value is what makes the next launch skip the panel. The LaterLaunches test sets it
  // by hand to begin from that state.
  EXPECT_EQ(engine.store().GetInt("PrivacyPolicy"), 1);
  EXPECT_FALSE(gate.PolicyPanel->activeSelf());
}

TEST_F(PolicyGate, ThePolicyButtonOpensThePrivacyPage) {
  AdsManager& ads = MakeService();
  ads.PrivacyPolicy = "https://example.com/cakery/privacy";
  OpenSplash();
  GameObject* policy = engine.Find("PolicyPanel/Card/PolicyBtn");
  ASSERT_NE(policy, nullptr);
  Vec2 at = engine.input().TargetPoint(*policy);
  engine.input().QueuePress(at);
  engine.input().QueueRelease(at);
  Step();
  auto urls = Events("url");
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0]["address"], "https://example.com/cakery/privacy");
  // Reading the policy is not accepting it, so the service must still be waiting.
  EXPECT_FALSE(ads.Initialized);
}

TEST_F(PolicyGate, LaterLaunchesStartTheServiceAtOnceWithoutPanelOrOverlay) {
  engine.store().SetInt("PrivacyPolicy", 1);
  AdsManager& ads = MakeService();
  SplashManager& gate = OpenSplash();
  EXPECT_TRUE(ads.Initialized);
  EXPECT_EQ(callback->accepted, 1);
  EXPECT_FALSE(gate.PolicyPanel);
  EXPECT_EQ(engine.Find("PolicyPanel"), nullptr);
  EXPECT_EQ(engine.Find("MonetizationDebugger"), nullptr);
}

// The cases sit on both sides of two limits: the number of presses, and the ten seconds for which
// the overlay lives.
struct PressCase {
  const char* name;
  int presses;
  double waitFirst;  // seconds after the splash opens before the first press
  bool logsOn;
};

class LogsOverlay : public PolicyGate, public ::testing::WithParamInterface<PressCase> {};

TEST_P(LogsOverlay, FivePressesInTheCornerWithinTenSecondsEnableTheLogs) {
  const PressCase& c = GetParam();
  MakeService();
  ASSERT_FALSE(Log::Enabled()) << "the service switches the log off while \"UseLogs\" is not set";
  OpenSplash();
  RunFor(c.waitFirst);
  // Each press costs a frame. Five presses after 9.5 seconds end near 9.6, still inside the ten
  // seconds, while a first press after 10.5 seconds finds no overlay.
  for (int i = 0; i < c.presses; ++i) Press(Corner());
  EXPECT_EQ(engine.store().GetInt("UseLogs"), c.logsOn ? 1 : 0);
  EXPECT_EQ(Log::Enabled(), c.logsOn);
  EXPECT_EQ(Toasts("Logs Enabled"), c.logsOn ? 1 : 0) << "a sixth press does nothing more";
}

INSTANTIATE_TEST_SUITE_P(Cases, LogsOverlay,
                         ::testing::Values(PressCase{"Four", 4, 0.5, false}, PressCase{"Five", 5, 0.5, true},
                                           PressCase{"Six", 6, 0.5, true}, PressCase{"FiveNearTheEnd", 5, 9.5, true},
                                           PressCase{"AfterTheOverlayIsGone", 5, 10.5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PolicyGate, PressesOutsideTheCornerDoNotCount) {
  MakeService();
  OpenSplash();
  auto* overlay = engine.Find("MonetizationDebugger")->GetComponent<MonetizationDebugger>().Get();
  // Each batch misses on one axis alone: x at 0.7 falls short of 0.8 while y fits, then y at 0.7
  // falls short of 0.75 while x fits. A check that ignored either axis would therefore count
  // presses here.
  for (int i = 0; i < 5; ++i) Press({engine.device.screenWidth * 0.7f, engine.device.screenHeight * 0.9f});
  for (int i = 0; i < 5; ++i) Press({engine.device.screenWidth * 0.9f, engine.device.screenHeight * 0.7f});
  EXPECT_EQ(overlay->logsCount, 0);
  EXPECT_EQ(engine.store().GetInt("UseLogs"), 0);
  EXPECT_FLOAT_EQ(overlay->buttonRect.x, engine.device.screenWidth * 0.8f);
  EXPECT_FLOAT_EQ(overlay->buttonRect.y, engine.device.screenHeight * 0.75f);
}

}  // namespace
}  // namespace cakery::testing

/*
 * Tests a panel that a touch dismisses once it has been up for a second, which also turns off the
 * automatic app-open ad. The fixture creates the service and gets past the first launch before a
 * panel exists, and Panel steps once so the script can start. The static flag carries a dismissal
 * over to later panels.
 */
#include <gtest/gtest.h>

#include "monetization/AppOpenStandby.h"
#include "monetization/MonetizationTestSupport.h"
#include "platform/input/Input.h"

namespace cakery::testing {
namespace {

class AppOpenStandbyFixture : public ServiceFixture {
 protected:
  AppOpenStandbyFixture() {
    ads = &MakeService();
    engine.store().SetInt("FirstLaunch", 1);  // not the first launch: the auto-show switch may change
    ads->MediationNetwork->ShowAppOpenOnLoad = true;
  }
  GameObject& Panel(const std::string& name = "Standby") {
    GameObject& panel = engine.CreateObject(name);
    panel.AddComponent<AppOpenStandby>();
    Step();
    return panel;
  }
  void Touch() {
    // Press and release get a step each, so the script sees them in separate frames.
    engine.input().QueuePress({100, 100});
    Step();
    engine.input().QueueRelease({100, 100});
    Step();
  }
  AdsManager* ads = nullptr;
};

TEST_F(AppOpenStandbyFixture, ATouchInTheFirstSecondDoesNotDismissIt) {
  GameObject& panel = Panel();
  RunFor(0.5);
  Touch();
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_TRUE(AppOpenStandby::flag);
  EXPECT_TRUE(ads->MediationNetwork->ShowAppOpenOnLoad);
}

TEST_F(AppOpenStandbyFixture, TheFirstTouchAfterASecondDismissesItAndStopsTheAutomaticAppOpenAd) {
  GameObject& panel = Panel();
  RunFor(1.2);
  EXPECT_TRUE(panel.activeSelf()) << "no touch, no change";
  Touch();
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_FALSE(AppOpenStandby::flag);
  EXPECT_FALSE(ads->MediationNetwork->ShowAppOpenOnLoad);

  GameObject& later = Panel("StandbyInTheNextScene");
  EXPECT_FALSE(later.activeSelf()) << "at most once per run";
}

TEST_F(AppOpenStandbyFixture, ItsClockIsUnscaledSoAPausedGameStillCounts) {
  GameObject& panel = Panel();
  // Scaled time now stands still, so the 1.2 s can only be counted on the unscaled clock.
  engine.time.timeScale = 0;
  RunFor(1.2);
  Touch();
  EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
}  // namespace cakery::testing

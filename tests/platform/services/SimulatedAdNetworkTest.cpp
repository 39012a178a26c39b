/*
 * Drives the simulated ad networks frame by frame on the game clock and checks what their
 * listeners hear, what the overlay draws and what the trace records. Ready starts the SDK set,
 * initializes the mediation network and attaches a listener; a typical test then loads, steps
 * frames until the result is drained, shows the ad and steps on until it closes. Notifications
 * fire on the SDK thread, but their entries reach seen through a queue that the main thread
 * drains, which is why tests step before reading it.
 */
#include <gtest/gtest.h>

#include "platform/core/Canvas.h"
#include "platform/core/UIButton.h"
#include "platform/core/UIImage.h"
#include "platform/core/UIText.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/AdSdksFixture.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace cakery {
namespace {

using testing::Seen;

class SimulatedAdNetworkTest : public testing::AdSdksFixture {
 protected:
  // A started network whose format reports to seen.
  SimulatedAdNetwork& Ready(AdUnitFormat format, const AdSdkConfig& config = TestConfig(), bool headless = true) {
    // Start comes first because it builds the SDK set that Mediation() reaches into; tests that
    // call sdks.reset() rely on this to get a new network.
    Start(config, headless);
    StartNetwork(Mediation());
    Mediation().SetListener(format, Recorder(seen));
    return Mediation();
  }
  // Loads and waits until the main thread has heard the result.
  void LoadAndWait(SimulatedAdNetwork& network, AdUnitFormat format) {
    // The count is taken before the call, so earlier entries in seen do not end the wait. A failed
    // load ends it just as a successful one does.
    size_t before = seen.size();
    network.Load(format, "");
    StepUntil([&] { return seen.size() > before; });
  }

  std::vector<Seen> seen;
};

TEST_F(SimulatedAdNetworkTest, NotificationsRunOnTheSdkThreadAndReachTheMainThreadThroughTheQueue) {
  SimulatedAdNetwork& network = Ready(AdUnitFormat::Interstitial);
  // A default thread id stands for no thread, so the comparison below also fails if the callback
  // never ran.
  std::thread::id initThread;
  network.Initialize("", [&] { initThread = std::this_thread::get_id(); });
  Step();
  EXPECT_EQ(initThread, network.WorkerThreadId()) << "a second Initialize reports completion again, on the SDK thread";

  LoadAndWait(network, AdUnitFormat::Interstitial);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].what, "loaded");
  EXPECT_NE(seen[0].thread, std::this_thread::get_id());
  EXPECT_EQ(seen[0].thread, network.WorkerThreadId());
  EXPECT_NE(network.WorkerThreadId(), Direct().WorkerThreadId()) << "each SDK has its own thread";
}

TEST_F(SimulatedAdNetworkTest, LoadLatenciesRunOnTheGameClockAndTheResultIsDrainedTheNextFrame) {
  struct Case {
    AdUnitFormat format;
    double latency;
  };
  for (Case c : {Case{AdUnitFormat::Interstitial, 1.0}, Case{AdUnitFormat::Rewarded, 2.5},
                 Case{AdUnitFormat::AppOpen, 0.5}, Case{AdUnitFormat::Banner, 1.5}, Case{AdUnitFormat::Mrec, 0.25}}) {
    SCOPED_TRACE(AdUnitFormatName(c.format));
    seen.clear();
    // Dropping the old SDK set gives each format a network with no loads or timers left from the
    // case before.
    sdks.reset();
    AdSdkConfig config = TestConfig();
    config.mediation.Format(c.format).loadLatency = c.latency;
    SimulatedAdNetwork& network = Ready(c.format, config);
    double requestedAt = Now();
    // Full-screen formats load on request, whereas banners and medium rectangles begin loading
    // when their view is created.
    if (IsFullScreen(c.format))
      network.Load(c.format, "");
    else
      network.CreateAdView(c.format, "", AdViewPosition::Bottom);
    int frames = StepUntil([&] { return !seen.empty(); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].what, "loaded");
    // Posted at the end of the first frame whose clock reaches the latency, drained in the frame after it.
    int dueFrames = static_cast<int>(std::lround(c.latency * 60));
    // For a latency of 0.25 s, 0.25 * 60 gives 15 due frames, so the result is seen in frame 16;
    // for 2.5 s it is frame 151. A result one frame earlier would mean that the queue was drained
    // in the frame that posted it.
    EXPECT_EQ(frames, dueFrames + 1);
    EXPECT_NEAR(seen[0].drainedAt - requestedAt, c.latency + kDt, 1e-9);
  }
}

TEST_F(SimulatedAdNetworkTest, LoadsFailWithoutFillBeforeStartingOrForAnUnknownAdUnit) {
  struct Case {
    const char* why;
    double fill;
    bool start;
    std::string adUnit;
    int code;
  };
  // Each case breaks one condition and keeps the other two good, so the reported code must name
  // exactly that cause.
  for (const Case& c : {Case{"fill off", 0.0, true, "", AdError::kNoFill},
                        Case{"not started", 1.0, false, "", AdError::kNotInitialized},
                        Case{"unknown ad unit", 1.0, true, "someone-elses-unit", AdError::kUnknownAdUnit}}) {
    SCOPED_TRACE(c.why);
    seen.clear();
    sdks.reset();
    AdSdkConfig config = TestConfig();
    config.mediation.Format(AdUnitFormat::Rewarded).fillRate = c.fill;
    Start(config);
    if (c.start) StartNetwork(Mediation());
    Mediation().SetListener(AdUnitFormat::Rewarded, Recorder(seen));
    Mediation().Load(AdUnitFormat::Rewarded, c.adUnit);
    StepUntil([&] { return !seen.empty(); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].what, "failed");
    EXPECT_EQ(seen[0].code, c.code);
    EXPECT_FALSE(Mediation().IsReady(AdUnitFormat::Rewarded));
    EXPECT_FALSE(Mediation().IsLoading(AdUnitFormat::Rewarded)) << "a failed load can be retried";
  }
}

TEST_F(SimulatedAdNetworkTest, AWrongAppKeyNeverStartsTheSdk) {
  Start();
  bool started = false;
  // A wrong key gets no answer: two seconds pass without the callback. It must not block a later
  // call with the right key, and that call may pass a null callback.
  Mediation().Initialize("not-the-configured-key", [&] { started = true; });
  Step(120);
  EXPECT_FALSE(Mediation().IsInitialized());
  EXPECT_FALSE(started);
  Mediation().Initialize(TestConfig().mediation.appKey, nullptr);
  Step(60);
  EXPECT_TRUE(Mediation().IsInitialized());
}

// The second Load comes half a second in, while the first is pending, and the third after the ad
// is ready. Neither may add a notification or even a trace entry, so one load and one loaded
// remain.
TEST_F(SimulatedAdNetworkTest, ALoadUnderWayOrAlreadyLoadedIsNotStartedAgain) {
  SimulatedAdNetwork& network = Ready(AdUnitFormat::Interstitial);
  network.Load(AdUnitFormat::Interstitial, "");
  Step(30);
  network.Load(AdUnitFormat::Interstitial, "");
  StepUntil([&] { return network.IsReady(AdUnitFormat::Interstitial); });
  network.Load(AdUnitFormat::Interstitial, "");
  Step(120);
  EXPECT_EQ(Count(seen, "loaded"), 1);
  EXPECT_EQ(AdOps(), (std::vector<std::string>{"load", "loaded"}));
}

TEST_F(SimulatedAdNetworkTest, ARewardedAdGrantsItsRewardOnceAtTheEndOfItsCountdownThenClosesAfterItsShowTime) {
  SimulatedAdNetwork& network = Ready(AdUnitFormat::Rewarded);
  LoadAndWait(network, AdUnitFormat::Rewarded);
  double shownAt = Now();
  network.Show(AdUnitFormat::Rewarded, "Unlock_Cake");
  EXPECT_TRUE(network.IsShowing(AdUnitFormat::Rewarded));
  EXPECT_FALSE(network.IsReady(AdUnitFormat::Rewarded)) << "showing uses the loaded ad up";
  StepUntil([&] { return Count(seen, "reward") > 0; });
  const Seen* reward = First(seen, "reward");
  ASSERT_NE(reward, nullptr);
  // The reward falls due rewardSeconds after the show and is drained one frame later, hence the
  // extra kDt.
  EXPECT_NEAR(reward->drainedAt - shownAt, TestConfig().mediation.rewardSeconds + kDt, 1e-9);
  EXPECT_EQ(reward->placement, "Unlock_Cake");
  EXPECT_TRUE(network.IsShowing(AdUnitFormat::Rewarded)) << "the reward comes while the ad is still up";

  StepUntil([&] { return Count(seen, "closed") > 0; });
  EXPECT_NEAR(First(seen, "closed")->drainedAt - shownAt, TestConfig().mediation.headlessShowSeconds + kDt, 1e-9);
  // Five more seconds give a repeated reward, close or payment the chance to show up before the
  // counts are taken.
  Step(300);
  EXPECT_EQ(Count(seen, "reward"), 1);
  EXPECT_EQ(Count(seen, "closed"), 1);
  EXPECT_EQ(Count(seen, "displayed"), 1);
  EXPECT_EQ(Count(seen, "revenue"), 1);
  EXPECT_EQ(AdOps(), (std::vector<std::string>{"load", "loaded", "show", "revenue", "reward", "closed"}));
}

TEST_F(SimulatedAdNetworkTest, AShowTimeShorterThanTheCountdownClosesTheRewardedAdWithoutItsReward) {
  AdSdkConfig config = TestConfig();
  config.mediation.headlessShowSeconds = 1;
  SimulatedAdNetwork& network = Ready(AdUnitFormat::Rewarded, config);
  LoadAndWait(network, AdUnitFormat::Rewarded);
  network.Show(AdUnitFormat::Rewarded, "Skipped");
  StepUntil([&] { return Count(seen, "closed") > 0; });
  // The wait goes on past the close, because a reward timer that outlived its ad would report only
  // later.
  Step(300);
  EXPECT_EQ(Count(seen, "reward"), 0);
}

TEST_F(SimulatedAdNetworkTest, HeadlessFullScreenAdsCloseThemselvesAfterTheirShowTime) {
  for (AdUnitFormat format : {AdUnitFormat::Interstitial, AdUnitFormat::Rewarded, AdUnitFormat::AppOpen}) {
    SCOPED_TRACE(AdUnitFormatName(format));
    seen.clear();
    sdks.reset();
    SimulatedAdNetwork& network = Ready(format);
    LoadAndWait(network, format);
    double shownAt = Now();
    network.Show(format, "Break");
    EXPECT_TRUE(sdks->Overlay().CardShowing());
    StepUntil([&] { return Count(seen, "closed") > 0; });
    EXPECT_NEAR(First(seen, "closed")->drainedAt - shownAt, TestConfig().mediation.headlessShowSeconds + kDt, 1e-9);
    EXPECT_FALSE(network.FullScreenShowing());
    EXPECT_FALSE(sdks->Overlay().CardShowing());
  }
}

// Two refusals are covered. With nothing loaded the code is kNotReady. With both networks loaded,
// the mediation ad takes the screen first and the direct one gets kAlreadyShowing, since only one
// full-screen ad may be up across the two networks; the refused ad is kept for a later Show.
TEST_F(SimulatedAdNetworkTest, ShowingWithNothingLoadedOrOverAnotherAdFailsToDisplay) {
  SimulatedAdNetwork& network = Ready(AdUnitFormat::Interstitial);
  network.Show(AdUnitFormat::Interstitial, "Early");
  StepUntil([&] { return !seen.empty(); });
  EXPECT_EQ(seen.back().what, "displayFailed");
  EXPECT_EQ(seen.back().code, AdError::kNotReady);

  StartNetwork(Direct());
  // A separate list keeps the direct network's notifications apart from those in seen.
  std::vector<Seen> direct;
  Direct().SetListener(AdUnitFormat::Interstitial, Recorder(direct));
  LoadAndWait(network, AdUnitFormat::Interstitial);
  Direct().Load(AdUnitFormat::Interstitial, "");
  StepUntil([&] { return Direct().IsReady(AdUnitFormat::Interstitial); });
  network.Show(AdUnitFormat::Interstitial, "First");
  Direct().Show(AdUnitFormat::Interstitial, "Second");
  StepUntil([&] { return Count(direct, "displayFailed") > 0; });
  EXPECT_EQ(First(direct, "displayFailed")->code, AdError::kAlreadyShowing);
  EXPECT_TRUE(Direct().IsReady(AdUnitFormat::Interstitial)) << "the refused ad stays loaded";
}

// Counts clicks on a button that covers the whole screen.
class SwallowTest : public SimulatedAdNetworkTest {
 protected:
  void AddGameButton() {
    GameObject& canvas = engine.scene().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& button = canvas.AddChild("Play");
    auto& rt = button.AddComponent<RectTransform>();
    // Anchors at opposite corners with a zero size delta stretch the button over its whole parent,
    // so a tap anywhere would count as a click.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    button.AddComponent<UIImage>();
    button.AddComponent<UIButton>().onClick.AddListener([this] { ++clicks; });
  }
  void Tap(Vec2 at) {
    // Press and release go into separate frames so that the button sees a full click: down in one
    // step, up in the next.
    engine.input().QueuePress(at);
    Step();
    engine.input().QueueRelease(at);
    Step();
  }
  int clicks = 0;
};

TEST_F(SwallowTest, AFullScreenAdTakesEveryPressUntilItCloses) {
  AddGameButton();
  SimulatedAdNetwork& network = Ready(AdUnitFormat::Interstitial);
  Tap({300, 300});
  // Without this first click, a button that never worked would also pass the checks made behind
  // the ad.
  ASSERT_EQ(clicks, 1) << "the game's button works before the ad";
  LoadAndWait(network, AdUnitFormat::Interstitial);
  network.Show(AdUnitFormat::Interstitial, "Break");
  Step();
  Tap({300, 300});
  Tap({960, 540});
  EXPECT_EQ(clicks, 1) << "nothing reaches the game while the ad shows";
  StepUntil([&] { return !network.FullScreenShowing(); });
  Tap({300, 300});
  EXPECT_EQ(clicks, 2) << "the game has its input back once the ad closed";
}

TEST_F(SwallowTest, InTheWindowTheCloseButtonAppearsAfterItsDelayAndClosesTheAd) {
  AddGameButton();
  SimulatedAdNetwork& network = Ready(AdUnitFormat::Interstitial, TestConfig(), /*headless=*/false);
  LoadAndWait(network, AdUnitFormat::Interstitial);
  network.Show(AdUnitFormat::Interstitial, "Break");
  // The rectangle is read once and reused, so the early tap and the final one hit the same spot
  // and differ only in time.
  Rect close = sdks->Overlay().CloseButtonRect();
  Step();
  const double gameTimeBehindTheAd = engine.time.time;
  Step(29);
  Tap(close.Center());
  EXPECT_TRUE(network.FullScreenShowing()) << "no close button during the countdown";
  // Reached 1 + 29 + 2 = 32 frames after the show, about half a second, as the tap itself takes
  // two steps.
  EXPECT_EQ(sdks->Overlay().CurrentCard()->status, "Close in 2 s");
  Step(120);
  EXPECT_TRUE(sdks->Overlay().CurrentCard()->closable) << "the card's countdown runs while the game is paused";
  // Ten more seconds without a tap show that no timer closes the ad in window mode.
  Step(600);
  EXPECT_TRUE(network.FullScreenShowing()) << "in the window only the player closes it";
  EXPECT_TRUE(engine.pause.Paused());
  // Exact equality is intended: a paused clock must not gain even one frame.
  EXPECT_EQ(engine.time.time, gameTimeBehindTheAd) << "the game waited behind the ad";
  Tap(close.Center());
  Step();
  EXPECT_FALSE(network.FullScreenShowing());
  EXPECT_FALSE(engine.pause.Paused()) << "the game goes on once the ad closed";
  EXPECT_GT(engine.time.time, gameTimeBehindTheAd);
  EXPECT_EQ(Count(seen, "closed"), 1);
  EXPECT_EQ(clicks, 0) << "the presses on the ad never reached the game";
}

TEST_F(SwallowTest, InTheWindowARewardedAdCanOnlyBeClosedOnceItsRewardIsEarned) {
  SimulatedAdNetwork& network = Ready(AdUnitFormat::Rewarded, TestConfig(), /*headless=*/false);
  LoadAndWait(network, AdUnitFormat::Rewarded);
  network.Show(AdUnitFormat::Rewarded, "Unlock");
  Rect close = sdks->Overlay().CloseButtonRect();
  // By 2.5 seconds an interstitial's delay would have passed. A rewarded ad ties closing to the
  // reward instead, so the tap below must have no effect.
  Step(150);
  EXPECT_FALSE(sdks->Overlay().CurrentCard()->closable) << "the interstitial's delay does not apply";
  Tap(close.Center());
  EXPECT_EQ(Count(seen, "reward"), 0);
  StepUntil([&] { return Count(seen, "reward") > 0; });
  Step();
  Tap(close.Center());
  Step();
  EXPECT_EQ(Count(seen, "closed"), 1);
  EXPECT_EQ(Count(seen, "reward"), 1);
}

TEST_F(SimulatedAdNetworkTest, TheCardIsMarkedAsATestAdAndNamesItsNetwork) {
  SimulatedAdNetwork& network = Ready(AdUnitFormat::AppOpen);
  LoadAndWait(network, AdUnitFormat::AppOpen);
  network.Show(AdUnitFormat::AppOpen, "Resume");
  Step();
  GameObject* card = engine.Find("Ad Overlay/Card");
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->activeInHierarchy());
  // All texts under the card are collected, so the check does not depend on where in the card a
  // label sits.
  std::vector<std::string> texts;
  card->Walk([&](GameObject& o) {
    if (auto t = o.GetComponent<UIText>()) texts.push_back(t->text);
  });
  EXPECT_NE(std::find(texts.begin(), texts.end(), "TEST AD"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Mediation network - app-open ad"), texts.end());
}

// The view is asked for before its load is done, so the request to show must be remembered.
// Revenue is reported once the banner is both loaded and wanted, which makes it the signal to wait
// for.
TEST_F(SimulatedAdNetworkTest, ABannerDrawsOnceLoadedAndWantedAndPaysOncePerLoad) {
  SimulatedAdNetwork& network = Ready(AdUnitFormat::Banner);
  network.CreateAdView(AdUnitFormat::Banner, "", AdViewPosition::Top, AdViewWidth::Half, {0.2f, 0.2f, 0.2f, 1});
  network.ShowAdView(AdUnitFormat::Banner);
  EXPECT_TRUE(network.AdViewCreated(AdUnitFormat::Banner));
  EXPECT_FALSE(network.AdViewVisible(AdUnitFormat::Banner)) << "nothing to draw before it loads";
  StepUntil([&] { return Count(seen, "revenue") > 0; });
  EXPECT_TRUE(network.AdViewVisible(AdUnitFormat::Banner));
  GameObject* view = engine.Find("Ad Overlay/Views/mediation-banner");
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->activeInHierarchy());
  Rect drawn = view->GetComponent<RectTransform>()->ScreenRect(engine.device);
  Rect expected = AdOverlay::AdViewRect(AdUnitFormat::Banner, AdViewPosition::Top, AdViewWidth::Half, engine.device);
  EXPECT_NEAR(drawn.x, expected.x, 0.5f);
  EXPECT_NEAR(drawn.y, expected.y, 0.5f);
  EXPECT_NEAR(drawn.w, expected.w, 0.5f);

  // Hiding keeps the view object and its load, so showing it again earns nothing new. Destroying
  // removes the object, which is why the last check looks it up by path and no longer uses the
  // view pointer.
  network.HideAdView(AdUnitFormat::Banner);
  Step();
  EXPECT_FALSE(view->activeInHierarchy());
  network.ShowAdView(AdUnitFormat::Banner);
  Step(10);
  EXPECT_EQ(Count(seen, "revenue"), 1) << "showing the same load again is not a new impression";
  network.DestroyAdView(AdUnitFormat::Banner);
  Step();
  EXPECT_FALSE(network.AdViewCreated(AdUnitFormat::Banner));
  EXPECT_EQ(engine.Find("Ad Overlay/Views/mediation-banner"), nullptr);
}

TEST_F(SimulatedAdNetworkTest, ABannerWithoutFillReportsItsFailureAndNeverDraws) {
  AdSdkConfig config = TestConfig();
  config.mediation.Format(AdUnitFormat::Banner).fillRate = 0;
  SimulatedAdNetwork& network = Ready(AdUnitFormat::Banner, config);
  network.CreateAdView(AdUnitFormat::Banner, "", AdViewPosition::Bottom);
  network.ShowAdView(AdUnitFormat::Banner);
  StepUntil([&] { return !seen.empty(); });
  EXPECT_EQ(seen[0].what, "failed");
  EXPECT_EQ(seen[0].code, AdError::kNoFill);
  Step(120);
  EXPECT_FALSE(network.AdViewVisible(AdUnitFormat::Banner));
  EXPECT_EQ(Count(seen, "revenue"), 0);
}

TEST(AdViewRectTest, AdViewsSitAtTheirPositionsAtTheirDensityIndependentSizes) {
  Device device;  // 1920 x 1080 at 320 dpi: two pixels a dp
  struct Case {
    AdUnitFormat format;
    AdViewPosition position;
    AdViewWidth width;
    Rect expected;
  };
  // At 320 / 160 = 2 pixels a dp, a 50 dp banner is 100 pixels high and at the bottom starts at
  // 1080 - 100 = 980. Half width is 960, centred at (1920 - 960) / 2 = 480. A 300 x 250 dp medium
  // rectangle becomes 600 x 500, centred at x = 660 and y = 290.
  const Case cases[] = {
      {AdUnitFormat::Banner, AdViewPosition::Bottom, AdViewWidth::Full, {0, 980, 1920, 100}},
      {AdUnitFormat::Banner, AdViewPosition::Top, AdViewWidth::Full, {0, 0, 1920, 100}},
      {AdUnitFormat::Banner, AdViewPosition::Top, AdViewWidth::Half, {480, 0, 960, 100}},
      {AdUnitFormat::Banner, AdViewPosition::TopRight, AdViewWidth::Half, {960, 0, 960, 100}},
      {AdUnitFormat::Banner, AdViewPosition::BottomLeft, AdViewWidth::Half, {0, 980, 960, 100}},
      {AdUnitFormat::Mrec, AdViewPosition::BottomLeft, AdViewWidth::Full, {0, 580, 600, 500}},
      {AdUnitFormat::Mrec, AdViewPosition::TopLeft, AdViewWidth::Full, {0, 0, 600, 500}},
      {AdUnitFormat::Mrec, AdViewPosition::BottomRight, AdViewWidth::Full, {1320, 580, 600, 500}},
      {AdUnitFormat::Mrec, AdViewPosition::Center, AdViewWidth::Full, {660, 290, 600, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.format)) + "/" + std::to_string(static_cast<int>(c.position)));
    Rect r = AdOverlay::AdViewRect(c.format, c.position, c.width, device);
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
    EXPECT_FLOAT_EQ(r.w, c.expected.w);
    EXPECT_FLOAT_EQ(r.h, c.expected.h);
  }
  // At 480 dpi the 300 x 250 dp rectangle would need 900 x 750 pixels on an 800 x 480 screen. Both
  // sides are too long, and shrinking must keep the ratio of 1.2 instead of clipping one side.
  Device small;
  small.screenWidth = 800;
  small.screenHeight = 480;
  small.dpi = 480;
  Rect fitted = AdOverlay::AdViewRect(AdUnitFormat::Mrec, AdViewPosition::Center, AdViewWidth::Full, small);
  EXPECT_LE(fitted.h, 480.0f) << "a medium rectangle larger than the screen is shrunk to fit";
  EXPECT_NEAR(fitted.w / fitted.h, 300.0f / 250.0f, 1e-4);
}

TEST_F(SimulatedAdNetworkTest, EveryOperationIsTracedWithItsPlacementNetworkAndFormat) {
  SimulatedAdNetwork& network = Ready(AdUnitFormat::Interstitial);
  LoadAndWait(network, AdUnitFormat::Interstitial);
  network.Show(AdUnitFormat::Interstitial, "SceneComplete");
  Step();
  std::vector<nlohmann::json> events = AdEvents();
  // These are load, loaded, show and revenue; the displayed notification reaches the listener but
  // leaves no trace entry.
  ASSERT_EQ(events.size(), 4u);
  std::vector<std::string> keys;
  // The plain json type sorts its keys, so the last line is parsed again as ordered_json to check
  // the order in which they were written.
  nlohmann::ordered_json last = nlohmann::ordered_json::parse(TraceLines().back());
  for (auto& [key, value] : last.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"t", "ev", "op", "placement", "network", "format"}));
  EXPECT_EQ(events[0]["op"], "load");
  EXPECT_EQ(events[0]["placement"], "") << "a load has no placement yet";
  for (const nlohmann::json& e : events) {
    EXPECT_EQ(e["network"], "mediation");
    EXPECT_EQ(e["format"], "interstitial");
  }
  EXPECT_EQ(events[2]["op"], "show");
  EXPECT_EQ(events[2]["placement"], "SceneComplete");
  EXPECT_EQ(events[3]["op"], "revenue");
  EXPECT_EQ(events[3]["placement"], "SceneComplete");
}

TEST_F(SimulatedAdNetworkTest, CallsFromTheSdkThreadTakeEffectAtTheNextFrameEnd) {
  SimulatedAdNetwork& network = Ready(AdUnitFormat::Interstitial);
  // The unknown ad unit makes the interstitial load fail, and the handler, running on the SDK
  // thread, requests a rewarded ad. It replaces Recorder's own handler, so the failure does not
  // land in seen and the wait watches IsLoading instead.
  AdListener reload = Recorder(seen);
  // A careless adapter that asks for the next ad straight from the notification.
  reload.onLoadFailed = [&network](const AdInfo&, const AdError&) { network.Load(AdUnitFormat::Rewarded, ""); };
  network.SetListener(AdUnitFormat::Interstitial, reload);
  network.Load(AdUnitFormat::Interstitial, "unknown");
  StepUntil([&] { return network.IsLoading(AdUnitFormat::Rewarded); });
  EXPECT_EQ(AdOps(), (std::vector<std::string>{"load", "failed", "load"}));
}

}  // namespace
}  // namespace cakery

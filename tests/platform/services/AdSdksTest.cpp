/*
 * Runs ad sequences through the SDK set and checks that they are repeatable, that the current set
 * is tracked and that engine steps alone drive the networks. PlaySequence wires its listeners to a
 * main-thread queue: a notification is queued, drained in the Dispatch phase and answered from the
 * main thread with the next load or show. Waiting for background work after each frame ties the
 * notifications to a fixed frame, which lets two traces be compared as text.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/Log.h"
#include "platform/services/AdSdks.h"
#include "platform/services/AdSdksFixture.h"

namespace cakery {
namespace {

using testing::MainQueue;

// Plays one ad sequence the way the game's adapters drive the SDKs: every notification goes through the main
// queue, a close asks for the next ad, a failure retries two seconds later. Returns the run's trace.
std::string PlaySequence(uint64_t seed) {
  Engine engine;
  std::ostringstream trace;
  engine.trace.OpenStream(trace);
  engine.OpenScene(std::make_unique<Scene>("Ads"));
  MainQueue queue;
  ImmediateUi ui;
  engine.AddHook(Engine::Phase::Dispatch, [&] { queue.Drain(); });
  engine.AddHook(Engine::Phase::EndOfFrame, [&] { ui.EndFrame(); });

  AdSdkConfig config;
  for (AdNetworkSettings* n : {&config.mediation, &config.direct}) {
    n->headlessShowSeconds = 3;
    n->rewardSeconds = 2;
    // At a fill rate of 0.5 loads both succeed and fail, as the seed decides, so both listener
    // branches get exercised.
    for (AdFormatSettings& f : n->formats) f.fillRate = 0.5;
  }
  config.direct.Format(AdUnitFormat::Interstitial).loadLatency = 0.7;
  AdSdks sdks(engine, config, {true, seed});

  std::vector<std::pair<double, std::function<void()>>> timers;  // main thread only
  auto later = [&](double seconds, std::function<void()> f) { timers.emplace_back(engine.time.time + seconds, f); };
  int shows = 0;
  for (SimulatedAdNetwork* network : {&sdks.Mediation(), &sdks.Direct()}) {
    for (AdUnitFormat format : {AdUnitFormat::Interstitial, AdUnitFormat::Rewarded}) {
      AdListener l;
      auto main = [&queue](std::function<void()> f) { queue.Enqueue(std::move(f)); };
      // The counter is raised inside the queued action, on the main thread, so it needs no lock
      // and numbers the placements in drain order: Level_1, Level_2 and so on.
      l.onLoaded = [=, &shows](const AdInfo&) {
        main([=, &shows] { network->Show(format, "Level_" + std::to_string(++shows)); });
      };
      l.onLoadFailed = [=, &later](const AdInfo&, const AdError&) {
        main([=, &later] { later(2, [=] { network->Load(format, ""); }); });
      };
      l.onDisplayFailed = [=, &later](const AdInfo&, const AdError&) {
        main([=, &later] { later(1, [=] { network->Show(format, "Retry"); }); });
      };
      l.onClosed = [=](const AdInfo&) { main([=] { network->Load(format, ""); }); };
      network->SetListener(format, l);
    }
    network->Initialize("", [=, &queue] {
      queue.Enqueue([=] {
        network->Load(AdUnitFormat::Interstitial, "");
        network->Load(AdUnitFormat::Rewarded, "");
        network->CreateAdView(AdUnitFormat::Banner, "", AdViewPosition::Bottom);
        network->ShowAdView(AdUnitFormat::Banner);
      });
    });
  }
  for (int frame = 0; frame < 60 * 40; ++frame) {
    engine.Step(1.0 / 60);
    BackgroundWork::WaitForAll();
    // Timers not yet due move to the front. The 1e-9 absorbs rounding in the summed clock, so a
    // retry set at 5.0 s for 7.0 s is not put off by a frame. std::partition may reorder the
    // timers, but does so alike for equal input.
    auto due = std::partition(timers.begin(), timers.end(), [&](auto& t) { return t.first > engine.time.time + 1e-9; });
    // Due timers are copied out and erased before they run, because a callback that adds a timer
    // could reallocate the vector being walked.
    std::vector<std::pair<double, std::function<void()>>> run(due, timers.end());
    timers.erase(due, timers.end());
    for (auto& t : run) t.second();
  }
  return trace.str();
}

TEST(AdSdksTest, TwoSeededHeadlessRunsOfTheSameAdSequenceGiveTheSameTrace) {
  Log::SetEcho(false);
  std::string first = PlaySequence(42);
  std::string second = PlaySequence(42);
  EXPECT_EQ(first, second);
  // The sequence is worth comparing: both networks filled and failed, showed, rewarded and closed.
  for (const char* needle : {R"("op":"loaded")", R"("op":"failed")", R"("op":"reward")", R"("op":"closed")",
                             R"("network":"direct")", R"("network":"mediation")", R"("format":"banner")"})
    EXPECT_NE(first.find(needle), std::string::npos) << needle;
}

// Sets nest like scopes: destroying the inner one makes the outer one current again instead of
// leaving none.
TEST(AdSdksTest, TheNewestSetIsCurrentUntilItGoes) {
  Engine engine;
  EXPECT_EQ(AdSdks::Current(), nullptr);
  {
    AdSdks outer(engine, AdSdkConfig(), {});
    {
      AdSdks inner(engine, AdSdkConfig(), {});
      EXPECT_EQ(AdSdks::Current(), &inner);
    }
    EXPECT_EQ(AdSdks::Current(), &outer);
    EXPECT_EQ(outer.Network("direct"), &outer.Direct());
    EXPECT_EQ(outer.Network("mediation"), &outer.Mediation());
    EXPECT_EQ(outer.Network("other"), nullptr);
  }
  EXPECT_EQ(AdSdks::Current(), nullptr);
  engine.Step(1.0 / 60);  // its hooks outlive it and do nothing
}

class AdSdksHookTest : public testing::AdSdksFixture {};

TEST_F(AdSdksHookTest, TheEngineHooksTickTheSdksWithoutAnyoneCallingThem) {
  Start();
  std::vector<testing::Seen> seen;
  Direct().SetListener(AdUnitFormat::Interstitial, Recorder(seen));
  StartNetwork(Direct());
  Direct().Load(AdUnitFormat::Interstitial, "");
  // Loading takes 1 s in TestConfig, about 60 frames, and the headless show below 4 s, about 240.
  // Both lie well within StepUntil's limit of 2000, past which the test fails.
  StepUntil([&] { return !seen.empty(); });
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].what, "loaded");
  Direct().Show(AdUnitFormat::Interstitial, "Hooked");
  EXPECT_TRUE(sdks->FullScreenAdShowing());
  StepUntil([&] { return !sdks->FullScreenAdShowing(); });
}

}  // namespace
}  // namespace cakery

#pragma once

#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/ImmediateUi.h"
#include "platform/services/AdSdks.h"
#include "platform/services/BackgroundWork.h"
#include "support/EngineFixture.h"

namespace cakery::testing {

// Stands in for the game's main-thread dispatcher: SDK threads enqueue, the engine's dispatch phase drains.
class MainQueue {
 public:
  void Enqueue(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
  }
  void Drain() {
    std::vector<std::function<void()>> actions;
    {
      std::lock_guard lock(mutex_);
      actions.swap(actions_);
    }
    for (auto& action : actions) action();
  }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> actions_;
};

// One notification as the game's main thread received it.
struct Seen {
  std::string what;  // "loaded", "failed", "displayed", "displayFailed", "closed", "reward", "revenue"
  AdUnitFormat format = AdUnitFormat::Interstitial;
  std::string placement;
  int code = 0;
  std::thread::id thread;  // the thread the SDK called back on
  double drainedAt = 0;    // engine clock when the main thread ran it
  double revenue = 0;
};

// A headless engine on the fixed 1/60 s clock with the SDK stand-ins, an ImmediateUi and a main-thread queue
// hooked in as the runner hooks them; Step waits for the SDK threads at the end of each frame as the runner does.
class AdSdksFixture : public EngineFixture {
 protected:
  AdSdksFixture() {
    OpenEmptyScene();
    engine.AddHook(Engine::Phase::Dispatch, [this] { queue.Drain(); });
    engine.AddHook(Engine::Phase::EndOfFrame, [this] { ui.EndFrame(); });
  }

  // Fast, fully filling networks: every latency and countdown is a round number of frames.
  static AdSdkConfig TestConfig() {
    AdSdkConfig config;
    for (AdNetworkSettings* n : {&config.mediation, &config.direct}) {
      n->initLatency = 0.5;
      n->closeDelay = 2;
      n->rewardSeconds = 3;
      n->headlessShowSeconds = 4;
      for (AdFormatSettings& f : n->formats) f.loadLatency = 1;
    }
    config.consent.updateLatency = 0.25;
    return config;
  }

  void Start(const AdSdkConfig& config = TestConfig(), bool headless = true, uint64_t seed = 7) {
    sdks.emplace(engine, config, AdSdks::Options{headless, seed});
  }
  SimulatedAdNetwork& Mediation() { return sdks->Mediation(); }
  SimulatedAdNetwork& Direct() { return sdks->Direct(); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine.Step(kDt);
      BackgroundWork::WaitForAll();
    }
  }
  // Steps until done() holds, at most limit frames; the frames it took.
  int StepUntil(const std::function<bool()>& done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      Step();
    }
    ADD_FAILURE() << "still waiting after " << limit << " frames";
    return limit;
  }
  double Now() const { return engine.time.unscaledTime; }

  void StartNetwork(SimulatedAdNetwork& network) {
    network.Initialize("", nullptr);
    StepUntil([&] { return network.IsInitialized(); });
  }

  // A listener that hands every notification to the main queue, as the adapters do, and records it there.
  AdListener Recorder(std::vector<Seen>& out) {
    auto note = [this, &out](const char* what, const AdInfo& info, int code) {
      Seen seen{what, info.format, info.placement, code, std::this_thread::get_id(), 0, info.revenue};
      queue.Enqueue([this, &out, seen]() mutable {
        seen.drainedAt = Now();
        out.push_back(seen);
      });
    };
    AdListener l;
    l.onLoaded = [note](const AdInfo& i) { note("loaded", i, 0); };
    l.onLoadFailed = [note](const AdInfo& i, const AdError& e) { note("failed", i, e.code); };
    l.onDisplayed = [note](const AdInfo& i) { note("displayed", i, 0); };
    l.onDisplayFailed = [note](const AdInfo& i, const AdError& e) { note("displayFailed", i, e.code); };
    l.onClosed = [note](const AdInfo& i) { note("closed", i, 0); };
    l.onRewarded = [note](const AdInfo& i, const AdReward&) { note("reward", i, 0); };
    l.onRevenuePaid = [note](const AdInfo& i) { note("revenue", i, 0); };
    return l;
  }

  static int Count(const std::vector<Seen>& seen, const std::string& what) {
    int n = 0;
    for (const Seen& s : seen) n += s.what == what;
    return n;
  }
  static const Seen* First(const std::vector<Seen>& seen, const std::string& what) {
    for (const Seen& s : seen)
      if (s.what == what) return &s;
    return nullptr;
  }

  // The "ad" events of the trace so far, without their time stamps' line noise.
  std::vector<nlohmann::json> AdEvents() const {
    std::vector<nlohmann::json> out;
    for (const std::string& line : TraceLines()) {
      nlohmann::json event = nlohmann::json::parse(line);
      if (event["ev"] == "ad") out.push_back(event);
    }
    return out;
  }
  std::vector<std::string> AdOps() const {
    std::vector<std::string> ops;
    for (const nlohmann::json& e : AdEvents()) ops.push_back(e["op"].get<std::string>());
    return ops;
  }

  ImmediateUi ui;
  MainQueue queue;
  std::optional<AdSdks> sdks;
};

}  // namespace cakery::testing

#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdBreaks.h"
#include "baking/MixerWiskController.h"
#include "baking/OvenBake.h"
#include "decoration/CaramelDecor.h"
#include "decoration/DollDecor.h"
#include "decoration/StrawDecor.h"
#include "game/ScriptRegistry.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/DirectNetworkAdapter.h"
#include "monetization/MonetizationServices.h"
#include "monetization/ThreadDispatcher.h"
#include "platform/services/AdSdks.h"
#include "platform/services/BackgroundWork.h"
#include "platform/services/ServiceLogger.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"

namespace cakery::testing {

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() /
            ("cakery-ads-test-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }
  // Writes text to a file in the folder and returns its file:// address.
  std::string WriteDocument(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name) << text;
    return "file://" + (path_ / name).string();
  }

 private:
  std::filesystem::path path_;
};

// A one-document HTTP server on 127.0.0.1, answering every request with the same canned response.
class DocumentServer : public LoopbackServer {
 public:
  explicit DocumentServer(std::string body, int status = 200)
      : LoopbackServer([response = HttpResponse(status, body, true, "Content-Type: application/json\r\n")](
                           const std::string&) { return response; }) {}
  std::string Url() const { return LoopbackServer::Url("/remote.json"); }
};

// An http address on loopback that nothing listens on.
inline std::string UnreachableUrl() { return "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/remote.json"; }

// Clears every process-wide state of the game and its services, with the game's ad breaks listed for the panels.
inline void ResetAdsWorld() {
  ResetGameStatics();
  Services::Reset();
  RegisterAdBreaks(AdBreaks::Global());
}

// An engine with the main-thread dispatcher running, analytics traced into it and the service log kept in a
// folder of its own, so a test can read what the remote services wrote.
class AdsFixture : public EngineFixture {
 protected:
  AdsFixture() {
    ResetAdsWorld();
    ServiceLogger::SetEcho(false);
    ServiceLogger::Configure(folder.path());
    AnalyticsManager::Configure({}, &engine.trace);
    OpenEmptyScene();
    ThreadDispatcher::Initialize(engine);
    Frames(1);
  }
  ~AdsFixture() override {
    ResetAdsWorld();
    ServiceLogger::Configure({});
  }

  // Runs frames, letting the work on other threads land between them, until nothing is left in flight.
  void Settle(int maxFrames = 120) {
    for (int i = 0; i < maxFrames; ++i) {
      ASSERT_TRUE(BackgroundWork::WaitForAll(std::chrono::seconds(20))) << "background work never finished";
      Frames(1);
      if (BackgroundWork::Outstanding() == 0 && ThreadDispatcher::Pending() == 0) return;
    }
    FAIL() << "the remote services never settled";
  }

  std::string ServiceLog() const {
    std::ifstream in(ServiceLogger::File());
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  TempFolder folder;
};

// An AdsManager over a simulated direct network that fills every interstitial and rewarded ad quickly; headless,
// a full-screen ad closes itself after a second. Frames let the SDK's worker thread land between them.
class LiveAdsFixture : public AdsFixture {
 protected:
  static AdSdkConfig QuickDirectNetwork(double rewardSeconds) {
    AdSdkConfig config;
    config.direct.initLatency = 0;
    config.direct.closeDelay = 0.5;
    config.direct.rewardSeconds = rewardSeconds;
    config.direct.headlessShowSeconds = 1.0;
    for (AdUnitFormat format : {AdUnitFormat::Interstitial, AdUnitFormat::Rewarded})
      config.direct.Format(format).loadLatency = 0.1;
    return config;
  }

  // Starts the service; the rewarded ad grants its reward rewardSeconds into its show (after it has closed
  // itself, when that is more than a second).
  void StartAds(double rewardSeconds = 0.5) {
    engine.store().SetInt("UseLogs", 1);  // keeps the diagnostic log on, so tests can read its lines
    sdks = std::make_unique<AdSdks>(engine, QuickDirectNetwork(rewardSeconds), AdSdks::Options{});
    GameObject& holder = engine.CreateObject("AdsManager");
    DirectNetworkAdapter& direct = holder.AddComponent<DirectNetworkAdapter>();
    AdsManager& ads = holder.AddComponent<AdsManager>();
    ads.DirectNetwork = &direct;
    LiveFrames(1);
    direct.Initialize();
    for (int i = 0; i < 120 && !(direct.HasInterstitial(false) && direct.HasRewarded(false)); ++i) LiveFrames(1);
    ASSERT_TRUE(direct.HasInterstitial(false) && direct.HasRewarded(false)) << "the direct network never filled";
  }

  void LiveFrames(int n) {
    for (int i = 0; i < n; ++i) {
      Frames(1);
      BackgroundWork::WaitForAll(std::chrono::seconds(20));
    }
  }

  // The "ad" trace events with this op, as JSON.
  std::vector<nlohmann::json> AdEvents(const std::string& op) const {
    std::vector<nlohmann::json> found;
    for (const std::string& line : TraceLines()) {
      nlohmann::json event = nlohmann::json::parse(line);
      if (event["ev"] == "ad" && event["op"] == op) found.push_back(event);
    }
    return found;
  }

  ~LiveAdsFixture() override { sdks.reset(); }

  std::unique_ptr<AdSdks> sdks;
};

}  // namespace cakery::testing

#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/ScriptRegistry.h"
#include "monetization/AdsManager.h"
#include "monetization/ConsentController.h"
#include "monetization/DirectNetworkAdapter.h"
#include "monetization/FetchAdsRemoteSettings.h"
#include "monetization/InternetPanelManager.h"
#include "monetization/MediationNetworkAdapter.h"
#include "monetization/MonetizationServices.h"
#include "monetization/ThreadDispatcher.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/scene/EngineClasses.h"
#include "platform/services/AdSdks.h"
#include "platform/services/AttributionClient.h"
#include "platform/services/BackgroundWork.h"
#include "platform/services/ServiceLogger.h"
#include "platform/services/Services.h"
#include "platform/services/Toast.h"
#include "platform/store/SettingsStore.h"
#include "support/EngineFixture.h"

namespace cakery::testing {

// Quick stand-ins: every network starts in 0.1 s and fills every format 0.2 s after a request; full-screen ads
// close themselves 1.5 s after they show, a rewarded ad grants its reward after 1 s; no consent form.
inline AdSdkConfig FastAdConfig() {
  AdSdkConfig config;
  for (AdNetworkSettings* network : {&config.mediation, &config.direct}) {
    network->initLatency = 0.1;
    network->closeDelay = 0.5;
    network->rewardSeconds = 1.0;
    network->headlessShowSeconds = 1.5;
    for (AdFormatSettings& format : network->formats) {
      format.loadLatency = 0.2;
      format.fillRate = 1.0;
    }
  }
  config.consent.inEea = false;
  config.consent.formRequired = false;
  config.consent.updateLatency = 0.1;
  return config;
}

// One parsed trace event.
using TraceEvent = nlohmann::json;

// An engine on the fixed clock with the ad service's scripts registered, the SDK stand-ins configured by the
// test, a toast, and every process-wide static of the service reset afterwards.
class ServiceFixture : public EngineFixture {
 protected:
  ServiceFixture() {
    RegisterEngineClasses(ClassRegistry::Global());
    RegisterGameScripts(ClassRegistry::Global());
    ServiceLogger::SetEcho(false);
    MonetizationServices::SetAssetsDir(std::string(CAKERY_TEST_DATA) + "/../../assets");
    OpenEmptyScene();
  }

  ~ServiceFixture() override {
    // The SDK threads go first, so nothing they still post reaches the next test.
    sdks.reset();
    BackgroundWork::WaitForAll();
    ResetGameStatics();
    Services::Reset();
  }

  void MakeSdks() { sdks = std::make_unique<AdSdks>(engine, config, AdSdks::Options{true, 7}); }

  // The service object as Boot.json builds it: the facade, both adapters, consent, the popup and the fetch.
  AdsManager& MakeService() {
    if (!sdks) MakeSdks();
    GameObject& holder = engine.CreateObject("AdsManager");
    auto& mediation = holder.AddComponent<MediationNetworkAdapter>();
    auto& direct = holder.AddComponent<DirectNetworkAdapter>();
    auto& consent = holder.AddComponent<ConsentController>();
    auto& panel = holder.AddComponent<InternetPanelManager>();
    auto& fetch = holder.AddComponent<FetchAdsRemoteSettings>();
    auto& ads = holder.AddComponent<AdsManager>();
    ads.MediationNetwork = &mediation;
    ads.DirectNetwork = &direct;
    ads.ConsentSettings = &consent;
    ads.InternetPanel = &panel;
    ads.RemoteConfig = &fetch;
    Step();
    return ads;
  }

  // Starts both networks directly (without the start-up routine) and lets their first loads land.
  void StartNetworks(AdsManager& ads) {
    ads.MediationNetwork->Initialize();
    ads.DirectNetwork->Initialize();
    RunFor(0.5);
  }

  // One frame, then the SDK notifications it posted, as the headless runner does.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine.Step(kDt);
      BackgroundWork::WaitForAll();
    }
  }
  void RunFor(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
  // Steps until done() holds, at most limit seconds; false if it never did.
  bool RunUntil(const std::function<bool()>& done, double limit = 20) {
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  std::vector<TraceEvent> Events(const std::string& ev) const {
    std::vector<TraceEvent> out;
    for (const std::string& line : TraceLines()) {
      TraceEvent e = nlohmann::json::parse(line, nullptr, false);
      if (!e.is_discarded() && e.value("ev", "") == ev) out.push_back(e);
    }
    return out;
  }
  // "ad" events of one operation, optionally of one format and network.
  int AdOps(const std::string& op, const std::string& format = "", const std::string& network = "") const {
    int n = 0;
    for (const TraceEvent& e : Events("ad"))
      if (e.value("op", "") == op && (format.empty() || e.value("format", "") == format) &&
          (network.empty() || e.value("network", "") == network))
        ++n;
    return n;
  }
  // Analytics events by name, with their payloads.
  std::vector<nlohmann::json> Analytics(const std::string& name) const {
    std::vector<nlohmann::json> out;
    for (const TraceEvent& e : Events("analytics"))
      if (e.value("name", "") == name) out.push_back(e["payload"]);
    return out;
  }
  int Toasts(const std::string& text) const {
    int n = 0;
    for (const TraceEvent& e : Events("toast"))
      if (e.value("text", "") == text) ++n;
    return n;
  }

  SimulatedAdNetwork& Mediation() { return sdks->Mediation(); }
  SimulatedAdNetwork& Direct() { return sdks->Direct(); }

  AdSdkConfig config = FastAdConfig();
  std::unique_ptr<AdSdks> sdks;
  Toast toast{engine};
};

}  // namespace cakery::testing

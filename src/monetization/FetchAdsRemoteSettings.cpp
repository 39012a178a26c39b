/*
 * Fetches the ad settings in two asynchronous stages, fetch then activate, and passes the
 * resulting JSON to RemoteServicesManager. Each completion queues its next step through
 * ThreadDispatcher, so client_ is read on the main thread. A failed fetch ends the chain before
 * activation, leaving the held settings as they were.
 */
#include "monetization/FetchAdsRemoteSettings.h"

#include <chrono>

#include "ads/RemoteConfigService.h"
#include "ads/RemoteServicesManager.h"
#include "monetization/AdsManager.h"
#include "monetization/MonetizationServices.h"
#include "monetization/ThreadDispatcher.h"

namespace cakery {

// Defined here, where RemoteConfigService is a complete type, because the unique_ptr member must
// be able to delete it.
FetchAdsRemoteSettings::FetchAdsRemoteSettings() = default;
FetchAdsRemoteSettings::~FetchAdsRemoteSettings() = default;

void FetchAdsRemoteSettings::Describe(ClassBuilder<FetchAdsRemoteSettings>& c) {
  c.Handler("Initialize", &FetchAdsRemoteSettings::Initialize);
}

void FetchAdsRemoteSettings::Initialize() {
  if (hasInitialized) return;
  hasInitialized = true;
  client_ = std::make_unique<RemoteConfigService>();
  client_->SetAddress(MonetizationServices::RemoteConfigUrl());
  Ref<FetchAdsRemoteSettings> self(this);
  // The client completes on its own thread; the result is read on the main thread.
  client_->FetchAsync(std::chrono::seconds(0), [self](const RemoteTask&) {
    // The queued step runs later, so self is tested again in case the script is gone by then.
    ThreadDispatcher::Enqueue([self] {
      if (self) self->Fetched();
    });
  });
}

void FetchAdsRemoteSettings::Fetched() {
  if (!client_) return;
  RemoteFetchInfo info = client_->Info();
  // With no address a failed fetch is expected, so it is logged as a plain message, not a warning.
  if (info.lastFetchStatus != RemoteFetchStatus::Success && client_->Address().empty()) {
    AdsManager::LogMessage("Ads remote settings: none configured; the built-in ones stand");
    return;
  }
  if (info.lastFetchStatus != RemoteFetchStatus::Success) {
    AdsManager::LogWarning(std::string("Ads remote settings fetch failed: ") +
                           RemoteFetchStatusName(info.lastFetchStatus) +
                           (info.lastError.empty() ? "" : " (" + info.lastError + ")"));
    return;
  }
  Ref<FetchAdsRemoteSettings> self(this);
  client_->ActivateAsync([self](const RemoteTask&) {
    ThreadDispatcher::Enqueue([self] {
      if (self) self->Activated();
    });
  });
}

void FetchAdsRemoteSettings::Activated() {
  if (!client_) return;
  // A missing key still reaches ParseData, as an empty JSON object.
  std::string json = client_->Has("AdsSettings") ? client_->GetString("AdsSettings") : "{}";
  RemoteServicesManager::ParseData(json);
}

// Destroying the client cancels its fetch and waits for its thread, so nothing arrives afterwards.
void FetchAdsRemoteSettings::OnDestroy() {
  client_.reset();
  hasInitialized = false;
}

}  // namespace cakery

#include "game/GameServices.h"

#include "ads/RemoteConfigService.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/MonetizationServices.h"
#include "platform/core/Engine.h"
#include "platform/services/AdSdks.h"

namespace cakery {

GameServices::GameServices(Engine& engine, const GameServicesSetup& setup) {
  MonetizationServices::SetGameConfig(setup.config);
  MonetizationServices::SetAssetsDir(setup.assetsDir);
  MonetizationServices::SetRemoteConfigUrl(setup.remoteConfigUrl);
  AnalyticsManager::Configure(setup.dataDir, &engine.trace);
  sdks_ = std::make_unique<AdSdks>(engine, AdSdkConfig::Load(setup.configFile), AdSdks::Options{setup.headless, setup.seed});
}

GameServices::~GameServices() {
  // The remote client's threads finish before the dispatcher they hand results to is gone.
  RemoteConfigService::Shutdown();
}

}  // namespace cakery

/*
 * Pairs the ad service's script types with the names used for them in scene files, and gives tests
 * one call that clears the service's shared state. Registration must come before loading a scene
 * that names these classes. The reset goes through each class's own ResetStatics and then turns
 * the log back on.
 */
#include "monetization/MonetizationScripts.h"

#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/AppOpenStandby.h"
#include "monetization/CheckInternetOverTime.h"
#include "monetization/ConsentController.h"
#include "monetization/ConsentPreferences.h"
#include "monetization/DirectNetworkAdapter.h"
#include "monetization/FetchAdsRemoteSettings.h"
#include "monetization/InternetPanelManager.h"
#include "monetization/MediationNetworkAdapter.h"
#include "monetization/MonetizationDebugger.h"
#include "monetization/MonetizationServices.h"
#include "monetization/NoInternetPanel.h"
#include "monetization/SplashManager.h"
#include "monetization/SplashPolicyPanel.h"
#include "monetization/ThreadDispatcher.h"
#include "platform/core/Log.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

void RegisterMonetizationScripts(ClassRegistry& registry) {
  // The string is the contract with scene files: the C++ class can be renamed freely, but a
  // changed string breaks scenes that use the old one.
  registry.Register<AdsManager>("AdsManager");
  registry.Register<MediationNetworkAdapter>("MediationNetworkAdapter");
  registry.Register<DirectNetworkAdapter>("DirectNetworkAdapter");
  registry.Register<ConsentController>("ConsentController");
  registry.Register<ConsentPreferences>("ConsentPreferences");
  registry.Register<ThreadDispatcher>("ThreadDispatcher");
  registry.Register<FetchAdsRemoteSettings>("FetchAdsRemoteSettings");
  registry.Register<InternetPanelManager>("InternetPanelManager");
  registry.Register<CheckInternetOverTime>("CheckInternetOverTime");
  registry.Register<NoInternetPanel>("NoInternetPanel");
  registry.Register<AppOpenStandby>("AppOpenStandby");
  registry.Register<MonetizationDebugger>("MonetizationDebugger");
  registry.Register<SplashManager>("SplashManager");
  registry.Register<SplashPolicyPanel>("SplashPolicyPanel");
}

void ResetMonetizationStatics() {
  AdsManager::ResetStatics();
  AnalyticsManager::ResetStatics();
  ThreadDispatcher::ResetStatics();
  AppOpenStandby::ResetStatics();
  // Belongs with the analytics reset above: it forgets which engine analytics was attached to, so
  // a later Detach does not reset a newer set-up.
  MonetizationServices::ResetStatics();
  // AdsManager switches the diagnostic log by "UseLogs"; a test must not leave it off for the next one.
  Log::SetEnabled(true);
}

}  // namespace cakery

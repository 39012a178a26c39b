#pragma once

#include <functional>

#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

class AdsManager;

// What AdsManager asks of an ad network. Readiness queries answer false until the network's SDK has started;
// asked with doRequest, a query that finds nothing ready starts loading one. SDK notifications arrive on the
// SDK's threads and are handed to the main thread through ThreadDispatcher before they touch any state.
class AdNetworkBase : public Script {
 public:
  // The ad service keeps its own clock while the game is paused behind its ads and forms.
  bool RunsWhilePaused() const override { return true; }
  // Set on the main thread once the network's SDK has finished starting.
  bool isInitialized = false;

  // Starts the network's SDK; its completion arrives later through the dispatcher.
  virtual void Initialize() {}
  virtual bool HasInterstitial(bool /*doRequest*/) { return false; }
  virtual bool HasRewarded(bool /*doRequest*/) { return false; }

  virtual void ShowInterstitial() {}
  virtual void ShowRewarded() {}
  virtual void ShowBanner() {}
  virtual void HideBanner() {}
  virtual void DestroyBanner() {}

 protected:
  // The running AdsManager, or nullptr.
  static AdsManager* Ads();
  // Runs action on the main thread at the next drain; safe to call from any thread.
  static void Post(std::function<void()> action);
};

}  // namespace cakery

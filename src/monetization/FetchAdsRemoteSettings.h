#pragma once

#include <memory>

#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

class RemoteConfigService;

// The ad service's own fetch of the remote ad settings record, through a second remote configuration client;
// whichever of the two fetches arrives last is the record held.
class FetchAdsRemoteSettings : public Script {
 public:
  bool hasInitialized = false;

  FetchAdsRemoteSettings();
  ~FetchAdsRemoteSettings() override;

  // Starts listening and fetches once.
  void Initialize();
  void OnDestroy() override;

  static void Describe(ClassBuilder<FetchAdsRemoteSettings>& c);

 private:
  void Fetched();
  void Activated();

  std::unique_ptr<RemoteConfigService> client_;
};

}  // namespace cakery

#pragma once

#include "ads/AdsRemoteSettings.h"
#include "monetization/AdsManager.h"

namespace cakery::testing {

// The remote settings record as the ad service would have fetched it, asking for the oven's ad break or not.
inline void RemoteOvenAd(bool on) {
  AdsRemoteSettings settings;
  settings.OvenAd = on;
  AdsManager::SetRemoteSettings(settings);
}

}  // namespace cakery::testing

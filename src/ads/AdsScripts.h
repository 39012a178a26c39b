#pragma once

namespace cakery {

class ClassRegistry;

// Registers the ad break, rewarded-unlock and splash-gate scripts by the names scene files use.
void RegisterAdsScripts(ClassRegistry& registry);
// Forgets the remote services' run state and shuts their client down (tests).
void ResetAdsStatics();

}  // namespace cakery

#include "game/ScriptRegistry.h"

#include "ads/AdsScripts.h"
#include "monetization/MonetizationScripts.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

void RegisterGameScripts(ClassRegistry& registry) {
  RegisterMonetizationScripts(registry);
  RegisterAdsScripts(registry);
}

}  // namespace cakery

#include "game/ScriptRegistry.h"

#include "ads/AdsScripts.h"
#include "flow/FlowScripts.h"
#include "flow/MenuScripts.h"
#include "monetization/MonetizationScripts.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

void RegisterGameScripts(ClassRegistry& registry) {
  RegisterMonetizationScripts(registry);
  RegisterAdsScripts(registry);
  RegisterFlowScripts(registry);
  RegisterMenuScripts(registry);
}

}  // namespace cakery

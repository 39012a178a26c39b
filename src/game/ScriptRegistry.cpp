#include "game/ScriptRegistry.h"

#include "ads/AdsScripts.h"
#include "baking/BakingScripts.h"
#include "decoration/DecorationScripts.h"
#include "flavour/FlavourScripts.h"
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
  RegisterBakingScripts(registry);
  RegisterFlavourScripts(registry);
  RegisterDecorationScripts(registry);
}

void ResetGameStatics() {
  ResetMonetizationStatics();
  ResetAdsStatics();
  ResetFlowStatics();
  ResetMenuStatics();
  ResetBakingStatics();
  ResetFlavourStatics();
  ResetDecorationStatics();
}

}  // namespace cakery

#include "baking/BakingScripts.h"

#include "baking/MixerWiskController.h"
#include "baking/OvenBake.h"

namespace cakery {

void RegisterBakingScripts(ClassRegistry& registry) {
  registry.Register<MixerWiskController>("MixerWiskController");
  registry.Register<OvenBake>("OvenBake");
}

void ResetBakingStatics() {
  MixerWiskController::instance.Reset();
  MixerWiskController::AfterWisk = false;
  OvenBake::instance.Reset();
  OvenBake::OvenAd = false;
}

}  // namespace cakery

/*
 * Ties the baking scripts to the names scene files use for them, and resets the static members
 * that outlast a scene.
 */
#include "baking/BakingScripts.h"

#include "baking/BatterMakePour.h"
#include "baking/EggController.h"
#include "baking/MixerWiskController.h"
#include "baking/OvenBake.h"
#include "baking/StainerController.h"
#include "baking/SugarController.h"

namespace cakery {

void RegisterBakingScripts(ClassRegistry& registry) {
  registry.Register<EggController>("EggController");
  registry.Register<SugarController>("SugarController");
  registry.Register<StainerController>("StainerController");
  registry.Register<MixerWiskController>("MixerWiskController");
  registry.Register<BatterMakePour>("BatterMakePour");
  registry.Register<OvenBake>("OvenBake");
}

// Without this, a flag such as AfterWisk left true by one test would still be pending in the next.
// A new static in these scripts needs a line here.
void ResetBakingStatics() {
  MixerWiskController::instance.Reset();
  MixerWiskController::AfterWisk = false;
  OvenBake::instance.Reset();
  OvenBake::OvenAd = false;
  OvenBake::bakeTimer = 4;
}

}  // namespace cakery

#include "baking/OvenBake.h"

namespace cakery {

bool OvenBake::OvenAd = false;
Ref<OvenBake> OvenBake::instance;

void OvenBake::Awake() { instance = this; }

// The continuation after the ad break belongs to the scene, which is not built yet: nothing to carry on with.
void OvenBake::AfterAdOvenContinue() {}

}  // namespace cakery

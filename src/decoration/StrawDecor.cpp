#include "decoration/StrawDecor.h"

namespace cakery {

bool StrawDecor::IsComplete = false;
Ref<StrawDecor> StrawDecor::instance;

void StrawDecor::Awake() { instance = this; }

// The continuation after the ad break belongs to the scene, which is not built yet: nothing to carry on with.
void StrawDecor::AfterAdOnComplete() {}

}  // namespace cakery

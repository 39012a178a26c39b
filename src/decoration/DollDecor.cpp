#include "decoration/DollDecor.h"

namespace cakery {

bool DollDecor::IsDollCompleted = false;
Ref<DollDecor> DollDecor::instance;

void DollDecor::Awake() { instance = this; }

// The continuation after the ad break belongs to the scene, which is not built yet: nothing to carry on with.
void DollDecor::AfterAdCompleted() {}

}  // namespace cakery

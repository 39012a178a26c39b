#include "decoration/CaramelDecor.h"

namespace cakery {

bool CaramelDecor::IsCaramelCompleted = false;
Ref<CaramelDecor> CaramelDecor::instance;

void CaramelDecor::Awake() { instance = this; }

// The continuation after the ad break belongs to the scene, which is not built yet: nothing to carry on with.
void CaramelDecor::AfterAdCompleted() {}

}  // namespace cakery

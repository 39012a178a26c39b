#include "baking/MixerWiskController.h"

namespace cakery {

bool MixerWiskController::AfterWisk = false;
Ref<MixerWiskController> MixerWiskController::instance;

void MixerWiskController::Awake() { instance = this; }

// The continuation after the ad break belongs to the scene, which is not built yet: nothing to carry on with.
void MixerWiskController::AfterAdWisk() {}

}  // namespace cakery

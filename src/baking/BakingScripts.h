#pragma once

#include "platform/scene/ClassRegistry.h"

namespace cakery {

// Registers the batter scene's step controllers and the oven under their scene-file names.
void RegisterBakingScripts(ClassRegistry& registry);

// Clears the process-wide state of these scripts (instances, ad-break flags, the bake timer), for tests.
void ResetBakingStatics();

}  // namespace cakery

#pragma once

#include "platform/scene/ClassRegistry.h"

namespace cakery {

// Registers the cream, decoration and gift-packing scripts under their scene-file names.
void RegisterDecorationScripts(ClassRegistry& registry);

// Clears the process-wide state of these scripts (instances, completion flags), for tests.
void ResetDecorationStatics();

}  // namespace cakery

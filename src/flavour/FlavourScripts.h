#pragma once

#include "platform/scene/ClassRegistry.h"

namespace cakery {

// Registers the flavour scenes' scripts (strawberries, caramel, fondant) under their scene-file names.
void RegisterFlavourScripts(ClassRegistry& registry);

// Clears the process-wide state of these scripts, for tests.
void ResetFlavourStatics();

}  // namespace cakery

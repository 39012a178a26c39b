#pragma once

#include "platform/scene/ClassRegistry.h"

namespace cakery {

// Registers the menu, selection, settings and sound scripts under their scene-file names.
void RegisterMenuScripts(ClassRegistry& registry);

// Clears the process-wide state of these scripts (the background music player in charge), for tests.
void ResetMenuStatics();

}  // namespace cakery

#include "game/ScriptRegistry.h"

#include "platform/scene/ClassRegistry.h"

namespace cakery {

void RegisterGameScripts(ClassRegistry& registry) {
  // The game's scenes and their scripts join this list as they are built.
  (void)registry;
}

}  // namespace cakery

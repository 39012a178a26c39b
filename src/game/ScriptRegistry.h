#pragma once

namespace cakery {

class ClassRegistry;

// Registers every script class of the game by the name scene files use; the one list of them all.
void RegisterGameScripts(ClassRegistry& registry);

// Clears the process-wide state every script folder keeps (instances, hand-off values, flags), as at launch.
void ResetGameStatics();

}  // namespace cakery

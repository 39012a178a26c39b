#pragma once

namespace cakery {

class ClassRegistry;

// Registers every script class of the game by the name scene files use; the one list of them all.
void RegisterGameScripts(ClassRegistry& registry);

}  // namespace cakery

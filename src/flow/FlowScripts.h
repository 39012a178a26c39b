#pragma once

namespace cakery {

class ClassRegistry;

// Registers the splash, loading scene and level catalogue scripts under their class names.
void RegisterFlowScripts(ClassRegistry& registry);
// Clears the hand-off statics, the interstitial-due flag and the level holders (tests).
void ResetFlowStatics();

}  // namespace cakery

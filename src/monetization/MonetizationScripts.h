#pragma once

namespace cakery {

class ClassRegistry;

// Registers the ad service's script classes by the names scene files use.
void RegisterMonetizationScripts(ClassRegistry& registry);
// Puts every process-wide static of the ad service back to its start-of-run value (tests).
void ResetMonetizationStatics();

}  // namespace cakery

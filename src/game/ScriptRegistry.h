#pragma once

namespace cakery {

class AdBreaks;
class ClassRegistry;

// Registers every script class of the game by the name scene files use, and the game's in-scene ad breaks
// into AdBreaks::Global(); the one list of them all.
void RegisterGameScripts(ClassRegistry& registry);

// Lists the in-scene ad breaks in the order the ad panel takes pending ones (for scenes built by hand, as tests do).
void RegisterAdBreaks(AdBreaks& breaks);

// Clears every process-wide static of every script folder (instances, hand-off values, flags), as at launch.
void ResetGameStatics();

}  // namespace cakery

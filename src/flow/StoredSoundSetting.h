#pragma once

#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// Applies the player's stored sound setting to every voice of the game as soon as its object wakes, so a scene
// that plays before the menu (the splash) respects a mute too.
class StoredSoundSetting : public Script {
 public:
  void Awake() override;
  // "Sound" 0 (or no "Sound" once the first menu has made the settings) mutes the whole game.
  static void Apply(Script& from);

  static void Describe(ClassBuilder<StoredSoundSetting>&) {}
};

}  // namespace cakery

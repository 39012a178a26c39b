#pragma once

#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// The main menu: first-run settings, the global volume, the play and selection buttons.
class Mainmenu : public Script {
 public:
  static constexpr const char* kSelectionScene = "Selection";

  void Start() override;
  // Starts the level at the player's level position through the loading scene.
  void PlayBtn();
  // Opens the cake selection directly.
  void Selection();

  static void Describe(ClassBuilder<Mainmenu>& c);
};

}  // namespace cakery

#pragma once

#include <string>

#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// The home button: reports leaving the level and returns to the scene named on the button.
class HomeBtn : public Script {
 public:
  static constexpr const char* kSelectionScene = "Selection";

  // Reports the home event, then leaves through the loading scene for SceneName.
  void SceneGo(const std::string& SceneName);
  // Reports "Progression", "Level_<n>", "Home"; silent in the selection scene.
  void SetAnalytic();

  static void Describe(ClassBuilder<HomeBtn>& c);
};

}  // namespace cakery

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "platform/core/Engine.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/scene/SceneLibrary.h"

namespace cakery::testing {

// The game's own scene files with every engine and game class, and the autoplay bot playing each scene's steps
// on the engine through the input layer (unless the test's own finger plays). A fixture opens the scenes it wants
// real through Load, in its loader.
class ShippedScenes {
 public:
  explicit ShippedScenes(Engine& engine, bool botPlays = true);

  // The shipped scene by name; objects it keeps across scenes go under the engine's persistent root.
  std::unique_ptr<Scene> Load(const std::string& name);
  // Opens the shipped scene at the end of this frame; every other scene asked for afterwards opens as an empty
  // stand-in. Each name asked for, the first included, is added to asked.
  void OpenAlone(const std::string& name, std::vector<std::string>& asked);

 private:
  Engine& engine_;
  ClassRegistry registry_;
  SceneLibrary library_;
  AutoplayBot bot_;
  bool botPlays_;
};

}  // namespace cakery::testing

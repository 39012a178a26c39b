#pragma once

#include <memory>
#include <string>

#include "app/AutoplayBot.h"
#include "platform/core/Engine.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/scene/SceneLibrary.h"

namespace cakery::testing {

// The game's own scene files with every engine and game class, and the autoplay bot playing each scene's steps
// on the engine through the input layer. A fixture opens the scenes it wants real through Load, in its loader.
class ShippedScenes {
 public:
  explicit ShippedScenes(Engine& engine);

  // The shipped scene by name; objects it keeps across scenes go under the engine's persistent root.
  std::unique_ptr<Scene> Load(const std::string& name);

 private:
  Engine& engine_;
  ClassRegistry registry_;
  SceneLibrary library_;
  AutoplayBot bot_;
};

}  // namespace cakery::testing

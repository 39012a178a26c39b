#pragma once

#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// An arrow that bobs a little down and back up for ever, pointing at what to touch.
class DownArrowEffect : public Script {
 public:
  static constexpr float kDrop = 0.2f;
  static constexpr float kSeconds = 0.5f;

  void Start() override;

  static void Describe(ClassBuilder<DownArrowEffect>&) {}
};

}  // namespace cakery

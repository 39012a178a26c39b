#pragma once

#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// An arrow that slides evenly to a height and back for ever.
class DownArrowEffect1 : public Script {
 public:
  static constexpr float kSeconds = 0.5f;

  float y_pos = 0;  // local y of the far end

  void Start() override;

  static void Describe(ClassBuilder<DownArrowEffect1>& c);
};

}  // namespace cakery

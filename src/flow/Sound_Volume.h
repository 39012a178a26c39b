#pragma once

#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// Fades its object's sound source in: silent at start, 0.4 two seconds later.
class Sound_Volume : public Script {
 public:
  void Start() override;

  static void Describe(ClassBuilder<Sound_Volume>&) {}
};

}  // namespace cakery

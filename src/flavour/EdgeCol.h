#pragma once

#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// On a strawberry piece that can fall off the board: the piece goes 0.5 s after it hits the boundary "EdgeCol".
class EdgeCol : public Script {
 public:
  static constexpr const char* kBoundaryName = "EdgeCol";
  static constexpr double kRemoveAfter = 0.5;

  // Schedules the piece's removal when the other object is the boundary; any other contact leaves it.
  void OnCollisionEnter2D(const Collision2D& collision) override;

  static void Describe(ClassBuilder<EdgeCol>&) {}
};

}  // namespace cakery

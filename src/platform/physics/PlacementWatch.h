#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace cakery {

class GameObject;

// The local placements of an object and of everything above it, as last seen, so that a fixed step can tell that
// an object has not moved without working out where it stands. Values are compared bit for bit: the same bits
// give the same world pose.
class PlacementWatch {
 public:
  // True when the chain of objects above and their local placements are exactly as at the last Take.
  bool Unchanged(const GameObject& object) const;
  void Take(const GameObject& object);

 private:
  struct Link {
    const GameObject* object;
    Vec3 position, euler, scale;
  };
  std::vector<Link> links_;
};

}  // namespace cakery

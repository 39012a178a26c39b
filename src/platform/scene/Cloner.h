#pragma once

#include <memory>

#include "platform/core/GameObject.h"

namespace cakery {

// Copies an object tree: names, activity, placement, components and their registered fields.
class Cloner {
 public:
  // A detached copy; references into the original's subtree point at the copy's objects.
  static std::unique_ptr<GameObject> Clone(const GameObject& original);
};

}  // namespace cakery

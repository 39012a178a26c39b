#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cakery {

// An orthographic camera; orthographicSize is half the visible height in world units.
class Camera : public Component {
 public:
  float orthographicSize = 3.6f;
  Color background{0.98f, 0.93f, 0.86f, 1};
};

}  // namespace cakery

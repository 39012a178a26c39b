#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cakery {

class Device;

// The root of a screen-space UI tree, laid out at a reference resolution and scaled to the screen.
class Canvas : public Component {
 public:
  Vec2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
  int sortingOrder = 0;

  // Pixels per canvas unit on this screen.
  float ScaleFactor(const Device& device) const;
};

}  // namespace cakery

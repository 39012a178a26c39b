#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cakery {

// A picture drawn at its object's placement; higher sorting orders draw on top.
class SpriteRenderer : public Component {
 public:
  std::string image;  // asset path under the assets folder, e.g. "art/batter/egg.svg"
  Color color;
  int sortingOrder = 0;
  Vec2 size{1, 1};    // world units at scale 1
  Vec2 pivot{0.5f, 0.5f};
  bool flipX = false;
  bool coversView = false;  // a backdrop: drawn just large enough to fill the camera's view, keeping its shape
};

}  // namespace cakery

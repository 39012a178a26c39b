#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cakery {

class Device;

// The root of a screen-space UI tree, laid out at a reference resolution and scaled to the screen. A game canvas
// covers the game's part of the screen, above the banner strip; the ads' own canvas covers the whole screen.
class Canvas : public Component {
 public:
  Vec2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
  int sortingOrder = 0;
  bool overBannerStrip = false;  // lays out over the whole screen, banner strip included

  // Pixels per canvas unit on this screen.
  float ScaleFactor(const Device& device) const;
  // The height in pixels of the part of the screen this canvas covers, from the top.
  int AreaHeight(const Device& device) const;
};

}  // namespace cakery

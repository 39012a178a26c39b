#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace cakery {

class RectTransform;

// A vertical list the player drags up and down: a press inside this element's rectangle that moves further than
// a small slop scrolls `content` (its anchored y) and no longer clicks the button it went down on. The content
// stays between its top at the top of this element and its bottom at this element's bottom.
class ScrollView : public Component {
 public:
  static constexpr float kDragSlopPixels = 16;

  Ref<RectTransform> content;

  void Animate(double deltaTime) override;

  // The furthest anchored y the content can be dragged to, in canvas units.
  float MaxScroll() const;

 private:
  bool tracking_ = false;
  bool dragging_ = false;
  float startScroll_ = 0;
};

}  // namespace cakery

#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cakery {

// A picture in the UI; a fill amount below 1 shows only part of it (progress bars, timers).
class UIImage : public Component {
 public:
  enum class FillMethod { Horizontal, Vertical, Radial };
  std::string image;
  Color color;
  float fillAmount = 1;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool raycastTarget = true;
};

}  // namespace cakery

#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cakery {

// A label in the UI.
class UIText : public Component {
 public:
  std::string text;
  float fontSize = 48;
  Color color{0.36f, 0.23f, 0.16f, 1};
  std::string alignment = "center";  // "left", "center" or "right"
};

}  // namespace cakery

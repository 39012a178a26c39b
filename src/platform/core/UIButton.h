#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace cakery {

// A pressable UI element: onClick is raised when a press that began on it is released over it.
class UIButton : public Component {
 public:
  bool interactable = true;
  std::string pressedImage;  // shown while held, if set
  Event onClick;

  bool IsPressed() const { return pressed_; }
  void SetPressed(bool pressed) { pressed_ = pressed; }

 private:
  bool pressed_ = false;
};

}  // namespace cakery

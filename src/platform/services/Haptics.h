#pragma once

#include <memory>

#include "platform/services/GamepadRumble.h"

namespace cakery {

// The device's vibration motor. Scripts check the player's vibration setting before calling it.
class Haptics {
 public:
  // Records a "haptics" trace event with the duration and rumbles the gamepad if there is one; 0 or less does nothing.
  void Vibrate(int milliseconds);
  // The gamepad that rumbles with each vibration; nullptr leaves only the trace event.
  void SetRumble(std::unique_ptr<GamepadRumble> rumble) { rumble_ = std::move(rumble); }

 private:
  std::unique_ptr<GamepadRumble> rumble_;
};

}  // namespace cakery

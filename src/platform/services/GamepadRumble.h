#pragma once

namespace cakery {

// A gamepad motor that Haptics drives; the window gives SDL's, tests give a recorder.
class GamepadRumble {
 public:
  virtual ~GamepadRumble() = default;
  // Rumbles the connected gamepad for milliseconds; false when no gamepad can rumble.
  virtual bool Rumble(int milliseconds) = 0;
};

}  // namespace cakery

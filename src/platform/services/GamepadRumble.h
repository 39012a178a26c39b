#pragma once

namespace cakery {

// A vibration motor (a gamepad's, a phone's) that Haptics drives; the window gives SDL's, tests give a recorder.
class GamepadRumble {
 public:
  virtual ~GamepadRumble() = default;
  // Rumbles for milliseconds; false when nothing connected can rumble.
  virtual bool Rumble(int milliseconds) = 0;
};

}  // namespace cakery

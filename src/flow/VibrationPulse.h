#pragma once

#include "platform/sequence/StepSequence.h"

namespace cakery {

class Script;

// A short vibration once a frame, under the player's setting, for as long as a step holds the phone busy (an oven
// baking, a whisk or spatula held). Starting it again retires the loop before, so a release and a press in one
// frame never double the pulses.
class VibrationPulse {
 public:
  // Pulses milliseconds each frame on the owner's clock until stop is true; the loop ends with the owner.
  void Start(Script& owner, const bool& stop, int milliseconds);

 private:
  StepSequence Loop(Script& owner, const bool& stop, int milliseconds, int run);

  int run_ = 0;  // the loop that may go on; older loops end
};

}  // namespace cakery

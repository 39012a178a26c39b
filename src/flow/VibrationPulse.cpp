/*
 * Each Start raises run_ and gives the new number to its loop; an older loop finds the mismatch on
 * its next frame and ends.
 */
#include "flow/VibrationPulse.h"

#include "flow/Vibration.h"
#include "platform/core/Script.h"

namespace cakery {

void VibrationPulse::Start(Script& owner, const bool& stop, int milliseconds) {
  owner.StartSequence(Loop(owner, stop, milliseconds, ++run_));
}

StepSequence VibrationPulse::Loop(Script& owner, const bool& stop, int milliseconds, int run) {
  while (!stop && run == run_) {
    Vibration::Vibrate(owner.store(), milliseconds);
    co_await NextFrame();
  }
}

}  // namespace cakery

#pragma once

#include "Synth.h"

namespace cakery::soundgen {

// The short sounds: taps, kitchen noises and little rewards. Each starts and ends at silence.
Buffer Click();
Buffer Button();
Buffer Pop();
Buffer Chop();
Buffer OvenDing();
Buffer Door();
Buffer EggCrack();
Buffer EggBreak();
Buffer Sparkle();
Buffer Confetti();
Buffer Success();
Buffer Swoosh();

}  // namespace cakery::soundgen

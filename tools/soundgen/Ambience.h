#pragma once

#include "Synth.h"

namespace cakery::soundgen {

// The steady sounds that play for as long as an action lasts. Each loops without a seam: every tone and
// wobble fits a whole number of cycles in the loop, and filters and grains wrap round its end.
Buffer Pour();
Buffer Sieve();
Buffer Whisk();
Buffer Mixer();
Buffer Blender();
Buffer OvenHum();
Buffer Burner();
Buffer Sizzle();
Buffer Stir();

}  // namespace cakery::soundgen

#pragma once

#include <string>

namespace cakery {

// Whether SDL has a display to show the game's window on. Without one SDL settles for its invisible dummy or
// off-screen driver, and the game would run unseen for ever; those count only when SDL_VIDEODRIVER names them.
class SdlDisplay {
 public:
  // The invisible driver SDL would settle for, unasked; empty when there is a display (or SDL's video cannot
  // start at all, which the window says itself).
  static std::string UnaskedInvisibleDriver();
};

}  // namespace cakery

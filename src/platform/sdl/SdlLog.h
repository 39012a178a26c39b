#pragma once

namespace cakery {

// Hands the game's log lines to SDL's log, so a phone writes them to its system log; on a computer SDL's log prints
// them on standard error as they are, without SDL's own prefixes.
class SdlLog {
 public:
  static void Install();
};

}  // namespace cakery

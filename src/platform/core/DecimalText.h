#pragma once

#include <optional>
#include <string_view>

namespace cakery {

// Reads a decimal number written as in the game's data files ("1.5", "-2", "3e-1"), whatever locale the player's
// device is set to: a comma decimal never turns "1.5" into 1. Text with anything around the number, a leading '+',
// hex, or a value beyond double's range is refused.
class DecimalText {
 public:
  static std::optional<double> Parse(std::string_view text);
};

}  // namespace cakery

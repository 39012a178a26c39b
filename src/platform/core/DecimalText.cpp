/*
 * Checks the first character and refuses hex, then lets a stream in the classic locale read the
 * number.
 */
#include "platform/core/DecimalText.h"

#include <cctype>
#include <cmath>
#include <locale>
#include <sstream>
#include <string>

namespace cakery {

std::optional<double> DecimalText::Parse(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const unsigned char first = static_cast<unsigned char>(text.front());
  if (!std::isdigit(first) && first != '-' && first != '.') return std::nullopt;
  for (char c : text) {
    if (c == 'x' || c == 'X') return std::nullopt;  // the stream would read "0x10" as 0 and stop
  }
  std::istringstream stream{std::string(text)};
  stream.imbue(std::locale::classic());
  double value = 0;
  stream >> value;
  // The number must use up the text: "1,5" stops at the comma and "1.5 " at the space, so both are
  // refused.
  if (stream.fail() || stream.get() != std::istringstream::traits_type::eof() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace cakery

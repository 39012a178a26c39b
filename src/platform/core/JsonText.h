#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cakery {

// Text that is not JSON the game can hold: malformed, nested past the limit, or a number past the double range.
// The message says where ("line 3, column 14: ...") but not which file; the caller names it.
class JsonTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The one way the game reads JSON text: every document it reads, from files, the store or the network, nests no
// deeper than kMaxDepth, so nothing that walks it afterwards (copies, dumps, scene walks) can exhaust the stack.
class JsonText {
 public:
  // The document itself is the first level.
  static constexpr int kMaxDepth = 64;

  enum class Comments { Refused, Allowed };

  static nlohmann::json Parse(std::string_view text, Comments comments = Comments::Refused);
  static nlohmann::ordered_json ParseOrdered(std::string_view text, Comments comments = Comments::Refused);
  // As Parse, giving nothing (and the reason in *error) instead of throwing.
  static std::optional<nlohmann::json> TryParse(std::string_view text, std::string* error = nullptr,
                                                Comments comments = Comments::Refused);
};

}  // namespace cakery

#include "platform/core/JsonText.h"

namespace cakery {

namespace {

// nlohmann's messages open with an exception id that means nothing to whoever edits the file.
std::string JsonMessageWithoutId(const std::string& what) {
  size_t close = what.find("] ");
  return what.rfind("[json.exception.", 0) == 0 && close != std::string::npos ? what.substr(close + 2) : what;
}

// Builds the document as nlohmann's own builder does, but stops at the first level past the limit and keeps
// the place of a failure (an overflowing number is reported without one otherwise).
template <class BasicJson>
class DepthLimitedJsonBuilder : public nlohmann::detail::json_sax_dom_parser<BasicJson> {
  using Base = nlohmann::detail::json_sax_dom_parser<BasicJson>;

 public:
  explicit DepthLimitedJsonBuilder(BasicJson& out) : Base(out, /*allow_exceptions=*/false) {}

  bool start_object(std::size_t size) { return Enter() && Base::start_object(size); }
  bool start_array(std::size_t size) { return Enter() && Base::start_array(size); }
  bool end_object() { return Leave() && Base::end_object(); }
  bool end_array() { return Leave() && Base::end_array(); }

  template <class Exception>
  bool parse_error(const nlohmann::detail::position_t& where, const std::string&, const Exception& ex) {
    std::string message = JsonMessageWithoutId(ex.what());
    if (message.find(" at line ") == std::string::npos)
      message = "line " + std::to_string(where.lines_read + 1) + ", column " +
                std::to_string(where.chars_read_current_line) + ": " + message;
    error_ = std::move(message);
    return false;
  }

  // The binary formats report only an offset; the game reads none of them, but the builder must accept it.
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& ex) {
    error_ = JsonMessageWithoutId(ex.what());
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  bool Enter() {
    if (++depth_ <= JsonText::kMaxDepth) return true;
    error_ = "nested deeper than " + std::to_string(JsonText::kMaxDepth) + " levels";
    return false;
  }
  bool Leave() {
    --depth_;
    return true;
  }

  int depth_ = 0;
  std::string error_;
};

template <class BasicJson>
BasicJson ParseLimited(std::string_view text, JsonText::Comments comments) {
  BasicJson out;
  DepthLimitedJsonBuilder<BasicJson> builder(out);
  bool complete = BasicJson::sax_parse(text, &builder, nlohmann::json::input_format_t::json, /*strict=*/true,
                                       comments == JsonText::Comments::Allowed);
  if (!complete || !builder.error().empty())
    throw JsonTextError(builder.error().empty() ? std::string("not valid JSON") : builder.error());
  return out;
}

}  // namespace

nlohmann::json JsonText::Parse(std::string_view text, Comments comments) {
  return ParseLimited<nlohmann::json>(text, comments);
}

nlohmann::ordered_json JsonText::ParseOrdered(std::string_view text, Comments comments) {
  return ParseLimited<nlohmann::ordered_json>(text, comments);
}

std::optional<nlohmann::json> JsonText::TryParse(std::string_view text, std::string* error, Comments comments) {
  try {
    return Parse(text, comments);
  } catch (const JsonTextError& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace cakery

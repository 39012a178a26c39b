/*
 * Turns scene JSON into colours and describes unsuitable values for error messages. Failures are
 * thrown as BindError before the target field is written, so it keeps its old value.
 */
#include "platform/scene/FieldTraits.h"

#include <cstdio>

namespace cakery {

// Scalars are quoted with their value, while lists and objects are only named, which keeps
// messages short.
std::string JsonKind(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a bool";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an int (" + value.dump() + ")";
    case nlohmann::json::value_t::number_float: return "a number (" + value.dump() + ")";
    case nlohmann::json::value_t::string: return "a text (" + value.dump() + ")";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    default: return "a value of another kind";
  }
}

// The caller must have checked that v is an array longer than i; indexing a const value does no
// check of its own.
float NumberAt(const nlohmann::json& v, size_t i, const char* what) {
  if (!v[i].is_number()) throw BindError(std::string("its ") + what + " is not a number");
  return v[i].get<float>();
}

void FieldTraits<Color>::Bind(Color& f, const nlohmann::json& v, BindContext&) {
  if (v.is_string()) {
    std::string text = v.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    int n = 0;
    // The count of characters read catches short groups: "#12345g" yields three numbers but stops
    // after 6 characters, so it is refused.
    bool ok = text.size() == 7 || text.size() == 9;
    if (ok && text[0] == '#') {
      if (text.size() == 7)
        ok = std::sscanf(text.c_str(), "#%02x%02x%02x%n", &r, &g, &b, &n) == 3 && n == 7;
      else
        ok = std::sscanf(text.c_str(), "#%02x%02x%02x%02x%n", &r, &g, &b, &a, &n) == 4 && n == 9;
    } else {
      ok = false;
    }
    if (!ok) throw BindError("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + v.dump());
    f = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return;
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4))
    throw BindError("expected a colour \"#rrggbb\" or [r, g, b, a], got " + JsonKind(v));
  // List components are taken as they stand, neither divided by 255 nor clamped; a missing alpha
  // means opaque.
  f = {NumberAt(v, 0, "r"), NumberAt(v, 1, "g"), NumberAt(v, 2, "b"), v.size() == 4 ? NumberAt(v, 3, "a") : 1.0f};
}

}  // namespace cakery

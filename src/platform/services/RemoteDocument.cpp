/*
 * Turns the body of a fetched JSON object into typed lookups that answer nothing when a value is
 * missing or of the wrong kind. Parse fills either values_ or error_, and the getters read values_
 * through Find, the numeric ones by way of NumberOf. After a failed parse values_ is still the
 * empty object, so lookups on it find no keys.
 */
#include "platform/services/RemoteDocument.h"

#include <cmath>
#include <limits>

#include "platform/core/JsonText.h"

namespace cakery {

RemoteDocument RemoteDocument::Parse(std::string_view body) {
  RemoteDocument document;
  std::string why;
  std::optional<Json> read = JsonText::TryParse(body, &why);
  if (!read) {
    document.error_ = "remote document is not valid JSON: " + why;
    return document;
  }
  Json& parsed = *read;
  if (!parsed.is_object()) {
    document.error_ = std::string("remote document is a JSON ") + parsed.type_name() + ", not an object";
    return document;
  }
  document.values_ = std::move(parsed);
  return document;
}

// A key whose value is null counts as missing here, though Has still reports it. The pointer leads
// into values_, so it must not outlive the document.
const RemoteDocument::Json* RemoteDocument::Find(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end() || it->is_null()) return nullptr;
  return &*it;
}

bool RemoteDocument::Has(std::string_view key) const { return values_.contains(key); }

std::vector<std::string> RemoteDocument::Keys() const {
  std::vector<std::string> keys;
  for (auto it = values_.begin(); it != values_.end(); ++it) keys.push_back(it.key());
  return keys;
}

std::optional<std::string> RemoteDocument::GetText(std::string_view key) const {
  const Json* value = Find(key);
  if (!value) return std::nullopt;
  if (value->is_string()) return value->get<std::string>();
  // Texts return above because dump() would add quotes and escapes to them.
  return value->dump();
}

std::optional<bool> RemoteDocument::GetBool(std::string_view key) const {
  const Json* value = Find(key);
  if (!value) return std::nullopt;
  if (value->is_boolean()) return value->get<bool>();
  if (value->is_string()) {
    const auto& text = value->get_ref<const std::string&>();
    if (text == "true") return true;
    if (text == "false") return false;
  }
  return std::nullopt;
}

std::optional<RemoteDocument::Json> RemoteDocument::NumberOf(std::string_view key) const {
  const Json* value = Find(key);
  if (!value) return std::nullopt;
  if (value->is_number()) return *value;
  if (!value->is_string()) return std::nullopt;
  // The whole text must parse, so "12" and "1.5e3" give numbers while "12px" gives nothing.
  std::optional<Json> spelled = JsonText::TryParse(value->get_ref<const std::string&>());
  if (!spelled || !spelled->is_number()) return std::nullopt;
  return spelled;
}

std::optional<double> RemoteDocument::GetNumber(std::string_view key) const {
  std::optional<Json> number = NumberOf(key);
  if (!number) return std::nullopt;
  return number->get<double>();
}

std::optional<std::int64_t> RemoteDocument::GetInteger(std::string_view key) const {
  std::optional<Json> number = NumberOf(key);
  if (!number) return std::nullopt;
  if (number->is_number_integer()) {
    // Non-negative integers are stored unsigned and may exceed int64, where get would wrap to a
    // negative value.
    if (number->is_number_unsigned() &&
        number->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return std::nullopt;
    return number->get<std::int64_t>();
  }
  // A real passes when it has no fraction: 1.5e3 gives 1500, 2.5 gives nothing. The range is
  // tested before the cast because converting an out-of-range double is undefined.
  double real = number->get<double>();
  // 2^63 is exactly representable, and the first double past the int64 range.
  if (std::trunc(real) != real || real < -9223372036854775808.0 || real >= 9223372036854775808.0) return std::nullopt;
  return static_cast<std::int64_t>(real);
}

}  // namespace cakery

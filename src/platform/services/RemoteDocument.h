#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/JsonText.h"

namespace cakery {

// A fetched remote configuration document: one JSON object of remote keys to values (texts, numbers,
// booleans, nested objects). Parsing neither logs nor touches shared state, so any thread may do it.
class RemoteDocument {
 public:
  // Deeper nesting than this makes a document malformed.
  static constexpr int kMaxDepth = JsonText::kMaxDepth;

  // An empty document with no error (nothing fetched yet).
  RemoteDocument() = default;
  // Reads body as strict JSON (no comments); anything but an object is malformed: error() says why and
  // the document holds no values.
  static RemoteDocument Parse(std::string_view body);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  bool Has(std::string_view key) const;
  // The keys in sorted order.
  std::vector<std::string> Keys() const;

  // A text as it is; a number or boolean as its JSON spelling; an object or a list as its compact JSON with
  // keys sorted (so "AdsSettings" given as an object reads as the record's JSON text). Null or missing: nothing.
  std::optional<std::string> GetText(std::string_view key) const;
  // A boolean, or the text "true" or "false"; anything else: nothing.
  std::optional<bool> GetBool(std::string_view key) const;
  // A number, or a text that is wholly one JSON number; anything else: nothing.
  std::optional<double> GetNumber(std::string_view key) const;
  // As GetNumber, for values that are whole numbers within 64 bits; anything else: nothing.
  std::optional<std::int64_t> GetInteger(std::string_view key) const;

 private:
  // Sorted keys: an insertion-ordered object looks keys up one by one, quadratic on a hostile document.
  using Json = nlohmann::json;
  const Json* Find(std::string_view key) const;
  // The value itself, or for a text the JSON number it spells.
  std::optional<Json> NumberOf(std::string_view key) const;

  Json values_ = Json::object();
  std::string error_;
};

}  // namespace cakery

/*
 * Turns the ad settings record into JSON and back, and keeps it in the settings store. Reading
 * starts from a record of defaults and lets the Read helpers overwrite one field per key, so a
 * missing or mistyped key costs only that field. Text that is not a JSON object gives no record at
 * all, and Load then falls back to the defaults.
 */
#include "ads/AdsRemoteSettings.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace cakery {

namespace {

using Json = nlohmann::json;

// A scalar as it was sent; a list or an object by its kind only, so a hostile value cannot flood the log.
std::string AdsSettingShown(const Json& value) {
  return value.is_structured() ? std::string("an ") + value.type_name() : value.dump();
}

void WrongKind(bool warn, const char* key, const char* expected, const Json& value) {
  if (warn)
    Log::Warning(std::string("remote ad settings: ") + key + " should be " + expected + ", not " +
                 AdsSettingShown(value) + "; keeping its default");
}

void ReadBool(const Json& object, const char* key, bool& field, bool warn) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if (it->is_boolean())
    field = it->get<bool>();
  else
    WrongKind(warn, key, "a boolean", *it);
}

void ReadInt(const Json& object, const char* key, int& field, bool warn) {
  auto it = object.find(key);
  if (it == object.end()) return;
  // The range is tested before the conversion because get<int> would narrow without complaint.
  // 3000000000 fails the upper bound and 5.0 parses as a floating-point number, so either one
  // leaves the field as it was.
  if (it->is_number_integer() && *it >= std::numeric_limits<int>::min() && *it <= std::numeric_limits<int>::max())
    field = it->get<int>();
  else
    WrongKind(warn, key, "a whole number", *it);
}

void ReadText(const Json& object, const char* key, std::string& field, bool warn) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if (it->is_string())
    field = it->get<std::string>();
  else
    WrongKind(warn, key, "a text", *it);
}

}  // namespace

std::string AdsRemoteSettings::ToJson() const {
  // The ordered type writes the keys in the order given here; the plain json type would sort them
  // by name.
  nlohmann::ordered_json out{{"ShowInternetPopup", ShowInternetPopup},
                             {"ShowMediationOn2GB", ShowMediationOn2GB},
                             {"NextInterstitialDelay", NextInterstitialDelay},
                             {"OvenAd", OvenAd},
                             {"levelOrder", levelOrder}};
  return out.dump();
}

std::optional<AdsRemoteSettings> AdsRemoteSettings::FromJson(std::string_view json, std::string* error, bool warn) {
  std::string why;
  std::optional<Json> parsed = JsonText::TryParse(json, &why);
  // Text that does not parse passes on the parser's reason, while valid JSON such as [1] is turned
  // down for its kind.
  if (!parsed || !parsed->is_object()) {
    if (error) *error = parsed ? "not a JSON object" : "not valid JSON (" + why + ")";
    return std::nullopt;
  }
  const Json& object = *parsed;
  AdsRemoteSettings record;
  ReadBool(object, "ShowInternetPopup", record.ShowInternetPopup, warn);
  ReadBool(object, "ShowMediationOn2GB", record.ShowMediationOn2GB, warn);
  ReadInt(object, "NextInterstitialDelay", record.NextInterstitialDelay, warn);
  ReadBool(object, "OvenAd", record.OvenAd, warn);
  ReadText(object, "levelOrder", record.levelOrder, warn);
  return record;
}

AdsRemoteSettings AdsRemoteSettings::Load(SettingsStore& store) {
  if (store.HasKey(kStoreKey)) {
    std::string error;
    if (auto record = FromJson(store.GetString(kStoreKey), &error)) return *record;
    Log::Warning(std::string("the stored remote ad settings under ") + kStoreKey + " are " + error +
                 "; using the defaults");
  }
  // Reached when nothing is stored or the stored text was unreadable. Saving overwrites that text,
  // so the next Load does not meet it again.
  AdsRemoteSettings defaults;
  defaults.Save(store);
  return defaults;
}

void AdsRemoteSettings::Save(SettingsStore& store) const { store.SetString(kStoreKey, ToJson()); }

}  // namespace cakery

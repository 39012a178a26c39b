#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cakery {

class SettingsStore;

// The remote ad settings record: the knobs the remote key "AdsSettings" tunes, kept under "RemoteValues" between
// launches. A fresh record holds the defaults; a key missing from its JSON leaves that field at its default.
struct AdsRemoteSettings {
  static constexpr const char* kStoreKey = "RemoteValues";
  static constexpr const char* kDefaultLevelOrder =
      "StrawberryCake,BlueDollCake,Caramelcake,PinkDollCake,YellowDollCake,YellowDollCake2";

  bool ShowInternetPopup = true;                // the no-internet popup covers the game while offline
  bool ShowMediationOn2GB = true;               // mediation also starts on devices with at most 2048 MB
  int NextInterstitialDelay = 10;               // seconds from one interstitial to the next
  bool OvenAd = true;                           // the oven scene takes an ad break
  std::string levelOrder = kDefaultLevelOrder;  // comma-separated cake names

  // The record as a compact JSON object with exactly the five keys above.
  std::string ToJson() const;
  // Reads a record: missing keys keep their defaults, unknown keys are ignored, and a key holding the wrong kind
  // of value keeps its default (with a warning in the diagnostic log when warn is set). Text that is not one
  // JSON object gives nothing, with the reason in *error when given.
  static std::optional<AdsRemoteSettings> FromJson(std::string_view json, std::string* error = nullptr,
                                                   bool warn = true);

  // The record kept under "RemoteValues"; when the key is absent, a default record, stored there at once. A
  // stored text that cannot be read is reported and replaced by the defaults, so play goes on.
  static AdsRemoteSettings Load(SettingsStore& store);
  // Writes the record's JSON under "RemoteValues".
  void Save(SettingsStore& store) const;

  bool operator==(const AdsRemoteSettings&) const = default;
};

}  // namespace cakery

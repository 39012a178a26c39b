/*
 * Builds the ad and consent SDK settings from JSON, starting at built-in defaults and overwriting
 * just the keys that are present. Load reads and parses a file and hands the result to FromJson,
 * which passes each section to ReadNetwork or ReadConsent. These read through Section, which
 * carries the dotted path of its object so that a bad value raises std::invalid_argument naming
 * the full key. Load turns that, and malformed JSON, into a SceneError naming the file. One table
 * of format names serves the configuration keys, the default ad unit ids and the name lookups.
 */
#include "platform/services/AdSdkConfig.h"

#include <fstream>
#include <limits>
#include <stdexcept>

#include "platform/core/BoundedFile.h"
#include "platform/core/JsonText.h"
#include "platform/scene/SceneError.h"

namespace cakery {

namespace {
// Must stay in the order of AdUnitFormat's values: the enum cast to int indexes this table and the
// formats array, so "rewarded" at index 3 belongs to AdUnitFormat::Rewarded.
constexpr std::array<const char*, kAdUnitFormatCount> kFormatNames{"banner", "mrec", "interstitial", "rewarded",
                                                                   "app-open"};

// Reads optional typed values out of one JSON object, naming the full key in errors.
class Section {
 public:
  Section(const nlohmann::json& json, std::string path) : json_(json), path_(std::move(path)) {
    if (!json_.is_object()) throw std::invalid_argument(path_ + ": must be an object");
  }

  bool Has(const char* key) const { return json_.contains(key); }
  // Throws when the key is absent, so callers test Has first. Paths grow with each step: "ads",
  // "ads.direct", "ads.direct.formats".
  Section Sub(const char* key) const { return Section(json_.at(key), Key(key)); }

  // An absent key leaves out untouched, which is how defaults survive; a key present with null is
  // a wrong type and throws.
  void Read(const char* key, std::string& out) const {
    if (!Has(key)) return;
    const auto& v = json_.at(key);
    if (!v.is_string()) throw std::invalid_argument(Key(key) + ": must be a text");
    out = v.get<std::string>();
  }
  void Read(const char* key, bool& out) const {
    if (!Has(key)) return;
    const auto& v = json_.at(key);
    if (!v.is_boolean()) throw std::invalid_argument(Key(key) + ": must be true or false");
    out = v.get<bool>();
  }
  void Read(const char* key, int& out) const {
    if (!Has(key)) return;
    const auto& v = json_.at(key);
    // A number written 2.0 is stored as floating point, so it is refused although its value is
    // whole.
    if (!v.is_number_integer() || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      throw std::invalid_argument(Key(key) + ": must be a whole number");
    out = v.get<int>();
  }
  // A duration or amount: a number that is not negative.
  void ReadAmount(const char* key, double& out) const {
    if (!Has(key)) return;
    const auto& v = json_.at(key);
    if (!v.is_number() || v.get<double>() < 0) throw std::invalid_argument(Key(key) + ": must be a number >= 0");
    out = v.get<double>();
  }
  // A fill switch (true, false) or a rate from 0 to 1.
  void ReadFill(const char* key, double& out) const {
    if (!Has(key)) return;
    const auto& v = json_.at(key);
    // Booleans become rates here, so false gives 0.0 and 0.25 stays 0.25, while 1.5 or a text
    // throws.
    if (v.is_boolean()) {
      out = v.get<bool>() ? 1.0 : 0.0;
    } else if (v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1) {
      out = v.get<double>();
    } else {
      throw std::invalid_argument(Key(key) + ": must be true, false or a rate from 0 to 1");
    }
  }

 private:
  std::string Key(const char* key) const { return path_ + "." + key; }

  // Borrowed, not copied: the JSON object must outlive this Section and those made from it by Sub.
  const nlohmann::json& json_;
  std::string path_;
};

// For "direct" this gives the app key "test-direct-app-key" and the banner id
// "test-direct-banner"; the other fields keep their initialisers from the struct.
AdNetworkSettings DefaultNetwork(const std::string& name) {
  AdNetworkSettings n;
  n.name = name;
  n.appKey = "test-" + name + "-app-key";
  for (int i = 0; i < kAdUnitFormatCount; ++i) n.formats[i].adUnitId = "test-" + name + "-" + kFormatNames[i];
  return n;
}

void ReadNetwork(const Section& s, AdNetworkSettings& n) {
  s.Read("appKey", n.appKey);
  s.ReadAmount("initLatency", n.initLatency);
  s.ReadAmount("closeDelay", n.closeDelay);
  s.ReadAmount("rewardSeconds", n.rewardSeconds);
  s.ReadAmount("headlessShowSeconds", n.headlessShowSeconds);
  if (!s.Has("formats")) return;
  Section formats = s.Sub("formats");
  // Looks up the known names instead of walking the JSON, so an unknown key under "formats" is
  // ignored.
  for (int i = 0; i < kAdUnitFormatCount; ++i) {
    if (!formats.Has(kFormatNames[i])) continue;
    Section f = formats.Sub(kFormatNames[i]);
    AdFormatSettings& out = n.formats[i];
    f.Read("adUnitId", out.adUnitId);
    f.ReadAmount("loadLatency", out.loadLatency);
    f.ReadFill("fill", out.fillRate);
    f.ReadAmount("revenue", out.revenue);
  }
}

void ReadConsent(const Section& s, ConsentSdkSettings& c) {
  s.Read("inEea", c.inEea);
  s.Read("formRequired", c.formRequired);
  s.Read("headlessAnswer", c.headlessAnswer);
  const std::string& a = c.headlessAnswer;
  // The empty check is needed because find_first_not_of also returns npos for an empty text.
  // "1101" passes and "12" does not.
  bool binary = !a.empty() && a.find_first_not_of("01") == std::string::npos;
  if (!binary && a != "accept-all" && a != "reject-all" && a != "error")
    throw std::invalid_argument(
        "consent.headlessAnswer: must be \"accept-all\", \"reject-all\", \"error\" or a text of 0 and 1");
  s.Read("purposeCount", c.purposeCount);
  if (c.purposeCount < 1) throw std::invalid_argument("consent.purposeCount: must be at least 1");
  s.ReadAmount("updateLatency", c.updateLatency);
  s.Read("updateFails", c.updateFails);
}
}  // namespace

const char* AdUnitFormatName(AdUnitFormat format) { return kFormatNames[static_cast<int>(format)]; }

std::optional<AdUnitFormat> AdUnitFormatFromName(std::string_view name) {
  // Compares exactly, so "Banner" with a capital finds nothing.
  for (int i = 0; i < kAdUnitFormatCount; ++i)
    if (name == kFormatNames[i]) return static_cast<AdUnitFormat>(i);
  return std::nullopt;
}

bool IsFullScreen(AdUnitFormat format) {
  return format == AdUnitFormat::Interstitial || format == AdUnitFormat::Rewarded || format == AdUnitFormat::AppOpen;
}

AdSdkConfig::AdSdkConfig() : mediation(DefaultNetwork("mediation")), direct(DefaultNetwork("direct")) {}

AdSdkConfig AdSdkConfig::FromJson(const nlohmann::json& config) {
  AdSdkConfig out;
  Section root(config, "configuration");
  if (root.Has("ads")) {
    // Made with its own path rather than by root.Sub, so errors read "ads.direct.appKey" without
    // "configuration." in front.
    Section ads(config.at("ads"), "ads");
    if (ads.Has("mediation")) ReadNetwork(ads.Sub("mediation"), out.mediation);
    if (ads.Has("direct")) ReadNetwork(ads.Sub("direct"), out.direct);
  }
  if (root.Has("consent")) ReadConsent(Section(config.at("consent"), "consent"), out.consent);
  return out;
}

AdSdkConfig AdSdkConfig::Load(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::string text;
  try {
    text = BoundedFile::Read(file);
  } catch (const BoundedFileError& e) {
    // Only a missing file means defaults; any other read failure is an error, so an existing file
    // is not silently passed over.
    if (e.reason() == BoundedFileError::Reason::Missing) return AdSdkConfig();
    throw SceneError(name, {e.what()});
  }
  try {
    return FromJson(JsonText::Parse(text, JsonText::Comments::Allowed));
  } catch (const JsonTextError& e) {
    throw SceneError(name, {name + ": the configuration is not valid JSON: " + e.what()});
  } catch (const std::invalid_argument& e) {
    throw SceneError(name, {name + ": " + e.what()});
  }
}

}  // namespace cakery

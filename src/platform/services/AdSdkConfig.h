#pragma once

#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace cakery {

// The kinds of ad the simulated SDKs serve.
enum class AdUnitFormat { Banner = 0, Mrec = 1, Interstitial = 2, Rewarded = 3, AppOpen = 4 };
inline constexpr int kAdUnitFormatCount = 5;

// Where a banner or medium-rectangle ad sits on the screen.
enum class AdViewPosition {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6
};
// A banner across the whole screen width, or across half of it.
enum class AdViewWidth { Full = 0, Half = 1 };

// The format's name in configuration and in "ad" trace events: "banner", "mrec", "interstitial", "rewarded",
// "app-open".
const char* AdUnitFormatName(AdUnitFormat format);
// The format named so, or nothing for an unknown name.
std::optional<AdUnitFormat> AdUnitFormatFromName(std::string_view name);
// Interstitial, rewarded and app-open ads cover the whole game; banners and medium rectangles do not.
bool IsFullScreen(AdUnitFormat format);

// How one ad format of one network behaves.
struct AdFormatSettings {
  std::string adUnitId;      // the plain test identifier a load must name
  double loadLatency = 1.0;  // seconds on the game clock from a load request to its result
  double fillRate = 1.0;     // chance that a load fills: 1 always, 0 never ("fill": true, false or a rate)
  double revenue = 0.001;    // dollars reported for each impression
};

// How one simulated ad network behaves.
struct AdNetworkSettings {
  std::string name;                  // "mediation" or "direct": the "network" of its trace events
  std::string appKey;                // the SDK key or application id Initialize must be given
  double initLatency = 0.5;          // seconds from Initialize to its completion
  double closeDelay = 3.0;           // seconds before an interstitial or app-open ad shows its close button
  double rewardSeconds = 5.0;        // a rewarded ad's countdown: the reward and the close button come at its end
  double headlessShowSeconds = 6.0;  // headless, a full-screen ad closes itself after this long on show
  std::array<AdFormatSettings, kAdUnitFormatCount> formats;

  const AdFormatSettings& Format(AdUnitFormat format) const { return formats[static_cast<int>(format)]; }
  AdFormatSettings& Format(AdUnitFormat format) { return formats[static_cast<int>(format)]; }
};

// How the simulated consent SDK answers.
struct ConsentSdkSettings {
  bool inEea = true;         // the player is in the European economic area (the consent rules apply)
  bool formRequired = true;  // in the area, a consent form must be answered before personalised ads
  // Headless, how both forms are answered: "accept-all", "reject-all", a text of '0'/'1' per purpose
  // ("1111011111"), or "error" (the form fails to show).
  std::string headlessAnswer = "accept-all";
  int purposeCount = 11;       // the length of "IABTCF_PurposeConsents" for "accept-all" and "reject-all"
  double updateLatency = 0.3;  // seconds from a consent information request to its answer
  bool updateFails = false;    // the consent information request fails (no connection to the consent service)
};

// The simulated SDKs' configuration: the "ads" and "consent" sections of config/game.json.
struct AdSdkConfig {
  AdNetworkSettings mediation;
  AdNetworkSettings direct;
  ConsentSdkSettings consent;

  // Built-in test defaults: both networks fill every format, the player is in the area and must answer a form.
  AdSdkConfig();
  // Reads the "ads" and "consent" sections of a parsed configuration; a missing key keeps its default. Throws
  // std::invalid_argument naming the key ("ads.direct.formats.banner.fill") for a value of the wrong type.
  static AdSdkConfig FromJson(const nlohmann::json& config);
  // Reads a configuration file (comments allowed); a missing file gives the defaults. Throws SceneError naming
  // the file for malformed JSON or a wrong value, so the runner stops with bad data.
  static AdSdkConfig Load(const std::filesystem::path& file);
};

}  // namespace cakery

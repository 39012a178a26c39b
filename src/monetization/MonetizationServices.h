#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace cakery {

class AdsManager;
class AttributionClient;
class Engine;
class GameObject;

// What the ad service needs from the run around it: the game configuration, the assets folder, the toast,
// the attribution client, the device's language and its Wi-Fi picker. The runner sets the first three once;
// everything has a headless default.
class MonetizationServices {
 public:
  // The parsed config/game.json (identifiers, addresses, the attribution partner); an object, possibly empty.
  static void SetGameConfig(nlohmann::json config);
  static const nlohmann::json& GameConfig();
  // Where resources/... object files are found (default "assets").
  static void SetAssetsDir(std::filesystem::path dir);
  static const std::filesystem::path& AssetsDir();
  // The remote configuration document's address: --remote-config, else the configuration's "remoteConfigUrl".
  static void SetRemoteConfigUrl(std::string url);
  static std::string RemoteConfigUrl();

  // Shows the short system message (traced as "toast" even when the run has no toast on screen).
  static void ShowToast(const std::string& text);
  // The attribution client, configured with the partner id from the configuration and the engine's trace.
  static AttributionClient& Attribution();
  // The device's system language as a two-letter code ("en"), from LC_ALL, LC_MESSAGES or LANG.
  static std::string SystemLanguage();
  static void SetSystemLanguage(std::string language);
  // Opens the system's Wi-Fi network picker; throws when the device has none. Replaceable for tests.
  static void OpenWifiPicker();
  static void SetWifiPicker(std::function<void()> picker);

  // Loads an object file (scene-file format) from AssetsDir()/path and moves its top-level objects under
  // parent; returns the first of them, or nullptr (with an error in the service log) when it cannot be read.
  static GameObject* LoadResource(const std::string& path, GameObject& parent);

  // Called by AdsManager when it wakes: analytics and attribution trace into this engine unless the runner
  // configured them; identifiers left empty in the scene are filled from the configuration (the privacy-policy
  // address, and the SDK key and ad unit ids the run's ad SDKs were configured with).
  static void Attach(Engine& engine);
  static void Detach(Engine& engine);
  static void FillIdentifiers(AdsManager& ads);

  // Back to the headless defaults (tests).
  static void ResetStatics();
};

}  // namespace cakery

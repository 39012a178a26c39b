/*
 * Holds the ad service's run-wide settings in one shared state object and answers each query from
 * it. An explicitly set value comes first, then the JSON configuration or the environment, then a
 * built-in default. Attach points analytics and attribution at an engine's trace and notes which
 * engine that was, so that Detach cuts only the links belonging to the engine going away. Attach
 * and FillIdentifiers read the configuration at the moment they are called, so SetGameConfig has
 * to come before them.
 */
#include "monetization/MonetizationServices.h"

#include <cstdlib>
#include <stdexcept>

#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/AdSdks.h"
#include "platform/services/AttributionClient.h"
#include "platform/services/Toast.h"

namespace cakery {

namespace {
struct State {
  nlohmann::json config = nlohmann::json::object();
  std::filesystem::path assetsDir = "assets";
  std::string remoteUrl;
  std::string language;
  std::function<void()> wifiPicker;
  AttributionClient attribution;
  Engine* analyticsEngine = nullptr;  // the engine whose trace analytics was pointed at by Attach
  Engine* attributionEngine = nullptr;
};

// Built on the first call, so code that runs during static initialisation in another file still
// finds a constructed state.
State& S() {
  static State state;
  return state;
}

// A missing key and a value that is not a string both read as empty, which callers take as "not
// set": {"remoteConfigUrl": 5} gives no address instead of a type error.
std::string ConfigText(const char* key) {
  const nlohmann::json& config = S().config;
  auto it = config.find(key);
  return it != config.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string PartnerId() { return ConfigText("attributionPartnerId"); }

// The desktop has no Wi-Fi picker of its own: the request is recorded, as a phone would show its picker.
}  // namespace

void MonetizationServices::SetGameConfig(nlohmann::json config) {
  // An array, a number or null is replaced by an empty object, so every key then reads as unset.
  S().config = config.is_object() ? std::move(config) : nlohmann::json::object();
}

const nlohmann::json& MonetizationServices::GameConfig() { return S().config; }

void MonetizationServices::SetAssetsDir(std::filesystem::path dir) { S().assetsDir = std::move(dir); }

const std::filesystem::path& MonetizationServices::AssetsDir() { return S().assetsDir; }

void MonetizationServices::SetRemoteConfigUrl(std::string url) { S().remoteUrl = std::move(url); }

std::string MonetizationServices::RemoteConfigUrl() {
  return S().remoteUrl.empty() ? ConfigText("remoteConfigUrl") : S().remoteUrl;
}

void MonetizationServices::ShowToast(const std::string& text) {
  // A toast on screen takes the text itself; the trace event is emitted here only when there is
  // none. With neither a toast nor a current engine the text is dropped.
  if (cakery::Toast* toast = cakery::Toast::Current()) {
    toast->Show(text);
    return;
  }
  if (Engine* engine = Engine::Current()) engine->trace.Emit("toast", {{"text", text}});
}

AttributionClient& MonetizationServices::Attribution() { return S().attribution; }

std::string MonetizationServices::SystemLanguage() {
  if (!S().language.empty()) return S().language;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset, so the next one is tried. The first
    // non-empty one decides: LC_ALL=C with LANG=de_DE gives "en".
    if (!value || !*value) continue;
    // "C.UTF-8" is the plain C locale with an encoding: the language is taken before the suffixes are judged.
    const std::string code = std::string(value).substr(0, std::string(value).find_first_of("_.@"));
    // Cutting at the first separator turns "de_DE.UTF-8" into "de"; a value without one is kept
    // whole.
    if (code == "C" || code == "POSIX") return "en";
    return code;
  }
  return "en";
}

void MonetizationServices::SetSystemLanguage(std::string language) { S().language = std::move(language); }

void MonetizationServices::OpenWifiPicker() {
  // A computer has no network picker to open: the caller says the message instead.
  if (!S().wifiPicker) throw std::runtime_error("this device has no Wi-Fi network picker");
  S().wifiPicker();
}

void MonetizationServices::SetWifiPicker(std::function<void()> picker) { S().wifiPicker = std::move(picker); }

GameObject* MonetizationServices::LoadResource(const std::string& path, GameObject& parent) {
  std::unique_ptr<Scene> loaded;
  try {
    loaded = SceneLoader().LoadFile(AssetsDir() / path);
  } catch (const std::exception& e) {
    AdsManager::LogException("Cannot load the resource " + path, e);
    return nullptr;
  }
  GameObject* first = nullptr;
  // Release takes the child out of the loaded root, so front() is a different object on each pass
  // and the loop ends when none are left. Iterating over children() directly would walk a list
  // that changes underneath it.
  while (!loaded->root().children().empty()) {
    GameObject& child = *loaded->root().children().front();
    GameObject& adopted = parent.Adopt(loaded->root().Release(child));
    if (!first) first = &adopted;
  }
  // Still valid after the loaded scene is destroyed on return, because the object now sits under
  // parent. A readable file with no top-level objects also gives nullptr, but logs nothing.
  return first;
}

void MonetizationServices::Attach(Engine& engine) {
  // Analytics that is already configured keeps its target, and analyticsEngine is left alone, so
  // Detach will not reset a set-up that Attach did not make.
  if (!AnalyticsManager::Configured()) {
    AnalyticsManager::Configure({}, &engine.trace);
    S().analyticsEngine = &engine;
  }
  // Unlike analytics, attribution is configured again on every call: the engine attached last
  // receives its trace.
  S().attribution.Configure(PartnerId(), &engine.trace);
  S().attributionEngine = &engine;
}

// The engine's trace goes with the engine: nothing may keep pointing at it.
void MonetizationServices::Detach(Engine& engine) {
  if (S().analyticsEngine == &engine) {
    AnalyticsManager::ResetStatics();
    S().analyticsEngine = nullptr;
  }
  if (S().attributionEngine == &engine) {
    // Configured again with the same partner id but no trace, so the client stays usable once the
    // engine is gone.
    S().attribution.Configure(PartnerId(), nullptr);
    S().attributionEngine = nullptr;
  }
}

// Only empty fields are written, so an identifier given in the scene wins and a repeated call
// leaves filled fields as they are. Without ad SDKs only the privacy-policy address can be filled.
void MonetizationServices::FillIdentifiers(AdsManager& ads) {
  auto fill = [](std::string& field, const std::string& configured) {
    if (field.empty()) field = configured;
  };
  fill(ads.PrivacyPolicy, ConfigText("privacyPolicyUrl"));
  AdSdks* sdks = AdSdks::Current();
  if (!sdks) return;
  const AdNetworkSettings& direct = sdks->Config().direct;
  fill(ads.AppID, direct.appKey);
  fill(ads.BannerID, direct.Format(AdUnitFormat::Banner).adUnitId);
  fill(ads.MrecID, direct.Format(AdUnitFormat::Mrec).adUnitId);
  fill(ads.InterstitialID, direct.Format(AdUnitFormat::Interstitial).adUnitId);
  fill(ads.RewardedID, direct.Format(AdUnitFormat::Rewarded).adUnitId);
  const AdNetworkSettings& mediation = sdks->Config().mediation;
  fill(ads.MediationSdkKey, mediation.appKey);
  fill(ads.MediationBanner, mediation.Format(AdUnitFormat::Banner).adUnitId);
  fill(ads.MediationInterstitial, mediation.Format(AdUnitFormat::Interstitial).adUnitId);
  fill(ads.MediationRewarded, mediation.Format(AdUnitFormat::Rewarded).adUnitId);
  fill(ads.MediationAppOpen, mediation.Format(AdUnitFormat::AppOpen).adUnitId);
}

void MonetizationServices::ResetStatics() {
  State& s = S();
  s.config = nlohmann::json::object();
  s.assetsDir = "assets";
  s.remoteUrl.clear();
  s.language.clear();
  s.wifiPicker = nullptr;
  // Assigned in place, so references handed out earlier by Attribution() stay valid.
  s.attribution = AttributionClient();
  s.analyticsEngine = nullptr;
  s.attributionEngine = nullptr;
}

}  // namespace cakery

#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "monetization/AnalyticsManager.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

// The remote ad settings record, defined with the remote services (src/ads/AdsRemoteSettings.h).
struct AdsRemoteSettings;
class DirectNetworkAdapter;
class MediationNetworkAdapter;
class ConsentController;
class InternetPanelManager;
class FetchAdsRemoteSettings;

enum class BannerWidth { Full = 0, Half = 1 };
enum class BannerPosition {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6
};

// Scene files give these as their number or their name ("BottomLeft").
template <>
struct FieldTraits<BannerWidth> : PlainField<BannerWidth> {
  static const char* Name() { return "banner width"; }
  static void Bind(BannerWidth& f, const nlohmann::json& v, BindContext&);
};
template <>
struct FieldTraits<BannerPosition> : PlainField<BannerPosition> {
  static const char* Name() { return "banner position"; }
  static void Bind(BannerPosition& f, const nlohmann::json& v, BindContext&);
};

// The game's single entry point for ads: banners, the medium-rectangle ad, interstitials, rewarded ads,
// app-open ads and the privacy-policy page, over a mediation network (asked first) and a direct network.
// One per run, on a kept object: the first becomes Instance, later copies destroy their own object.
// All of it runs on the main thread; SDK notifications reach it through ThreadDispatcher.
class AdsManager : public Script {
 public:
  // The ad service keeps its own clock while the game is paused behind its ads and forms.
  bool RunsWhilePaused() const override { return true; }
  using RewardCallback = std::function<void()>;

  static constexpr const char* kVersion = "3.0.0";
  static constexpr const char* kReleaseDate = "June 07, 2024";

  // The one AdsManager of the run, or empty before it wakes.
  static Ref<AdsManager> Instance;

  // Scene fields.
  bool SkipFirstAppopen = true;
  bool IsForFamily = false;
  bool TestAds = false;
  Ref<DirectNetworkAdapter> DirectNetwork;
  Ref<MediationNetworkAdapter> MediationNetwork;
  Ref<ConsentController> ConsentSettings;
  Ref<InternetPanelManager> InternetPanel;
  Ref<FetchAdsRemoteSettings> RemoteConfig;
  std::string AppID, BannerID, MrecID, InterstitialID, RewardedID;
  std::string MediationSdkKey, MediationBanner, MediationInterstitial, MediationRewarded, MediationAppOpen;
  Color BannerBgColor{0, 0, 0, 1};
  BannerWidth BannerSize = BannerWidth::Full;
  BannerPosition BannerPos = BannerPosition::Bottom;
  BannerPosition MrecPos = BannerPosition::BottomLeft;
  std::string PrivacyPolicy;
  int NextAppOpenDelay = 5;

  // State.
  bool Initialized = false;
  bool BannerStatus = false;
  bool MrecStatus = false;
  bool BannerWasActive = false;
  bool MrecWasActive = false;
  RewardCallback OnRewardComplete;
  double InterstitialTimer = 0;
  double AppOpenTimer = 0;
  float RamSize = -1;

  // Queries; none of them requests a load.
  // A network has an interstitial and the spacing allows one now.
  bool HasInterstitial();
  // The game time is past InterstitialTimer.
  bool ReadyForNextInterstitial() const;
  // The mediation or the direct network has a rewarded ad.
  bool HasRewarded();
  // The mediation network has a rewarded ad or an interstitial, or the direct network has a rewarded ad.
  bool HasAnyRewarded();
  // Interstitial, or RewardedInt while a reward callback is pending.
  AdFormat InterstitialType() const;

  // The remote ad settings record: read from "RemoteValues" the first time it is asked for (a default one is
  // made and stored when the key is absent); never missing.
  static AdsRemoteSettings& RemoteSettings();
  // Replaces the held record and stores its JSON under "RemoteValues".
  static void SetRemoteSettings(const AdsRemoteSettings& settings);

  // Full-screen ads.
  // Shows an interstitial if one is ready and the spacing allows; clears a pending reward callback.
  void ShowInterstitial(const std::string& placementName);
  // Shows an interstitial regardless of spacing; onReward runs once when it closes.
  void ShowInterstitial(RewardCallback onReward, const std::string& placementName);
  // Shows a rewarded ad, else the mediation interstitial in its place; UserReward runs once when earned.
  // Offline: the toast "Sorry, No Internet Connection!" and nothing is stored.
  void ShowRewarded(RewardCallback UserReward, const std::string& placementName);
  // Runs the pending reward callback, if any, and clears it (the adapters call it).
  void InvokeReward();

  // Banner and medium-rectangle ad.
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  // Stores a new position or width and destroys both banners; the same ones change nothing.
  void RepositionBanner(BannerPosition pos, BannerWidth width);
  void ShowMREC();
  void HideMREC();
  void DestroyMREC();
  void RepositionMREC(BannerPosition newPos);
  // Remembers what is wanted and hides both until ResumeAllBanners brings back what was wanted; a show asked
  // for in between is only remembered, so nothing appears under the popup or the app-open ad.
  void HideAllBanners();
  void ResumeAllBanners();
  // Reactions to the mediation banner's load result (installed when the mediation network may start).
  void OnMediationBannerLoaded();
  void OnMediationBannerFailed();

  // Pacing.
  void ExtendInterstitialTime();
  void ResetInterstitialTime();
  void ExtendAdsTime();
  void ExtendAppOpenTime();

  // App-open ad.
  void SetAppOpenAutoShow(bool value);
  // Any thread: state 1 (foreground) queues ShowAppOpen on the main thread; 0 (background) does nothing.
  void OnAppStateChanged(int state);
  void ShowAppOpen();
  // True only for the first question of the first launch ("FirstLaunch" absent); asking stores it.
  bool IsFirstLaunch();

  // Opens the privacy-policy page outside the app, or toasts "PrivacyPolicy is missing!".
  void VisitPrivacyPolicy();
  // Device memory in gigabytes, one decimal rounded up (3000 MB gives 3.0); cached in RamSize.
  float Ram();

  // Start-up, once after the privacy policy is accepted; a second call logs an error and does nothing.
  void Initialize_AdNetworks();
  // Sends the stored consent to attribution, analytics and the mediation SDK.
  void ApplyConsentSettings();
  // Reports the consent state, and the service version once per app version.
  void ReportAnalytics();

  // "UseLogs" is 1 (the diagnostics overlay turns it on).
  static bool UseLogs();
  // The stored consent allows personalised ads ("UMP_isPersonalized" is 1).
  static bool IsPersonalized();
  // The service's platform-side logger.
  static void LogMessage(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);
  // Two error lines: text, then the exception's message.
  static void LogException(std::string_view text, const std::exception& e);

  // The app's version, compared with "AppVersion" by ReportAnalytics (the build's version; tests change it).
  static std::string appVersion;

  // Clears Instance and the held record (tests).
  static void ResetStatics();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static void Describe(ClassBuilder<AdsManager>& c);

 private:
  StepSequence StartupRoutine();
  StepSequence GatherConsent();
  void PlainInterstitial();
  void Pacing();
  double Now() const;
  bool Online() const;
  void InstallBannerReactions();

  // HideAllBanners calls not yet matched by ResumeAllBanners; while above 0 no banner or rectangle shows.
  int bannerHolds_ = 0;

  static std::unique_ptr<AdsRemoteSettings> remoteSettings_;
};

}  // namespace cakery

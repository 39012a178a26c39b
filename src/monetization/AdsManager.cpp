/*
 * Decides which ad network serves each request, when a full-screen ad may appear, and whether
 * banners are visible. Callers go through the single Instance; each request tries the mediation
 * network first and falls back to the direct one. Two time stamps pace interstitials and app-open
 * ads, while BannerStatus and MrecStatus record what the game wants shown, even when no ad is
 * ready yet. Initialize_AdNetworks starts a routine that waits for a connection, settles consent
 * and only then starts the networks. Work arriving from other threads is queued through
 * ThreadDispatcher, which Start prepares, before it touches this state.
 */
#include "monetization/AdsManager.h"

#include <cmath>
#include <optional>
#include <utility>

#include "ads/AdsRemoteSettings.h"
#include "ads/RemoteServicesManager.h"
#include "monetization/ConsentController.h"
#include "monetization/DirectNetworkAdapter.h"
#include "monetization/FetchAdsRemoteSettings.h"
#include "monetization/InternetPanelManager.h"
#include "monetization/MediationNetworkAdapter.h"
#include "monetization/MonetizationServices.h"
#include "monetization/ThreadDispatcher.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneError.h"
#include "platform/services/AttributionClient.h"
#include "platform/services/ServiceLogger.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"

namespace cakery {

Ref<AdsManager> AdsManager::Instance;
std::unique_ptr<AdsRemoteSettings> AdsManager::remoteSettings_;
std::string AdsManager::appVersion = CAKERY_VERSION;

namespace {
const char* kUseLogs = "UseLogs";
const char* kFirstLaunch = "FirstLaunch";
const char* kAppVersion = "AppVersion";

// The store of the running engine; a detached in-memory one when there is none (never null).
SettingsStore& Store() {
  if (Engine* e = Engine::Current()) return e->store();
  // Being static, this store lasts for the rest of the process: a value saved without an engine
  // can be read back by a later call, but it is never written to disk.
  static std::unique_ptr<SettingsStore> detached = SettingsStore::OpenInMemory();
  return *detached;
}

// Accepts either a number or a name. The position in names is cast straight to the enum, so the
// list must follow the enum's declaration order from 0; for BannerPosition, "Bottom" and 1 give
// the same value. Any other input throws BindError and leaves the field as it was.
template <class E>
void BindEnum(E& field, const nlohmann::json& v, std::initializer_list<const char*> names) {
  if (v.is_number_integer()) {
    int n = v.get<int>();
    // With the seven banner positions, 0 to 6 pass, while -1 and 7 are refused before the cast.
    if (n < 0 || n >= static_cast<int>(names.size())) throw BindError("no value " + std::to_string(n));
    field = static_cast<E>(n);
    return;
  }
  if (!v.is_string()) throw BindError("expected a name or a number, got " + JsonKind(v));
  int i = 0;
  for (const char* name : names) {
    if (v.get<std::string>() == name) {
      field = static_cast<E>(i);
      return;
    }
    ++i;
  }
  throw BindError("unknown value \"" + v.get<std::string>() + "\"");
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

void FieldTraits<BannerWidth>::Bind(BannerWidth& f, const nlohmann::json& v, BindContext&) {
  BindEnum(f, v, {"Full", "Half"});
}

void FieldTraits<BannerPosition>::Bind(BannerPosition& f, const nlohmann::json& v, BindContext&) {
  BindEnum(f, v, {"Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"});
}

// ShowInterstitial is overloaded, so the cast picks the form that takes a placement name. The form
// with a reward callback is not registered as a handler.
void AdsManager::Describe(ClassBuilder<AdsManager>& c) {
  c.Field("SkipFirstAppopen", &AdsManager::SkipFirstAppopen)
      .Field("IsForFamily", &AdsManager::IsForFamily)
      .Field("TestAds", &AdsManager::TestAds)
      .Field("DirectNetwork", &AdsManager::DirectNetwork)
      .Field("MediationNetwork", &AdsManager::MediationNetwork)
      .Field("ConsentSettings", &AdsManager::ConsentSettings)
      .Field("InternetPanel", &AdsManager::InternetPanel)
      .Field("RemoteConfig", &AdsManager::RemoteConfig)
      .Field("AppID", &AdsManager::AppID)
      .Field("BannerID", &AdsManager::BannerID)
      .Field("MrecID", &AdsManager::MrecID)
      .Field("InterstitialID", &AdsManager::InterstitialID)
      .Field("RewardedID", &AdsManager::RewardedID)
      .Field("MediationSdkKey", &AdsManager::MediationSdkKey)
      .Field("MediationBanner", &AdsManager::MediationBanner)
      .Field("MediationInterstitial", &AdsManager::MediationInterstitial)
      .Field("MediationRewarded", &AdsManager::MediationRewarded)
      .Field("MediationAppOpen", &AdsManager::MediationAppOpen)
      .Field("BannerBgColor", &AdsManager::BannerBgColor)
      .Field("BannerSize", &AdsManager::BannerSize)
      .Field("BannerPos", &AdsManager::BannerPos)
      .Field("MrecPos", &AdsManager::MrecPos)
      .Field("PrivacyPolicy", &AdsManager::PrivacyPolicy)
      .Field("NextAppOpenDelay", &AdsManager::NextAppOpenDelay)
      .Handler("ShowBanner", &AdsManager::ShowBanner)
      .Handler("HideBanner", &AdsManager::HideBanner)
      .Handler("ShowMREC", &AdsManager::ShowMREC)
      .Handler("HideMREC", &AdsManager::HideMREC)
      .Handler("VisitPrivacyPolicy", &AdsManager::VisitPrivacyPolicy)
      .Handler("Initialize_AdNetworks", &AdsManager::Initialize_AdNetworks)
      .Handler("ShowInterstitial",
               static_cast<void (AdsManager::*)(const std::string&)>(&AdsManager::ShowInterstitial));
}

// ---- lifecycle

void AdsManager::Awake() {
  // The first manager wins. A later scene that brings its own copy has that copy's object
  // destroyed, and the early return keeps it from attaching services or replacing the identifiers.
  if (Instance && Instance.Get() != this) {
    engine()->Destroy(gameObject());
    return;
  }
  Instance = this;
  Log::SetEnabled(UseLogs());
  MonetizationServices::Attach(*engine());
  MonetizationServices::FillIdentifiers(*this);
}

void AdsManager::Start() {
  // Keeps a rejected duplicate from changing device or dispatcher state if its Start still runs.
  if (Instance.Get() != this) return;
  if (GameObject* parent = gameObject().parent(); parent && parent->IsRoot()) engine()->KeepAcrossScenes(gameObject());
  device().keepAwake = true;
  ThreadDispatcher::Initialize(*engine());
}

void AdsManager::OnDestroy() {
  // Only the manager in charge detaches the services; a duplicate being destroyed must leave them
  // attached for the one still running.
  if (Instance.Get() == this && engine()) MonetizationServices::Detach(*engine());
}

void AdsManager::ResetStatics() {
  Instance.Reset();
  remoteSettings_.reset();
  appVersion = CAKERY_VERSION;
}

// Both pacing timers are absolute stamps on this clock, so they can be compared with it directly.
double AdsManager::Now() const { return time().time; }

bool AdsManager::Online() const { return Services::Current().network.IsOnline(); }

// ---- queries

bool AdsManager::ReadyForNextInterstitial() const { return Now() > InterstitialTimer; }

// Passing false makes this a pure query that starts no load, so it can be polled. A loaded ad
// still counts as unavailable until the interstitial delay has passed.
bool AdsManager::HasInterstitial() {
  bool ready = (MediationNetwork && MediationNetwork->HasInterstitial(false)) ||
               (DirectNetwork && DirectNetwork->HasInterstitial(false));
  return ready && ReadyForNextInterstitial();
}

bool AdsManager::HasRewarded() {
  return (MediationNetwork && MediationNetwork->HasRewarded(false)) ||
         (DirectNetwork && DirectNetwork->HasRewarded(false));
}

// Matches what ShowRewarded can use: a mediation interstitial may stand in for a rewarded ad, but
// a direct-network interstitial may not, so it is left out here.
bool AdsManager::HasAnyRewarded() {
  return (MediationNetwork && (MediationNetwork->HasRewarded(false) || MediationNetwork->HasInterstitial(false))) ||
         (DirectNetwork && DirectNetwork->HasRewarded(false));
}

// A waiting reward callback is what marks an interstitial as rewarded; there is no separate flag.
AdFormat AdsManager::InterstitialType() const {
  return OnRewardComplete ? AdFormat::RewardedInt : AdFormat::Interstitial;
}

// ---- remote record

AdsRemoteSettings& AdsManager::RemoteSettings() {
  // Loaded from the store on first use and then kept, so later edits to the store alone are not
  // seen. SetRemoteSettings replaces the copy and saves it.
  if (!remoteSettings_) remoteSettings_ = std::make_unique<AdsRemoteSettings>(AdsRemoteSettings::Load(Store()));
  return *remoteSettings_;
}

void AdsManager::SetRemoteSettings(const AdsRemoteSettings& settings) {
  // The old record is freed here, so a reference obtained earlier from RemoteSettings must not be
  // used after this call.
  remoteSettings_ = std::make_unique<AdsRemoteSettings>(settings);
  settings.Save(Store());
}

// ---- full-screen ads

void AdsManager::ExtendInterstitialTime() { InterstitialTimer = Now() + RemoteSettings().NextInterstitialDelay; }

// A stamp of 0 is in the past once the clock has moved, which makes the next interstitial due at
// once.
void AdsManager::ResetInterstitialTime() { InterstitialTimer = 0; }

// With a NextAppOpenDelay of 30 at time 100 the stamp becomes 130, and ShowAppOpen does nothing
// until the clock is beyond it.
void AdsManager::ExtendAppOpenTime() { AppOpenTimer = Now() + NextAppOpenDelay; }

void AdsManager::ExtendAdsTime() {
  ExtendAppOpenTime();
  ExtendInterstitialTime();
}

// Moves both stamps, so an app-open ad does not follow directly on another full-screen ad, for
// instance when the player returns to the game from it.
void AdsManager::Pacing() { ExtendAdsTime(); }

void AdsManager::ShowInterstitial(const std::string& placementName) {
  AnalyticsManager::PlacementName = placementName;
  // Drops a callback left by an earlier request, so a plain interstitial neither pays that reward
  // nor is reported as a rewarded one.
  OnRewardComplete = nullptr;
  PlainInterstitial();
}

void AdsManager::ShowInterstitial(RewardCallback onReward, const std::string& placementName) {
  AnalyticsManager::PlacementName = placementName;
  OnRewardComplete = std::move(onReward);
  // The player asked for this ad in return for a reward, so the delay between ordinary
  // interstitials is waived.
  ResetInterstitialTime();
  PlainInterstitial();
}

void AdsManager::PlainInterstitial() {
  if (!ReadyForNextInterstitial()) return;
  // Passing true makes a network with nothing ready start loading. If neither has an ad, nothing
  // is shown and the stamps stay put, so the next call may try again without waiting.
  if (MediationNetwork && MediationNetwork->HasInterstitial(true)) {
    Pacing();
    MediationNetwork->ShowInterstitial();
  } else if (DirectNetwork && DirectNetwork->HasInterstitial(true)) {
    Pacing();
    DirectNetwork->ShowInterstitial();
  }
}

void AdsManager::ShowRewarded(RewardCallback UserReward, const std::string& placementName) {
  // Checked before anything is stored, so a refused request leaves the current callback and
  // placement name alone.
  if (!Online()) {
    MonetizationServices::ShowToast("Sorry, No Internet Connection!");
    return;
  }
  OnRewardComplete = std::move(UserReward);
  AnalyticsManager::PlacementName = placementName;
  if (MediationNetwork && MediationNetwork->HasRewarded(true)) {
    Pacing();
    MediationNetwork->ShowRewarded();
  } else if (MediationNetwork && MediationNetwork->HasInterstitial(true)) {
    // The interstitial delay is not consulted on this path, because the ad stands in for a
    // rewarded one. The callback stored above also makes InterstitialType report it as such.
    Pacing();
    MediationNetwork->ShowInterstitial();
  } else if (DirectNetwork && DirectNetwork->HasRewarded(true)) {
    Pacing();
    DirectNetwork->ShowRewarded();
  }
}

void AdsManager::InvokeReward() {
  // Cleared before it runs, so a callback that asks for another ad cannot run twice.
  RewardCallback reward = std::exchange(OnRewardComplete, nullptr);
  if (reward) reward();
}

// ---- banner and medium rectangle

void AdsManager::ShowBanner() {
  // While the banners are held back (the no-internet popup, an app-open ad) the wish waits for their return.
  if (bannerHolds_ > 0) {
    BannerWasActive = true;
    return;
  }
  // Records the wish before any banner is known to exist; when a mediation banner loads or fails
  // later, the reactions read it to decide what to show.
  BannerStatus = true;
  if (MediationNetwork && MediationNetwork->bannerCreated && MediationNetwork->bannerLoaded) {
    MediationNetwork->ShowBanner();
    return;
  }
  // Creating the banner needs a started SDK. Until the new banner loads, the direct network's
  // banner fills the gap, and OnMediationBannerLoaded then hides it.
  if (MediationNetwork && !MediationNetwork->bannerCreated && MediationNetwork->isInitialized)
    MediationNetwork->CreateBanner();
  if (DirectNetwork) DirectNetwork->ShowBanner();
}

void AdsManager::HideBanner() {
  // During a hold the saved wish has to be cancelled too, or ResumeAllBanners would bring back a
  // banner the game has since hidden.
  if (bannerHolds_ > 0) BannerWasActive = false;
  BannerStatus = false;
  if (MediationNetwork) MediationNetwork->HideBanner();
  if (DirectNetwork) DirectNetwork->HideBanner();
}

void AdsManager::DestroyBanner() {
  if (bannerHolds_ > 0) BannerWasActive = false;
  BannerStatus = false;
  if (MediationNetwork) MediationNetwork->DestroyBanner();
  if (DirectNetwork) DirectNetwork->DestroyBanner();
}

// An unchanged placement leaves the current banner alone. A changed one removes it from both
// networks but keeps BannerStatus, and nothing is shown again until ShowBanner or a load reaction
// does so.
void AdsManager::RepositionBanner(BannerPosition pos, BannerWidth width) {
  if (pos == BannerPos && width == BannerSize) return;
  BannerPos = pos;
  BannerSize = width;
  if (MediationNetwork) MediationNetwork->DestroyBanner();
  if (DirectNetwork) DirectNetwork->DestroyBanner();
}

void AdsManager::OnMediationBannerLoaded() {
  // The direct banner goes first, so the two networks' banners are not left on screen together.
  if (DirectNetwork) DirectNetwork->HideBanner();
  if (!MediationNetwork) return;
  if (BannerStatus)
    MediationNetwork->ShowBanner();
  else
    MediationNetwork->HideBanner();
}

void AdsManager::OnMediationBannerFailed() {
  if (MediationNetwork) MediationNetwork->HideBanner();
  if (!DirectNetwork) return;
  // The fallback appears only if the game still wants a banner; a failed load after HideBanner
  // must not make one pop up.
  if (BannerStatus)
    DirectNetwork->ShowBanner();
  else
    DirectNetwork->HideBanner();
}

void AdsManager::InstallBannerReactions() {
  if (!MediationNetwork) return;
  // The reactions look up Instance when they run instead of capturing this, so one arriving after
  // the manager is gone does nothing.
  MediationNetwork->onBannerLoaded = [] {
    if (Instance) Instance->OnMediationBannerLoaded();
  };
  MediationNetwork->onBannerFailed = [] {
    if (Instance) Instance->OnMediationBannerFailed();
  };
}

void AdsManager::ShowMREC() {
  // Follows the same hold rule as the banner, but the medium rectangle is served by the direct
  // network alone.
  if (bannerHolds_ > 0) {
    MrecWasActive = true;
    return;
  }
  MrecStatus = true;
  if (DirectNetwork) DirectNetwork->ShowMREC();
}

void AdsManager::HideMREC() {
  if (bannerHolds_ > 0) MrecWasActive = false;
  MrecStatus = false;
  if (DirectNetwork) DirectNetwork->HideMREC();
}

void AdsManager::DestroyMREC() {
  if (bannerHolds_ > 0) MrecWasActive = false;
  MrecStatus = false;
  if (DirectNetwork) DirectNetwork->DestroyMREC();
}

void AdsManager::RepositionMREC(BannerPosition newPos) {
  if (newPos == MrecPos) return;
  MrecPos = newPos;
  if (DirectNetwork) DirectNetwork->DestroyMREC();
}

// Holds nest (an app-open ad under the popup): the wishes are taken by the first and given back by the last.
void AdsManager::HideAllBanners() {
  // Only the first hold saves the wishes. With a banner showing, it saves true and clears
  // BannerStatus; a second hold that saved again would overwrite that with false, and the banner
  // would never return.
  if (bannerHolds_ == 0) {
    BannerWasActive = BannerStatus;
    MrecWasActive = MrecStatus;
  }
  ++bannerHolds_;
  BannerStatus = false;
  MrecStatus = false;
  if (MediationNetwork) MediationNetwork->HideBanner();
  if (DirectNetwork) {
    DirectNetwork->HideBanner();
    DirectNetwork->HideMREC();
  }
}

void AdsManager::ResumeAllBanners() {
  // With two holds, the first resume lowers the count to 1 and returns, and the second reaches 0
  // and restores. The count must be 0 before ShowBanner is called, since that only notes the wish
  // during a hold.
  if (bannerHolds_ > 0 && --bannerHolds_ > 0) return;
  if (BannerWasActive) ShowBanner();
  if (MrecWasActive) ShowMREC();
}

// ---- app-open ad

void AdsManager::OnAppStateChanged(int state) {
  if (state != 1) return;
  // Touches nothing here: this may run on the platform's thread.
  ThreadDispatcher::Enqueue([] {
    if (Instance) Instance->ShowAppOpen();
  });
}

void AdsManager::ShowAppOpen() {
  // The stamp itself still counts as too early; only a later time passes. Games set up for
  // families get no app-open ad from here.
  if (IsForFamily || Now() <= AppOpenTimer) return;
  ExtendAppOpenTime();
  if (MediationNetwork) MediationNetwork->ShowAppOpen();
}

void AdsManager::SetAppOpenAutoShow(bool value) {
  // The order of the two tests matters: IsFirstLaunch writes its mark when asked, so it is asked
  // only when the first launch is to be skipped.
  if (SkipFirstAppopen && IsFirstLaunch()) return;
  if (MediationNetwork) MediationNetwork->ShowAppOpenOnLoad = value;
}

// Answers true once per store, because asking also records the launch. A second call during the
// same launch already gets false, so a caller that needs the answer twice must keep it.
bool AdsManager::IsFirstLaunch() {
  if (store().HasKey(kFirstLaunch)) return false;
  store().SetInt(kFirstLaunch, 1);
  return true;
}

// ---- privacy policy and device

void AdsManager::VisitPrivacyPolicy() {
  // Opening the page takes the player out of the app; moving the stamp first keeps an app-open ad
  // from greeting the return.
  ExtendAppOpenTime();
  if (PrivacyPolicy.empty()) {
    MonetizationServices::ShowToast("PrivacyPolicy is missing!");
    return;
  }
  // No browser to hand the page to: the player is told rather than left waiting.
  if (!Services::Current().urlOpener.Open(PrivacyPolicy))
    MonetizationServices::ShowToast("The privacy policy could not be opened");
}

float AdsManager::Ram() {
  // Rounds memory up to a tenth of a gigabyte: 3000 MB divided by 102.4 is about 29.3, which
  // becomes 30 and then 3.0. A negative RamSize means it has not been worked out yet, so the
  // device is read once.
  if (RamSize < 0) RamSize = static_cast<float>(std::ceil(device().memoryMb / 102.4) / 10.0);
  return RamSize;
}

// ---- start-up

void AdsManager::Initialize_AdNetworks() {
  if (Initialized) {
    LogError(std::string("Ads v") + kVersion + " already Initialized");
    return;
  }
  // Set before the routine starts, because that routine spans several waits and a second call
  // during them must be turned away.
  Initialized = true;
  if (InternetPanel) InternetPanel->Initialize();
  StartSequence(StartupRoutine());
  LogMessage(std::string("Initializing Ads v") + kVersion);
}

// Real-time waits, so a paused game (time scale 0) does not hold the service back.
StepSequence AdsManager::StartupRoutine() {
  while (!Online()) co_await WaitRealtime(1);
  // The connection is up by now, and the fetch starts ahead of the consent step and the memory
  // check below that reads the remote record.
  if (RemoteConfig) RemoteConfig->Initialize();
  co_await GatherConsent();
  // Consent is passed on before either network starts, so their first requests already follow the
  // player's choice.
  ApplyConsentSettings();
  co_await WaitRealtime(1);
  // A device with exactly 2048 MB does not pass the first test and gets mediation only if the
  // remote record allows it. The direct network below starts whatever the memory.
  if (device().memoryMb > 2048 || RemoteSettings().ShowMediationOn2GB) {
    // Installed before the SDK starts, so the first banner result cannot arrive with no reaction
    // in place.
    InstallBannerReactions();
    if (MediationNetwork) MediationNetwork->Initialize();
  }
  co_await WaitRealtime(1);
  RemoteServicesManager::Initialize();
  co_await WaitRealtime(1);
  if (DirectNetwork) DirectNetwork->Initialize();
  co_await WaitRealtime(1);
  ReportAnalytics();
}

StepSequence AdsManager::GatherConsent() {
  // Without a consent controller start-up goes on, and ApplyConsentSettings then reports the
  // player as outside the area and not personalized.
  if (!ConsentSettings) co_return;
  ConsentSettings->GatherConsent(TestAds, IsForFamily, [](std::optional<std::string> error) {
    // The result is queued for the main thread, and Instance is checked again there because the
    // manager may have gone in the meantime.
    ThreadDispatcher::Enqueue([error] {
      if (error) {
        LogError(*error);
      } else if (Instance && Instance->ConsentSettings) {
        LogMessage("Consent is gathered with status : " + Instance->ConsentSettings->StatusName());
      }
    });
  });
  // When ads are already permitted the routine does not wait for the form; otherwise start-up
  // stays here until the form is finished.
  if (ConsentSettings->CanInitializeAds()) co_return;
  co_await ConsentSettings->WaitForConsentForm();
}

void AdsManager::ApplyConsentSettings() {
  // A player in the area who declined gives "1" for eea and "0" for both ad fields, which share
  // the one personalization answer.
  bool eea = ConsentSettings && ConsentSettings->isEurArea();
  bool personalized = ConsentSettings && ConsentSettings->isPersonalized();
  std::string e = eea ? "1" : "0";
  std::string p = personalized ? "1" : "0";
  MonetizationServices::Attribution().ShareData({{"eea", e}, {"ad_personalization", p}, {"ad_user_data", p}});
  RemoteServicesManager::UpdateConsentStatus();
  if (MediationNetwork) MediationNetwork->SetUserConsent(personalized);
  LogMessage("Applying Consent Settings.");
}

void AdsManager::ReportAnalytics() {
  bool personalized = ConsentSettings && ConsentSettings->isPersonalized();
  bool eea = ConsentSettings && ConsentSettings->isEurArea();
  LogMessage(std::string("isPersonalized = ") + TrueFalse(personalized) + ", isEurArea = " + TrueFalse(eea));
  std::string status = ConsentSettings ? ConsentSettings->StatusName() : "Unknown";
  AnalyticsManager::ReportCustomEvent(AnalyticsCategory::Extras,
                                      {"Monetization", "PersonalizedAds", TrueFalse(personalized), status});
  // Sends the version event once for each change of app version: the first run finds no matching
  // entry, reports and stores it, and later runs of that version stay silent. The event itself
  // carries kVersion, the ad service's version.
  if (store().GetString(kAppVersion) != appVersion) {
    store().SetString(kAppVersion, appVersion);
    AnalyticsManager::ReportCustomEvent(AnalyticsCategory::Extras, {"Monetization", "Version", kVersion});
  }
}

// ---- logging

bool AdsManager::UseLogs() { return Store().GetInt(kUseLogs) == 1; }

bool AdsManager::IsPersonalized() { return Store().GetInt(ConsentController::kPersonalizedKey) == 1; }

void AdsManager::LogMessage(std::string_view text) { ServiceLogger::logMessage(text); }
void AdsManager::LogWarning(std::string_view text) { ServiceLogger::logWarning(text); }
void AdsManager::LogError(std::string_view text) { ServiceLogger::logError(text); }

// Writes two separate error entries, the caller's context first and then the exception's own text.
void AdsManager::LogException(std::string_view text, const std::exception& e) {
  LogError(text);
  LogError(e.what());
}

}  // namespace cakery

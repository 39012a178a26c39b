#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Math.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/AdSdkConfig.h"
#include "platform/services/SdkWorkerThread.h"

namespace cakery {

class Engine;

// What a notification is about.
struct AdInfo {
  std::string network;  // "mediation" or "direct"
  AdUnitFormat format = AdUnitFormat::Interstitial;
  std::string adUnitId;
  std::string placement;  // the placement given to Show; empty for loads and ad views
  double revenue = 0;     // dollars, in revenue notifications
};

// Why a load or a show did not happen.
struct AdError {
  static constexpr int kNotInitialized = 1;  // the SDK has not finished starting
  static constexpr int kUnknownAdUnit = 2;   // the ad unit id is not the configured one
  static constexpr int kNotReady = 3;        // Show with nothing loaded
  static constexpr int kAlreadyShowing = 4;  // Show while a full-screen ad (of either network) is on screen
  static constexpr int kNoFill = 204;        // the network had no ad to give
  int code = 0;
  std::string message;
};

// What a rewarded ad grants.
struct AdReward {
  std::string label = "reward";
  int amount = 1;
};

// The notifications of one ad format. Every one of them runs on the network's worker thread, never on the
// game's main thread: hand them to the main thread (ThreadDispatcher) before touching game state.
struct AdListener {
  std::function<void(const AdInfo&)> onLoaded;
  std::function<void(const AdInfo&, const AdError&)> onLoadFailed;
  std::function<void(const AdInfo&)> onDisplayed;  // a full-screen ad came on screen, an ad view became visible
  std::function<void(const AdInfo&, const AdError&)> onDisplayFailed;
  std::function<void(const AdInfo&)> onClosed;  // a full-screen ad went away
  std::function<void(const AdInfo&, const AdReward&)> onRewarded;
  std::function<void(const AdInfo&)> onRevenuePaid;  // one impression, AdInfo::revenue dollars
};

// A stand-in for an ad network SDK (the mediation network or the direct network): starts with a key, loads and
// shows full-screen ads, keeps one banner and one medium-rectangle ad view, and reports every result on its own
// worker thread. Latencies run on the clock Tick is given, so a headless run is repeatable frame for frame.
// Every SDK operation is traced as an "ad" event {"op", "placement", "network", "format"}, op one of "load",
// "loaded", "failed", "show", "closed", "reward", "revenue".
// Call it from the main thread; queries may come from any thread, and an operation called from another thread
// (from inside a notification) takes effect at the next Tick.
class SimulatedAdNetwork {
 public:
  // headless: full-screen ads close themselves after settings.headlessShowSeconds; seed drives partial fill rates.
  SimulatedAdNetwork(Engine& engine, AdNetworkSettings settings, AdOverlay& overlay, bool headless, uint64_t seed);
  ~SimulatedAdNetwork();
  SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
  SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

  // "mediation" or "direct".
  const std::string& Name() const { return settings_.name; }
  // The configuration it runs with: app key, ad unit ids, latencies, fill rates.
  const AdNetworkSettings& Settings() const { return settings_; }
  // The thread every notification runs on.
  std::thread::id WorkerThreadId() const { return worker_.Id(); }

  // Starts the SDK; onInitialized runs on the worker thread settings.initLatency later. An empty key stands
  // for the configured one; any other key that is not the configured one logs an error and never starts.
  // A second call only reports completion again.
  void Initialize(const std::string& appKey, std::function<void()> onInitialized);
  // Initialize has completed.
  bool IsInitialized() const;
  // Verbose SDK logging: every operation also goes to the diagnostic log.
  void SetVerboseLogging(bool on);
  bool VerboseLogging() const;
  // Devices that get test ads; kept for the record (every ad of the stand-in is a test ad).
  void SetTestDeviceIds(std::vector<std::string> ids);
  std::vector<std::string> TestDeviceIds() const;
  // Whether the player consented to personalised ads; shown on the ad card.
  void SetHasUserConsent(bool consent);
  bool HasUserConsent() const;

  // Replaces the notifications of one format (each format has its own; a format without one stays silent).
  void SetListener(AdUnitFormat format, AdListener listener);

  // Starts loading a full-screen ad (interstitial, rewarded or app-open): after the format's loadLatency it
  // reports onLoaded, or onLoadFailed (no fill by the format's fill rate, not initialized, unknown ad unit).
  // An empty id stands for the configured one. Ignored while that format is loading or already loaded.
  void Load(AdUnitFormat format, const std::string& adUnitId);
  // A full-screen ad of this format is loaded and can be shown now.
  bool IsReady(AdUnitFormat format) const;
  // A load of this format is under way.
  bool IsLoading(AdUnitFormat format) const;
  // Shows the loaded ad over the whole game, taking all input until it closes: onDisplayed and onRevenuePaid
  // at once; a rewarded ad's onRewarded once at the end of its countdown; onClosed when the player presses
  // close (shown after closeDelay, or with the reward) or, headless, after headlessShowSeconds. With nothing
  // loaded, or while another full-screen ad is on screen, onDisplayFailed instead. The loaded ad is used up.
  void Show(AdUnitFormat format, const std::string& placement);
  // A full-screen ad of this format from this network is on screen.
  bool IsShowing(AdUnitFormat format) const;
  // Any full-screen ad of this network is on screen.
  bool FullScreenShowing() const;

  // Creates the banner (AdUnitFormat::Banner) or the medium-rectangle ad (AdUnitFormat::Mrec) at a position,
  // hidden, and starts loading it: onLoaded or onLoadFailed after the format's loadLatency. Creating it again
  // replaces the old one. Width applies to banners only; background fills the banner strip behind the ad.
  void CreateAdView(AdUnitFormat format, const std::string& adUnitId, AdViewPosition position,
                    AdViewWidth width = AdViewWidth::Full, Color background = {0, 0, 0, 1});
  // Shows the ad view (drawn once loaded; onRevenuePaid once per load when it first shows). Traced as "show".
  void ShowAdView(AdUnitFormat format);
  // Hides the ad view; it stays loaded.
  void HideAdView(AdUnitFormat format);
  // Removes the ad view; CreateAdView makes a new one.
  void DestroyAdView(AdUnitFormat format);
  // Moves the ad view (and, for a banner, changes its width) without reloading it.
  void SetAdViewPosition(AdUnitFormat format, AdViewPosition position, AdViewWidth width = AdViewWidth::Full);
  bool AdViewCreated(AdUnitFormat format) const;
  bool AdViewLoaded(AdUnitFormat format) const;
  // Wanted on screen and loaded, so it is drawn.
  bool AdViewVisible(AdUnitFormat format) const;

  // Advances the network to the given clock (seconds): results that are due are traced and posted to the
  // worker thread. AdSdks calls it at the end of every frame, after the dispatcher's drain.
  void Tick(double now);
  // Each frame before drawing: lays out the ad card and the ad views and takes the close button's press.
  void DeclareUi();

 private:
  struct FullScreenSlot;
  struct AdView;
  struct Showing;

  // Everything below runs on the main thread with mutex_ held, unless it says otherwise.
  bool OnMainThread() const;
  // Queues an operation called from another thread for the next Tick; takes mutex_ itself.
  void Defer(std::function<void()> operation);
  void TraceOp(const char* op, AdUnitFormat format, const std::string& placement) const;
  void Verbose(const std::string& text) const;
  bool Fills(AdUnitFormat format);
  bool KnownUnit(AdUnitFormat format, const std::string& adUnitId) const;
  void Post(std::function<void()> task);
  AdInfo InfoFor(AdUnitFormat format, const std::string& placement) const;
  void NotifyLoaded(AdUnitFormat format);
  void NotifyFailed(AdUnitFormat format, AdError error);
  void NotifyDisplayFailed(AdUnitFormat format, const std::string& placement, AdError error);
  void NotifyRevenue(AdUnitFormat format, const std::string& placement);
  void FinishLoad(AdUnitFormat format);
  void FinishAdViewLoad(AdUnitFormat format);
  void DisplayAdView(AdUnitFormat format);
  void RefreshAdView(AdUnitFormat format);
  std::string ViewKey(AdUnitFormat format) const;
  AdOverlay::Card CardFor(double now) const;
  void AdvanceShowing(double now);
  void Close();
  static int Index(AdUnitFormat format) { return static_cast<int>(format); }

  Engine& engine_;
  AdNetworkSettings settings_;
  AdOverlay& overlay_;
  bool headless_;
  std::mt19937_64 fillRandom_;
  std::thread::id mainThread_;

  mutable std::mutex mutex_;  // guards everything below against queries and calls from other threads
  bool initializing_ = false;
  bool initialized_ = false;
  double initDueAt_ = 0;
  std::vector<std::function<void()>> initCallbacks_;
  bool verbose_ = false;
  bool userConsent_ = false;
  std::vector<std::string> testDeviceIds_;
  std::array<AdListener, kAdUnitFormatCount> listeners_;
  std::vector<std::function<void()>> deferred_;  // operations called from other threads
  std::vector<std::function<void()>> outbox_;    // notifications for the worker at the end of this frame
  std::unique_ptr<std::array<FullScreenSlot, kAdUnitFormatCount>> slots_;
  std::unique_ptr<std::array<AdView, kAdUnitFormatCount>> views_;
  std::unique_ptr<Showing> showing_;

  SdkWorkerThread worker_;  // last, so it stops before the state its tasks may read goes away
};

}  // namespace cakery

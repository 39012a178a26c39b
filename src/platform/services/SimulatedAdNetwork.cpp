/*
 * Plays the part of an ad SDK on the engine's clock: requests set due times, and Tick completes
 * what has fallen due. Operations that drive ads run on the main thread; called from another
 * thread, they wait in deferred_ for the next Tick. State is guarded by mutex_, and the private
 * helpers expect the caller to hold it. Notifications gather in outbox_, and Tick passes them to
 * worker_ after releasing the mutex, then waits for them, so a listener can query the network, and
 * the operations it calls are deferred to the following Tick.
 */
#include "platform/services/SimulatedAdNetwork.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/AdOverlay.h"

namespace cakery {

// The one ad a full-screen format can hold. It goes from idle to loading, then to ready or, on
// failure, back to idle; Show takes it from ready to idle.
struct SimulatedAdNetwork::FullScreenSlot {
  bool loading = false;
  bool ready = false;
  double dueAt = 0;
  std::string adUnitId;
  std::optional<AdError> refused;  // known at the request, reported when it is due
};

// A banner or medium rectangle. Loading and being wanted on screen are independent, so ShowAdView
// may come before or after the load finishes; the view is visible only when both loaded and wanted
// hold.
struct SimulatedAdNetwork::AdView {
  bool created = false;
  std::string adUnitId;
  AdViewPosition position = AdViewPosition::Bottom;
  AdViewWidth width = AdViewWidth::Full;
  Color background{0, 0, 0, 1};
  bool loading = false;
  bool loaded = false;
  double dueAt = 0;
  std::optional<AdError> refused;
  bool wanted = false;
  bool paid = false;  // this load's impression has been reported
};

// The full-screen ad on screen now. It keeps its own copy of what it needs because its slot is
// free to load the next ad meanwhile.
struct SimulatedAdNetwork::Showing {
  AdUnitFormat format;
  std::string placement;
  std::string adUnitId;
  double shownAt = 0;
  bool rewarded = false;
};

namespace {
// The tolerance lets a moment count as reached when summed frame times fall short of it by no more
// than kEpsilon.
bool Due(double now, double dueAt) { return now + Time::kEpsilon >= dueAt; }

std::string Capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}
}  // namespace

// The constructing thread becomes the main thread, so Tick must run on it too. The worker's name
// is read from the member settings_ because the parameter has already been moved from.
SimulatedAdNetwork::SimulatedAdNetwork(Engine& engine, AdNetworkSettings settings, AdOverlay& overlay, bool headless,
                                       uint64_t seed)
    : engine_(engine),
      settings_(std::move(settings)),
      overlay_(overlay),
      headless_(headless),
      fillRandom_(seed),
      mainThread_(std::this_thread::get_id()),
      slots_(std::make_unique<std::array<FullScreenSlot, kAdUnitFormatCount>>()),
      views_(std::make_unique<std::array<AdView, kAdUnitFormatCount>>()),
      worker_(settings_.name + " ad SDK") {}

// Takes this network's card and views off the overlay, which is held by reference and so must
// outlive the network. The key has to be spelled as ViewKey spells it.
SimulatedAdNetwork::~SimulatedAdNetwork() {
  if (showing_) overlay_.HideCard();
  for (int i = 0; i < kAdUnitFormatCount; ++i)
    if ((*views_)[i].created) overlay_.RemoveAdView(settings_.name + "/" + AdUnitFormatName(AdUnitFormat(i)));
}

bool SimulatedAdNetwork::OnMainThread() const { return std::this_thread::get_id() == mainThread_; }

// Callers pass lambdas that copy their arguments, since the operation runs after the original call
// has returned.
void SimulatedAdNetwork::Defer(std::function<void()> operation) {
  std::lock_guard lock(mutex_);
  deferred_.push_back(std::move(operation));
}

// The caller holds mutex_, because Verbose reads verbose_ without locking.
void SimulatedAdNetwork::TraceOp(const char* op, AdUnitFormat format, const std::string& placement) const {
  engine_.trace.Emit(
      "ad", {{"op", op}, {"placement", placement}, {"network", settings_.name}, {"format", AdUnitFormatName(format)}});
  Verbose(std::string(op) + " " + AdUnitFormatName(format) + (placement.empty() ? "" : " at " + placement));
}

void SimulatedAdNetwork::Verbose(const std::string& text) const {
  if (verbose_) Log::Info(settings_.name + " ad SDK: " + text);
}

// A rate of 0.25 fills when the draw is below 0.25, so a draw of 0.1 fills and one of 0.6 does
// not. The draws come from the seeded generator, so the same seed and the same order of loads give
// the same fills.
bool SimulatedAdNetwork::Fills(AdUnitFormat format) {
  double rate = settings_.Format(format).fillRate;
  if (rate >= 1) return true;
  if (rate <= 0) return false;
  // Only partial rates draw, so switching a format on or off never shifts another format's draws.
  return std::uniform_real_distribution<double>(0, 1)(fillRandom_) < rate;
}

// An empty id stands for the configured one, so it is always known.
bool SimulatedAdNetwork::KnownUnit(AdUnitFormat format, const std::string& adUnitId) const {
  return adUnitId.empty() || adUnitId == settings_.Format(format).adUnitId;
}

// Caller holds mutex_; the task goes to the worker at the end of the frame's Tick, never mid-frame, so the
// dispatcher's drain sees it on the same frame in every run.
void SimulatedAdNetwork::Post(std::function<void()> task) { outbox_.push_back(std::move(task)); }

// Leaves revenue at its default; NotifyRevenue sets it for its own notification.
AdInfo SimulatedAdNetwork::InfoFor(AdUnitFormat format, const std::string& placement) const {
  AdInfo info;
  info.network = settings_.name;
  info.format = format;
  info.adUnitId = settings_.Format(format).adUnitId;
  info.placement = placement;
  return info;
}

void SimulatedAdNetwork::Initialize(const std::string& appKey, std::function<void()> onInitialized) {
  if (!OnMainThread()) return Defer([=, this] { Initialize(appKey, onInitialized); });
  std::lock_guard lock(mutex_);
  // An empty key skips this check. With a wrong key nothing starts and the callback is dropped,
  // not called with a failure.
  if (!appKey.empty() && appKey != settings_.appKey) {
    Log::Error(settings_.name + " ad SDK: the key \"" + appKey + "\" is not the configured app key; not starting");
    return;
  }
  if (initialized_) {
    // Even when there is nothing to wait for, the callback goes through the outbox and never runs
    // inside this call.
    if (onInitialized) Post(onInitialized);
    return;
  }
  if (onInitialized) initCallbacks_.push_back(std::move(onInitialized));
  // A repeated call during start-up only adds its callback; the due time stays that of the first
  // call.
  if (initializing_) return;
  initializing_ = true;
  initDueAt_ = engine_.time.unscaledTime + settings_.initLatency;
  Verbose("initializing");
}

bool SimulatedAdNetwork::IsInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

void SimulatedAdNetwork::SetVerboseLogging(bool on) {
  std::lock_guard lock(mutex_);
  verbose_ = on;
}

bool SimulatedAdNetwork::VerboseLogging() const {
  std::lock_guard lock(mutex_);
  return verbose_;
}

void SimulatedAdNetwork::SetTestDeviceIds(std::vector<std::string> ids) {
  std::lock_guard lock(mutex_);
  testDeviceIds_ = std::move(ids);
}

std::vector<std::string> SimulatedAdNetwork::TestDeviceIds() const {
  std::lock_guard lock(mutex_);
  return testDeviceIds_;
}

void SimulatedAdNetwork::SetHasUserConsent(bool consent) {
  std::lock_guard lock(mutex_);
  userConsent_ = consent;
}

bool SimulatedAdNetwork::HasUserConsent() const {
  std::lock_guard lock(mutex_);
  return userConsent_;
}

// Replaces the format's listener. Notifications already queued carry a copy of the old one and
// still reach it.
void SimulatedAdNetwork::SetListener(AdUnitFormat format, AdListener listener) {
  std::lock_guard lock(mutex_);
  listeners_[Index(format)] = std::move(listener);
}

void SimulatedAdNetwork::Load(AdUnitFormat format, const std::string& adUnitId) {
  if (!OnMainThread()) return Defer([=, this] { Load(format, adUnitId); });
  if (!IsFullScreen(format)) {
    Log::Warning(settings_.name + " ad SDK: Load is for full-screen ads; banners load with CreateAdView");
    return;
  }
  std::lock_guard lock(mutex_);
  FullScreenSlot& slot = (*slots_)[Index(format)];
  // One ad per format: a second request while one is loading or waiting to be shown does nothing,
  // with no trace and no notification.
  if (slot.loading || slot.ready) return;
  slot = FullScreenSlot{};
  slot.loading = true;
  slot.adUnitId = adUnitId.empty() ? settings_.Format(format).adUnitId : adUnitId;
  // With a loadLatency of 2, a request at time 10 completes in the first Tick at or after 12. A
  // refused request is due at once instead, but still reports through FinishLoad, so failures
  // reach the listener by the same path as other results.
  double now = engine_.time.unscaledTime;
  slot.dueAt = now + settings_.Format(format).loadLatency;
  // Decided at the time of the request: a load asked for before start-up completes stays refused
  // even if the SDK becomes ready in the Tick that reports it.
  if (!initialized_) {
    slot.refused = AdError{AdError::kNotInitialized, "the SDK has not finished initializing"};
    slot.dueAt = now;
  } else if (!KnownUnit(format, adUnitId)) {
    slot.refused = AdError{AdError::kUnknownAdUnit, "unknown ad unit id \"" + adUnitId + "\""};
    slot.dueAt = now;
  }
  TraceOp("load", format, "");
}

bool SimulatedAdNetwork::IsReady(AdUnitFormat format) const {
  std::lock_guard lock(mutex_);
  return IsFullScreen(format) && (*slots_)[Index(format)].ready;
}

// Full-screen formats keep their state in slots_ and the others in views_, so the format picks the
// array.
bool SimulatedAdNetwork::IsLoading(AdUnitFormat format) const {
  std::lock_guard lock(mutex_);
  return IsFullScreen(format) ? (*slots_)[Index(format)].loading : (*views_)[Index(format)].loading;
}

void SimulatedAdNetwork::Show(AdUnitFormat format, const std::string& placement) {
  if (!OnMainThread()) return Defer([=, this] { Show(format, placement); });
  if (!IsFullScreen(format)) {
    Log::Warning(settings_.name + " ad SDK: Show is for full-screen ads; banners show with ShowAdView");
    return;
  }
  std::lock_guard lock(mutex_);
  TraceOp("show", format, placement);
  FullScreenSlot& slot = (*slots_)[Index(format)];
  if (!slot.ready) return NotifyDisplayFailed(format, placement, {AdError::kNotReady, "no ad is loaded"});
  // Asks the overlay, not showing_, so a card this network did not put up counts as well. The slot
  // is still ready at this point, so the loaded ad is kept for a later Show.
  if (overlay_.CardShowing())
    return NotifyDisplayFailed(format, placement, {AdError::kAlreadyShowing, "another ad is on screen"});
  // The ad is used up here, which lets Load fetch the next one while this one is on screen.
  slot.ready = false;
  showing_ = std::make_unique<Showing>(Showing{format, placement, slot.adUnitId, engine_.time.unscaledTime, false});
  overlay_.ShowCard(CardFor(engine_.time.unscaledTime));
  // The task holds copies of the listener and the info, since it runs on the worker without the
  // mutex. The displayed notification is queued before the revenue one.
  AdListener listener = listeners_[Index(format)];
  AdInfo info = InfoFor(format, placement);
  if (listener.onDisplayed) Post([listener, info] { listener.onDisplayed(info); });
  NotifyRevenue(format, placement);
}

bool SimulatedAdNetwork::IsShowing(AdUnitFormat format) const {
  std::lock_guard lock(mutex_);
  return showing_ && showing_->format == format;
}

bool SimulatedAdNetwork::FullScreenShowing() const {
  std::lock_guard lock(mutex_);
  return showing_ != nullptr;
}

// The trace is written at once on the main thread, whether or not a listener is set; the listener
// hears at the end of the Tick. The other Notify methods work the same way.
void SimulatedAdNetwork::NotifyLoaded(AdUnitFormat format) {
  TraceOp("loaded", format, "");
  AdListener listener = listeners_[Index(format)];
  AdInfo info = InfoFor(format, "");
  if (listener.onLoaded) Post([listener, info] { listener.onLoaded(info); });
}

void SimulatedAdNetwork::NotifyFailed(AdUnitFormat format, AdError error) {
  TraceOp("failed", format, "");
  Verbose("load failed: " + error.message);
  AdListener listener = listeners_[Index(format)];
  AdInfo info = InfoFor(format, "");
  if (listener.onLoadFailed) Post([listener, info, error] { listener.onLoadFailed(info, error); });
}

void SimulatedAdNetwork::NotifyDisplayFailed(AdUnitFormat format, const std::string& placement, AdError error) {
  TraceOp("failed", format, placement);
  Verbose("show failed: " + error.message);
  AdListener listener = listeners_[Index(format)];
  AdInfo info = InfoFor(format, placement);
  if (listener.onDisplayFailed) Post([listener, info, error] { listener.onDisplayFailed(info, error); });
}

void SimulatedAdNetwork::NotifyRevenue(AdUnitFormat format, const std::string& placement) {
  TraceOp("revenue", format, placement);
  AdListener listener = listeners_[Index(format)];
  AdInfo info = InfoFor(format, placement);
  info.revenue = settings_.Format(format).revenue;
  if (listener.onRevenuePaid) Post([listener, info] { listener.onRevenuePaid(info); });
}

// Called from Tick once the load is due. A refusal is reported before Fills is asked, so refused
// loads use up no random draw. On failure the slot is neither loading nor ready, so Load can be
// called again.
void SimulatedAdNetwork::FinishLoad(AdUnitFormat format) {
  FullScreenSlot& slot = (*slots_)[Index(format)];
  slot.loading = false;
  if (slot.refused) return NotifyFailed(format, *slot.refused);
  if (!Fills(format)) return NotifyFailed(format, {AdError::kNoFill, "no fill"});
  slot.ready = true;
  NotifyLoaded(format);
}

void SimulatedAdNetwork::CreateAdView(AdUnitFormat format, const std::string& adUnitId, AdViewPosition position,
                                      AdViewWidth width, Color background) {
  if (!OnMainThread()) return Defer([=, this] { CreateAdView(format, adUnitId, position, width, background); });
  if (IsFullScreen(format)) {
    Log::Warning(settings_.name + " ad SDK: CreateAdView is for banners and medium rectangles");
    return;
  }
  std::lock_guard lock(mutex_);
  AdView& view = (*views_)[Index(format)];
  // Starts afresh even if a view of this format exists: its load, its impression and its wanted
  // flag are lost, so ShowAdView must be called again.
  view = AdView{};
  view.created = true;
  view.adUnitId = adUnitId.empty() ? settings_.Format(format).adUnitId : adUnitId;
  view.position = position;
  view.width = width;
  view.background = background;
  view.loading = true;
  double now = engine_.time.unscaledTime;
  view.dueAt = now + settings_.Format(format).loadLatency;
  if (!initialized_) {
    view.refused = AdError{AdError::kNotInitialized, "the SDK has not finished initializing"};
    view.dueAt = now;
  } else if (!KnownUnit(format, adUnitId)) {
    view.refused = AdError{AdError::kUnknownAdUnit, "unknown ad unit id \"" + adUnitId + "\""};
    view.dueAt = now;
  }
  TraceOp("load", format, "");
  // Puts the new view on the overlay as hidden, since it is neither loaded nor wanted yet.
  RefreshAdView(format);
}

void SimulatedAdNetwork::FinishAdViewLoad(AdUnitFormat format) {
  AdView& view = (*views_)[Index(format)];
  view.loading = false;
  if (view.refused) return NotifyFailed(format, *view.refused);
  if (!Fills(format)) return NotifyFailed(format, {AdError::kNoFill, "no fill"});
  view.loaded = true;
  NotifyLoaded(format);
  // ShowAdView came before the load finished, so the impression is due now. It follows
  // NotifyLoaded to keep the order loaded, displayed, revenue.
  if (view.wanted) DisplayAdView(format);
  RefreshAdView(format);
}

// The impression of a loaded view that is wanted on screen: once per load.
void SimulatedAdNetwork::DisplayAdView(AdUnitFormat format) {
  AdView& view = (*views_)[Index(format)];
  if (view.paid) return;
  // Set before notifying and cleared only when the view is replaced, so hiding and showing the
  // same load again reports nothing more.
  view.paid = true;
  AdListener listener = listeners_[Index(format)];
  AdInfo info = InfoFor(format, "");
  if (listener.onDisplayed) Post([listener, info] { listener.onDisplayed(info); });
  NotifyRevenue(format, "");
}

void SimulatedAdNetwork::ShowAdView(AdUnitFormat format) {
  if (!OnMainThread()) return Defer([=, this] { ShowAdView(format); });
  std::lock_guard lock(mutex_);
  AdView& view = (*views_)[Index(format)];
  // A view already wanted returns here, so repeated calls leave a single show in the trace.
  if (IsFullScreen(format) || !view.created || view.wanted) return;
  view.wanted = true;
  TraceOp("show", format, "");
  // If the load is still running, FinishAdViewLoad reports the impression instead.
  if (view.loaded) DisplayAdView(format);
  RefreshAdView(format);
}

// Keeps the view and its load, so a later ShowAdView brings it back without loading again. A load
// in progress carries on while hidden.
void SimulatedAdNetwork::HideAdView(AdUnitFormat format) {
  if (!OnMainThread()) return Defer([=, this] { HideAdView(format); });
  std::lock_guard lock(mutex_);
  AdView& view = (*views_)[Index(format)];
  if (IsFullScreen(format) || !view.created) return;
  if (view.wanted) TraceOp("hide", format, "");
  view.wanted = false;
  RefreshAdView(format);
}

// Resetting the view also clears its loading flag, so a load in progress ends without a
// notification.
void SimulatedAdNetwork::DestroyAdView(AdUnitFormat format) {
  if (!OnMainThread()) return Defer([=, this] { DestroyAdView(format); });
  std::lock_guard lock(mutex_);
  if (IsFullScreen(format)) return;
  (*views_)[Index(format)] = AdView{};
  overlay_.RemoveAdView(ViewKey(format));
}

// Only the layout changes; the load and the impression stand. Without a created view the position
// is not remembered.
void SimulatedAdNetwork::SetAdViewPosition(AdUnitFormat format, AdViewPosition position, AdViewWidth width) {
  if (!OnMainThread()) return Defer([=, this] { SetAdViewPosition(format, position, width); });
  std::lock_guard lock(mutex_);
  AdView& view = (*views_)[Index(format)];
  if (IsFullScreen(format) || !view.created) return;
  view.position = position;
  view.width = width;
  RefreshAdView(format);
}

bool SimulatedAdNetwork::AdViewCreated(AdUnitFormat format) const {
  std::lock_guard lock(mutex_);
  return !IsFullScreen(format) && (*views_)[Index(format)].created;
}

bool SimulatedAdNetwork::AdViewLoaded(AdUnitFormat format) const {
  std::lock_guard lock(mutex_);
  return !IsFullScreen(format) && (*views_)[Index(format)].loaded;
}

bool SimulatedAdNetwork::AdViewVisible(AdUnitFormat format) const {
  std::lock_guard lock(mutex_);
  const AdView& view = (*views_)[Index(format)];
  return !IsFullScreen(format) && view.created && view.loaded && view.wanted;
}

std::string SimulatedAdNetwork::ViewKey(AdUnitFormat format) const {
  return settings_.name + "/" + AdUnitFormatName(format);
}

// Sends the view's whole state to the overlay, so it must follow each change to position, loaded
// or wanted. The rectangle is worked out from the device again on each call.
void SimulatedAdNetwork::RefreshAdView(AdUnitFormat format) {
  const AdView& view = (*views_)[Index(format)];
  if (!view.created) return;
  Rect rect = AdOverlay::AdViewRect(format, view.position, view.width, engine_.device);
  std::string label =
      "Test Ad - " + settings_.name + " " + (format == AdUnitFormat::Mrec ? "medium rectangle" : "banner");
  overlay_.SetAdView(ViewKey(format), rect, view.background, label, view.wanted && view.loaded);
}

// Needs showing_ to be set. It changes no state, so whether a rewarded ad has paid out must be
// settled by AdvanceShowing beforehand.
AdOverlay::Card SimulatedAdNetwork::CardFor(double now) const {
  AdOverlay::Card card;
  const Showing& s = *showing_;
  std::string kind = s.format == AdUnitFormat::Rewarded  ? "rewarded ad"
                     : s.format == AdUnitFormat::AppOpen ? "app-open ad"
                                                         : "interstitial ad";
  card.detail = Capitalised(settings_.name) + " network - " + kind + (userConsent_ ? " - personalised" : "");
  double elapsed = now - s.shownAt;
  // Rounds up to whole seconds: of a 5 second delay, 2.3 seconds in, 2.7 remain and the card says
  // 3. Taking off kEpsilon keeps a remainder a hair over 2 from reading as 3, in step with Due.
  auto secondsLeft = [&](double total) {
    return std::to_string(static_cast<int>(std::ceil(total - elapsed - Time::kEpsilon)));
  };
  if (s.format == AdUnitFormat::Rewarded) {
    // A rewarded ad can be closed once its reward is earned; closeDelay applies to the other
    // formats.
    card.closable = s.rewarded;
    card.status = s.rewarded ? "Reward earned" : "Reward in " + secondsLeft(settings_.rewardSeconds) + " s";
  } else {
    card.closable = Due(now, s.shownAt + settings_.closeDelay);
    card.status = card.closable ? "" : "Close in " + secondsLeft(settings_.closeDelay) + " s";
  }
  return card;
}

void SimulatedAdNetwork::AdvanceShowing(double now) {
  if (!showing_) return;
  Showing& s = *showing_;
  // The rewarded flag makes this happen once per showing. It comes before CardFor, so the card
  // already reads as earned and closable in the same Tick.
  if (s.format == AdUnitFormat::Rewarded && !s.rewarded && Due(now, s.shownAt + settings_.rewardSeconds)) {
    s.rewarded = true;
    TraceOp("reward", s.format, s.placement);
    AdListener listener = listeners_[Index(s.format)];
    AdInfo info = InfoFor(s.format, s.placement);
    if (listener.onRewarded) Post([listener, info] { listener.onRewarded(info, AdReward{}); });
  }
  AdOverlay::Card card = CardFor(now);
  // A click counts for this Tick alone; if the card is not closable yet, it closes nothing.
  bool clicked = overlay_.TakeCloseClick();
  // The headless close does not look at closable, so a rewarded ad pays out only if rewardSeconds
  // falls due no later than headlessShowSeconds. When both fall due in one Tick, the reward is
  // queued before the close.
  if ((clicked && card.closable) || (headless_ && Due(now, s.shownAt + settings_.headlessShowSeconds))) return Close();
  overlay_.ShowCard(card);
}

void SimulatedAdNetwork::Close() {
  // Copied out because reset() destroys the object, while its format and placement are still
  // needed below.
  Showing s = *showing_;
  showing_.reset();
  overlay_.HideCard();
  TraceOp("closed", s.format, s.placement);
  AdListener listener = listeners_[Index(s.format)];
  AdInfo info = InfoFor(s.format, s.placement);
  if (listener.onClosed) Post([listener, info] { listener.onClosed(info); });
}

// Runs in three steps: deferred operations, then whatever has fallen due, then the notifications
// from both and from direct calls since the last Tick.
void SimulatedAdNetwork::Tick(double now) {
  std::vector<std::function<void()>> deferred;
  {
    std::lock_guard lock(mutex_);
    deferred.swap(deferred_);
  }
  // Runs without the mutex because each operation locks it itself. The list was swapped out first,
  // so an operation deferred from now on waits for the next Tick.
  for (auto& operation : deferred) operation();

  std::vector<std::function<void()>> outbox;
  {
    std::lock_guard lock(mutex_);
    // Start-up completes before the loads are looked at, so its callbacks are queued ahead of the
    // load results of the same Tick.
    if (initializing_ && Due(now, initDueAt_)) {
      initializing_ = false;
      initialized_ = true;
      Verbose("initialized");
      for (auto& callback : initCallbacks_) Post(std::move(callback));
      initCallbacks_.clear();
    }
    // Formats are visited in a fixed order, which also fixes the order of random draws when
    // several loads fall due together.
    for (int i = 0; i < kAdUnitFormatCount; ++i) {
      auto format = static_cast<AdUnitFormat>(i);
      if ((*slots_)[i].loading && Due(now, (*slots_)[i].dueAt)) FinishLoad(format);
      if ((*views_)[i].loading && Due(now, (*views_)[i].dueAt)) FinishAdViewLoad(format);
    }
    AdvanceShowing(now);
    outbox.swap(outbox_);
  }
  // From here the mutex must be free: a listener that asks IsReady on the worker would otherwise
  // block on it while this thread waits for the worker.
  if (outbox.empty()) return;
  for (auto& task : outbox) worker_.Post(std::move(task));
  // Each network's notifications are handed on before the next network's, so their order is the same every run.
  worker_.WaitIdle();
}

// Formats without a created view, the full-screen ones among them, are passed over by
// RefreshAdView.
void SimulatedAdNetwork::DeclareUi() {
  std::lock_guard lock(mutex_);
  // The screen may have changed size: ad views follow it.
  for (int i = 0; i < kAdUnitFormatCount; ++i) RefreshAdView(static_cast<AdUnitFormat>(i));
}

}  // namespace cakery

/*
 * Runs the consent flow as a small state machine. A request waits in requests_ until its latency
 * has passed, then FinishRequest derives the status and the privacy options requirement; an open
 * form waits in form_ until AnswerForm stores the choice. Callbacks are not run in place: they
 * collect in outbox_, and Tick hands them to the worker once mutex_ is released. Operations called
 * from another thread wait in deferred_ and are rerun by Tick. The information has to be requested
 * first, because a consent form asked for while the status is Unknown is dismissed with an error.
 */
#include "platform/services/ConsentSdk.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/AdOverlay.h"
#include "platform/store/SettingsStore.h"

namespace cakery {

struct ConsentSdk::Request {
  ConsentRequestParameters parameters;
  std::function<void()> onSuccess;
  std::function<void(const ConsentFormError&)> onFailure;
  // On the engine's unscaled clock: a request made at 2.0 with a latency of 0.5 is due at 2.5.
  double dueAt = 0;
};

struct ConsentSdk::Form {
  bool privacyOptions = false;
  FormDismissed onDismissed;
  bool answerable = false;  // headless: answered by configuration at the next Tick
};

namespace {
constexpr const char* kAcceptAll = "accept-all";
constexpr const char* kRejectAll = "reject-all";
constexpr const char* kFormError = "error";
}  // namespace

const char* ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::NotRequired: return "NOT_REQUIRED";
    case ConsentStatus::Required: return "REQUIRED";
    case ConsentStatus::Obtained: return "OBTAINED";
    // Leaves the switch, so Unknown and a value outside the enumeration share the final return.
    case ConsentStatus::Unknown: break;
  }
  return "UNKNOWN";
}

// The constructing thread counts as the main thread from here on; operations called from any other
// are deferred.
ConsentSdk::ConsentSdk(Engine& engine, ConsentSdkSettings settings, AdOverlay& overlay, bool headless)
    : engine_(engine),
      settings_(std::move(settings)),
      overlay_(overlay),
      headless_(headless),
      mainThread_(std::this_thread::get_id()),
      worker_("consent SDK") {}

ConsentSdk::~ConsentSdk() {
  // A dialog left up would have nobody to collect its answer. Headless, none was ever shown.
  if (form_ && !headless_) overlay_.HideDialog();
}

bool ConsentSdk::OnMainThread() const { return std::this_thread::get_id() == mainThread_; }

void ConsentSdk::Defer(std::function<void()> operation) {
  std::lock_guard lock(mutex_);
  deferred_.push_back(std::move(operation));
}

// Caller holds mutex_; sent to the worker at the end of the frame's Tick so every run hands it on alike.
void ConsentSdk::Post(std::function<void()> task) { outbox_.push_back(std::move(task)); }

void ConsentSdk::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, std::function<void()> onSuccess,
                                          std::function<void(const ConsentFormError&)> onFailure) {
  // The arguments are captured by value because the caller's references may be gone when Tick
  // reruns the call.
  if (!OnMainThread()) return Defer([=, this] { RequestConsentInfoUpdate(parameters, onSuccess, onFailure); });
  std::lock_guard lock(mutex_);
  auto request = std::make_unique<Request>();
  request->parameters = parameters;
  request->onSuccess = std::move(onSuccess);
  request->onFailure = std::move(onFailure);
  request->dueAt = engine_.time.unscaledTime + settings_.updateLatency;
  requests_.push_back(std::move(request));
}

ConsentStatus ConsentSdk::GetConsentStatus() const {
  std::lock_guard lock(mutex_);
  return status_;
}

bool ConsentSdk::CanRequestAds() const {
  std::lock_guard lock(mutex_);
  // Obtained means answered, not agreed: after a refusal this is still true, and the stored
  // purposes carry the refusal.
  return status_ == ConsentStatus::Obtained || status_ == ConsentStatus::NotRequired;
}

PrivacyOptionsRequirement ConsentSdk::GetPrivacyOptionsRequirementStatus() const {
  std::lock_guard lock(mutex_);
  return privacyOptions_;
}

bool ConsentSdk::IsConsentFormAvailable() const {
  std::lock_guard lock(mutex_);
  return status_ == ConsentStatus::Required || status_ == ConsentStatus::Obtained;
}

bool ConsentSdk::UnderAgeOfConsent() const {
  std::lock_guard lock(mutex_);
  return underAge_;
}

bool ConsentSdk::FormShowing() const {
  std::lock_guard lock(mutex_);
  return form_ != nullptr;
}

// The request's debug geography wins over the configured area, so Eea gives true even where
// settings_.inEea is false.
bool ConsentSdk::InArea(const ConsentRequestParameters& parameters) const {
  if (parameters.debugGeography == DebugGeography::Eea) return true;
  if (parameters.debugGeography == DebugGeography::NotEea) return false;
  return settings_.inEea;
}

void ConsentSdk::FinishRequest(Request& request) {
  // A failed update leaves the status, the age tag and the stored values as they were, so an
  // earlier successful answer still stands.
  if (settings_.updateFails) {
    ConsentFormError error{ConsentFormError::kUpdateFailed, "the consent information could not be fetched"};
    if (request.onFailure) Post([callback = request.onFailure, error] { callback(error); });
    return;
  }
  bool area = InArea(request.parameters);
  // In the area with formRequired off, kGdprAppliesKey is stored as 1 yet the status becomes
  // NotRequired. With it on, the mere presence of stored purposes gives Obtained, whether they are
  // ones or zeros.
  bool formNeeded = area && settings_.formRequired;
  underAge_ = request.parameters.tagForUnderAgeOfConsent;
  // The framework's values are the consent SDK's to write; the ad SDKs and the game only read them.
  engine_.store().SetInt(kGdprAppliesKey, area ? 1 : 0);
  if (!formNeeded)
    status_ = ConsentStatus::NotRequired;
  else
    status_ = engine_.store().HasKey(kPurposeConsentsKey) ? ConsentStatus::Obtained : ConsentStatus::Required;
  privacyOptions_ = formNeeded ? PrivacyOptionsRequirement::Required : PrivacyOptionsRequirement::NotRequired;
  // Copies the callback, since Tick destroys the request before the worker gets to run it.
  if (request.onSuccess) Post(request.onSuccess);
}

void ConsentSdk::LoadAndShowConsentFormIfRequired(FormDismissed onDismissed) {
  if (!OnMainThread()) return Defer([=, this] { LoadAndShowConsentFormIfRequired(onDismissed); });
  std::lock_guard lock(mutex_);
  if (status_ == ConsentStatus::Unknown)
    return Dismiss(onDismissed, ConsentFormError{ConsentFormError::kNotRequested,
                                                 "request the consent information before the consent form"});
  // Unknown was handled above, so this covers NotRequired and Obtained: nothing to ask, and no
  // error.
  if (status_ != ConsentStatus::Required) return Dismiss(onDismissed, std::nullopt);
  OpenForm(false, std::move(onDismissed));
}

void ConsentSdk::ShowPrivacyOptionsForm(FormDismissed onDismissed) {
  if (!OnMainThread()) return Defer([=, this] { ShowPrivacyOptionsForm(onDismissed); });
  std::lock_guard lock(mutex_);
  // Unknown also ends here, so before a successful request the caller gets kNotRequired.
  if (privacyOptions_ != PrivacyOptionsRequirement::Required)
    return Dismiss(onDismissed,
                   ConsentFormError{ConsentFormError::kNotRequired, "the privacy options form is not required"});
  OpenForm(true, std::move(onDismissed));
}

// Reports the end of a form through outbox_, so even an immediate refusal reaches the caller from
// the worker at a Tick, not from inside the call. An empty callback queues nothing.
void ConsentSdk::Dismiss(const FormDismissed& onDismissed, std::optional<ConsentFormError> error) {
  if (onDismissed) Post([onDismissed, error] { onDismissed(error); });
}

void ConsentSdk::OpenForm(bool privacyOptions, FormDismissed onDismissed) {
  // One form at a time: the second caller gets the error, while the first form and its callback
  // stay untouched.
  if (form_)
    return Dismiss(onDismissed, ConsentFormError{ConsentFormError::kAlreadyShowing, "a consent form is on screen"});
  form_ = std::make_unique<Form>(Form{privacyOptions, std::move(onDismissed), false});
  if (headless_) return;
  AdOverlay::Dialog dialog;
  if (privacyOptions) {
    dialog.title = "Privacy options";
    dialog.message = "Choose whether Cakery's ad partners may use your data to personalise ads.";
  } else {
    dialog.title = "Cakery values your privacy";
    dialog.message = "Cakery and its ad partners would like to use your data to show you personalised ads.";
  }
  // The order matters: Tick reads choice 0 as accept-all and every other index as reject-all.
  dialog.buttons = {"Consent", "Do not consent"};
  overlay_.ShowDialog(dialog);
}

// Turns an answer into the stored text, one character per purpose: with purposeCount 4,
// "accept-all" gives "1111" and "reject-all" gives "0000". A text made of '0' and '1', such as
// "1010", passes through unchanged; other text gives nullopt.
std::optional<std::string> ConsentSdk::PurposesFor(const std::string& answer) const {
  if (answer == kAcceptAll) return std::string(static_cast<size_t>(settings_.purposeCount), '1');
  if (answer == kRejectAll) return std::string(static_cast<size_t>(settings_.purposeCount), '0');
  // all_of is true for an empty range, so the empty answer has to be excluded explicitly.
  bool binary =
      !answer.empty() && std::all_of(answer.begin(), answer.end(), [](char c) { return c == '0' || c == '1'; });
  if (binary) return answer;
  return std::nullopt;
}

void ConsentSdk::AnswerForm(const std::string& answer) {
  // Empties form_ before anything else, so the later checks in Tick see no form and cannot answer
  // it twice. The local keeps the callback alive until Dismiss has copied it.
  std::unique_ptr<Form> form = std::move(form_);
  if (!headless_) overlay_.HideDialog();
  std::optional<std::string> purposes = PurposesFor(answer);
  // A failed form is closed too, but status_ and the store keep their values, so a form that was
  // Required can be asked for again. The configured "error" answer is expected and logs no
  // warning.
  if (answer == kFormError || !purposes) {
    if (answer != kFormError) Log::Warning("consent SDK: \"" + answer + "\" is not a consent answer");
    return Dismiss(form->onDismissed,
                   ConsentFormError{ConsentFormError::kShowFailed, "the consent form failed to show"});
  }
  engine_.store().SetString(kPurposeConsentsKey, *purposes);
  engine_.store().SetInt(kGdprAppliesKey, 1);
  status_ = ConsentStatus::Obtained;
  Dismiss(form->onDismissed, std::nullopt);
}

// Pending requests and an open form are dropped without running their callbacks. Callbacks already
// in outbox_ are kept and still go out at the next Tick.
void ConsentSdk::Reset() {
  if (!OnMainThread()) return Defer([this] { Reset(); });
  std::lock_guard lock(mutex_);
  status_ = ConsentStatus::Unknown;
  privacyOptions_ = PrivacyOptionsRequirement::Unknown;
  underAge_ = false;
  requests_.clear();
  if (form_ && !headless_) overlay_.HideDialog();
  form_.reset();
  engine_.store().DeleteKey(kPurposeConsentsKey);
  engine_.store().DeleteKey(kGdprAppliesKey);
}

// The steps run in a fixed order: open form, deferred operations, due requests, callbacks. A
// deferred request with zero latency can thus finish in the same Tick.
void ConsentSdk::Tick(double now) {
  std::vector<std::function<void()>> deferred;
  {
    std::lock_guard lock(mutex_);
    // Headless, a form stays up until the end of the frame after it opened, as a dialog would, then is answered.
    if (form_ && headless_ && form_->answerable) AnswerForm(settings_.headlessAnswer);
    if (form_ && !headless_)
      if (std::optional<int> choice = overlay_.TakeDialogChoice()) AnswerForm(*choice == 0 ? kAcceptAll : kRejectAll);
    // Set after the answer check, so a form opened between Ticks is marked by the first and
    // answered by the second. One opened by a deferred operation below is marked a Tick later.
    if (form_) form_->answerable = true;
    // Swapping takes the whole batch; an operation a callback calls later in this Tick lands in
    // the new list and waits for the next one.
    deferred.swap(deferred_);
  }
  // Runs unlocked because each operation takes mutex_ itself, and std::mutex cannot be locked
  // twice by one thread.
  for (auto& operation : deferred) operation();

  std::vector<std::function<void()>> outbox;
  {
    std::lock_guard lock(mutex_);
    // Looks at the front alone: each request gets the same latency, so they fall due in the order
    // they were made. The epsilon keeps rounding in the clock sum from delaying an answer by a
    // frame.
    while (!requests_.empty() && now + Time::kEpsilon >= requests_.front()->dueAt) {
      std::unique_ptr<Request> request = std::move(requests_.front());
      requests_.erase(requests_.begin());
      FinishRequest(*request);
    }
    outbox.swap(outbox_);
  }
  if (outbox.empty()) return;
  // mutex_ must be free by now: a callback may call CanRequestAds, which would block on it while
  // this thread waits for the worker.
  for (auto& task : outbox) worker_.Post(std::move(task));
  worker_.WaitIdle();
}

}  // namespace cakery

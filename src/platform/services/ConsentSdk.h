#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/AdSdkConfig.h"
#include "platform/services/SdkWorkerThread.h"

namespace cakery {

class Engine;
class AdOverlay;

// Where the consent rules apply, as the consent SDK last learnt.
enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
// "UNKNOWN", "NOT_REQUIRED", "REQUIRED" or "OBTAINED": the name the analytics report carries.
const char* ConsentStatusName(ConsentStatus status);

// Whether the game must offer a way back into the privacy options form.
enum class PrivacyOptionsRequirement { Unknown = 0, NotRequired = 1, Required = 2 };

// A test geography that overrides the configured area (test mode of the consent dialogue).
enum class DebugGeography { Disabled = 0, Eea = 1, NotEea = 2 };

// One consent information request.
struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;  // the app is made for children: recorded for the ad SDKs
  DebugGeography debugGeography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceIds;
};

// Why a consent request or form failed.
struct ConsentFormError {
  static constexpr int kUpdateFailed = 1;    // the consent information could not be fetched
  static constexpr int kNotRequested = 2;    // a form before any consent information request
  static constexpr int kNotRequired = 3;     // the privacy options form where it is not required
  static constexpr int kShowFailed = 4;      // the form could not be shown
  static constexpr int kAlreadyShowing = 5;  // a form is on screen already
  int code = 0;
  std::string message;
};

// A stand-in for the consent SDK of the IAB Transparency and Consent Framework. Configuration says whether the
// player is in the European economic area and whether a form must be answered; the consent form and the
// privacy options form are small in-game dialogs (headless: answered by configuration). The answers go to the
// engine's store as "IABTCF_PurposeConsents" (a text of '0'/'1', one per purpose, purpose 1 first) and
// "IABTCF_gdprApplies" (1 or 0), as a real consent SDK leaves them for the ad SDKs to read.
// Every callback runs on the SDK's own worker thread. Call operations from the main thread; queries may come
// from any thread (a callback asking CanRequestAds is fine).
class ConsentSdk {
 public:
  static constexpr const char* kPurposeConsentsKey = "IABTCF_PurposeConsents";
  static constexpr const char* kGdprAppliesKey = "IABTCF_gdprApplies";
  using FormDismissed = std::function<void(std::optional<ConsentFormError>)>;

  // headless: forms are answered by settings.headlessAnswer at the next frame's end instead of on screen.
  ConsentSdk(Engine& engine, ConsentSdkSettings settings, AdOverlay& overlay, bool headless);
  ~ConsentSdk();
  ConsentSdk(const ConsentSdk&) = delete;
  ConsentSdk& operator=(const ConsentSdk&) = delete;

  const ConsentSdkSettings& Settings() const { return settings_; }
  // The thread every callback runs on.
  std::thread::id WorkerThreadId() const { return worker_.Id(); }

  // Learns whether consent is needed: updateLatency later onSuccess (status now known, "IABTCF_gdprApplies"
  // stored) or, when configured to fail, onFailure. In the area with a form required the status is Required,
  // or Obtained when the form was answered on an earlier launch; elsewhere NotRequired.
  void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, std::function<void()> onSuccess,
                                std::function<void(const ConsentFormError&)> onFailure);
  // The status from the last successful request (Unknown before one).
  ConsentStatus GetConsentStatus() const;
  // Ads may be requested: the status is Obtained or NotRequired.
  bool CanRequestAds() const;
  // Required in the area once the information is known, NotRequired elsewhere, Unknown before.
  PrivacyOptionsRequirement GetPrivacyOptionsRequirementStatus() const;
  // A form exists for this player (the status is Required or Obtained).
  bool IsConsentFormAvailable() const;
  // The last request was tagged for users under the age of consent.
  bool UnderAgeOfConsent() const;

  // Shows the consent form when the status is Required and calls onDismissed once it is answered (the TCF
  // values stored, status Obtained); when no form is required, onDismissed with no error at once. Errors:
  // before any request (kNotRequested), the form failing ("error" answer, kShowFailed), a form already up.
  void LoadAndShowConsentFormIfRequired(FormDismissed onDismissed);
  // Shows the privacy options form so the player can change the answer; onDismissed after it is answered (the
  // TCF values stored again). Error kNotRequired where the privacy options are not required.
  void ShowPrivacyOptionsForm(FormDismissed onDismissed);
  // A form is on screen (or, headless, waiting for its configured answer).
  bool FormShowing() const;
  // Forgets the consent: the status is Unknown again and the TCF values are removed from the store.
  void Reset();

  // Advances to the given clock: answers that are due (a request's latency, a form's answer on screen or from
  // configuration) are stored and their callbacks posted. AdSdks calls it at the end of every frame, after the
  // dispatcher's drain, on the engine's unscaled clock.
  void Tick(double now);

 private:
  struct Request;
  struct Form;

  // Below, main thread with mutex_ held unless it says otherwise.
  bool OnMainThread() const;
  // Queues an operation called from another thread for the next Tick; takes mutex_ itself.
  void Defer(std::function<void()> operation);
  void Post(std::function<void()> task);
  void Dismiss(const FormDismissed& onDismissed, std::optional<ConsentFormError> error);
  void FinishRequest(Request& request);
  void OpenForm(bool privacyOptions, FormDismissed onDismissed);
  void AnswerForm(const std::string& answer);
  std::optional<std::string> PurposesFor(const std::string& answer) const;
  void StoreAnswer(const std::string& purposes);
  bool InArea(const ConsentRequestParameters& parameters) const;

  Engine& engine_;
  ConsentSdkSettings settings_;
  AdOverlay& overlay_;
  bool headless_;
  std::thread::id mainThread_;

  mutable std::mutex mutex_;  // guards everything below against queries and calls from other threads
  ConsentStatus status_ = ConsentStatus::Unknown;
  PrivacyOptionsRequirement privacyOptions_ = PrivacyOptionsRequirement::Unknown;
  bool underAge_ = false;
  std::vector<std::unique_ptr<Request>> requests_;
  std::unique_ptr<Form> form_;
  std::vector<std::function<void()>> deferred_;  // operations called from other threads
  std::vector<std::function<void()>> outbox_;    // callbacks for the worker at the end of this frame

  SdkWorkerThread worker_;  // last, so it stops before the state its tasks may read goes away
};

}  // namespace cakery

#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

class ConsentSdk;

// Gathers the player's consent through the consent SDK and keeps what it learnt in the store, so a later
// launch can start ads without waiting for the form.
class ConsentController : public Script {
 public:
  // The ad service keeps its own clock while the game is paused behind its ads and forms.
  bool RunsWhilePaused() const override { return true; }
  // Receives an error text, or nothing on success.
  using Completion = std::function<void(std::optional<std::string>)>;

  static constexpr float kDefaultDuration = 5;
  static constexpr float kFormDuration = 10;
  // The store key that says the player agreed to personalised ads (1) or not.
  static constexpr const char* kPersonalizedKey = "UMP_isPersonalized";

  std::string TestDeviceID;
  float timeout = 0;
  float duration = kDefaultDuration;
  bool isLoading = false;
  Completion m_OnComplete;

  // Asks the SDK for the consent information and shows the form if one is required; onComplete runs once on the
  // main thread, then "UMP_initializeAds" is stored as 1.
  void GatherConsent(bool debugConsent, bool targetUnderAge, Completion onComplete);
  // The privacy options form; onComplete gets its error message, or nothing once the answer has been read.
  void ShowPrivacyOptionsForm(Completion onComplete);
  // Each frame while a request runs: gives up after duration seconds of real time (not personalised, not EEA).
  StepSequence WaitForConsentForm();
  // Reads the framework's stored values into isEurArea and isPersonalized.
  void CheckPurposeConsent();
  // Purposes 1, 2, 3, 4, 7, 9 and 10 are all consented to (a text of ten or more '0'/'1').
  static bool PurposesAllowPersonalizedAds(const std::string& purposeConsents);

  // Stored in "UMP_initializeAds", "UMP_isPersonalized" and "UMP_isEurArea".
  bool CanInitializeAds() const;
  void SetCanInitializeAds(bool value);
  bool isPersonalized() const;
  void SetIsPersonalized(bool value);
  bool isEurArea() const;
  void SetIsEurArea(bool value);

  // The consent SDK's status name ("OBTAINED"), "UNKNOWN" without an SDK.
  std::string StatusName() const;
  // Whether the SDK asks for a privacy-settings button.
  bool PrivacyOptionsRequired() const;

  static void Describe(ClassBuilder<ConsentController>& c);

 private:
  static ConsentSdk* Sdk();
  void OnInfoUpdated();
  void OnFormDismissed(std::optional<std::string> error);
  void Complete(std::optional<std::string> error);
};

}  // namespace cakery

/*
 * Runs one consent request from the SDK query to a stored answer. GatherConsent stores the
 * completion and asks for the consent information; OnInfoUpdated then either completes at once or
 * shows the form, whose answer arrives in OnFormDismissed. SDK answers are passed through
 * ThreadDispatcher before they touch this object. WaitForConsentForm has to be run as a sequence
 * beside the request, since GatherConsent does not start it, and it is what ends a request that
 * gets no answer. Success, error and time-out meet in Complete, which lets only the first of them
 * through.
 */
#include "monetization/ConsentController.h"

#include <cstdio>
#include <utility>

#include "monetization/AdsManager.h"
#include "monetization/ThreadDispatcher.h"
#include "platform/core/Time.h"
#include "platform/services/AdSdks.h"
#include "platform/store/SettingsStore.h"

namespace cakery {

namespace {
const char* kInitializeAds = "UMP_initializeAds";
const char* kEurArea = "UMP_isEurArea";

// A number as the game's log lines print it: "10", "2.5".
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}
}  // namespace

void ConsentController::Describe(ClassBuilder<ConsentController>& c) {
  c.Field("TestDeviceID", &ConsentController::TestDeviceID).Field("duration", &ConsentController::duration);
}

ConsentSdk* ConsentController::Sdk() {
  AdSdks* sdks = AdSdks::Current();
  return sdks ? &sdks->Consent() : nullptr;
}

bool ConsentController::CanInitializeAds() const { return store().GetInt(kInitializeAds) == 1; }
void ConsentController::SetCanInitializeAds(bool value) { store().SetInt(kInitializeAds, value ? 1 : 0); }
bool ConsentController::isPersonalized() const { return store().GetInt(kPersonalizedKey) == 1; }
void ConsentController::SetIsPersonalized(bool value) { store().SetInt(kPersonalizedKey, value ? 1 : 0); }
bool ConsentController::isEurArea() const { return store().GetInt(kEurArea) == 1; }
void ConsentController::SetIsEurArea(bool value) { store().SetInt(kEurArea, value ? 1 : 0); }

std::string ConsentController::StatusName() const {
  ConsentSdk* sdk = Sdk();
  return ConsentStatusName(sdk ? sdk->GetConsentStatus() : ConsentStatus::Unknown);
}

bool ConsentController::PrivacyOptionsRequired() const {
  ConsentSdk* sdk = Sdk();
  return sdk && sdk->GetPrivacyOptionsRequirementStatus() == PrivacyOptionsRequirement::Required;
}

void ConsentController::GatherConsent(bool debugConsent, bool targetUnderAge, Completion onComplete) {
  Ref<ConsentController> self(this);
  // The caller's callback runs first, while isLoading is still true and before the
  // "UMP_initializeAds" value is written, so it can still read what an earlier launch stored. It
  // runs even if this object is gone; only the steps after it need self. An error sets the stored
  // value to 1 as well.
  m_OnComplete = [self, onComplete = std::move(onComplete)](std::optional<std::string> error) {
    if (onComplete) onComplete(error);
    if (!self) return;
    self->isLoading = false;
    self->SetCanInitializeAds(true);
  };
  // Set before the SDK is asked, because Complete ignores calls while this is false and
  // WaitForConsentForm would end at once.
  isLoading = true;

  ConsentSdk* sdk = Sdk();
  if (!sdk) {
    Complete("Consent UpdateError : no consent SDK in this run");
    return;
  }
  ConsentRequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = targetUnderAge;
  if (debugConsent) {
    parameters.debugGeography = DebugGeography::Eea;
    parameters.testDeviceIds = {TestDeviceID};
  }
  // The SDK answers on its own thread; everything after that runs on the main thread.
  sdk->RequestConsentInfoUpdate(
      parameters,
      [self] {
        ThreadDispatcher::Enqueue([self] {
          if (self) self->OnInfoUpdated();
        });
      },
      [self](const ConsentFormError& e) {
        ThreadDispatcher::Enqueue([self, message = e.message] {
          if (self) self->Complete("Consent UpdateError : " + message);
        });
      });
}

void ConsentController::OnInfoUpdated() {
  ConsentSdk* sdk = Sdk();
  if (!sdk || sdk->CanRequestAds()) {
    Complete(std::nullopt);
    return;
  }
  // The form gets its own allowance: the count restarts at 0 and the limit becomes 10 seconds, so
  // time spent on the information request is not charged to the player reading the form.
  timeout = 0;
  duration = kFormDuration;
  // Turned off before the form opens, so that an app-open ad that finishes loading meanwhile does
  // not show itself over it.
  if (AdsManager::Instance) AdsManager::Instance->SetAppOpenAutoShow(false);
  Ref<ConsentController> self(this);
  sdk->LoadAndShowConsentFormIfRequired([self](std::optional<ConsentFormError> e) {
    std::optional<std::string> error;
    if (e) error = "Consent ShowError : " + e->message;
    ThreadDispatcher::Enqueue([self, error] {
      if (self) self->OnFormDismissed(error);
    });
  });
}

// An answer that comes after the time-out is still read, but the request has already completed.
void ConsentController::OnFormDismissed(std::optional<std::string> error) {
  if (!error) CheckPurposeConsent();
  Complete(std::move(error));
}

void ConsentController::Complete(std::optional<std::string> error) {
  if (!isLoading || !m_OnComplete) return;
  // Emptying the member before the call makes completion one-shot: a late SDK answer, or a second
  // Complete from inside the callback, finds nothing to run. The local copy keeps the callback
  // alive while it executes.
  Completion done = std::exchange(m_OnComplete, nullptr);
  done(std::move(error));
}

StepSequence ConsentController::WaitForConsentForm() {
  while (isLoading) {
    timeout += static_cast<float>(time().unscaledDeltaTime);
    // Both values are read anew each frame, so the reset and longer limit set by OnInfoUpdated
    // apply to a wait that is already running. The refusals are stored before Complete, so the
    // callback reads them and not older values.
    if (timeout > duration) {
      SetIsEurArea(false);
      SetIsPersonalized(false);
      Complete("Consent Timeout : Failed to get consent info within " + Number(duration) + " seconds.");
      co_return;
    }
    co_await NextFrame();
  }
}

bool ConsentController::PurposesAllowPersonalizedAds(const std::string& purposeConsents) {
  // Guards the highest index used below, 9 for purpose 10. Purpose n is character n - 1:
  // "1111001011" passes although 5, 6 and 8 are refused, while "1111111110" fails on purpose 10.
  // Characters after the tenth are ignored.
  if (purposeConsents.size() < 10) return false;
  for (int purpose : {1, 2, 3, 4, 7, 9, 10})
    if (purposeConsents[purpose - 1] != '1') return false;
  return true;
}

void ConsentController::CheckPurposeConsent() {
  std::string purposes = store().GetString(ConsentSdk::kPurposeConsentsKey);
  int gdprApplies = store().GetInt(ConsentSdk::kGdprAppliesKey);
  AdsManager::LogMessage("PurposeConsents = " + purposes + ", gdprApplies = " + std::to_string(gdprApplies));
  SetIsEurArea(gdprApplies == 1);
  SetIsPersonalized(PurposesAllowPersonalizedAds(purposes));
}

void ConsentController::ShowPrivacyOptionsForm(Completion onComplete) {
  ConsentSdk* sdk = Sdk();
  if (!sdk) {
    if (onComplete) onComplete(std::string("no consent SDK in this run"));
    return;
  }
  Ref<ConsentController> self(this);
  sdk->ShowPrivacyOptionsForm([self, onComplete = std::move(onComplete)](std::optional<ConsentFormError> e) {
    std::optional<std::string> error;
    if (e) error = e->message;
    ThreadDispatcher::Enqueue([self, onComplete, error] {
      // The new answer is stored before the callback, so the callback can pass it on. After an
      // error the stored values stay as they were.
      if (!error && self) self->CheckPurposeConsent();
      if (onComplete) onComplete(error);
    });
  });
}

}  // namespace cakery

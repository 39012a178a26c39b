/*
 * Links a settings button to the consent controller held by AdsManager. SetActiveBtn decides
 * whether the button shows, and OpenSettings covers the scene with the loading panel until the
 * form reports back. The stored answer is already updated by then, so ApplyConsentSettings can
 * send it on.
 */
#include "monetization/ConsentPreferences.h"

#include "monetization/AdsManager.h"
#include "monetization/ConsentController.h"
#include "monetization/ThreadDispatcher.h"

namespace cakery {

void ConsentPreferences::Describe(ClassBuilder<ConsentPreferences>& c) {
  c.Field("LoadingPanel", &ConsentPreferences::LoadingPanel)
      .Field("SettingsBtn", &ConsentPreferences::SettingsBtn)
      .Handler("SetActiveBtn", &ConsentPreferences::SetActiveBtn)
      .Handler("OpenSettings", &ConsentPreferences::OpenSettings);
}

void ConsentPreferences::SetActiveBtn() {
  AdsManager* ads = AdsManager::Instance.Get();
  bool required = ads && ads->ConsentSettings && ads->ConsentSettings->PrivacyOptionsRequired();
  if (SettingsBtn) SettingsBtn->SetActive(required);
}

void ConsentPreferences::OpenSettings() {
  AdsManager* ads = AdsManager::Instance.Get();
  if (!ads || !ads->ConsentSettings) return;
  if (LoadingPanel) LoadingPanel->SetActive(true);
  Ref<ConsentPreferences> self(this);
  ads->ConsentSettings->ShowPrivacyOptionsForm([self](std::optional<std::string> error) {
    ThreadDispatcher::Enqueue([self, error] {
      // The scene may have been left while the form was open, so only the panel and button depend
      // on self; the result is handled either way.
      if (self) {
        if (self->LoadingPanel) self->LoadingPanel->SetActive(false);
        self->SetActiveBtn();
      }
      if (error)
        AdsManager::LogError("Failed to show privacy options with error : " + *error);
      else if (AdsManager::Instance)
        AdsManager::Instance->ApplyConsentSettings();
    });
  });
}

}  // namespace cakery

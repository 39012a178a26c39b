/*
 * Holds back the ad networks until the privacy policy has been accepted, remembering the answer in
 * the settings store. Start reads the stored answer and either goes straight to OnPolicyAccepted
 * or loads the panel, whose buttons lead back to Accept and VisitWebsite. Both routes meet in
 * OnPolicyAccepted, which starts the networks and then tells the scene's Callback.
 */
#include "monetization/SplashManager.h"

#include "ads/SplashCallback.h"
#include "monetization/AdsManager.h"
#include "monetization/MonetizationDebugger.h"
#include "monetization/MonetizationServices.h"
#include "monetization/SplashPolicyPanel.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"

namespace cakery {

void SplashManager::Describe(ClassBuilder<SplashManager>& c) {
  c.Field("Callback", &SplashManager::Callback)
      .Field("resourcePath", &SplashManager::resourcePath)
      .Handler("Accept", &SplashManager::Accept)
      .Handler("VisitWebsite", &SplashManager::VisitWebsite)
      .Handler("OnPolicyAccepted", &SplashManager::OnPolicyAccepted);
}

void SplashManager::Start() {
  // A value other than 1 counts as not accepted, so the panel is shown.
  if (store().GetInt(kAcceptedKey) == 1) {
    OnPolicyAccepted();
    return;
  }
  ShowPolicyPanel();
  engine()->CreateObject("MonetizationDebugger").AddComponent<MonetizationDebugger>();
}

void SplashManager::ShowPolicyPanel() {
  PolicyPanel = MonetizationServices::LoadResource(resourcePath, engine()->scene().root());
  if (!PolicyPanel) return;
  Ref<SplashPolicyPanel> panel = PolicyPanel->GetComponentInChildren<SplashPolicyPanel>(true);
  if (!panel) return;
  // The listeners hold a Ref and test it, because the buttons may outlive this script.
  Ref<SplashManager> self(this);
  panel->SetListeners(
      [self] {
        if (self) self->Accept();
      },
      [self] {
        if (self) self->VisitWebsite();
      });
}

void SplashManager::Accept() {
  OnPolicyAccepted();
  store().SetInt(kAcceptedKey, 1);
  if (PolicyPanel) PolicyPanel->SetActive(false);
}

void SplashManager::VisitWebsite() {
  if (AdsManager::Instance) AdsManager::Instance->VisitPrivacyPolicy();
}

void SplashManager::OnPolicyAccepted() {
  if (AdsManager::Instance) AdsManager::Instance->Initialize_AdNetworks();
  if (SplashCallback* callback = Callback.Get()) callback->OnPolicyAccepted();
}

}  // namespace cakery

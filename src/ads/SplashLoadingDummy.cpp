/*
 * Registers Canvas and the acceptance handler by name, and activates that object when the handler
 * runs.
 */
#include "ads/SplashLoadingDummy.h"

namespace cakery {

void SplashLoadingDummy::Describe(ClassBuilder<SplashLoadingDummy>& c) {
  c.Field("Canvas", &SplashLoadingDummy::Canvas).Handler("OnPolicyAccepted", &SplashLoadingDummy::OnPolicyAccepted);
}

void SplashLoadingDummy::OnPolicyAccepted() { Canvas->SetActive(true); }

}  // namespace cakery

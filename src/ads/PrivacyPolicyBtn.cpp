/*
 * Passes a press, bound to the handler name VisitWebsite, on to the ad service, and just logs a
 * warning when there is none.
 */
#include "ads/PrivacyPolicyBtn.h"

#include "monetization/AdsManager.h"
#include "platform/core/Log.h"

namespace cakery {

void PrivacyPolicyBtn::Describe(ClassBuilder<PrivacyPolicyBtn>& c) {
  c.Handler("VisitWebsite", &PrivacyPolicyBtn::VisitWebsite);
}

void PrivacyPolicyBtn::VisitWebsite() {
  if (AdsManager* ads = AdsManager::Instance.Get())
    ads->VisitPrivacyPolicy();
  else
    Log::Warning("no ad service to open the privacy policy page");
}

}  // namespace cakery

/*
 * Counts unscaled time and, on the first touch after more than one second, hides the panel and
 * clears the shared flag, so that a panel started later in the run hides itself in Start.
 */
#include "monetization/AppOpenStandby.h"

#include "monetization/AdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace cakery {

bool AppOpenStandby::flag = true;

void AppOpenStandby::Describe(ClassBuilder<AppOpenStandby>& c) { c.Field("timer", &AppOpenStandby::timer); }

void AppOpenStandby::Start() { gameObject().SetActive(flag); }

void AppOpenStandby::Update() {
  timer += static_cast<float>(time().unscaledDeltaTime);
  if (!flag || input().TouchCount() < 1 || timer <= 1) return;
  flag = false;
  gameObject().SetActive(false);
  if (AdsManager::Instance) AdsManager::Instance->SetAppOpenAutoShow(false);
}

}  // namespace cakery

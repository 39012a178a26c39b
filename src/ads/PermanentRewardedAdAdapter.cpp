/*
 * Offers a rewarded ad and stores a lasting mark under the object's name once the reward is
 * earned. Start reads the same mark, so later visits raise the event without an ad.
 */
#include "ads/PermanentRewardedAdAdapter.h"

#include <string>

#include "monetization/AdsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace cakery {

void PermanentRewardedAdAdapter::Describe(ClassBuilder<PermanentRewardedAdAdapter>& c) {
  c.Field("OnRewardComplete", &PermanentRewardedAdAdapter::OnRewardComplete)
      .Handler("CallRewardedAd", &PermanentRewardedAdAdapter::CallRewardedAd);
}

void PermanentRewardedAdAdapter::Start() {
  if (store().GetInt(gameObject().name) == 1) OnRewardComplete.Invoke();
}

void PermanentRewardedAdAdapter::CallRewardedAd() {
  AdsManager* ads = AdsManager::Instance.Get();
  // Copied, because the callback may run after the object is gone.
  std::string name = gameObject().name;
  if (!ads) {
    Log::Warning("no ad service for the rewarded ad at " + name);
    return;
  }
  ads->ShowRewarded(
      [self = Ref<PermanentRewardedAdAdapter>(this), name] {
        // An earned reward is kept even when the scene has gone meanwhile.
        if (self) {
          // The mark is stored before the event is raised, so listeners that read the store
          // already find it unlocked.
          self->store().SetInt(name, 1);
          self->OnRewardComplete.Invoke();
        } else if (Engine* engine = Engine::Current()) {
          // No event is raised here, as its owner is gone; the next Start finds the mark.
          engine->store().SetInt(name, 1);
        }
      },
      name);
}

}  // namespace cakery

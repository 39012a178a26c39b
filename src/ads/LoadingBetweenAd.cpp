/*
 * Plays a cake animation as one step sequence and shows the ad panel at its end. The tweens run by
 * themselves, and the waits between them set the pace.
 */
#include "ads/LoadingBetweenAd.h"

#include "platform/tween/TweenEngine.h"

namespace cakery {

void LoadingBetweenAd::Describe(ClassBuilder<LoadingBetweenAd>& c) {
  c.Field("UpperCream", &LoadingBetweenAd::UpperCream)
      .Field("LowerCream", &LoadingBetweenAd::LowerCream)
      .Field("Ingre", &LoadingBetweenAd::Ingre)
      .Field("CakeBone1", &LoadingBetweenAd::CakeBone1)
      .Field("Cake", &LoadingBetweenAd::Cake)
      .Field("AllCream", &LoadingBetweenAd::AllCream)
      .Field("LoadingAdPanel", &LoadingBetweenAd::LoadingAdPanel);
}

void LoadingBetweenAd::Start() { StartSequence(CakeAnimation()); }

// The loading scene's numbers, so both cake animations look the same.
StepSequence LoadingBetweenAd::CakeAnimation() {
  tweens().MoveLocalY(*Cake, -1.52f, 0.2f).SetEase(Ease::OutBounce);
  co_await Wait(0.2);
  // Loops without end, so the wait below only delays the next step and does not wait for the
  // bobbing to finish.
  tweens().MoveLocalY(*CakeBone1, -0.434f, 0.6f).SetLoops(-1, LoopType::Yoyo);
  co_await Wait(0.3);
  tweens().ScaleTo(*UpperCream, 1.0f, 0.2f);
  co_await Wait(0.2);
  tweens().ScaleTo(*LowerCream, 1.0f, 0.2f);
  co_await Wait(0.2);
  for (const Ref<GameObject>& cream : AllCream) {
    tweens().ScaleTo(*cream, 1.0f, 0.1f);
    // Half of a cream's 0.1 s growth, so neighbours overlap. Ten creams add 0.5 s to the 1.1 s of
    // the other waits.
    co_await Wait(0.05);
  }
  tweens().ScaleTo(*Ingre, 1.0f, 0.2f);
  co_await Wait(0.2);
  LoadingAdPanel->SetActive(true);
}

}  // namespace cakery

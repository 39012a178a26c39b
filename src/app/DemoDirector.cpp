/*
 * Drives a show-case scene from one script. Start puts two endless tweens on the cake, subscribes
 * to the cream surface when there is one, and launches two step sequences that then run side by
 * side. One sequence refills the bar and fires the sparkles; the other drops berries and caps how
 * many exist through berries_. The same Sparkle method is bound as a handler, so scene events can
 * trigger it too.
 */
#include "app/DemoDirector.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/UIImage.h"
#include "platform/core/UIText.h"
#include "platform/mask/EraseMaskSurface.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

void DemoDirector::Describe(ClassBuilder<DemoDirector>& c) {
  c.Field("Cake", &DemoDirector::Cake)
      .Field("Bar", &DemoDirector::Bar)
      .Field("Status", &DemoDirector::Status)
      .Field("Sparkles", &DemoDirector::Sparkles)
      .Field("BerryTemplate", &DemoDirector::BerryTemplate)
      .Field("Cream", &DemoDirector::Cream)
      .Field("dropEvery", &DemoDirector::dropEvery)
      .Field("maxBerries", &DemoDirector::maxBerries)
      .Handler("Sparkle", &DemoDirector::Sparkle);
}

void RegisterDemoClasses(ClassRegistry& registry) { registry.Register<DemoDirector>("DemoDirector"); }

void DemoDirector::Start() {
  Vec3 rest = Cake->transform.localPosition;
  tweens().MoveLocalY(*Cake, rest.y + 0.25f, 0.9f).SetEase(Ease::OutSine).SetLoops(-1, LoopType::Yoyo);
  tweens().RotateLocal(*Cake, {0, 0, 4}, 1.8f).SetEase(Ease::OutSine).SetLoops(-1, LoopType::Yoyo);
  // Cream may be left unset; the cake, bar, status text, sparkles and berry template are used
  // without a test, so the scene has to supply them.
  if (Cream) Cream->Subscribe([this](float erased) { ShowCream(erased); });
  StartSequence(FillBarForever());
  StartSequence(DropBerries());
}

void DemoDirector::Sparkle() { Sparkles->Play(); }

void DemoDirector::ShowCream(float erasedFraction) {
  // Rounds to the nearest whole percent: 0.426 becomes 42.6 and shows as 43%.
  int cleared = static_cast<int>(std::lround(erasedFraction * 100));
  Status->text = "Cream scraped off: " + std::to_string(cleared) + "%";
}

StepSequence DemoDirector::FillBarForever() {
  for (;;) {
    Bar->fillAmount = 0;
    tweens().FillTo(*Bar, 1, 3.0f).SetEase(Ease::Linear);
    // Matches the tween's 3 seconds, so the sparkles go off as the bar fills up. Change both
    // together; with the pause below, one round takes 3.6 seconds.
    co_await Wait(3.0);
    Sparkle();
    co_await Wait(0.6);
  }
}

StepSequence DemoDirector::DropBerries() {
  for (;;) {
    co_await Wait(dropEvery);
    // Empty references go first, so that the cap below counts only berries that still exist.
    std::erase_if(berries_, [](const Ref<GameObject>& b) { return !b; });
    // New berries are appended, so the front is the oldest. With a cap of 12, the drop that would
    // make 13 removes the first one.
    if (static_cast<int>(berries_.size()) >= maxBerries) {
      engine()->Destroy(*berries_.front());
      berries_.erase(berries_.begin());
    }
    GameObject& berry = engine()->Instantiate(*BerryTemplate);
    berry.transform.localPosition = {random().Range(-5.0f, 5.0f), 4.5f, 0};
    berry.transform.localEulerAngles = {0, 0, random().Range(-30.0f, 30.0f)};
    // Activation follows placement, so a copy of an inactive template first becomes active at its
    // drop point.
    berry.SetActive(true);
    berries_.emplace_back(berry);
  }
}

}  // namespace cakery

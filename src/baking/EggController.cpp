/*
 * Takes the egg through drop, crack and break, each a timed sequence. Awake starts the drop,
 * EggWork the crack and EggClick2 the break, after which OnComplete passes control on. The flags
 * tapped_, secondAttached_ and broken_ go from false to true and are not cleared, so a stage
 * cannot run twice.
 */
#include "baking/EggController.h"

#include "flow/Vibration.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Collider2D.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/input/OnDown.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

namespace {
constexpr int kCrackVibrationMs = 20;
}

void EggController::Describe(ClassBuilder<EggController>& c) {
  c.Field("StartPos", &EggController::StartPos)
      .Field("CrackPos", &EggController::CrackPos)
      .Field("OpenPos", &EggController::OpenPos)
      .Field("CrackeSp", &EggController::CrackeSp)
      .Field("Egg", &EggController::Egg)
      .Field("EggSp", &EggController::EggSp)
      .Field("EggIndi", &EggController::EggIndi)
      .Field("EggAnim", &EggController::EggAnim)
      .Field("EggCol", &EggController::EggCol)
      .Field("EggClick", &EggController::EggClick)
      .Field("EggBreak", &EggController::EggBreak)
      .Field("EnterSound", &EggController::EnterSound)
      .Field("OnComplete", &EggController::OnComplete)
      .Field("EggDown", &EggController::EggDown)
      .Handler("EggWork", &EggController::EggWork)
      .Handler("EggClick2", &EggController::EggClick2);
}

void EggController::Awake() { StartSequence(EggEnter()); }

StepSequence EggController::EggEnter() {
  tweens().JumpLocal(*Egg, StartPos->transform.localPosition, 1, 1, 0.6f);
  EnterSound->Play();
  co_await Wait(0.6);
  // A tap during the drop already started the crack; its hint must not come back.
  if (!tapped_) EggIndi->SetActive(true);
}

void EggController::EggWork() {
  // The scene may relay every press of the egg here; only the first one cracks it.
  if (tapped_) return;
  tapped_ = true;
  StartSequence(CrackWork());
  EggIndi->SetActive(false);
}

StepSequence EggController::CrackWork() {
  // Off while the egg moves, so that presses wait until it rests at OpenPos, about 1.01 s later
  // (0.61 + 0.4).
  EggCol->SetEnabled(false);
  tweens().Kill(*Egg);  // a tap during the drop takes over from the entry jump
  tweens().MoveLocal(*Egg, CrackPos->transform.localPosition, 0.6f).SetEase(Ease::OutBounce);
  Vibration::Vibrate(store(), kCrackVibrationMs);
  EggClick->Play();
  // Slightly longer than the 0.6 s move, so the bounce has ended before the picture changes and
  // the next jump starts on the same object.
  co_await Wait(0.61);
  EggSp->image = CrackeSp;
  tweens().JumpLocal(*Egg, OpenPos->transform.localPosition, 1, 1, 0.4f);
  co_await Wait(0.4);
  if (!secondAttached_) {
    secondAttached_ = true;
    // The listener is stored in EggDown, outside this script, so it holds a Ref and checks it when
    // pressed instead of relying on this.
    Ref<EggController> self(this);
    EggDown->OnClick.AddListener([self] {
      if (EggController* egg = self.Get()) egg->EggClick2();
    });
  }
  EggCol->SetEnabled(true);
  EggIndi->SetActive(true);
}

void EggController::EggClick2() {
  // The scene can name this handler too, so a call before the crack has finished is ignored, as is
  // a repeated one after the break.
  if (!secondAttached_ || broken_) return;
  broken_ = true;
  EggCol->SetEnabled(false);
  EggIndi->SetActive(false);
  StartSequence(BreakWork());
}

StepSequence EggController::BreakWork() {
  EggBreak->Play();
  EggAnim->SetActive(true);
  Egg->SetActive(false);
  co_await Wait(0.4);
  OnComplete.Invoke();
}

}  // namespace cakery

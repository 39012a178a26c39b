/*
 * Turns holding the sieve into flour moving from sieve to bowl. A press sets flouring, and while
 * it is set Update shrinks the sieve's flour, grows the heap and fills the bar frame by frame; a
 * release clears it and keeps the progress. The heap's height scale decides fullness, and Update
 * merely stops moving flour there: Finish runs at the next release or press. After that, done_
 * makes later presses and releases return at once.
 */
#include "baking/StainerController.h"

#include <algorithm>

#include "flow/Vibration.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Collider2D.h"
#include "platform/core/Engine.h"
#include "platform/core/UIImage.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

namespace {
constexpr int kDoneVibrationMs = 10;
constexpr float kSieveShakeX = 0.7f;
}  // namespace

void StainerController::Describe(ClassBuilder<StainerController>& c) {
  c.Field("Stainer", &StainerController::Stainer)
      .Field("StainerFlour", &StainerController::StainerFlour)
      .Field("BowlFlour", &StainerController::BowlFlour)
      .Field("destPos", &StainerController::destPos)
      .Field("Indi", &StainerController::Indi)
      .Field("FlourPar", &StainerController::FlourPar)
      .Field("OnComplete", &StainerController::OnComplete)
      .Field("StainerSound", &StainerController::StainerSound)
      .Field("bar", &StainerController::bar)
      .Field("fillBar", &StainerController::fillBar)
      .Handler("OnStainerDown", &StainerController::OnStainerDown)
      .Handler("OnStainerUp", &StainerController::OnStainerUp);
}

void StainerController::Awake() { StartSequence(StainerEnter()); }

StepSequence StainerController::StainerEnter() {
  bar->SetActive(true);
  tweens().ScaleTo(*Stainer, 0.51f, 0.3f).SetEase(Ease::OutBounce);
  co_await Wait(0.3);
  // A press during the entry is sieving already and hid the hint.
  if (!flouring && !done_) Indi->SetActive(true);
}

bool StainerController::BowlFull() const { return BowlFlour->transform.localScale.y >= kFullHeight; }

void StainerController::Update() {
  if (!flouring || BowlFull()) return;
  const float dt = static_cast<float>(time().deltaTime);
  Vec3& sieve = StainerFlour->transform.localScale;
  sieve = {sieve.x, sieve.y - kSieveShrinkRate * dt, 0};
  Vec3& heap = BowlFlour->transform.localScale;
  heap = {heap.x, heap.y + kBowlGrowRate * dt, 0};
  // A heap starting at 0 needs 0.6 / 0.18, about 3.33 seconds, so the bar, full after 3.3, gets
  // there just ahead of it.
  fillBar->fillAmount = std::clamp(fillBar->fillAmount + dt / kBarSeconds, 0.0f, 1.0f);
}

void StainerController::OnStainerDown() {
  if (done_) return;
  if (BowlFull()) {
    Finish();
    return;
  }
  Indi->SetActive(false);
  if (flouring) tweens().Kill(*Stainer);  // a second finger must not stack a second shake
  // Starting at one end makes the yoyo swing evenly between 0.7 and -0.7, 0.3 seconds each way.
  Stainer->transform.localPosition = {kSieveShakeX, 0, 0};
  tweens().MoveLocalX(*Stainer, -kSieveShakeX, 0.3f).SetLoops(-1, LoopType::Yoyo);
  FlourPar->Play();
  flouring = true;
  StainerSound->Play();
}

void StainerController::OnStainerUp() {
  if (done_) return;
  if (BowlFull()) {
    Finish();
    return;
  }
  Indi->SetActive(true);
  StopSieving();
}

void StainerController::StopSieving() {
  flouring = false;
  // The shake loops without end, so it has to go before the tween that centres the sieve, or both
  // would drive its x.
  tweens().Kill(*Stainer);
  tweens().MoveLocalX(*Stainer, 0, 0.1f);
  FlourPar->Stop();
  StainerSound->Stop();
}

void StainerController::Finish() {
  // The release of the press that finished still reaches the relay, collider or not.
  done_ = true;
  Indi->SetActive(false);
  StopSieving();
  if (Engine* e = engine())
    for (Collider2D* collider : Stainer->GetComponents<Collider2D>()) e->Destroy(*collider);
  tweens().JumpLocal(*Stainer, destPos->transform.localPosition, 1, 1, 0.3f);
  Vibration::Vibrate(store(), kDoneVibrationMs);
  // Raised last, so listeners find IsDone already true and the sieving already stopped.
  OnComplete.Invoke();
}

}  // namespace cakery

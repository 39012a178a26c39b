/*
 * Plays the cone step as three timed sequences joined by two taps. BowlEnter ends by enabling the
 * bowl's touch area, bowlClick starts BowlWork, which ends by enabling the cone's, and ConeClick
 * starts ConeWork, which opens the next scene. A flag and a disabled collider close each tap
 * behind it.
 */
#include "flavour/CaramelCone.h"

#include "flow/AdTimer.h"
#include "flow/SceneHandoff.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Collider2D.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

namespace {
constexpr float kConeBowlJumpHeight = 1.2f;
const Vec3 kConeBowlPourTilt{0, 0, 60.8f};
const Vec3 kConeBowlAway{10, 2, 0};
const Vec3 kReadyConeAway{10, 2, 0};
constexpr float kReadyConePulseScale = 0.75f;
}  // namespace

void CaramelCone::Describe(ClassBuilder<CaramelCone>& c) {
  c.Field("Bowl", &CaramelCone::Bowl)
      .Field("BowlCaramel", &CaramelCone::BowlCaramel)
      .Field("Cone", &CaramelCone::Cone)
      .Field("ConeCaramel", &CaramelCone::ConeCaramel)
      .Field("BowlPos", &CaramelCone::BowlPos)
      .Field("BowlIndi", &CaramelCone::BowlIndi)
      .Field("ConeIndi", &CaramelCone::ConeIndi)
      .Field("BowlCol", &CaramelCone::BowlCol)
      .Field("ConeCol", &CaramelCone::ConeCol)
      .Field("PourAnim", &CaramelCone::PourAnim)
      .Field("ReadyCone", &CaramelCone::ReadyCone)
      .Field("EnterSound", &CaramelCone::EnterSound)
      .Field("ConeClick_sound", &CaramelCone::ConeClick_sound)
      .Field("PourSound", &CaramelCone::PourSound)
      .Handler("bowlClick", &CaramelCone::bowlClick)
      .Handler("ConeClick", &CaramelCone::ConeClick);
}

void CaramelCone::Start() { StartSequence(BowlEnter()); }

StepSequence CaramelCone::BowlEnter() {
  tweens().JumpLocal(*Bowl, BowlPos->transform.localPosition, kConeBowlJumpHeight, 1, 0.5f);
  EnterSound->Play();
  // As long as the jump, so the bowl cannot be tapped before it has landed.
  co_await Wait(0.5);
  BowlIndi->SetActive(true);
  BowlCol->SetEnabled(true);
}

void CaramelCone::bowlClick() {
  // The flag is set before the sequence starts, so a second press in the same frame returns here
  // and cannot start a second pour.
  if (bowlPoured_) return;
  bowlPoured_ = true;
  BowlIndi->SetActive(false);
  BowlCol->SetEnabled(false);
  StartSequence(BowlWork());
}

StepSequence CaramelCone::BowlWork() {
  tweens().RotateLocal(*Bowl, kConeBowlPourTilt, 0.5f).SetEase(Ease::InBounce);
  co_await Wait(0.5);
  PourSound->Play();
  PourAnim->SetActive(true);
  co_await Wait(0.5);
  tweens().ScaleTo(*BowlCaramel, 0.0f, 1.8f);
  tweens().ScaleTo(*ConeCaramel, kConeFullScale, 2.2f);
  // Covers both tweens: the bowl is empty at 1.8 s and the cone full at 2.2 s, so the pour sound
  // stops after both.
  co_await Wait(2.5);
  PourSound->Stop();
  tweens().RotateLocal(*Bowl, {0, 0, 0}, 0.3f);
  co_await Wait(0.3);
  tweens().JumpLocal(*Bowl, kConeBowlAway, kConeBowlJumpHeight, 1, 0.5f);
  // Shorter than the bowl's 0.5 s exit, so the cone can be tapped 0.2 s before the bowl is gone.
  co_await Wait(0.3);
  ConeIndi->SetActive(true);
  ConeCol->SetEnabled(true);
}

void CaramelCone::ConeClick() {
  if (coneTied_) return;
  coneTied_ = true;
  ConeIndi->SetActive(false);
  ConeCol->SetEnabled(false);
  StartSequence(ConeWork());
}

StepSequence CaramelCone::ConeWork() {
  Cone->SetActive(false);
  ReadyCone->SetActive(true);
  ConeClick_sound->Play();
  // Two yoyo halves: out to the pulse scale and back to where the cone stood.
  tweens().ScaleTo(*ReadyCone, kReadyConePulseScale, 0.15f).SetLoops(2, LoopType::Yoyo);
  // The pulse takes 2 x 0.15 = 0.3 s, which leaves the tied cone at rest for 0.5 s before it jumps
  // away.
  co_await Wait(0.8);
  tweens().JumpLocal(*ReadyCone, kReadyConeAway, kConeBowlJumpHeight, 1, 0.5f);
  co_await Wait(0.5);
  // Raised before the handoff, so the interstitial is marked as due when the next scene opens.
  AdTimer::ADShow = true;
  SceneHandoff::OpenMarked(*this, kNextScene);
}

}  // namespace cakery

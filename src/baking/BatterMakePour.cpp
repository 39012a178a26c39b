#include "baking/BatterMakePour.h"

#include "flow/AdTimer.h"
#include "flow/SceneHandoff.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Collider2D.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

namespace {

constexpr float kTiltAngle = 54;
constexpr float kTiltSeconds = 0.5f;
constexpr float kBatterSeconds = 2;
constexpr float kMoldFull = 1.1f;
constexpr float kHopHeight = 1;
constexpr float kHopSeconds = 0.5f;
constexpr float kStreamDrainSeconds = 0.3f;

}  // namespace

void BatterMakePour::Describe(ClassBuilder<BatterMakePour>& c) {
  c.Field("MakeProcess", &BatterMakePour::MakeProcess)
      .Field("BowlPos", &BatterMakePour::BowlPos)
      .Field("Bowl", &BatterMakePour::Bowl)
      .Field("Mold", &BatterMakePour::Mold)
      .Field("Batter_InMold", &BatterMakePour::Batter_InMold)
      .Field("Batter_InBowl", &BatterMakePour::Batter_InBowl)
      .Field("ExitPos", &BatterMakePour::ExitPos)
      .Field("PourPar", &BatterMakePour::PourPar)
      .Field("SceneName", &BatterMakePour::SceneName)
      .Field("PourSound", &BatterMakePour::PourSound)
      .Field("EnterSound", &BatterMakePour::EnterSound)
      .Field("BowlCol", &BatterMakePour::BowlCol)
      .Handler("OnBowlClick", &BatterMakePour::OnBowlClick);
}

void BatterMakePour::Awake() { StartSequence(Enter()); }

StepSequence BatterMakePour::Enter() {
  Vec3 moldAt = Mold->transform.position();
  tweens().MoveWorld(*Mold, Vec3{0, moldAt.y, moldAt.z}, 0.5f);
  MakeProcess->SetActive(false);
  co_await Wait(0.3);
  EnterSound->Play();
  // The bowl sits at the top level, so the marker's world position is a local one for it.
  tweens().JumpLocal(*Bowl, BowlPos->transform.position(), kHopHeight, 1, kHopSeconds);
  co_await Wait(0.5);
  // OnBowlClick does not look at the collider, so a call during the entry has already begun the
  // pour; switching the collider on then would undo its switching off.
  if (!poured_) BowlCol->SetEnabled(true);
}

void BatterMakePour::OnBowlClick() {
  if (poured_) return;
  poured_ = true;
  BowlCol->SetEnabled(false);
  TiltBowl(kTiltAngle);
  StartSequence(Pour());
}

void BatterMakePour::TiltBowl(float angle) {
  // Keeps x and y and sets only z, so an angle of 0 brings the bowl upright again after the pour.
  Vec3 euler = Bowl->transform.localEulerAngles;
  tweens().RotateLocal(*Bowl, Vec3{euler.x, euler.y, angle}, kTiltSeconds).SetEase(Ease::InBounce);
}

StepSequence BatterMakePour::Pour() {
  co_await Wait(0.5);
  PourPar->SetActive(true);
  PourSound->Play();
  tweens().ScaleTo(*Batter_InBowl, 0, kBatterSeconds);
  co_await Wait(0.5);
  tweens().ScaleTo(*Batter_InMold, kMoldFull, kBatterSeconds);
  co_await Wait(2.3);
  PourSound->Stop();
  TiltBowl(0);
  DrainStream();
  co_await Wait(0.5);
  PourPar->SetActive(false);
  tweens().JumpLocal(*Bowl, ExitPos->transform.position(), kHopHeight, 1, kHopSeconds);
  co_await Wait(0.4);
  tweens().MoveLocalX(*Mold, 10, 0.4f);
  co_await Wait(0.4);
  HandOff();
}

// The last batter falls into the mold as the bowl rights itself: the stream shortens from the top (its picture
// stands on its foot) and is gone before the bowl is upright, so nothing hangs in the air under it.
void BatterMakePour::DrainStream() {
  Vec3 scale = PourPar->transform.localScale;
  tweens().ScaleTo(*PourPar, Vec3{scale.x, 0, scale.z}, kStreamDrainSeconds);
}

// The oven passage shows no interstitial, even when the whisking break asked for one.
void BatterMakePour::HandOff() {
  AdTimer::ADShow = false;
  SceneHandoff::OpenMarked(*this, SceneName);
}

}  // namespace cakery

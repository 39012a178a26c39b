/*
 * Walks the player through the doll's decoration as a chain of steps. Each step ends in a tween
 * callback or a timed sequence that calls Offer for the next button, and the skip handlers join
 * the chain at the same points. The balls, or their skip button, lead to dollNext_Click, which
 * switches on the packing. CompleteScene then adds the plate's exit to the shared ending, and the
 * ad break comes back through the static instance to AfterAdCompleted.
 */
#include "decoration/DollDecor.h"

#include "platform/core/Engine.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

bool DollDecor::IsDollCompleted = false;
Ref<DollDecor> DollDecor::instance;

namespace {
constexpr float kDollPlateSlideSeconds = 0.5f;
constexpr double kDollPlateSettles = 0.5;
constexpr float kDollButtonSlideSeconds = 0.4f;
constexpr float kDollRiseSeconds = 0.4f;
constexpr float kDollDressFadeSeconds = 0.5f;
constexpr float kDollStarPopSeconds = 0.15f;
constexpr double kBetweenDollStars = 0.1;
constexpr float kDollBallPopSeconds = 0.25f;
constexpr double kBetweenDollBalls = 0.2;
// A breath after the last star or ball before the next step comes.
constexpr double kAfterDollDecorations = 0.1;
constexpr float kDollPlateEndSeconds = 0.3f;
}  // namespace

DollDecor::DollDecor()
    : DecorationEnding({.adBreak = &DollDecor::AdBreakPoint,
                        .mrecAtCompletion = true,
                        .beforeEndButtons = 0,
                        .asksForReview = false,
                        .choicesVibrate = false}) {}

// The callback captures nothing, so it finds the script through instance and does nothing when
// that is empty. The flag is handed over by address, so whoever takes the break works on
// IsDollCompleted itself.
AdBreak DollDecor::AdBreakPoint() {
  return {"DollDecor", &IsDollCompleted, "SceneComplete", "Ad Showed Doll", [] {
            if (DollDecor* decor = instance.Get()) decor->AfterAdCompleted();
          }};
}

void DollDecor::Describe(ClassBuilder<DollDecor>& c) {
  c.Field("Plate", &DollDecor::Plate)
      .Field("Doll", &DollDecor::Doll)
      .Field("AllStars", &DollDecor::AllStars)
      .Field("AllBalls", &DollDecor::AllBalls)
      .Field("DollDress", &DollDecor::DollDress)
      .Field("BiggDow", &DollDecor::BiggDow)
      .Field("DollBtn", &DollDecor::DollBtn)
      .Field("DressBtn", &DollDecor::DressBtn)
      .Field("DressStarsBtn", &DollDecor::DressStarsBtn)
      .Field("BottomBallBtn", &DollDecor::BottomBallBtn)
      .Field("DollDressNext", &DollDecor::DollDressNext)
      .Field("BottomBallNext", &DollDecor::BottomBallNext)
      .Field("EnterSound", &DollDecor::EnterSound)
      .Field("BtnClickSound", &DollDecor::BtnClickSound)
      .Field("CreamSound", &DollDecor::CreamSound)
      .Field("MiddleIngreSound", &DollDecor::MiddleIngreSound)
      .Field("PackingScene", &DollDecor::PackingScene)
      .Handler("DollBtn_Click", &DollDecor::DollBtn_Click)
      .Handler("DessBtn_Click", &DollDecor::DessBtn_Click)
      .Handler("DollDressNext_Click", &DollDecor::DollDressNext_Click)
      .Handler("DressStar_Click", &DollDecor::DressStar_Click)
      .Handler("BottomBall_Click", &DollDecor::BottomBall_Click)
      .Handler("BottomBallNext_Click", &DollDecor::BottomBallNext_Click)
      .Handler("dollNext_Click", &DollDecor::dollNext_Click)
      .Handler("DollBtnsClick", &DollDecor::DollBtnsClick)
      .Handler("AfterAdCompleted", &DollDecor::AfterAdCompleted);
  DescribeEnding(c);
}

// Set this early so the ad panel finds the scene even if it starts in the same frame.
void DollDecor::Awake() { instance = this; }

void DollDecor::Start() { StartSequence(Entry()); }

// The button is activated first because it waits inactive below the screen. A button offered a
// second time, as the stars button is when both the dress and its skip are used, is only sent to
// the height it already has.
void DollDecor::Offer(RectTransform& button) const {
  button.gameObject().SetActive(true);
  tweens().AnchorYTo(button, kButtonShownY, kDollButtonSlideSeconds);
}

StepSequence DollDecor::Entry() {
  instance = this;
  tweens().MoveLocalX(*Plate, 0, kDollPlateSlideSeconds);
  EnterSound->Play();
  co_await Wait(kDollPlateSettles);
  Offer(*DollBtn);
}

void DollDecor::DollBtn_Click() {
  Doll->SetActive(true);
  MiddleIngreSound->Play();
  // The next offer hangs on the end of the tween, so the bounce has settled before the dress
  // button and its skip button appear.
  tweens().MoveLocalY(*Doll, kDollRestY, kDollRiseSeconds).SetEase(Ease::OutBounce).OnComplete([this] {
    Offer(*DressBtn);
    DollDressNext->SetActive(true);
  });
}

void DollDecor::DessBtn_Click() {
  BtnClickSound->Play();
  tweens().Fade(*DollDress, 1, kDollDressFadeSeconds).OnComplete([this] {
    // What the dress covers is hidden only at full opacity; hiding it earlier would show a gap
    // through the half-faded dress.
    BiggDow->SetActive(false);
    Offer(*DressStarsBtn);
  });
}

void DollDecor::DollDressNext_Click() { OfferStars(); }

// The dress step's next button stays up, so the dress can still be chosen after it.
void DollDecor::OfferStars() {
  Offer(*DressStarsBtn);
  DollDressNext->SetActive(true);
}

void DollDecor::DressStar_Click() { StartSequence(StarWork()); }

// Each star grows from nothing back to its own scene size; a star missing from the scene is skipped.
StepSequence DollDecor::StarWork() {
  for (const Ref<GameObject>& entry : AllStars) {
    if (GameObject* star = entry.Get()) {
      // The size has to be read before the next line zeroes it. A star at 0.8 by 0.8 is stored,
      // drops to 0 and grows back to 0.8 by 0.8.
      Scl = {star->transform.localScale.x, star->transform.localScale.y};
      star->transform.localScale = {0, 0, 0};
      star->SetActive(true);
      // Growing takes 0.15 s while stars start 0.1 s apart, so each one is still growing when the
      // next begins.
      tweens().ScaleTo(*star, Vec3{Scl.x, Scl.y, 0}, kDollStarPopSeconds);
      CreamSound->Play();
    }
    // The wait stands outside the check, so a missing star still takes up its 0.1 s.
    co_await Wait(kBetweenDollStars);
  }
  // With the last 0.1 s wait of the loop this makes 0.2 s from the last star's start, 0.05 s after
  // it is full size. With an empty list only this wait remains before the balls are offered.
  co_await Wait(kAfterDollDecorations);
  Offer(*BottomBallBtn);
  BottomBallNext->SetActive(true);
}

void DollDecor::BottomBall_Click() { StartSequence(BallWork()); }

// Balls grow from whatever scale the scene gives them to the fixed kBallPoppedScale, unlike the
// stars, which return to their own size. Each takes 0.25 s at a spacing of 0.2 s, so neighbours
// overlap, and the last is full size 0.05 s before the packing opens.
StepSequence DollDecor::BallWork() {
  for (const Ref<GameObject>& entry : AllBalls) {
    if (GameObject* ball = entry.Get()) {
      ball->SetActive(true);
      tweens().ScaleTo(*ball, kBallPoppedScale, kDollBallPopSeconds);
      CreamSound->Play();
    }
    co_await Wait(kBetweenDollBalls);
  }
  co_await Wait(kAfterDollDecorations);
  dollNext_Click();
}

void DollDecor::BottomBallNext_Click() { dollNext_Click(); }

void DollDecor::dollNext_Click() { PackingScene->SetActive(true); }

void DollDecor::DollBtnsClick(const std::string& SceneName) {
  // Without an engine the press does nothing.
  if (Engine* e = engine()) e->LoadScene(SceneName);
}

void DollDecor::CompleteScene() {
  // A missing plate skips only its own move; the shared completion below still runs.
  if (Plate) {
    tweens().MoveLocalY(*Plate, kPlateEndY, kDollPlateEndSeconds);
    tweens().ScaleTo(*Plate, kPlateEndScale, kDollPlateEndSeconds);
  }
  // The plate's tweens are not waited for, so the 0.3 s shrink plays under the confetti and is
  // over well before the ad break 1.5 s later.
  DecorationEnding::CompleteScene();
}

void DollDecor::AfterAdCompleted() { EndAfterAdBreak(); }

}  // namespace cakery

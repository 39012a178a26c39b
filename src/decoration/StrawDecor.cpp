/*
 * Moves the player through the decoration steps: a pick handler reveals the objects at the chosen
 * index, and a Next handler activates the following panel and, where that step has a bar, slides
 * it into view. Timed runs are StepSequences whose waits are matched by hand to tween lengths,
 * because starting a tween does not hold up the code after it. The static instance, set in Awake,
 * lets the ad break find its way back to the running script.
 */
#include "decoration/StrawDecor.h"

#include "platform/tween/TweenEngine.h"

namespace cakery {

Ref<StrawDecor> StrawDecor::instance;
bool StrawDecor::IsComplete = false;

namespace {

constexpr float kBarSlideSeconds = 0.3f;
constexpr float kPlateSlideSeconds = 0.4f;
constexpr float kSprinklesSettleDelay = 1.2f;
constexpr float kSprinklesFadeSeconds = 0.3f;
constexpr float kToppingsBarDelay = 1.5f;
constexpr float kToppingDropSeconds = 0.25f;
constexpr float kDollopScale = 1.25f;
constexpr float kDollopSeconds = 0.25f;
// Shorter than kDollopSeconds, so neighbouring dollops overlap: the second starts at 0.2 s while
// the first grows until 0.25 s.
constexpr double kBetweenDollops = 0.2;

}  // namespace

StrawDecor::StrawDecor()
    : DecorationEnding({.adBreak = &StrawDecor::AdBreakPoint,
                        .mrecAtCompletion = false,
                        .beforeEndButtons = kBeforeEndButtons,
                        .asksForReview = true,
                        .choicesVibrate = false}) {}

// The callback captures nothing and looks instance up when it runs, so a null instance at that
// moment makes the resume do nothing. IsComplete is static, so its address stays valid after the
// script is gone.
AdBreak StrawDecor::AdBreakPoint() {
  return {"StrawDecor", &IsComplete, "SceneComplete", "Ad Showed StrawDecor", [] {
            if (StrawDecor* decor = instance.Get()) decor->AfterAdOnComplete();
          }};
}

void StrawDecor::Describe(ClassBuilder<StrawDecor>& c) {
  c.Field("Plate", &StrawDecor::Plate)
      .Field("SpreadinsCreams", &StrawDecor::SpreadinsCreams)
      .Field("CreamBar", &StrawDecor::CreamBar)
      .Field("SprinklesPanel", &StrawDecor::SprinklesPanel)
      .Field("SprinkleBar", &StrawDecor::SprinkleBar)
      .Field("SprinklesPar", &StrawDecor::SprinklesPar)
      .Field("CakeSprinkles", &StrawDecor::CakeSprinkles)
      .Field("ToppingCanvas", &StrawDecor::ToppingCanvas)
      .Field("Toppings", &StrawDecor::Toppings)
      .Field("ToppingsBar", &StrawDecor::ToppingsBar)
      .Field("BottomPanel", &StrawDecor::BottomPanel)
      .Field("BottomCreams", &StrawDecor::BottomCreams)
      .Field("BottomBar", &StrawDecor::BottomBar)
      .Field("PackingScene", &StrawDecor::PackingScene)
      .Field("enterSound", &StrawDecor::enterSound)
      .Field("BtnClickSound", &StrawDecor::BtnClickSound)
      .Field("IngreSound", &StrawDecor::IngreSound)
      .Field("CreamSound", &StrawDecor::CreamSound)
      .Handler("CreamClick", &StrawDecor::CreamClick)
      .Handler("CreamNext", &StrawDecor::CreamNext)
      .Handler("SprinklesClick", &StrawDecor::SprinklesClick)
      .Handler("SprinklesNext", &StrawDecor::SprinklesNext)
      .Handler("ToppingsClick", &StrawDecor::ToppingsClick)
      .Handler("ToppinsNext", &StrawDecor::ToppinsNext)
      .Handler("BottomCream_Click", &StrawDecor::BottomCream_Click)
      .Handler("BottomDecorNext", &StrawDecor::BottomDecorNext)
      .Handler("AfterAdOnComplete", &StrawDecor::AfterAdOnComplete);
  DescribeEnding(c);
}

// Set this early so the ad panel finds the scene even if it starts in the same frame.
void StrawDecor::Awake() { instance = this; }

void StrawDecor::Start() { StartSequence(Entry()); }

void StrawDecor::SlideUp(RectTransform& bar, float y) const { tweens().AnchorYTo(bar, y, kBarSlideSeconds); }

StepSequence StrawDecor::Entry() {
  instance = this;
  tweens().MoveLocalX(*Plate, 0, kPlateSlideSeconds);
  enterSound->Play();
  // Equal to kPlateSlideSeconds, so the bar starts to rise as the plate arrives; change the two
  // together.
  co_await Wait(0.4);
  SlideUp(*CreamBar, kBarShownY);
}

void StrawDecor::CreamClick(int i) {
  BtnClickSound->Play();
  // A null from ChoiceAt skips the reveal, but the click has sounded by then.
  if (GameObject* cream = ChoiceAt(SpreadinsCreams, i, "SpreadinsCreams")) cream->SetActive(true);
}

void StrawDecor::CreamNext() {
  SprinklesPanel->SetActive(true);
  SlideUp(*SprinkleBar, kBarShownY);
}

void StrawDecor::SprinklesClick(int i) {
  IngreSound->Play();
  if (GameObject* rain = ChoiceAt(SprinklesPar, i, "SprinklesPar")) rain->SetActive(true);
  // The same i picks from both lists, so their choices must be in the same order. Either lookup
  // may give null without stopping the other.
  if (SpriteRenderer* onCake = ChoiceAt(CakeSprinkles, i, "CakeSprinkles"))
    tweens().Fade(*onCake, 1, kSprinklesFadeSeconds).SetDelay(kSprinklesSettleDelay);
}

void StrawDecor::SprinklesNext() {
  ToppingCanvas->SetActive(true);
  // SlideUp takes no delay, so the tween is made here: the bar starts at 1.5 s and reaches
  // kBarShownY at 1.8 s.
  tweens().AnchorYTo(*ToppingsBar, kBarShownY, kBarSlideSeconds).SetDelay(kToppingsBarDelay);
}

void StrawDecor::ToppingsClick(int i) {
  BtnClickSound->Play();
  GameObject* topping = ChoiceAt(Toppings, i, "Toppings");
  if (!topping) return;
  // The target is relative to the current height, so a topping at local y 3 lands at 2.
  tweens().MoveLocalY(*topping, topping->transform.localPosition.y - 1, kToppingDropSeconds).SetEase(Ease::OutBounce);
  topping->SetActive(true);
}

void StrawDecor::ToppinsNext() {
  BottomPanel->SetActive(true);
  SlideUp(*BottomBar, kBottomBarShownY);
}

void StrawDecor::BottomCream_Click() { StartSequence(CreamScl()); }

StepSequence StrawDecor::CreamScl() {
  for (const Ref<GameObject>& dollop : BottomCreams) {
    tweens().ScaleTo(*dollop, kDollopScale, kDollopSeconds);
    CreamSound->Play();
    // Also runs after the last dollop. With three of them packing opens at 0.6 s, just before the
    // third finishes growing at 0.65 s; with none it opens at once.
    co_await Wait(kBetweenDollops);
  }
  BottomDecorNext();
}

void StrawDecor::BottomDecorNext() { PackingScene->SetActive(true); }

void StrawDecor::AfterAdOnComplete() { EndAfterAdBreak(); }

}  // namespace cakery

/*
 * Moves the player through three choices by sliding up one bar after another. Entry brings up the
 * cream bar, CreamNext the top-cream bar, and TopCreamWork calls TopCreamNext by itself once the
 * chosen style is on. MiddleIngre_Click then activates PackingScene. The ending belongs to the
 * DecorationEnding base, set up in the constructor, and AfterAdCompleted passes control back to it
 * after the ad break. Choices arrive as numbers, so each choice handler copes with one that
 * matches nothing.
 */
#include "decoration/CaramelDecor.h"

#include "platform/tween/TweenEngine.h"

namespace cakery {

bool CaramelDecor::IsCaramelCompleted = false;
Ref<CaramelDecor> CaramelDecor::instance;

namespace {

constexpr float kCaramelBarSlideSeconds = 0.3f;
constexpr float kCaramelPlateSlideSeconds = 0.4f;
// Equal to the plate's slide time, so the cream bar rises once the plate is in place; change the
// two together.
constexpr double kCaramelPlateSettles = 0.4;
constexpr float kRightPiecePopSeconds = 0.2f;
// The left piece of a pair swells a touch slower, so each pair pops with a little lilt.
constexpr float kLeftPiecePopSeconds = 0.25f;
// Matches the right piece's 0.2-second pop; the left one, at 0.25, is still swelling when the next
// pair starts.
constexpr double kBetweenPiecePairs = 0.2;
constexpr float kCrownDropSeconds = 0.3f;
constexpr double kTopCreamShown = 1.0;
constexpr float kIngredientDropSeconds = 0.3f;

}  // namespace

CaramelDecor::CaramelDecor()
    : DecorationEnding({.adBreak = &CaramelDecor::AdBreakPoint,
                        .mrecAtCompletion = true,
                        .beforeEndButtons = 0,
                        .asksForReview = false,
                        .choicesVibrate = true}) {}

AdBreak CaramelDecor::AdBreakPoint() {
  return {"CaramelDecor", &IsCaramelCompleted, "SceneComplete", "Ad Showed CaramelDecor", [] {
            if (CaramelDecor* decor = instance.Get()) decor->AfterAdCompleted();
          }};
}

void CaramelDecor::Describe(ClassBuilder<CaramelDecor>& c) {
  c.Field("Plate", &CaramelDecor::Plate)
      .Field("SpreadinsCreams", &CaramelDecor::SpreadinsCreams)
      .Field("CreamBar", &CaramelDecor::CreamBar)
      .Field("TopCreamBar", &CaramelDecor::TopCreamBar)
      .Field("LeftSide", &CaramelDecor::LeftSide)
      .Field("RightSide", &CaramelDecor::RightSide)
      .Field("cream3", &CaramelDecor::cream3)
      .Field("cream1", &CaramelDecor::cream1)
      .Field("cream2", &CaramelDecor::cream2)
      .Field("TopCreamPanel", &CaramelDecor::TopCreamPanel)
      .Field("MiddleIngreBar", &CaramelDecor::MiddleIngreBar)
      .Field("MiddleIngrePanel", &CaramelDecor::MiddleIngrePanel)
      .Field("MiddleIngre_Sp", &CaramelDecor::MiddleIngre_Sp)
      .Field("IngreSp", &CaramelDecor::IngreSp)
      .Field("EnterSound", &CaramelDecor::EnterSound)
      .Field("BtnClickSound", &CaramelDecor::BtnClickSound)
      .Field("CreamSound", &CaramelDecor::CreamSound)
      .Field("MiddleIngreSound", &CaramelDecor::MiddleIngreSound)
      .Field("PackingScene", &CaramelDecor::PackingScene)
      .Handler("CreamClick", &CaramelDecor::CreamClick)
      .Handler("CreamNext", &CaramelDecor::CreamNext)
      .Handler("TopCream_Click", &CaramelDecor::TopCream_Click)
      .Handler("TopCreamNext", &CaramelDecor::TopCreamNext)
      .Handler("MiddleIngre_Click", &CaramelDecor::MiddleIngre_Click)
      .Handler("AfterAdCompleted", &CaramelDecor::AfterAdCompleted);
  DescribeEnding(c);
}

// Set this early so the ad panel finds the scene even if it starts in the same frame.
void CaramelDecor::Awake() { instance = this; }

void CaramelDecor::Start() { StartSequence(Entry()); }

void CaramelDecor::SlideUp(RectTransform& bar) const { tweens().AnchorYTo(bar, kBarShownY, kCaramelBarSlideSeconds); }

StepSequence CaramelDecor::Entry() {
  instance = this;
  tweens().MoveLocalX(*Plate, 0, kCaramelPlateSlideSeconds);
  EnterSound->Play();
  co_await Wait(kCaramelPlateSettles);
  SlideUp(*CreamBar);
}

void CaramelDecor::CreamClick(int i) {
  // Click and buzz come before the lookup, so a number with no cream still gives feedback but
  // shows nothing.
  BtnClickSound->Play();
  ChoiceVibration();
  if (GameObject* cream = ChoiceAt(SpreadinsCreams, i, "SpreadinsCreams")) cream->SetActive(true);
}

void CaramelDecor::CreamNext() {
  TopCreamPanel->SetActive(true);
  SlideUp(*TopCreamBar);
}

void CaramelDecor::TopCream_Click(int cakeNum) {
  ChoiceVibration();
  BtnClickSound->Play();
  StartSequence(TopCreamWork(cakeNum));
}

// A ring of five pairs takes 5 x 0.2 seconds plus the 1-second pause, so the next step opens after
// 2 seconds; a single piece opens it after 1, its 0.3-second drop playing out within the pause.
StepSequence CaramelDecor::TopCreamWork(int cakeNum) {
  switch (cakeNum) {
    case kRingOfFirstPieces: co_await PopRing(cream1, true); break;
    case kRingOfSecondPieces: co_await PopRing(cream2, false); break;
    case kSinglePiece: DropCrown(); break;
    default: break;  // an unknown style puts nothing on, and the cake still goes on to its ingredient
  }
  co_await Wait(kTopCreamShown);
  TopCreamNext();
}

// The right half sets the number of pairs: a left piece beyond it never shows.
StepSequence CaramelDecor::PopRing(const std::string& piece, bool withSound) {
  // The piece is a reference held across the waits, so its string must last until the final pair;
  // both callers pass members. An empty slot is skipped, but its pair still buzzes and takes its
  // 0.2 seconds.
  for (size_t k = 0; k < RightSide.size(); ++k) {
    if (SpriteRenderer* right = RightSide[k].Get()) {
      right->image = piece;
      tweens().ScaleTo(right->gameObject(), 1, kRightPiecePopSeconds);
    }
    if (k < LeftSide.size())
      if (SpriteRenderer* left = LeftSide[k].Get()) {
        left->image = piece;
        tweens().ScaleTo(left->gameObject(), 1, kLeftPiecePopSeconds);
      }
    ChoiceVibration();
    if (withSound) CreamSound->Play();
    co_await Wait(kBetweenPiecePairs);
  }
}

void CaramelDecor::DropCrown() {
  cream3->SetActive(true);
  // Growth and fall last the same 0.3 seconds, so the piece reaches full size as it comes to rest.
  tweens().ScaleTo(*cream3, 1, kCrownDropSeconds);
  tweens().MoveLocalY(*cream3, kCrownRestY, kCrownDropSeconds).SetEase(Ease::OutBounce);
  ChoiceVibration();
}

// Registered as a handler too; a repeat call activates the same panel and sends the bar to the
// same height, so the end state doesn't change.
void CaramelDecor::TopCreamNext() {
  MiddleIngrePanel->SetActive(true);
  SlideUp(*MiddleIngreBar);
}

void CaramelDecor::MiddleIngre_Click(int i) {
  const std::string* picture = PictureAt(IngreSp, i, "IngreSp");
  // Leaves before any buzz, sound or packing, so a number with no picture doesn't move the scene
  // on.
  if (!picture) return;
  MiddleIngre_Sp->image = *picture;
  MiddleIngre_Sp->gameObject().SetActive(true);
  tweens().MoveLocalY(MiddleIngre_Sp->gameObject(), kIngredientRestY, kIngredientDropSeconds).SetEase(Ease::OutBounce);
  ChoiceVibration();
  MiddleIngreSound->Play();
  // Opens without waiting for the ingredient's 0.3-second drop.
  PackingScene->SetActive(true);
}

void CaramelDecor::AfterAdCompleted() { EndAfterAdBreak(); }

}  // namespace cakery

/*
 * Checks the packing step in two halves: Packing_Controller takes the player through box, ribbon
 * and card, and Packing_SizeController refits the cake once when its step opens. Both set-ups
 * build the step object inactive, fill in the component's public fields, then activate it and run
 * a frame, so the tests meet a step that has already started. From there they call the click
 * handlers directly, a choice before the next press that confirms it, and let game time run only
 * where a delay or a move has to finish.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "decoration/DecorTestSupport.h"
#include "decoration/Packing_Controller.h"
#include "decoration/Packing_SizeController.h"
#include "platform/core/UIImage.h"

namespace cakery {
namespace {

// A packing step as the decoration scenes lay it out: the cake with a child decoration, the box with its front,
// tray, ribbon and card sprites, three hidden grids and the next button; two choices of each kind.
class Packing : public testing::DecorFixture {
 protected:
  Packing() {
    cake = &Object("Cake");
    cake->transform.localPosition = {-2, 1, 0};
    // The plate's renderer sits on the cake object itself and the topping on a child, so a test
    // can tell switching off one renderer from deactivating the whole cake.
    cakeSprite = &cake->AddComponent<SpriteRenderer>();
    topping = &Sprite("Topping", cake);
    boxObj = &Object("Box");
    box = &Sprite("Front", boxObj, false);
    tray = &Sprite("Tray", boxObj, false);
    ribbon = &Sprite("Ribbon", boxObj, false);
    card = &Sprite("Card", boxObj, false);
    // The grids and the next button begin inactive, so finding one active later proves that the
    // controller opened it.
    boxGrid = &Object("BoxGrid", nullptr, false);
    ribbonGrid = &Object("RibbonGrid", nullptr, false);
    cardGrid = &Object("CardGrid", nullptr, false);
    nextButton = &Object("Next", nullptr, false);

    // Kept inactive until the fields below are set, so the controller does not start with
    // unassigned references; SetActive(true) at the end is what starts it.
    GameObject& step = Object("Packing", nullptr, false);
    packing = &step.AddComponent<Packing_Controller>();
    packing->CakeObj = cake;
    packing->CakeScale = {0.7f, 0.7f, 1};
    packing->CakePosition = {-2.4f, -2.9f, 0};
    packing->cakeBoxGrid = boxGrid;
    packing->ribbonGrid = ribbonGrid;
    packing->cardGrid = cardGrid;
    packing->NextButton = nextButton;
    // Choices count from 1 while these lists count from 0: box 2 takes front2.svg and tray2.svg,
    // both at index 1. The two lists must therefore stay the same length and in the same order.
    packing->boxes_SelectionUpper = {"front1.svg", "front2.svg"};
    packing->boxes_SelectionTray = {"tray1.svg", "tray2.svg"};
    packing->box = box;
    packing->boxtray = tray;
    packing->BoxObj = boxObj;
    packing->Ribbon = ribbon;
    packing->Ribbon_Selection = {"ribbon1.svg", "ribbon2.svg"};
    // Runs parallel to Ribbon_Selection: ribbon 2 is drawn with ribbon2.svg and placed at (0.5,
    // -0.2, 0).
    packing->ribbonPosition = {{0, -0.3f, 0}, {0.5f, -0.2f, 0}};
    packing->Cards = card;
    packing->Cards_Selection = {"card1.svg", "card2.svg"};
    packing->BoxFinalScale = {1.2f, 1.2f, 1};
    packing->BoxFinalPosition = {0, -2.4f, 0};
    packing->ButtonSound = &Sound("Button");
    packing->OnComplete.AddListener([this] { ++completions; });
    step.SetActive(true);
    Frames(1);
  }

  // Chooses then confirms each stage, as the player does.
  void PackAll(int boxNumber = 1, int ribbonNumber = 1, int cardNumber = 1) {
    // No time passes between these six calls, so the whole sequence falls within one frame and a
    // caller can check what is raised before any move has advanced.
    packing->OnClickBoxSelection(boxNumber);
    packing->OnNextButtonClick();
    packing->OnClickRibbonSelection(ribbonNumber);
    packing->OnNextButtonClick();
    packing->OnClickCardsSelection(cardNumber);
    packing->OnNextButtonClick();
  }

  Packing_Controller* packing = nullptr;
  GameObject *cake = nullptr, *boxObj = nullptr, *boxGrid = nullptr, *ribbonGrid = nullptr, *cardGrid = nullptr;
  GameObject* nextButton = nullptr;
  SpriteRenderer *cakeSprite = nullptr, *topping = nullptr, *box = nullptr, *tray = nullptr, *ribbon = nullptr,
                 *card = nullptr;
  int completions = 0;
};

TEST_F(Packing, TheBoxGridShowsPointEightSecondsAfterTheStepStarts) {
  EXPECT_EQ(Packing_Controller::instance.Get(), packing);
  // The two checks bracket the 0.8 s delay: the grid is still hidden after 0.75 s and must be up
  // by 0.85 s.
  Seconds(0.75);
  EXPECT_FALSE(boxGrid->activeSelf());
  Seconds(0.1);
  EXPECT_TRUE(boxGrid->activeSelf());
}

TEST_F(Packing, EachStageNeedsAChoiceBeforeItsNextButtonShows) {
  // One row per stage that leads to another: the grid that confirming closes and the one it opens.
  // Cards have no row because no grid follows them; they are checked after the loop.
  struct Stage {
    const char* name;
    std::function<void(int)> choose;
    GameObject* grid;
    GameObject* nextGrid;
  };
  const Stage stages[] = {
      {"box", [this](int a) { packing->OnClickBoxSelection(a); }, boxGrid, ribbonGrid},
      {"ribbon", [this](int a) { packing->OnClickRibbonSelection(a); }, ribbonGrid, cardGrid},
  };
  // Waits past the 0.8 s delay so the box grid is really open; otherwise finding it hidden after
  // the first confirmation would prove nothing.
  Seconds(0.9);
  for (const Stage& stage : stages) {
    SCOPED_TRACE(stage.name);
    EXPECT_FALSE(nextButton->activeSelf()) << "nothing to confirm yet";
    stage.choose(2);
    EXPECT_TRUE(nextButton->activeSelf());
    packing->OnNextButtonClick();
    EXPECT_FALSE(nextButton->activeSelf()) << "hidden until the next choice";
    EXPECT_FALSE(stage.grid->activeSelf());
    EXPECT_TRUE(stage.nextGrid->activeSelf());
  }
  EXPECT_EQ(completions, 0);
  // Only the choice is made here. The next press is left out because that press, not the choice,
  // raises OnComplete.
  packing->OnClickCardsSelection(1);
  EXPECT_TRUE(nextButton->activeSelf());
}

TEST_F(Packing, ABoxMovesTheCakeIntoItsTrayAndDrawsItsFrontWhileTheCakesDecorationsStay) {
  packing->OnClickBoxSelection(1);
  EXPECT_FALSE(cakeSprite->enabled()) << "the plate goes";
  EXPECT_TRUE(topping->enabled()) << "its decorations stay";
  EXPECT_TRUE(box->gameObject().activeSelf() && tray->gameObject().activeSelf());
  EXPECT_EQ(box->image, "front1.svg");
  EXPECT_EQ(tray->image, "tray1.svg");
  EXPECT_TRUE(packing->ButtonSound->IsPlaying());
  // The cake travels to the tray over time, so its position and scale are compared only once the
  // move has had time to end.
  Seconds(0.45);
  testing::ExpectVec3Near(cake->transform.localPosition, packing->CakePosition, 1e-5f, "cake in the box");
  testing::ExpectVec3Near(cake->transform.localScale, packing->CakeScale, 1e-5f, "cake scale in the box");

  // Chosen again without pressing next: until the stage is confirmed the player may change boxes,
  // and front and tray must change together so that they match.
  packing->OnClickBoxSelection(2);
  EXPECT_EQ(box->image, "front2.svg") << "a second box replaces both images";
  EXPECT_EQ(tray->image, "tray2.svg");
}

TEST_F(Packing, ARibbonJumpsToItsOwnPlaceAtOnce) {
  packing->OnClickRibbonSelection(1);
  EXPECT_EQ(ribbon->image, "ribbon1.svg");
  EXPECT_TRUE(ribbon->gameObject().activeSelf());
  packing->OnClickRibbonSelection(2);
  EXPECT_EQ(ribbon->image, "ribbon2.svg");
  // A tolerance of 0 with no frame run since the click: a ribbon still travelling from the first
  // place would fail here.
  testing::ExpectVec3Near(ribbon->transform().localPosition, packing->ribbonPosition[1], 0, "no tween: set at once");
}

TEST_F(Packing, TheCardsNextPressRaisesOnCompleteInTheSameFrameWhileTheGiftIsStillMoving) {
  Seconds(0.9);
  PackAll(1, 1, 2);
  EXPECT_EQ(card->image, "card2.svg");
  EXPECT_EQ(completions, 1) << "raised with the final moves, not after them";
  EXPECT_FALSE(cardGrid->activeSelf());
  EXPECT_NE(cake->transform.localPosition, Packing_Controller::kCakeFinalPosition) << "the cake has not moved yet";
  Seconds(0.35);
  // The box choice made in that same frame also sends the cake towards CakePosition, so this
  // checks too that the final move wins over the earlier one.
  testing::ExpectVec3Near(cake->transform.localPosition, Packing_Controller::kCakeFinalPosition, 1e-5f, "cake");
  testing::ExpectVec3Near(boxObj->transform.localPosition, packing->BoxFinalPosition, 1e-5f, "box position");
  testing::ExpectVec3Near(boxObj->transform.localScale, packing->BoxFinalScale, 1e-5f, "box scale");
  // Still one after the moves have ended, so their end does not raise the event a second time.
  EXPECT_EQ(completions, 1);
}

TEST_F(Packing, AChoiceNumberOutsideItsListIsLoggedAndShowsNothing) {
  int warnings = Log::WarningCount();
  const std::vector<std::function<void(int)>> choices{
      [this](int a) { packing->OnClickBoxSelection(a); },
      [this](int a) { packing->OnClickRibbonSelection(a); },
      [this](int a) { packing->OnClickCardsSelection(a); },
  };
  for (const auto& choose : choices) {
    // With two entries in each list the valid numbers are 1 and 2, so 0 and 3 are the nearest
    // wrong values on either side.
    choose(0);
    choose(3);
  }
  // Three kinds times two bad numbers makes six. It is a lower bound because a box choice reads
  // two lists and may log once for each.
  EXPECT_GE(Log::WarningCount(), warnings + 6);
  EXPECT_FALSE(nextButton->activeSelf());
  for (SpriteRenderer* s : {box, tray, ribbon, card}) EXPECT_FALSE(s->gameObject().activeSelf());
  // A rejected box must also leave the plate drawn, or the cake would lose it with no tray to sit
  // in.
  EXPECT_TRUE(cakeSprite->enabled());
}

// Counts the activity calls its object's scripts see.
class ActivityProbe : public Script {
 public:
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
  int enables = 0, disables = 0;
};

using PackingFit = testing::DecorFixture;

TEST_F(PackingFit, TheCakeIsRefittedIntoThePackingViewAndTheLooseItemsHidden) {
  GameObject& cake = Object("Cake");
  auto& probe = cake.AddComponent<ActivityProbe>();
  auto& image = cake.AddComponent<UIImage>();
  GameObject& sprinkles = Object("Sprinkles");
  GameObject& first = Object("First", &sprinkles);
  GameObject& second = Object("Second", &sprinkles);
  // One level deeper than the sprinkles being scaled, to show that the scaling stops at direct
  // children.
  GameObject& grandchild = Object("Grandchild", &first);
  GameObject& cone = Object("Cone");
  Frames(1);
  // The cake's own first activation may already have been counted, so the later check compares
  // against this baseline rather than against zero.
  int enablesBefore = probe.enables;

  GameObject& step = Object("Packing", nullptr, false);
  auto& fit = step.AddComponent<Packing_SizeController>();
  fit.MainPbject = &cake;
  fit.SprinkleObject = &sprinkles;
  fit.AllItem = {&cone};
  fit.ItemScale = {0.7f, 0.7f, 1};
  fit.Main_ItemPos = {-2.4f, -2.5f, 0};
  fit.Sprinklescale = {0.5f, 0.5f, 1};
  step.SetActive(true);
  Frames(1);

  EXPECT_EQ(Packing_SizeController::instance.Get(), &fit);
  // One disable and one further enable mean the refit switches the cake off and on again, which
  // reruns the activity calls of its scripts, and leaves it active.
  EXPECT_EQ(probe.disables, 1);
  EXPECT_EQ(probe.enables, enablesBefore + 1);
  EXPECT_TRUE(cake.activeSelf());
  testing::ExpectVec3Near(cake.transform.localScale, fit.ItemScale, 0, "cake scale");
  testing::ExpectVec3Near(cake.transform.localPosition, fit.Main_ItemPos, 0, "cake position");
  EXPECT_FALSE(image.enabled());
  testing::ExpectVec3Near(first.transform.localScale, fit.Sprinklescale, 0, "first sprinkles");
  testing::ExpectVec3Near(second.transform.localScale, fit.Sprinklescale, 0, "second sprinkles");
  testing::ExpectVec3Near(grandchild.transform.localScale, {1, 1, 1}, 0, "only direct children");
  EXPECT_FALSE(cone.activeSelf());

  fit.OnCheckPlayParticle();
  EXPECT_FALSE(sprinkles.activeSelf());
}

TEST_F(PackingFit, WithNothingAssignedItOnlyBecomesTheInstance) {
  GameObject& step = Object("Packing", nullptr, false);
  auto& fit = step.AddComponent<Packing_SizeController>();
  // Taken before activation so that warnings from the start-up itself would be counted as well as
  // those from the later call.
  int warnings = Log::WarningCount();
  step.SetActive(true);
  Frames(1);
  EXPECT_EQ(Packing_SizeController::instance.Get(), &fit);
  fit.OnCheckPlayParticle();
  EXPECT_EQ(Log::WarningCount(), warnings) << "no missing object was touched";
}

}  // namespace
}  // namespace cakery

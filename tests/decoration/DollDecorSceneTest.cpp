/*
 * Plays the decoration of the doll cakes from the sliding plate to the hand-off, in three ways. A
 * bot run goes through the four shipped scenes and compares pictures, resting places and progress
 * with a table. By-hand runs tap the buttons of the pink scene through the input layer to check
 * the order of the steps, skipping, retry and home. A small controller built from bare objects
 * covers empty lists and the direct scene buttons. Scene requests land in opened, where a shipped
 * doll scene is the first entry and a second one means a hand-off.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoration/DecorTestSupport.h"
#include "decoration/DollDecor.h"
#include "flow/AdTimer.h"
#include "flow/SplashObj.h"
#include "game/ScriptRegistry.h"
#include "platform/core/UIImage.h"
#include "platform/input/Input.h"
#include "support/ShippedScenes.h"

namespace cakery {
namespace {

constexpr const char* kCake = "DollDecor/Stage/Plate/Cake";

// One doll scene with what is stored before it opens and what is expected after: pink's position 3
// goes into the store first, and 4 must be there once next is pressed.
struct DollScene {
  const char* scene;
  const char* colour;  // the doll's own pictures end in this
  int levelPosition;   // where this doll cake stands in the default order
  float contPos;       // where next leaves the cake list: at the next cake's card (the last leads to the first)
};
// The by-hand tests open the first row, so changing which doll leads the table changes what they
// all play. Rows need not follow the level order.
const DollScene kDollScenes[] = {
    {"4.PinkDollDecor", "pink", 3, 2535.6f},
    {"5.YellowDollDecor", "yellow", 4, 3239.4f},
    {"6.BlueDollDecor", "blue", 1, 1127.7f},
    {"5.Yellow2DollDecor", "yellow2", 5, 0.0f},
};

// A shipped doll decoration scene, reached as a player on that doll cake reaches it; every other scene it asks
// for is only recorded. With the bot it plays itself; without, the test's finger presses through the input layer.
class DollDecorScene : public testing::DecorFixture {
 protected:
  explicit DollDecorScene(bool botPlays = true) : shipped_(engine, botPlays) {}

  // Clears what a former doll left behind, since one test opens all four scenes in the same
  // engine. Progress is stored before the scene opens so that it is there from the start;
  // VisibleLevels is one more than the position, so pink at 3 gets 4.
  void Open(const DollScene& doll) {
    ResetGameStatics();
    opened.clear();
    SettingsStore& store = engine.store();
    store.SetInt("Levels", doll.levelPosition);
    store.SetInt("VisibleLevels", doll.levelPosition + 1);
    shipped_.OpenAlone(doll.scene, opened);
    Frames(1);
  }
  // Watches DollDecor::IsDollCompleted as the ad break signal. It goes on by reference, so the
  // base loop reads its current value after each frame; a copy would stay at its first value. This
  // name hides the base version, hence the qualified call.
  template <class F>
  bool PlayUntil(F done, double limitSeconds) {
    return DecorFixture::PlayUntil(done, limitSeconds, DollDecor::IsDollCompleted);
  }
  // Waits up to 10 s for the button, then 0.5 s more before pressing, so a tap also moves the
  // scene on. A button that never shows ends only this call, and the test carries on to its later
  // checks.
  void Tap(const std::string& path) { TapWhenShown(path, 0.5, DollDecor::IsDollCompleted); }  // the bar slides up first
  std::string Picture(const std::string& path) { return Find(path).GetComponent<SpriteRenderer>()->image; }
  // The pointers are borrowed from the parent and hold only while the scene stays open. They keep
  // the order of children(), which lets a test match them by index.
  std::vector<GameObject*> Children(const std::string& path) {
    std::vector<GameObject*> out;
    for (const auto& child : Find(path).children()) out.push_back(child.get());
    return out;
  }

  testing::ShippedScenes shipped_;
};

// Each doll's scene, played by the bot from the cake sliding in to its next button: its own pictures, every
// decoration on, the packed box, the ad break, and next starting the following level with this cake's list place.
TEST_F(DollDecorScene, TheBotFinishesEachDollCakeAndNextStartsTheFollowingLevel) {
  for (const DollScene& doll : kDollScenes) {
    SCOPED_TRACE(doll.scene);
    Open(doll);
    ASSERT_EQ(engine.sceneName(), doll.scene);
    const std::string colour = doll.colour;
    // For yellow2 this asks for doll_yellow2.svg: the second yellow cake has its own pictures, not
    // those of yellow.
    EXPECT_EQ(Picture(std::string(kCake) + "/DollMount/Doll"), "art/doll/doll_" + colour + ".svg");
    EXPECT_EQ(Picture(std::string(kCake) + "/Dress"), "art/doll/dress_" + colour + ".svg");
    EXPECT_EQ(Picture(std::string(kCake) + "/CreamDress"), "art/doll/dress_cream_" + colour + "_3.svg");
    EXPECT_EQ(Find("Canvas/DollBtn").GetComponent<UIImage>()->image, "art/doll/btn_doll_" + colour + ".svg");

    // PlayUntil only ever raises this flag, so without the reset the first doll's break would
    // count for the later ones.
    sawAdBreak = false;
    ASSERT_TRUE(PlayUntil([&] { return Shown("Canvas/NextBtn"); }, 40)) << "the end buttons never came";
    GameObject& dollObject = Find(std::string(kCake) + "/DollMount/Doll");
    EXPECT_TRUE(dollObject.activeSelf());
    EXPECT_NEAR(dollObject.transform.localPosition.y, DollDecor::kDollRestY, 1e-3);
    EXPECT_FLOAT_EQ(Find(std::string(kCake) + "/Dress").GetComponent<SpriteRenderer>()->color.a, 1);
    EXPECT_FALSE(Find(std::string(kCake) + "/CreamDress").activeSelf()) << "the dress covers the cream";
    for (GameObject* star : Children(std::string(kCake) + "/Stars")) {
      EXPECT_TRUE(star->activeSelf()) << star->name;
      EXPECT_EQ(star->GetComponent<SpriteRenderer>()->image, "art/doll/star_" + colour + ".svg") << star->name;
    }
    for (GameObject* ball : Children(std::string(kCake) + "/Balls")) {
      EXPECT_FLOAT_EQ(ball->transform.localScale.x, DollDecor::kBallPoppedScale) << ball->name;
      EXPECT_EQ(ball->GetComponent<SpriteRenderer>()->image, "art/doll/ball_" + colour + ".svg") << ball->name;
    }
    for (const char* part : {"Stage/Box/BoxFront", "Stage/Box/BoxTray", "Stage/Box/Ribbon", "Stage/Box/Card"})
      EXPECT_TRUE(Find(std::string("DollDecor/") + part).activeSelf()) << part;
    GameObject& plate = Find("DollDecor/Stage/Plate");
    EXPECT_NEAR(plate.transform.localPosition.y, DollDecor::kPlateEndY, 1e-3);
    EXPECT_NEAR(plate.transform.localScale.x, DollDecor::kPlateEndScale, 1e-3);
    EXPECT_TRUE(sawAdBreak);
    EXPECT_FALSE(Shown("Canvas/HomeBtn"));
    for (const char* stepButton : {"Canvas/DollBtn", "Canvas/StarsBtn", "Canvas/BallsNext"})
      EXPECT_FALSE(Shown(stepButton)) << stepButton << " is put away for the packing";

    SplashObj::Cont_Pos = -1;  // so that the scene's own place, 0 included, shows it was stored
    ASSERT_TRUE(PlayUntil([&] { return HandedOff(); }, 5)) << "next never handed off";
    // Six cakes, positions 0 to 5: blue goes from 1 to 2, and yellow2 from 5 back to 0.
    EXPECT_EQ(engine.store().GetInt("Levels"), (doll.levelPosition + 1) % 6) << "the last cake starts over";
    EXPECT_FLOAT_EQ(SplashObj::Cont_Pos, doll.contPos);
    EXPECT_FALSE(AdTimer::ADShow) << "no interstitial before the next level";
    EXPECT_EQ(opened.back(), "LoadingScene");
  }
}

// Has no bot, and the pink scene is already open at level position 3 when a test body begins.
class DollDecorByHand : public DollDecorScene {
 protected:
  DollDecorByHand() : DollDecorScene(false) { Open(kDollScenes[0]); }
  std::string Cake(const std::string& rest) const { return std::string(kCake) + "/" + rest; }
};

// The steps in order, each button coming only with the step before it done.
TEST_F(DollDecorByHand, EachStepOffersTheNextOneAndTheBallsOpenThePacking) {
  EXPECT_FALSE(Shown("Canvas/DressBtn"));
  Tap("Canvas/DollBtn");
  EXPECT_TRUE(Shown(Cake("DollMount/Doll")));
  ASSERT_TRUE(PlayUntil([&] { return Shown("Canvas/DressBtn"); }, 2)) << "the risen doll offers the dress";
  EXPECT_TRUE(Shown("Canvas/DressNext"));
  Seconds(0.5);  // the slide up
  EXPECT_NEAR(Find("Canvas/DressBtn").GetComponent<RectTransform>()->anchoredPosition.y, DollDecor::kButtonShownY, 1);
  EXPECT_FALSE(Shown("Canvas/StarsBtn"));

  Tap("Canvas/DressBtn");
  ASSERT_TRUE(PlayUntil([&] { return Shown("Canvas/StarsBtn"); }, 2));
  EXPECT_FALSE(Shown(Cake("CreamDress")));
  EXPECT_FALSE(Shown("Canvas/BallsBtn"));

  // Each star grows back to its own scene scale, flat in z, one after another.
  std::vector<Vec3> sceneScales;
  // Read before the tap, since popping changes the scales and the finished stars are compared with
  // these by index.
  for (GameObject* star : Children(Cake("Stars"))) sceneScales.push_back(star->transform.localScale);
  Tap("Canvas/StarsBtn");
  std::vector<GameObject*> stars = Children(Cake("Stars"));
  // With a single star, front and back would be the same object and the next two checks would
  // contradict each other.
  ASSERT_GE(stars.size(), 2u);
  EXPECT_TRUE(stars.front()->activeSelf());
  EXPECT_FALSE(stars.back()->activeSelf()) << "the stars pop one after another, not all at once";
  ASSERT_TRUE(PlayUntil([&] { return Shown("Canvas/BallsBtn"); }, 3));
  // Leaves the last star time to reach its full size in case the button comes while it is still
  // growing.
  Seconds(0.3);
  for (size_t i = 0; i < stars.size(); ++i)
    testing::ExpectVec3Near(stars[i]->transform.localScale, {sceneScales[i].x, sceneScales[i].y, 0}, 1e-4,
                            stars[i]->name);
  EXPECT_TRUE(Shown("Canvas/BallsNext"));

  EXPECT_FALSE(Find("Packing").activeSelf());
  Tap("Canvas/BallsBtn");
  std::vector<GameObject*> balls = Children(Cake("Balls"));
  EXPECT_FALSE(balls.back()->activeSelf());
  ASSERT_TRUE(PlayUntil([&] { return Find("Packing").activeSelf(); }, 5)) << "the last ball opens the packing";
  for (GameObject* ball : balls) EXPECT_TRUE(ball->activeSelf()) << ball->name;
  EXPECT_TRUE(PlayUntil([&] { return Shown("Canvas/PackingGrids/BoxGrid"); }, 2));
}

// The next arrows skip the dress and the balls: the dress stays unworn over the cream, and the packing opens.
TEST_F(DollDecorByHand, TheNextArrowsGoOnWithoutTheDressAndWithoutTheBalls) {
  Tap("Canvas/DollBtn");
  Tap("Canvas/DressNext");
  EXPECT_TRUE(Shown("Canvas/StarsBtn"));
  // Long enough for a dress fade to show if the arrow had started one; alpha 0 afterwards means
  // that it did not.
  Seconds(1);
  EXPECT_FLOAT_EQ(Find(Cake("Dress")).GetComponent<SpriteRenderer>()->color.a, 0);
  EXPECT_TRUE(Shown(Cake("CreamDress")));

  Tap("Canvas/StarsBtn");
  Tap("Canvas/BallsNext");
  EXPECT_TRUE(Find("Packing").activeSelf());
  for (GameObject* ball : Children(Cake("Balls"))) EXPECT_FALSE(ball->activeSelf()) << ball->name;
}

TEST_F(DollDecorByHand, RetryMakesTheDollCakeAgainFromTheFondant) {
  Tap("Canvas/DollBtn");
  Tap("Canvas/DressNext");
  Tap("Canvas/StarsBtn");
  Tap("Canvas/BallsNext");
  // A choice and then the arrow, for box, ribbon and card in turn. Each tap waits for its button,
  // so a grid that failed to open shows up as a failed tap.
  for (const char* step : {"Canvas/PackingGrids/BoxGrid/Box3", "Canvas/PackingGrids/PackNext",
                           "Canvas/PackingGrids/RibbonGrid/Ribbon2", "Canvas/PackingGrids/PackNext",
                           "Canvas/PackingGrids/CardGrid/Card2", "Canvas/PackingGrids/PackNext"})
    Tap(step);
  EXPECT_FALSE(Shown("DollDecor/ConfettiPar")) << "the packed cake is seen before the ending";
  EXPECT_TRUE(PlayUntil([&] { return Shown("DollDecor/ConfettiPar"); }, 3)) << "the confetti never came";
  EXPECT_TRUE(Shown("DollDecor/Stage/Box/Lid")) << "the lid is down before the confetti";
  ASSERT_TRUE(PlayUntil([&] { return Shown("Canvas/RetryBtn"); }, 10)) << "the end buttons never came";
  Seconds(0.5);  // the slide up
  EXPECT_NEAR(Find("Canvas/RetryBtn").GetComponent<RectTransform>()->anchoredPosition.y, DecorationEnding::kEndButtonY,
              1);

  Tap("Canvas/RetryBtn");
  EXPECT_EQ(SplashObj::LoadScene, "1.Dollpondant");
  EXPECT_EQ(engine.store().GetInt("firsttime"), 1) << "a marked hand-off";
  // Still the 3 that Open stored, where next would have made it 4.
  EXPECT_EQ(engine.store().GetInt("Levels"), kDollScenes[0].levelPosition) << "a replay leaves progression alone";
  EXPECT_EQ(opened, (std::vector<std::string>{kDollScenes[0].scene, "LoadingScene"}));
}

TEST_F(DollDecorByHand, TheHomeButtonLeavesForTheMenuMidDecoration) {
  Tap("Canvas/DollBtn");
  Tap("Canvas/HomeBtn");
  EXPECT_EQ(opened, (std::vector<std::string>{kDollScenes[0].scene, "LoadingScene"}));
  EXPECT_EQ(SplashObj::LoadScene, "Mainmenu");
}

// A small controller of its own: lists the scene may leave empty, and the direct scene buttons.
class DollDecorParts : public testing::StrawDecorFixture {
 protected:
  // Hides the base Build, which makes a strawberry controller, but fills the base's plate, packing
  // and ending pointers. No star or ball list is set. The ending objects have to be built before
  // their pointers are copied into the controller, and the holder stays inactive until every field
  // here is assigned, so the controller starts with its parts in place.
  void Build() {
    plate = &Object("Plate");
    plate->transform.localPosition = {-12, 0, 0};
    doll = &Object("Doll", plate, false);
    dress = &Sprite("Dress", plate);
    dress->color.a = 0;
    cream = &Object("Cream", plate);
    dollBtn = &Bar("DollBtn", false);
    dressBtn = &Bar("DressBtn", false);
    starsBtn = &Bar("StarsBtn", false);
    ballsBtn = &Bar("BallsBtn", false);
    dressNext = &Object("DressNext", nullptr, false);
    ballsNext = &Object("BallsNext", nullptr, false);
    packing = &Object("Packing", nullptr, false);
    BuildEndingObjects(true);
    GameObject& holder = Object("DollDecor", nullptr, false);
    decor = &holder.AddComponent<DollDecor>();
    decor->Plate = plate;
    decor->Doll = doll;
    decor->DollDress = dress;
    decor->BiggDow = cream;
    decor->DollBtn = dollBtn;
    decor->DressBtn = dressBtn;
    decor->DressStarsBtn = starsBtn;
    decor->BottomBallBtn = ballsBtn;
    decor->DollDressNext = dressNext;
    decor->BottomBallNext = ballsNext;
    decor->EnterSound = &Sound("Enter");
    decor->BtnClickSound = &Sound("Click");
    decor->CreamSound = &Sound("Pop");
    decor->MiddleIngreSound = &Sound("Doll");
    decor->FinalSound = &Sound("Final");
    decor->PackingScene = packing;
    decor->ConfettiPar = confetti;
    decor->HomeBtn = home;
    decor->AdSplash = adSplash;
    decor->RetryBtn = retry;
    decor->NextBtn = next;
    decor->RetryScene = "1.Dollpondant";
    holder.SetActive(true);
    Frames(1);
  }
  // Hides the base's StrawDecor pointer of the same name, which stays null here.
  DollDecor* decor = nullptr;
  GameObject *doll = nullptr, *cream = nullptr, *dressNext = nullptr, *ballsNext = nullptr;
  SpriteRenderer* dress = nullptr;
  RectTransform *dollBtn = nullptr, *dressBtn = nullptr, *starsBtn = nullptr, *ballsBtn = nullptr;
};

TEST_F(DollDecorParts, EmptyStarsAndBallsStillLeadOnToTheNextStep) {
  Build();
  // The click methods are called directly, without a finger. With no stars to pop, the ball
  // buttons still come a moment later rather than at once: off after one frame, on after a further
  // 0.2 s.
  decor->DressStar_Click();
  Frames(1);
  EXPECT_FALSE(ballsBtn->gameObject().activeSelf()) << "not in the press's own frame";
  Seconds(0.2);
  EXPECT_TRUE(ballsBtn->gameObject().activeSelf());
  EXPECT_TRUE(ballsNext->activeSelf());

  decor->BottomBall_Click();
  Frames(1);
  EXPECT_FALSE(packing->activeSelf());
  Seconds(0.2);
  EXPECT_TRUE(packing->activeSelf());
}

TEST_F(DollDecorParts, TheEntryBringsThePlateAndTheDollButtonUp) {
  Build();
  // Build has already run a frame; 1.2 s more cover the plate's slide from x -12 to 0 and the
  // button's rise from y -200.
  Seconds(1.2);
  EXPECT_NEAR(plate->transform.localPosition.x, 0, 1e-4);
  EXPECT_TRUE(dollBtn->gameObject().activeSelf());
  EXPECT_NEAR(dollBtn->anchoredPosition.y, DollDecor::kButtonShownY, 1e-3);
  EXPECT_EQ(DollDecor::instance.Get(), decor);
}

// The scene buttons go straight to their scene: no loading scene, and the hand-off state is left as it was.
TEST_F(DollDecorParts, SceneButtonsOpenTheirSceneDirectly) {
  Build();
  // A name that neither button opens, so a write to LoadScene by a click would show at the end.
  SplashObj::LoadScene = "OvenBake";
  for (const char* scene : {"Mainmenu", "1.Dollpondant"}) {
    decor->DollBtnsClick(scene);
    Frames(1);
    EXPECT_EQ(opened.back(), scene);
  }
  EXPECT_EQ(SplashObj::LoadScene, "OvenBake");
  EXPECT_EQ(engine.store().GetInt("firsttime"), 0);
  for (const std::string& name : opened) EXPECT_NE(name, "LoadingScene");
}

}  // namespace
}  // namespace cakery

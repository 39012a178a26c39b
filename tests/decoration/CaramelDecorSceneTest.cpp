#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "decoration/CaramelDecor.h"
#include "decoration/DecorTestSupport.h"
#include "flow/AdTimer.h"
#include "flow/SplashObj.h"
#include "platform/input/Input.h"
#include "support/RunProgram.h"
#include "game/ScriptRegistry.h"
#include "support/ShippedScenes.h"

namespace cakery {
namespace {

const std::string kAssets = std::string(CAKERY_TEST_DATA) + "/../../assets";
constexpr const char* kScene = "4.CaramelDecor";
constexpr const char* kRing = "Stage/Plate/Ring";

// The shipped caramel decoration scene, reached as a player on the caramel cake (the third of the default order)
// reaches it, with vibration on; every other scene it asks for opens as an empty stand-in. With autoplay the bot
// plays it; without, the test's finger does, through the input layer.
class CaramelDecorScene : public testing::DecorFixture {
 protected:
  // The engine belongs to the base fixture, so it is already built when shipped_ takes it. The
  // default argument lets TEST_F build this fixture without parameters; the by-hand fixture passes
  // false.
  explicit CaramelDecorScene(bool botPlays = true) : shipped_(engine, botPlays) {
    SettingsStore& store = engine.store();
    // Levels counts from zero while the events count from one: 2 here is reported as Level_3. The
    // values go in before the scene opens, so its scripts find them from their first frame.
    store.SetInt("Levels", 2);
    store.SetInt("VisibleLevels", 3);
    store.SetInt("Vib", 1);
    shipped_.OpenAlone(kScene, opened);
    Frames(1);
  }

  // Plays until done() or the time runs out; true when done.
  template <class F>
  bool PlayUntil(F done, double limitSeconds) {
    // The base name must be spelled out, because this two-argument template hides the base's
    // three-argument one and the call would not compile without it.
    return DecorFixture::PlayUntil(done, limitSeconds, CaramelDecor::IsCaramelCompleted);
  }
  void Tap(const std::string& path) { TapWhenShown(path, 0.4, CaramelDecor::IsCaramelCompleted); }  // the bar slides up first
  // Looks the pieces up afresh on each call, since the pointers belong to the scene that is open
  // now and must not be kept across a reopening. Each child of the ring needs a SpriteRenderer, as
  // the callers use the pointer unchecked.
  std::vector<SpriteRenderer*> RingPieces() {
    std::vector<SpriteRenderer*> pieces;
    for (const auto& child : Find(kRing).children()) pieces.push_back(child->GetComponent<SpriteRenderer>().Get());
    return pieces;
  }
  int Buzzes() const {
    int n = 0;
    // Each comparison adds 0 or 1, so only vibrations of exactly the choice length count; an event
    // without a length reads as 0.
    for (const nlohmann::json& e : Events("haptics")) n += e.value("ms", 0) == DecorationEnding::kChoiceVibrationMs;
    return n;
  }

  testing::ShippedScenes shipped_;
};

TEST_F(CaramelDecorScene, TheBotDecoratesAndPacksTheCakeAndNextStartsTheFourthCake) {
  ASSERT_EQ(engine.sceneName(), kScene);
  // Waiting stops as soon as the next button shows, so the finished cake and box can be inspected
  // before the hand-off that the second wait below looks for.
  ASSERT_TRUE(PlayUntil([&] { return Shown("Canvas/NextBtn"); }, 40)) << "the end buttons never came";

  EXPECT_TRUE(Find("Stage/Plate/Cake/Cream_caramel").activeSelf()) << "the bot's cream was piped";
  for (SpriteRenderer* piece : RingPieces()) {
    EXPECT_EQ(piece->image, "art/caramel/piece_swirl.svg") << piece->gameObject().name;
    EXPECT_FLOAT_EQ(piece->gameObject().transform.localScale.x, 1) << piece->gameObject().name;
  }
  EXPECT_FALSE(Find("Stage/Plate/Crown").activeSelf());
  GameObject& ingredient = Find("Stage/Plate/Ingredient");
  EXPECT_TRUE(ingredient.activeSelf());
  EXPECT_EQ(ingredient.GetComponent<SpriteRenderer>()->image, "art/caramel/cdecor_ingre_popcorn.svg");
  for (const char* part : {"Stage/Box/BoxFront", "Stage/Box/BoxTray", "Stage/Box/Ribbon", "Stage/Box/Card"})
    EXPECT_TRUE(Find(part).activeSelf()) << part << " was chosen";
  EXPECT_TRUE(sawAdBreak) << "the completion stopped for its ad break";
  EXPECT_FALSE(Find("AdSplash").activeSelf());
  EXPECT_FALSE(Find("Canvas/HomeBtn").activeSelf()) << "only next and retry lead out now";
  EXPECT_TRUE(Shown("Canvas/RetryBtn"));
  EXPECT_EQ(Buzzes(), 1 + 1 + 6 + 1) << "the cream, the top-cream press, each of the six pairs, the ingredient";

  ASSERT_TRUE(PlayUntil([&] { return HandedOff(); }, 5)) << "next never handed off";
  SettingsStore& store = engine.store();
  // Finishing the third cake moves the zero-based Levels from 2 to 3, while the events name the
  // same step as Level_3 complete and Level_4 start. The whole list is compared, so an extra or
  // reordered event fails too.
  EXPECT_EQ(store.GetInt("Levels"), 3);
  EXPECT_EQ(store.GetInt("VisibleLevels"), 4);
  EXPECT_EQ(GameData(), (std::vector<nlohmann::json>{{{"Progression", {{"Level_3", "Complete"}}}},
                                                     {{"Progression", {{"Level_4", "Start"}}}}}));
  EXPECT_EQ(opened, (std::vector<std::string>{kScene, "LoadingScene"}));
  EXPECT_EQ(SplashObj::LoadScene, "1.Dollpondant") << "the pink doll cake comes fourth";
  EXPECT_EQ(LevelMenager::AfterBakeScene, "2.DollCakeCream");
  EXPECT_EQ(SplashObj::DollCake_Num, 0);
  EXPECT_FLOAT_EQ(SplashObj::Cont_Pos, 1831.6f) << "the cake list opens at the caramel cake";
  EXPECT_FALSE(AdTimer::ADShow) << "no interstitial before the next level";
  // A search that starts at position 0 gives 0 only when the path begins with the prefix; a
  // missing path reads as empty and fails.
  for (const nlohmann::json& press : Events("press"))
    EXPECT_EQ(press.value("path", "").rfind("Canvas/", 0), 0u) << "the bot only presses buttons: " << press.dump();
}

// The player's own finger on the shipped scene.
class CaramelDecorByHand : public CaramelDecorScene {
 protected:
  CaramelDecorByHand() : CaramelDecorScene(false) {}

  // Leaves the scene with a cream piped and the cream bar gone, the state from which the top-cream
  // buttons can be tapped.
  void CreamAndOnToTheTopCream() {
    Tap("Canvas/CreamBar/Cream2");
    EXPECT_TRUE(Find("Stage/Plate/Cake/Cream_chocolate").activeSelf());
    Tap("Canvas/CreamBar/Next");
    EXPECT_FALSE(Shown("Canvas/CreamBar"));
  }
};

// Each top-cream button of the scene, then an ingredient, which opens the packing in the same scene.
TEST_F(CaramelDecorByHand, EachTopCreamButtonPutsOnItsStyleAndTheIngredientOpensThePacking) {
  struct Choice {
    const char* topButton;
    const char* piece;  // every ring piece's picture, or nullptr for the crown
    const char* ingredientButton;
    const char* ingredient;
  };
  // The ingredients are offset by one from the top creams, so these three rounds cover Ingre2 to
  // Ingre4; the retry test taps Ingre1.
  for (const Choice& c : {Choice{"Top1", "art/caramel/piece_swirl.svg", "Ingre2", "art/caramel/cdecor_ingre_toffee.svg"},
                          Choice{"Top2", "art/caramel/piece_shell.svg", "Ingre3", "art/caramel/cdecor_ingre_chocolate.svg"},
                          Choice{"Top3", nullptr, "Ingre4", "art/caramel/cdecor_ingre_lollipop.svg"}}) {
    SCOPED_TRACE(c.topButton);
    // Static fields outlive a scene, so they are reset before it is opened again, otherwise a
    // round would start with the state of the one before. The store is not touched and Levels
    // stays 2.
    ResetGameStatics();
    opened.clear();
    shipped_.OpenAlone(kScene, opened);
    Frames(1);
    CreamAndOnToTheTopCream();
    Tap(std::string("Canvas/TopCreamPanel/TopCreamBar/") + c.topButton);
    EXPECT_FALSE(Shown("Canvas/TopCreamPanel")) << "one top cream a cake";
    ASSERT_TRUE(PlayUntil([&] { return Shown("Canvas/MiddleIngrePanel/MiddleIngreBar"); }, 5));

    // Ring pieces are hidden by scale, not by being switched off: with Top3 each must sit at
    // exactly 0 while the crown is active, and with the other two at exactly 1 while the crown is
    // off.
    for (SpriteRenderer* piece : RingPieces()) {
      EXPECT_EQ(piece->gameObject().transform.localScale.x, c.piece ? 1.0f : 0.0f) << piece->gameObject().name;
      if (c.piece) {
        EXPECT_EQ(piece->image, c.piece) << piece->gameObject().name;
      }
    }
    GameObject& crown = Find("Stage/Plate/Crown");
    EXPECT_EQ(crown.activeSelf(), c.piece == nullptr);
    if (!c.piece) {
      EXPECT_FLOAT_EQ(crown.transform.localPosition.y, CaramelDecor::kCrownRestY);
    }

    // Checked right before the tap, so the packing being awake right after it can only come from
    // the ingredient.
    EXPECT_FALSE(Find("Packing").activeSelf());
    Tap(std::string("Canvas/MiddleIngrePanel/MiddleIngreBar/") + c.ingredientButton);
    EXPECT_TRUE(Find("Packing").activeSelf()) << "the ingredient opens the packing at once";
    EXPECT_EQ(Find("Stage/Plate/Ingredient").GetComponent<SpriteRenderer>()->image, c.ingredient);
    EXPECT_TRUE(PlayUntil([&] { return Shown("Canvas/BoxGrid"); }, 2)) << "the box choice comes up";
  }
}

TEST_F(CaramelDecorByHand, TheHomeButtonLeavesForTheMenuBeforeTheCakeIsDone) {
  // A cream is chosen first, so home is pressed on a cake already begun. The event list must then
  // hold the Home entry alone, with no completion.
  Tap("Canvas/CreamBar/Cream1");
  Tap("Canvas/HomeBtn");
  EXPECT_EQ(opened, (std::vector<std::string>{kScene, "LoadingScene"}));
  EXPECT_EQ(SplashObj::LoadScene, "Mainmenu");
  EXPECT_EQ(GameData(), (std::vector<nlohmann::json>{{{"Progression", {{"Level_3", "Home"}}}}}));
}

TEST_F(CaramelDecorByHand, RetryAtTheEndMakesTheCaramelCakeAgainFromItsFirstScene) {
  CreamAndOnToTheTopCream();
  Tap("Canvas/TopCreamPanel/TopCreamBar/Top3");
  Tap("Canvas/MiddleIngrePanel/MiddleIngreBar/Ingre1");
  // Each choice is followed by PackNext, which leads from box to ribbon to card and then to the
  // end. Tap waits for its button to be shown, so no explicit waits are needed between steps.
  for (const char* step : {"Canvas/BoxGrid/Box2", "Canvas/PackNext", "Canvas/RibbonGrid/Ribbon3", "Canvas/PackNext",
                           "Canvas/CardGrid/Card4", "Canvas/PackNext"})
    Tap(step);
  ASSERT_TRUE(PlayUntil([&] { return Shown("Canvas/RetryBtn"); }, 10)) << "the end buttons never came";
  EXPECT_FALSE(Shown("Canvas/HomeBtn"));
  // The flag is already set before retry is tapped, and the check after the tap shows that retry
  // leaves it set, whereas next clears it.
  EXPECT_TRUE(AdTimer::ADShow);

  Tap("Canvas/RetryBtn");
  SettingsStore& store = engine.store();
  EXPECT_EQ(SplashObj::LoadScene, "1.CaramelMaking");
  EXPECT_EQ(store.GetInt("firsttime"), 1) << "a marked hand-off";
  EXPECT_TRUE(AdTimer::ADShow) << "the loading screen after a retry may show an interstitial";
  EXPECT_EQ(store.GetInt("Levels"), 2) << "a replay leaves progression alone";
  EXPECT_EQ(GameData(), (std::vector<nlohmann::json>{{{"Progression", {{"Level_3", "Start"}}}}}));
  EXPECT_EQ(opened, (std::vector<std::string>{kScene, "LoadingScene"}));
}

TEST(CaramelDecorRun, TheGamePlaysTheCaramelDecorationHeadlessToTheNextLevelsStart) {
  // The fresh data directory holds no saved progress, so this run counts as the first level and
  // reports Level_1 and Level_2, not the Level_3 and Level_4 seen with the fixture's seeded store.
  // The trace goes to standard output, which is where the expected lines are looked for.
  auto run = testing::RunCakery({"--headless", "--data-dir", testing::FreshTempDir("caramel-decor"), "--assets",
                                 kAssets, "--scene", kScene, "--autoplay", "1", "--max-time", "60", "--trace", "-"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> inOrder{
      R"("ev":"click","path":"Canvas/MiddleIngrePanel/MiddleIngreBar/Ingre1")",
      R"("ev":"click","path":"Canvas/NextBtn")",
      R"("payload":{"Progression":{"Level_1":"Complete"}})",
      R"("payload":{"Progression":{"Level_2":"Start"}})",
      R"("ev":"exit","code":0)",
  };
  testing::ExpectInOrder(run.out, inOrder);
}

}  // namespace
}  // namespace cakery

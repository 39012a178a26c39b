/*
 * Drives LevelMenager from stored progress, a level order and a catalogue of cakes, and checks the
 * scenes, doll numbers, save keys and analytics that result. A test stores its progress first,
 * then calls Build, which sets the order, adds the holder and activates the manager, and only then
 * plays or finishes a level. Two counters run side by side: Levels is a zero-based position that
 * wraps after the sixth cake, while VisibleLevels is the number on the label and keeps growing.
 * The last test needs none of this and reads a catalogue from scene text instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsRemoteSettings.h"
#include "flow/AdTimer.h"
#include "flow/FlowTestSupport.h"
#include "flow/LevelMenager.h"
#include "flow/SplashObj.h"
#include "game/ScriptRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/UIText.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/scene/EngineClasses.h"
#include "platform/scene/SceneLoader.h"

namespace cakery::testing {
namespace {

// The doubled braces make nlohmann build objects rather than arrays, so Progression(3, "Start")
// equals {"Progression": {"Level_3": "Start"}}.
nlohmann::json Progression(int level, const std::string& action) {
  return {{"Progression", {{"Level_" + std::to_string(level), action}}}};
}

// A level-order holder over the given order and a catalogue of the six cakes with a level label.
class Catalogue : public FlowFixture {
 protected:
  void Build(const std::string& order = AdsRemoteSettings::kDefaultLevelOrder,
             std::vector<LevelData> levels = DefaultCatalogue(), bool withHolder = true) {
    // The record must be set before the holder is added below, because the holder reads the order
    // once, while it is being added.
    AdsRemoteSettings record;
    record.levelOrder = order;
    AdsManager::SetRemoteSettings(record);
    if (withHolder) engine.CreateObject("LevelOrder").AddComponent<LevelManagerOrder>();
    GameObject& root = engine.CreateObject("LevelManager");
    // On an active object the manager would start inside AddComponent, before its label, catalogue
    // and lists are filled in. Keeping the root inactive delays that until SetActive(true).
    root.SetActive(false);
    label = &root.AddComponent<UIText>();
    menager = &root.AddComponent<LevelMenager>();
    menager->LevelText = label;
    menager->Levels = std::move(levels);
    // These one-entry lists show whether the catalogue was laid out: with a holder they are
    // replaced, without one SceneA and 7 are still there afterwards.
    menager->SceneNames = {"SceneA"};
    menager->AfterBakeScenes = {"AfterA"};
    menager->DollCake_Nums = {7};
    root.SetActive(true);
    Frames(1);
  }
  // Call this before Build, since the manager takes the label's text from VisibleLevels when it
  // starts. The first argument is a zero-based position, the second the number the player sees.
  void SetProgress(int levels, int visible) {
    engine.store().SetInt("Levels", levels);
    engine.store().SetInt("VisibleLevels", visible);
  }

  // Both stay null until Build has run, and the engine's object owns the components they point to.
  UIText* label = nullptr;
  LevelMenager* menager = nullptr;
};

TEST_F(Catalogue, FirstStartCreatesTheKeysShowsLevelOneAndPlaysTheFirstCake) {
  int signals = 0;
  // The comparison adds 1 for LevelStarted and 0 for other signals, so the final count of 1 means
  // the level was announced exactly once.
  engine.onSignal.push_back([&](const std::string& s) { signals += s == "LevelStarted"; });
  // Raised beforehand so that the check after PlayBtn can tell a cleared flag from one that was
  // never set.
  AdTimer::ADShow = true;
  Build();
  EXPECT_EQ(LevelMenager::Instance.Get(), menager);
  EXPECT_EQ(engine.store().GetInt("VisibleLevels"), 1);
  // The fallback of -1 separates a stored 0 from a key that was never created.
  EXPECT_EQ(engine.store().GetInt("Levels", -1), 0);
  EXPECT_EQ(label->text, "1");

  menager->PlayBtn();
  Frames(1);
  EXPECT_EQ(SplashObj::LoadScene, "1.StrawberryCut");
  EXPECT_EQ(LevelMenager::AfterBakeScene, "3.StrawberryCreamCake");
  EXPECT_EQ(SplashObj::DollCake_Num, 0);
  EXPECT_FALSE(AdTimer::ADShow) << "the level's first loading screen shows no interstitial";
  EXPECT_EQ(opened, std::vector<std::string>{"LoadingScene"});
  EXPECT_EQ(GameData(), std::vector<nlohmann::json>{Progression(1, "Start")});
  EXPECT_EQ(signals, 1);
  EXPECT_TRUE(Logged(" level is0"));
}

TEST_F(Catalogue, ExistingProgressIsKept) {
  SetProgress(3, 10);
  Build();
  EXPECT_EQ(engine.store().GetInt("Levels"), 3);
  EXPECT_EQ(label->text, "10");
}

TEST_F(Catalogue, LaysTheCatalogueOutInTheLevelOrder) {
  // The order mixes up the cakes and puts spaces around a comma, so both trimming and lookup by
  // name are covered. The doll numbers follow their cakes: YellowDollCake2 in second place brings
  // 3, BlueDollCake in third brings 2.
  Build("Caramelcake , YellowDollCake2,BlueDollCake,StrawberryCake,PinkDollCake,YellowDollCake");
  EXPECT_EQ(menager->SceneNames, (std::vector<std::string>{"1.CaramelMaking", "1.Dollpondant", "1.Dollpondant",
                                                           "1.StrawberryCut", "1.Dollpondant", "1.Dollpondant"}));
  EXPECT_EQ(menager->AfterBakeScenes[0], "3.CaramelCreamCake");
  EXPECT_EQ(menager->DollCake_Nums, (std::vector<int>{0, 3, 2, 0, 0, 1}));
  EXPECT_TRUE(Logged("Reordering completed based on remote order."));
}

TEST_F(Catalogue, AnEmptyOrUnknownNameGetsThePlaceholderScenes) {
  // The gap between the two commas counts as a position of its own. Indexes 1 and 3 therefore get
  // the defaults, and the cakes behind them stay at 2, 4 and 5 instead of moving up.
  Build("StrawberryCake,,Caramelcake,Lemoncake,PinkDollCake,YellowDollCake");
  EXPECT_EQ(menager->SceneNames, (std::vector<std::string>{"1.StrawberryCut", "DefaultScene", "1.CaramelMaking",
                                                           "DefaultScene", "1.Dollpondant", "1.Dollpondant"}));
  EXPECT_EQ(menager->AfterBakeScenes[1], "DefaultAfterBakeScene");
  EXPECT_EQ(menager->DollCake_Nums[3], 0);
  EXPECT_TRUE(Logged("Cake name '' not found in mapping. Using default values."));
  EXPECT_TRUE(Logged("Cake name 'Lemoncake' not found in mapping. Using default values."));
}

TEST_F(Catalogue, TheFirstEntryOfADuplicateCakeNameWins) {
  std::vector<LevelData> levels = DefaultCatalogue();
  // A seventh entry repeats a name with other scenes. The mapping still holds six cakes, and index
  // 2, where the default order has Caramelcake, keeps the first entry's scene.
  levels.push_back({"Caramelcake", {"2.CaramelCone"}, {"2.DollCakeCream"}, 1});
  Build(AdsRemoteSettings::kDefaultLevelOrder, levels);
  EXPECT_EQ(menager->levelMapping.size(), 6u);
  EXPECT_EQ(menager->SceneNames[2], "1.CaramelMaking");
  EXPECT_TRUE(Logged("Duplicate Cake Name found: Caramelcake"));
}

TEST_F(Catalogue, WithoutAHolderTheScenesOwnListsStay) {
  Build(AdsRemoteSettings::kDefaultLevelOrder, DefaultCatalogue(), false);
  EXPECT_TRUE(Logged("LevelManagerOrder is not initialized or level order is unavailable."));
  EXPECT_EQ(menager->SceneNames, std::vector<std::string>{"SceneA"});
  EXPECT_EQ(menager->DollCake_Nums, std::vector<int>{7});
}

// Positions before and after one finished level. The marked cake is the one the default order
// holds at newLevels: 0 leads to 1, BlueDollCake, and 5 wraps to 0, StrawberryCake.
struct IncreaseCase {
  int levels;
  int newLevels;
  const char* markedCake;
};

class LevelIncrease : public Catalogue, public ::testing::WithParamInterface<IncreaseCase> {};

TEST_P(LevelIncrease, AdvancesBothCountersWrapsAfterSixAndMarksTheNewCake) {
  const IncreaseCase& c = GetParam();
  SetProgress(c.levels, 12);
  Build();
  menager->LevelIncrease();
  EXPECT_EQ(engine.store().GetInt("Levels"), c.newLevels);
  EXPECT_EQ(engine.store().GetInt("VisibleLevels"), 13);
  EXPECT_EQ(engine.store().GetInt(c.markedCake), 1);
  EXPECT_EQ(label->text, "13");
  EXPECT_EQ(GameData(), std::vector<nlohmann::json>{Progression(12, "Complete")})
      << "the finish carries the number before the increase";
}

INSTANTIATE_TEST_SUITE_P(Positions, LevelIncrease,
                         ::testing::Values(IncreaseCase{4, 5, "YellowDollCake2"}, IncreaseCase{5, 0, "StrawberryCake"},
                                           IncreaseCase{0, 1, "BlueDollCake"}));

TEST_F(Catalogue, NextAfterTheFinishStartsTheFollowingCake) {
  // Position 1 is BlueDollCake, shown as level 2. The finish is reported as 2, then both counters
  // move on, so Play opens position 2, Caramelcake, and reports the start of level 3.
  SetProgress(1, 2);
  Build();
  menager->LevelIncrease();
  menager->PlayBtn();
  EXPECT_EQ(SplashObj::LoadScene, "1.CaramelMaking");
  EXPECT_EQ(LevelMenager::AfterBakeScene, "3.CaramelCreamCake");
  EXPECT_EQ(GameData(), (std::vector<nlohmann::json>{Progression(2, "Complete"), Progression(3, "Start")}));
}

// With position 2 and visible level 9 stored, a start from the selection reports the position
// counted from one, 2 + 1 = 3, and any other start reports 9.
struct NumberCase {
  const char* name;
  bool fromSelection;
  int expected;
};

class PlayedLevelNumber : public Catalogue, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(PlayedLevelNumber, FinishAndReplayCarryThePositionForSelectionStartsElseTheVisibleLevel) {
  SetProgress(2, 9);
  Build();
  menager->isLevelSelectFormSelection = GetParam().fromSelection;
  // Three calls must leave exactly two events, one Complete and one Start, so the last two calls
  // together may report only a single start.
  menager->EndGameAnalytic();
  menager->ReplayGameAnalytic();
  menager->StarGameAnalytic();
  EXPECT_EQ(GameData(), (std::vector<nlohmann::json>{Progression(GetParam().expected, "Complete"),
                                                     Progression(GetParam().expected, "Start")}));
}

// The row's name becomes part of the test's name, so googletest needs it to be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Starts, PlayedLevelNumber,
                         ::testing::Values(NumberCase{"PlayButton", false, 9}, NumberCase{"Selection", true, 3}),
                         [](const ::testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

TEST_F(Catalogue, PlayClearsTheSelectionStartAndReportsTheVisibleLevel) {
  SetProgress(2, 9);
  Build();
  // Were the flag still set when the start is reported, the number would be 3, the position plus
  // one, instead of 9.
  menager->isLevelSelectFormSelection = true;
  menager->PlayBtn();
  EXPECT_FALSE(menager->isLevelSelectFormSelection);
  EXPECT_EQ(GameData(), std::vector<nlohmann::json>{Progression(9, "Start")});
}

TEST_F(Catalogue, AShortOrderStartsThePlaceholderInsteadOfReadingPastTheList) {
  // The two names of the order fill only indexes 0 and 1, so the stored position 5 lies beyond
  // both lists.
  SetProgress(5, 6);
  Build("StrawberryCake,Caramelcake");
  menager->PlayBtn();
  EXPECT_EQ(SplashObj::LoadScene, "DefaultScene");
  EXPECT_EQ(LevelMenager::AfterBakeScene, "DefaultAfterBakeScene");
}

// A finished level marks the next cake of the order; a remote order naming other save keys must not touch them.
TEST_F(Catalogue, FinishingALevelNeverWritesASaveKeyTheRemoteOrderNames) {
  // A mark stores 1, so a stray one would show up as VisibleLevels falling from 2 to 1, or as the
  // consent or sound value turning from 0 to 1.
  const std::vector<std::string> hostile = {"UMP_isPersonalized", "VisibleLevels", "Levels", "Sound"};
  for (const std::string& key : hostile) {
    SCOPED_TRACE(key);
    // Clears the marks and counters of the previous round, and so has to come before the values
    // below are stored.
    engine.store().DeleteAll();
    SetProgress(0, 1);
    engine.store().SetInt("UMP_isPersonalized", 0);
    engine.store().SetInt("Sound", 0);
    // The previous round's holder would otherwise still be the instance; the new one would destroy
    // itself as a later copy, and this round's order would go unused.
    LevelManagerOrder::Instance.Reset();
    Build("StrawberryCake," + key + ",Caramelcake");
    // The name is blanked but its place is kept, so finishing position 0 still leads to position
    // 1.
    EXPECT_EQ(LevelManagerOrder::Instance->levelNames[1], "");
    menager->LevelIncrease();
    EXPECT_EQ(engine.store().GetInt("VisibleLevels"), 2) << "the counter moves on and stays";
    EXPECT_EQ(engine.store().GetInt("Levels"), 1);
    EXPECT_EQ(engine.store().GetInt("UMP_isPersonalized", -1), 0) << "a rejected consent stays rejected";
    EXPECT_EQ(engine.store().GetInt("Sound", -1), 0) << "a muted game stays muted";
    menager->PlayBtn();
    EXPECT_EQ(SplashObj::LoadScene, LevelMenager::kPlaceholderScene) << "its level plays the placeholders";
  }
}

TEST(LevelCatalogueScene, ReadsItsEntriesFromTheSceneFile) {
  Engine engine;
  ClassRegistry registry;
  // The scene text names its classes, so they must be registered before the loader can create
  // them.
  RegisterEngineClasses(registry);
  RegisterGameScripts(registry);
  auto scene = SceneLoader(registry).LoadText(R"({"version": 1, "objects": [{"name": "Levels", "scripts": [
      {"class": "LevelMenager", "Levels": [
        {"CakeName": "Caramelcake", "Scenes": ["1.CaramelMaking"], "AfterBakeScenes": ["3.CaramelCreamCake"]},
        {"CakeName": "BlueDollCake", "Scenes": ["1.Dollpondant"], "AfterBakeScenes": ["2.DollCakeCream"],
         "DollCakeNum": 2}]}]}]})",
                                              "Mainmenu");
  GameObject* object = scene->Find("Levels");
  ASSERT_NE(object, nullptr);
  Ref<LevelMenager> menager = object->GetComponent<LevelMenager>();
  ASSERT_TRUE(menager);
  // The first entry leaves out DollCakeNum and is expected to read as 0.
  EXPECT_EQ(menager->Levels, (std::vector<LevelData>{{"Caramelcake", {"1.CaramelMaking"}, {"3.CaramelCreamCake"}, 0},
                                                     {"BlueDollCake", {"1.Dollpondant"}, {"2.DollCakeCream"}, 2}}));
  // The key is Scene instead of Scenes. Such an entry must make the load throw rather than become
  // a cake without scenes.
  EXPECT_THROW(SceneLoader(registry).LoadText(R"({"version": 1, "objects": [{"name": "L", "scripts": [
      {"class": "LevelMenager", "Levels": [{"CakeName": "X", "Scene": ["typo"]}]}]}]})",
                                              "Broken"),
               std::exception);
}

}  // namespace
}  // namespace cakery::testing

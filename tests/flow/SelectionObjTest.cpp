/*
 * Checks the cake selection script on a screen assembled by hand from plain objects. Build makes
 * the screen hidden and fills its lists, a test may then adjust them or add a catalogue, and Open
 * shows the screen so that the script wakes and reads the store. For that reason the store and
 * SplashObj::Cont_Pos are set before Open. Clicking a cake hands its scenes over through static
 * fields of SplashObj and LevelMenager, which the tests read back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/AdTimer.h"
#include "flow/BgSoundHandler.h"
#include "flow/LevelMenager.h"
#include "flow/MenuTestSupport.h"
#include "flow/SelectionObj.h"
#include "flow/SplashObj.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/store/SettingsStore.h"

namespace cakery {
namespace {

constexpr int kCakeCount = 6;

class SelectionScreen : public testing::MenuFixture {
 protected:
  // A selection screen of six cakes, every one dark, on a scene named "Selection".
  void Build() {
    OpenEmptyScene("Selection");
    // Hidden while its fields are filled, since the script must not wake with empty lists.
    GameObject& screen = HiddenObject("Selection");
    selection = &screen.AddComponent<SelectionObj>();
    GameObject& list = engine.CreateObject("CakeParent");
    selection->CakeParent = &list.AddComponent<RectTransform>();
    for (int i = 0; i < kCakeCount; ++i) {
      GameObject& lit = engine.CreateObject("Cake" + std::to_string(i));
      lit.SetActive(false);
      // The lit and dark looks of a cake share one index across the two lists. Lit ones start
      // inactive and dark ones active, so a cake the script does not touch counts as not revealed.
      selection->AllCake.emplace_back(lit);
      selection->DrakCake.emplace_back(engine.CreateObject("Dark" + std::to_string(i)));
      selection->SceneNames.push_back("First" + std::to_string(i));
      selection->AfterBakeScenes.push_back("AfterBake" + std::to_string(i));
    }
    Frames(1);
  }
  void Open() {
    selection->gameObject().SetActive(true);
    Frames(1);
  }
  // Reads which cakes are lit and also checks that exactly one look of each is active, so a cake
  // that was lit without its dark look being hidden fails here and not in the caller's comparison.
  std::vector<bool> Revealed() const {
    std::vector<bool> out;
    for (int i = 0; i < kCakeCount; ++i) {
      bool lit = selection->AllCake[i]->activeSelf();
      EXPECT_NE(lit, selection->DrakCake[i]->activeSelf()) << "cake " << i << " shows both looks or neither";
      out.push_back(lit);
    }
    return out;
  }

  // Not owned: it points into the scene of the latest Build, and a new Build replaces it.
  SelectionObj* selection = nullptr;
};

struct RevealCase {
  int visibleLevels;
  int levels;
  std::vector<bool> revealed;
};

TEST_F(SelectionScreen, RevealsTheCakesReachedAndAllOfThemFromTheSixthLevel) {
  // Levels counts from 0, so 4 lights cakes 0 to 4. From a VisibleLevels of 6 on, Levels no longer
  // matters: the rows with 0 and 2 still light all six.
  const std::vector<RevealCase> cases{
      {1, 0, {true, false, false, false, false, false}}, {5, 4, {true, true, true, true, true, false}},
      {6, 5, {true, true, true, true, true, true}},      {6, 0, {true, true, true, true, true, true}},
      {9, 2, {true, true, true, true, true, true}},
  };
  for (const RevealCase& c : cases) {
    SCOPED_TRACE("VisibleLevels " + std::to_string(c.visibleLevels) + ", Levels " + std::to_string(c.levels));
    engine.store().SetInt("VisibleLevels", c.visibleLevels);
    engine.store().SetInt("Levels", c.levels);
    Build();
    Open();
    EXPECT_EQ(Revealed(), c.revealed);
  }
}

// A damaged save or a short remote order can leave "Levels" outside the six cards.
TEST_F(SelectionScreen, ALevelPositionOutsideTheListRevealsWithinItAndWarns) {
  // Below the list the first cake stays lit; past its end all six are lit, even with VisibleLevels
  // at 2 or 5, where the sixth-level rule does not apply.
  const std::vector<RevealCase> cases{
      {1, -1, {true, false, false, false, false, false}},
      {5, 6, {true, true, true, true, true, true}},
      {2, 100, {true, true, true, true, true, true}},
  };
  for (const RevealCase& c : cases) {
    SCOPED_TRACE("Levels " + std::to_string(c.levels));
    engine.store().SetInt("VisibleLevels", c.visibleLevels);
    engine.store().SetInt("Levels", c.levels);
    // The count runs on through the loop, so each case compares with its own starting value.
    int warnings = Log::WarningCount();
    Build();
    Open();
    EXPECT_EQ(Revealed(), c.revealed);
    EXPECT_GT(Log::WarningCount(), warnings);
  }
}

TEST_F(SelectionScreen, SlidesTheListToTheStoredPosition) {
  engine.store().SetInt("VisibleLevels", 2);
  engine.store().SetInt("Levels", 1);
  SplashObj::Cont_Pos = 423.83f;
  Build();
  Open();
  Frames(20);
  EXPECT_LT(selection->CakeParent->anchoredPosition.y, 423.83f) << "the slide takes half a second";
  Frames(20);
  EXPECT_FLOAT_EQ(selection->CakeParent->anchoredPosition.y, 423.83f);
}

TEST_F(SelectionScreen, BakeClickStartsTheChosenCakeFromTheSelection) {
  engine.store().SetInt("VisibleLevels", 3);
  engine.store().SetInt("Levels", 2);
  engine.store().SetInt("firsttime", 1);
  AdTimer::ADShow = true;
  // A leftover from an earlier cake, to be replaced by the DollInt call below.
  SplashObj::DollCake_Num = 3;
  Build();
  GameObject& catalogueObject = HiddenObject("Levels");
  LevelMenager& catalogue = catalogueObject.AddComponent<LevelMenager>();
  LevelMenager::Instance = &catalogue;
  GameObject& music = engine.CreateObject("Music");
  BgSoundHandler& player = music.AddComponent<BgSoundHandler>();
  // One track for each cake, so the index passed to BakeClick also tells which track should play.
  for (int i = 0; i < kCakeCount; ++i) {
    SoundSource& track = music.AddChild("Track" + std::to_string(i)).AddComponent<SoundSource>();
    track.clip = "sounds/track" + std::to_string(i) + ".wav";
    player.BgSounds.emplace_back(track);
  }
  Open();

  // The variant is chosen before the click, and BakeClick must leave it as it is.
  selection->DollInt(1);
  selection->BakeClick(4);
  EXPECT_TRUE(catalogue.isLevelSelectFormSelection);
  EXPECT_EQ(LevelMenager::AfterBakeScene, "AfterBake4");
  // Hides the first catalogue and wakes a second one, as a scene change would. The flag is static,
  // so it must survive the new catalogue's start-up.
  catalogue.gameObject().SetActive(false);
  engine.CreateObject("DecorationCatalogue").AddComponent<LevelMenager>();
  EXPECT_TRUE(LevelMenager::isLevelSelectFormSelection) << "the next scene's catalogue still knows";
  EXPECT_EQ(SplashObj::LoadScene, "First4");
  EXPECT_EQ(SplashObj::DollCake_Num, 1) << "only DollInt chooses the doll variant here";
  EXPECT_TRUE(player.BgSounds[4]->IsPlaying());
  EXPECT_FALSE(player.BgSounds[0]->IsPlaying());
  EXPECT_EQ(engine.store().GetInt("firsttime"), 1);
  EXPECT_TRUE(AdTimer::ADShow);
  Frames(1);
  EXPECT_EQ(engine.sceneName(), "LoadingScene");
}

TEST_F(SelectionScreen, BakeClickTakesTheCakesScenesFromTheCatalogueWhenTheSceneGivesOne) {
  Build();
  // With its own lists empty, the screen has to take the scenes from the catalogue's Levels.
  selection->SceneNames.clear();
  selection->AfterBakeScenes.clear();
  GameObject& catalogueObject = HiddenObject("Catalogue");
  LevelMenager& catalogue = catalogueObject.AddComponent<LevelMenager>();
  catalogue.Levels = {{"StrawberryCake", {"1.StrawberryCut"}, {"3.StrawberryCream"}, 0},
                      {"Caramelcake", {"1.CaramelMaking"}, {"3.CaramelCreamCake"}, 0}};
  // The level order would lay the positions out otherwise; the selection goes by its cards.
  catalogue.SceneNames = {"1.CaramelMaking", "1.StrawberryCut"};
  selection->Catalogue = &catalogue;
  Open();

  selection->BakeClick(1);
  EXPECT_EQ(LevelMenager::AfterBakeScene, "3.CaramelCreamCake");
  EXPECT_EQ(SplashObj::LoadScene, "1.CaramelMaking");
  selection->BakeClick(0);
  EXPECT_EQ(LevelMenager::AfterBakeScene, "3.StrawberryCream");
  EXPECT_EQ(SplashObj::LoadScene, "1.StrawberryCut");
}

TEST_F(SelectionScreen, LevelstartReportsTheGivenLevel) {
  Build();
  Open();
  // The number is reported as given, without the + 1 that turns a stored position into a level.
  selection->Levelstart(4);
  EXPECT_EQ(CountEvents("analytics", "{\"Progression\":{\"Level_4\":\"Start\"}}"), 1);
  EXPECT_EQ(Events("analytics").size(), 1u);
}

}  // namespace
}  // namespace cakery

/*
 * Checks the main menu script on its own in an empty scene, calling its button handlers directly.
 * A test puts the player's state in the store and, for play, a small hand-filled catalogue in
 * LevelMenager::Instance. The menu reads these and leaves its choice in static fields of SplashObj
 * and LevelMenager. Scene changes land in empty scenes, so the choice and the analytics can be
 * read without loading a real level.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "flow/AdTimer.h"
#include "flow/LevelMenager.h"
#include "flow/Mainmenu.h"
#include "flow/MenuTestSupport.h"
#include "flow/SplashObj.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace cakery {
namespace {

class MainMenuScreen : public testing::MenuFixture {
 protected:
  // The frame lets the menu's start-up work run, so callers can check the store and the volume
  // straight after the call.
  Mainmenu& Open() {
    OpenEmptyScene("Mainmenu");
    Mainmenu& menu = engine.CreateObject("Menu").AddComponent<Mainmenu>();
    Frames(1);
    return menu;
  }
};

TEST_F(MainMenuScreen, CreatesTheSettingsOnTheFirstRunOnlyAndAppliesTheSound) {
  struct Case {
    const char* name;
    // An empty optional leaves the key out of the store, which differs from a stored 0.
    std::optional<int> vib, sound;
    int vibAfter, soundAfter;
    bool soundKeyAfter;
    float volume;
  };
  // A missing Sound alone does not count as a first run: in the last row Vib is stored, so no key
  // is created and the absent sound reads as 0, which mutes.
  const std::vector<Case> cases{
      {"first run", std::nullopt, std::nullopt, 1, 1, true, 1}, {"sound off", 1, 0, 1, 0, true, 0},
      {"vibration off, sound on", 0, 1, 0, 1, true, 1},         {"second toggle's on value", 1, 2, 1, 2, true, 1},
      {"sound never stored", 0, std::nullopt, 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.store().DeleteAll();
    if (c.vib) engine.store().SetInt("Vib", *c.vib);
    if (c.sound) engine.store().SetInt("Sound", *c.sound);
    // Half volume matches no expected result, so a menu that left the volume alone would fail in
    // every row.
    engine.audio().SetMasterVolume(0.5f);
    Open();
    EXPECT_EQ(engine.store().GetInt("Vib", -1), c.vibAfter);
    EXPECT_EQ(engine.store().HasKey("Sound"), c.soundKeyAfter);
    EXPECT_EQ(engine.store().GetInt("Sound"), c.soundAfter);
    EXPECT_EQ(engine.audio().MasterVolume(), c.volume);
  }
}

// A damaged save or a remote order shorter than the player's place used to read past the catalogue's lists.
TEST_F(MainMenuScreen, PlayAtAPositionOutsideTheListsStartsThePlaceholdersAndWarns) {
  Mainmenu& menu = Open();
  LevelMenager& catalogue = HiddenObject("Levels").AddComponent<LevelMenager>();
  catalogue.SceneNames = {"1.StrawberryCut", "1.Dollpondant", "1.CaramelMaking"};
  catalogue.AfterBakeScenes = {"4.StrawCream", "2.DollCakeCream", "3.CaramelCreamCake"};
  catalogue.DollCake_Nums = {0, 2, 0};
  LevelMenager::Instance = &catalogue;
  // The lists hold positions 0 to 2, so -1 and 3 are the nearest misses on either side.
  for (int stored : {-1, 3, 6, 100}) {
    SCOPED_TRACE("Levels " + std::to_string(stored));
    engine.store().SetInt("Levels", stored);
    // The leftover 3 proves that the fallback writes 0 instead of keeping the old value.
    SplashObj::DollCake_Num = 3;
    int warnings = Log::WarningCount();

    menu.PlayBtn();
    EXPECT_EQ(SplashObj::LoadScene, LevelMenager::kPlaceholderScene);
    EXPECT_EQ(LevelMenager::AfterBakeScene, LevelMenager::kPlaceholderAfterBakeScene);
    EXPECT_EQ(SplashObj::DollCake_Num, 0);
    EXPECT_EQ(Log::WarningCount(), warnings + 3) << "one warning for each list";
  }
}

TEST_F(MainMenuScreen, PlayStartsTheLevelAtThePlayersPosition) {
  engine.store().SetInt("Vib", 1);
  engine.store().SetInt("Sound", 1);
  // Positions count from 0 and reported levels from 1: position 2 takes the third entry of each
  // list and is reported as Level_3.
  engine.store().SetInt("Levels", 2);
  engine.store().SetInt("VisibleLevels", 3);
  AdTimer::ADShow = true;
  Mainmenu& menu = Open();
  GameObject& catalogueObject = HiddenObject("Levels");
  LevelMenager& catalogue = catalogueObject.AddComponent<LevelMenager>();
  catalogue.isLevelSelectFormSelection = true;
  catalogue.SceneNames = {"1.StrawberryCut", "1.Dollpondant", "1.CaramelMaking"};
  catalogue.AfterBakeScenes = {"4.StrawCream", "2.DollCakeCream", "3.CaramelCreamCake"};
  catalogue.DollCake_Nums = {0, 2, 0};
  SplashObj::DollCake_Num = 3;
  LevelMenager::Instance = &catalogue;

  menu.PlayBtn();
  EXPECT_FALSE(catalogue.isLevelSelectFormSelection);
  EXPECT_EQ(LevelMenager::AfterBakeScene, "3.CaramelCreamCake");
  EXPECT_EQ(SplashObj::DollCake_Num, 0);
  EXPECT_EQ(SplashObj::LoadScene, "1.CaramelMaking");
  EXPECT_EQ(CountEvents("analytics", "{\"Progression\":{\"Level_3\":\"Start\"}}"), 1);
  EXPECT_EQ(CountEvents("log", " level is2"), 1);
  EXPECT_TRUE(AdTimer::ADShow) << "the menu's play button leaves the interstitial flag alone";
  Frames(1);
  EXPECT_EQ(engine.sceneName(), "LoadingScene");
}

TEST_F(MainMenuScreen, SelectionOpensTheSelectionSceneDirectly) {
  SplashObj::LoadScene = "BatterMake";
  Open().Selection();
  Frames(1);
  EXPECT_EQ(engine.sceneName(), "Selection");
  EXPECT_EQ(SplashObj::LoadScene, "BatterMake");
}

}  // namespace
}  // namespace cakery

/*
 * Presses the home button in differently named scenes and checks the analytics event, the stored
 * destination and the move to the loading scene. SceneGo sets SplashObj::LoadScene at once, while
 * the scene itself changes in the next frame. Unlike the flow fixture, this one carries the scene
 * change out, so the tests read engine.sceneName().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/AdTimer.h"
#include "flow/HomeBtn.h"
#include "flow/LevelMenager.h"
#include "flow/MenuTestSupport.h"
#include "flow/SplashObj.h"
#include "platform/store/SettingsStore.h"

namespace cakery {
namespace {

class HomeButton : public testing::MenuFixture {
 protected:
  // A home button in a scene named scene, with a catalogue whose level was started from the selection or not.
  HomeBtn& Build(const std::string& scene, bool fromSelection) {
    OpenEmptyScene(scene);
    GameObject& catalogueObject = HiddenObject("Levels");
    LevelMenager& catalogue = catalogueObject.AddComponent<LevelMenager>();
    catalogue.isLevelSelectFormSelection = fromSelection;
    // Installed by hand because the button reads the way the level was started from this instance.
    LevelMenager::Instance = &catalogue;
    HomeBtn& button = engine.CreateObject("Home").AddComponent<HomeBtn>();
    Frames(1);
    return button;
  }
};

TEST_F(HomeButton, ReportsTheLevelBeingPlayedAndLeavesThroughTheLoadingScene) {
  struct Case {
    bool fromSelection;
    const char* event;
  };
  // "Levels" 2 and "VisibleLevels" 9: a level started from the selection reports its position + 1.
  const std::vector<Case> cases{
      {false, "{\"Progression\":{\"Level_9\":\"Home\"}}"},
      {true, "{\"Progression\":{\"Level_3\":\"Home\"}}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fromSelection ? "from the selection" : "from the play button");
    // Drops the previous case's events, so the total of one below counts this press alone.
    traceText.str("");
    engine.store().SetInt("Levels", 2);
    engine.store().SetInt("VisibleLevels", 9);
    HomeBtn& button = Build("4.CreamDecor", c.fromSelection);
    button.SceneGo("Mainmenu");
    // From the selection, Levels 2 gives Level_3; otherwise VisibleLevels 9 is reported as it is.
    EXPECT_EQ(CountEvents("analytics", c.event), 1);
    EXPECT_EQ(Events("analytics").size(), 1u);
    EXPECT_EQ(SplashObj::LoadScene, "Mainmenu");
    Frames(1);
    EXPECT_EQ(engine.sceneName(), "LoadingScene");
  }
}

TEST_F(HomeButton, IsSilentInTheSelectionSceneButStillLeaves) {
  // A valid level number is stored, so the silence comes from the scene and not from missing
  // progress.
  engine.store().SetInt("VisibleLevels", 4);
  HomeBtn& button = Build("Selection", false);
  button.SceneGo("Mainmenu");
  EXPECT_TRUE(Events("analytics").empty());
  EXPECT_EQ(SplashObj::LoadScene, "Mainmenu");
  Frames(1);
  EXPECT_EQ(engine.sceneName(), "LoadingScene");
}

TEST_F(HomeButton, LeavesADueInterstitialDue) {
  // All four combinations are tried, since leaving must change neither the stored flag nor ADShow,
  // whatever the other one holds.
  for (int firstTime : {0, 1}) {
    for (bool due : {false, true}) {
      SCOPED_TRACE("firsttime " + std::to_string(firstTime) + (due ? ", due" : ", not due"));
      engine.store().SetInt("firsttime", firstTime);
      AdTimer::ADShow = due;
      Build("2.DollCakeCream", false).SceneGo("Mainmenu");
      EXPECT_EQ(engine.store().GetInt("firsttime"), firstTime);
      EXPECT_EQ(AdTimer::ADShow, due);
      Frames(1);  // lets the hand-off happen before the next scene is built
    }
  }
}

}  // namespace
}  // namespace cakery

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "flow/PausePanel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/services/AdSdks.h"
#include "platform/store/SettingsStore.h"
#include "support/GameRun.h"

namespace cakery {
namespace {

using testing::GameRun;

// Every scene of the game's list but the menus, the splash, the loading scene, the boot objects and the benches:
// a new mini-game is checked as soon as it is there.
std::vector<std::string> MiniGames() {
  const std::set<std::string> notMiniGames = {"Boot",      "Demo",        "LoadingScene", "Mainmenu",
                                              "Selection", "ServiceTest", "Splash"};
  std::vector<std::string> scenes;
  for (const std::string& name : SceneLibrary(std::string(CAKERY_TEST_DATA) + "/../../assets").Names())
    if (!notMiniGames.count(name)) scenes.push_back(name);
  return scenes;
}

// The game past its first launch, started in a scene; the back key goes in through the input layer.
class BackKey : public ::testing::Test {
 protected:
  void Start(const std::string& scene) {
    GameRun::Setup setup = GameRun::StartingAt(scene);
    setup.keys = {{"PrivacyPolicy", 1}, {"Levels", 1}, {"VisibleLevels", 2}};
    game = std::make_unique<GameRun>(setup);
    ASSERT_TRUE(game->RunUntilScene(scene, 5));
  }
  Engine& engine() { return game->engine(); }
  void Back() {
    engine().input().QueueKey(Input::kEscapeKey);
    game->Frames(2);
  }
  GameObject& Panel() { return game->Find("PausePanel/Panel"); }
  GameObject& Question() { return game->Find("PausePanel/Question"); }
  bool PausedByThePanel() { return engine().pause.Paused() && engine().pause.Holds(GamePause::Reason::PausePanel); }
  // Where every object of the scene stands, in one list.
  std::vector<float> Positions() {
    std::vector<float> at;
    engine().scene().root().Walk([&](GameObject& o) {
      Vec3 p = o.transform.position();
      at.insert(at.end(), {p.x, p.y, o.transform.localScale.x});
    });
    return at;
  }

  std::unique_ptr<GameRun> game;
};

// In every mini-game the back key opens the panel over a paused game, and again closes it; the bot's run goes on.
TEST_F(BackKey, OpensThePausePanelInEveryMiniGameAndClosesIt) {
  const std::vector<std::string> scenes = MiniGames();
  EXPECT_EQ(scenes.size(), 17u);
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    Start(scene);
    game->Frames(30);
    EXPECT_FALSE(Panel().activeSelf());
    Back();
    EXPECT_TRUE(Panel().activeSelf());
    EXPECT_FALSE(Question().activeSelf());
    EXPECT_TRUE(PausedByThePanel());
    const double stoodAt = engine().time.time;
    game->Frames(60);
    EXPECT_EQ(engine().time.time, stoodAt) << "the game waits under the panel";
    Back();
    EXPECT_FALSE(Panel().activeSelf());
    EXPECT_FALSE(engine().pause.Requested());
    EXPECT_GT(engine().time.time, stoodAt);
    EXPECT_EQ(engine().sceneName(), scene);
  }
}

// Resume goes on exactly where the scene stood: frame for frame as a run that never paused.
TEST_F(BackKey, ResumeGoesOnWhereTheSceneStood) {
  Start("1.StrawberryCut");
  game->Frames(40);
  Back();
  const std::vector<float> held = Positions();
  game->Frames(90);
  EXPECT_EQ(Positions(), held) << "nothing moved under the panel";
  game->Tap("PausePanel/Panel/Card/Resume");
  EXPECT_FALSE(Panel().activeSelf());
  game->Frames(60);
  const double pausedTime = engine().time.time;
  const std::vector<float> resumed = Positions();

  Start("1.StrawberryCut");
  game->Frames(40);
  while (engine().time.time + 1e-9 < pausedTime) game->Frames(1);
  EXPECT_NEAR(engine().time.time, pausedTime, 1e-9);
  EXPECT_EQ(Positions(), resumed);
}

TEST_F(BackKey, HomeAsksFirstNoStaysAndYesGoesToTheMenuReportingHome) {
  Start("BatterMake");
  game->Frames(30);
  Back();
  game->Tap("PausePanel/Panel/Card/Home");
  EXPECT_TRUE(Question().activeSelf()) << "home asks first";
  EXPECT_FALSE(Panel().activeSelf());
  EXPECT_TRUE(PausedByThePanel());
  game->Tap("PausePanel/Question/Card/No");
  EXPECT_FALSE(Question().activeSelf());
  EXPECT_TRUE(Panel().activeSelf()) << "no goes back to the pause panel";
  EXPECT_EQ(engine().sceneName(), "BatterMake");
  EXPECT_TRUE(game->Events("analytics").empty());

  game->Tap("PausePanel/Panel/Card/Home");
  Back();
  EXPECT_TRUE(Panel().activeSelf()) << "the back key on the question answers no";
  game->Tap("PausePanel/Panel/Card/Home");
  game->Tap("PausePanel/Question/Card/Yes");
  ASSERT_TRUE(game->RunUntilScene("Mainmenu", 10));
  EXPECT_EQ(game->Scenes(), (std::vector<std::string>{"BatterMake", "LoadingScene", "Mainmenu"}));
  std::vector<std::string> analytics = game->Events("analytics");
  ASSERT_EQ(analytics.size(), 1u);
  EXPECT_NE(analytics[0].find(R"("payload":{"Progression":{"Level_2":"Home"}})"), std::string::npos) << analytics[0];
  EXPECT_FALSE(engine().pause.Requested()) << "the menu is not paused";
}

TEST_F(BackKey, InTheMenuItAsksWhetherToQuitAndYesQuitsKeepingTheSaves) {
  Start("Mainmenu");
  game->Frames(30);
  Back();
  EXPECT_TRUE(Question().activeSelf());
  EXPECT_FALSE(Panel().activeSelf()) << "the menu has no pause panel, only the question";
  EXPECT_TRUE(PausedByThePanel());
  game->Tap("PausePanel/Question/Card/No");
  EXPECT_FALSE(Question().activeSelf());
  EXPECT_FALSE(engine().pause.Requested());
  EXPECT_FALSE(engine().QuitRequested());

  engine().store().SetInt("Levels", 3);
  Back();
  Back();
  EXPECT_FALSE(Question().activeSelf()) << "the back key on the question answers no";
  Back();
  game->Tap("PausePanel/Question/Card/Yes");
  EXPECT_TRUE(engine().QuitRequested());
  EXPECT_EQ(engine().ExitCode(), 0);
  const std::string dataDir = game->dataDir();
  game.reset();
  EXPECT_EQ(SettingsStore::Open(dataDir + "/settings.db")->GetInt("Levels"), 3) << "the saves are kept";
}

// A finished cake hides the scene's home button, leaving next and retry: the pause panel then offers no way home.
TEST_F(BackKey, AFinishedCakeOffersNoWayHomeOnThePanel) {
  for (const char* scene : {"4.CreamDecor", "4.CaramelDecor", "4.PinkDollDecor"}) {
    SCOPED_TRACE(scene);
    Start(scene);
    Back();
    EXPECT_TRUE(game->Find("PausePanel/Panel/Card/Home").activeSelf()) << "mid-decoration home is there";
    Back();
    game->Find("Canvas/HomeBtn").SetActive(false);  // as the completion does
    Back();
    EXPECT_TRUE(Panel().activeSelf());
    EXPECT_FALSE(game->Find("PausePanel/Panel/Card/Home").activeSelf());
    EXPECT_TRUE(game->Find("PausePanel/Panel/Card/Resume").activeSelf());
  }
}

// An ad on screen has the back key: nothing opens unseen behind it, and once it is gone the key opens the panel.
TEST_F(BackKey, DoesNotOpenThePanelBehindAFullScreenAd) {
  Start("OvenBake");
  SimulatedAdNetwork& network = AdSdks::Current()->Direct();
  network.Initialize("", nullptr);
  for (int i = 0; i < 600 && !network.IsInitialized(); ++i) game->Frames(1);
  network.Load(AdUnitFormat::Interstitial, "");
  for (int i = 0; i < 600 && !network.IsReady(AdUnitFormat::Interstitial); ++i) game->Frames(1);
  ASSERT_TRUE(network.IsReady(AdUnitFormat::Interstitial));
  network.Show(AdUnitFormat::Interstitial, "Test");
  game->Frames(2);
  ASSERT_TRUE(network.FullScreenShowing());
  Back();
  EXPECT_FALSE(Panel().activeSelf());
  EXPECT_FALSE(engine().pause.Holds(GamePause::Reason::PausePanel));
  for (int i = 0; i < 1200 && network.FullScreenShowing(); ++i) game->Frames(1);
  ASSERT_FALSE(network.FullScreenShowing());
  game->Frames(1);
  EXPECT_FALSE(Panel().activeSelf()) << "the key pressed under the ad is not kept for later";
  Back();
  EXPECT_TRUE(Panel().activeSelf());
}

}  // namespace
}  // namespace cakery

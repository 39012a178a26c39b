/*
 * Plays the real menu, splash and selection scenes through GameRun, with taps and drags on objects
 * found by their path. Results are read from what the player would see and hear, from the settings
 * store, and from the static fields that carry the chosen cake to the loading scene. A run has its
 * own data directory unless a test hands over an earlier one, which is how a second launch is
 * played. Store keys that a scene reads on opening have to be set before the tap that opens it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "flow/BgSoundHandler.h"
#include "flow/LevelMenager.h"
#include "flow/SplashObj.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/RectTransform.h"
#include "platform/core/UIImage.h"
#include "platform/core/UIText.h"
#include "platform/core/ScrollView.h"
#include "support/GameRun.h"

namespace cakery {
namespace {

using testing::GameRun;

// The order is the order of the cards, so index i is the card labelled "Level i + 1". The same
// names serve as object names in the list and as the store keys that unlock the cakes, so a change
// here must match both.
const char* const kCakes[] = {"StrawberryCake", "BlueDollCake",   "Caramelcake",
                              "PinkDollCake",   "YellowDollCake", "YellowDollCake2"};

std::string Card(int i) { return std::string("Canvas/List/Content/") + kCakes[i]; }

// The shipped main menu on a first launch.
TEST(MenuScenes, TheMenuShowsLevelOnePlaysMusicAndItsSettingsWork) {
  GameRun game("Mainmenu");
  game.Frames(3);
  EXPECT_EQ(game.Find("Canvas/LevelPlaque/Badge/LevelText").GetComponent<UIText>()->text, "1");
  // An assertion, because the next line goes through the instance and would have nothing to follow
  // without it.
  ASSERT_TRUE(BgSoundHandler::_instance);
  EXPECT_TRUE(BgSoundHandler::_instance->gameObject().GetComponent<SoundSource>()->IsPlaying()) << "menu music";

  game.Tap("Canvas/SettingsBtn");
  EXPECT_TRUE(game.Find("Canvas/SettingsPanel").activeSelf());
  game.Tap("Canvas/SettingsPanel/Pop/VibrationRow/Vibration");
  EXPECT_EQ(game.store().GetInt("Vib"), 0);
  EXPECT_EQ(game.Find("Canvas/SettingsPanel/Pop/VibrationRow/Vibration").GetComponent<UIImage>()->image,
            "art/flow/toggle_off.svg");
  game.Tap("Canvas/SettingsPanel/Pop/SoundRow/Sound");
  EXPECT_EQ(game.store().GetInt("Sound"), 0);
  EXPECT_EQ(game.engine().audio().MasterVolume(), 0);
  // Turns the sound back on, so that the corner toggle below has a volume of 1 to bring down to 0.
  game.Tap("Canvas/SettingsPanel/Pop/SoundRow/Sound");
  EXPECT_EQ(game.engine().audio().MasterVolume(), 1);
  game.Tap("Canvas/SettingsPanel/Pop/CloseBtn");
  EXPECT_FALSE(game.Find("Canvas/SettingsPanel").activeSelf());

  // The corner toggle mutes with its own pair of buttons.
  game.Tap("Canvas/SoundToggle/SoundOn");
  EXPECT_EQ(game.engine().audio().MasterVolume(), 0);
  EXPECT_TRUE(game.Find("Canvas/SoundToggle/SoundOff").activeSelf());
  EXPECT_FALSE(game.Find("Canvas/SoundToggle/SoundOn").activeSelf());

  // The tap leads to the loading scene first; the cake's own scene is still waiting in
  // SplashObj::LoadScene.
  game.Tap("Canvas/PlayBtn");
  EXPECT_EQ(game.engine().sceneName(), "LoadingScene");
  EXPECT_EQ(SplashObj::LoadScene, "1.StrawberryCut");
  EXPECT_EQ(LevelMenager::AfterBakeScene, "3.StrawberryCream");
}

// A first launch is not silent: the menu's tune plays on the splash, under the privacy panel.
TEST(MenuScenes, TheSplashAndItsPrivacyPanelPlayTheMenusTune) {
  // Without a start scene the run begins at the splash, as a fresh launch does.
  GameRun game;
  game.Frames(30);
  ASSERT_NE(game.engine().Find("PolicyPanel"), nullptr) << "a fresh launch waits for the privacy policy";
  Ref<SoundSource> music = game.Find("SplashMusic").GetComponent<SoundSource>();
  ASSERT_TRUE(music);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(music->clip, "sounds/music_menu.wav");
  EXPECT_EQ(game.engine().audio().MasterVolume(), 1);
}

// A player who muted the game hears nothing from the first moment of the next launch.
TEST(MenuScenes, TheSplashKeepsAStoredMute) {
  GameRun::Setup muted;
  muted.keys = {{"Sound", 0}, {"Vib", 1}};
  GameRun game(muted);
  game.Frames(30);
  // A mute is a master volume of 0, not a stopped source: the tune goes on playing unheard, so
  // unmuting needs no restart.
  EXPECT_TRUE(game.Find("SplashMusic").GetComponent<SoundSource>()->IsPlaying());
  EXPECT_EQ(game.engine().audio().MasterVolume(), 0);
}

// The corner's mute is kept: the next launch opens muted, both sound controls showing off.
TEST(MenuScenes, AMuteMadeInTheCornerLastsToTheNextLaunch) {
  std::string dataDir;
  {
    // The inner scope ends the first run before the second one opens the same data directory; only
    // the path outlives it.
    GameRun game("Mainmenu");
    dataDir = game.dataDir();
    game.Frames(2);
    game.Tap("Canvas/SoundToggle/SoundOn");
    EXPECT_EQ(game.store().GetInt("Sound"), 0);
  }
  GameRun::Setup again = GameRun::StartingAt("Mainmenu");
  again.dataDir = dataDir;
  GameRun game(again);
  game.Frames(2);
  EXPECT_EQ(game.engine().audio().MasterVolume(), 0);
  EXPECT_TRUE(game.Find("Canvas/SoundToggle/SoundOff").activeSelf());
  EXPECT_FALSE(game.Find("Canvas/SoundToggle/SoundOn").activeSelf());
}

TEST(MenuScenes, ComingBackToTheMenuLeavesOneMusicPlayer) {
  GameRun game("Mainmenu");
  game.Frames(3);
  game.Tap("Canvas/SelectionBtn");
  ASSERT_EQ(game.engine().sceneName(), "Selection");
  game.Tap("Canvas/HomeBtn");
  ASSERT_TRUE(game.RunUntilScene("Mainmenu"));
  game.Frames(3);
  int players = 0;
  // The music player lives under the persistent root and so survives scene changes. The menu scene
  // is opened twice here, and a second player kept from the later opening would make the count 2.
  for (auto& kept : game.engine().persistentRoot().children()) players += kept->GetComponent<BgSoundHandler>() ? 1 : 0;
  EXPECT_EQ(players, 1);
}

// One state of the player's progress and the cards it should give. Revealed and unlocked are
// counted apart because the picture depends on the level reached, while the play button depends on
// a key stored for that cake.
struct Progress {
  const char* why;  // the case name
  int levels, visibleLevels;
  float listPosition;
  int revealed;  // cakes 0 .. revealed-1 show their picture
  int unlocked;  // cakes 0 .. unlocked-1 show their play button
};

class SelectionScene : public ::testing::TestWithParam<Progress> {};

TEST_P(SelectionScene, RevealsTheCakesReachedAndSlidesToTheLastPlace) {
  const Progress& p = GetParam();
  GameRun game("Mainmenu");
  game.store().SetInt("Levels", p.levels);
  game.store().SetInt("VisibleLevels", p.visibleLevels);
  // Starts at 1 because the first cake is playable without a key. With unlocked at 2, only
  // "BlueDollCake" is stored.
  for (int i = 1; i < p.unlocked; ++i) game.store().SetInt(kCakes[i], 1);
  SplashObj::Cont_Pos = p.listPosition;
  game.Frames(2);
  game.Tap("Canvas/SelectionBtn");
  ASSERT_EQ(game.engine().sceneName(), "Selection");
  // Enough frames for the list to finish sliding before its position is compared.
  game.Frames(40);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(kCakes[i]);
    EXPECT_EQ(game.Find(Card(i) + "/Looks/Revealed").activeSelf(), i < p.revealed);
    EXPECT_EQ(game.Find(Card(i) + "/Looks/Dark").activeSelf(), i >= p.revealed);
    EXPECT_EQ(game.Find(Card(i) + "/PlayBtn").activeSelf(), i < p.unlocked);
    EXPECT_EQ(game.Find(Card(i) + "/Lock").activeSelf(), i >= p.unlocked);
    EXPECT_EQ(game.Find(Card(i) + "/Label/Text").GetComponent<UIText>()->text, "Level " + std::to_string(i + 1));
  }
  // A place past the list's end (the last doll cakes' next buttons) stops at the end instead of an empty list.
  const float end = game.Find("Canvas/List").GetComponent<ScrollView>()->MaxScroll();
  EXPECT_NEAR(game.Find("Canvas/List/Content").GetComponent<RectTransform>()->anchoredPosition.y,
              std::min(p.listPosition, end), 0.01);
  // Makes sure this case really asks for more than the list can scroll; otherwise std::min would
  // pick the asked position and the stop at the end would go untested.
  if (std::string(p.why) == "PastTheListsEnd") {
    EXPECT_LT(end, p.listPosition);
  }
}

// The last two cases differ only in the list position, so they separate a normal slide from one
// stopped at the end. The case name becomes part of the test's name, so it must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Progress, SelectionScene,
    ::testing::Values(Progress{"FirstLaunch", 0, 1, 0, 1, 1}, Progress{"AfterTheStrawberryCake", 1, 2, 423.83f, 2, 2},
                      Progress{"SixthLevelReached", 5, 6, 1831.6f, 6, 6},
                      Progress{"PastTheListsEnd", 5, 6, 3239.4f, 6, 6}),
    [](const auto& info) { return std::string(info.param.why); });

TEST(MenuScenes, TheListScrollsByDragAndAPlayButtonStartsItsCake) {
  GameRun game("Selection");
  game.Frames(40);
  auto* list = game.Find("Canvas/List/Content").GetComponent<RectTransform>().Get();
  game.Drag(Card(1), 0, -400);
  EXPECT_GT(list->anchoredPosition.y, 300) << "a finger moving up lifts the list";
  EXPECT_EQ(game.engine().sceneName(), "Selection") << "a drag over a card starts nothing";
  // Pulls back much further than the first drag lifted the list, so that only the stop at the top
  // can leave it at exactly 0.
  game.Drag(Card(1), 0, 1200);
  EXPECT_EQ(list->anchoredPosition.y, 0) << "the list stops at its top";

  game.Tap(Card(0) + "/PlayBtn");
  EXPECT_EQ(game.engine().sceneName(), "LoadingScene");
  EXPECT_EQ(SplashObj::LoadScene, "1.StrawberryCut");
  EXPECT_EQ(LevelMenager::AfterBakeScene, "3.StrawberryCream");
  auto starts = game.Events("analytics");
  // Calling back() on an empty vector is undefined, so the test must stop here if nothing was
  // reported.
  ASSERT_FALSE(starts.empty());
  EXPECT_NE(starts.back().find(R"({"Progression":{"Level_1":"Start"}})"), std::string::npos) << starts.back();
}

// The cake's own scenes bring a fresh catalogue; the finish must still carry the chosen cake's level ("Levels" + 1),
// not the visible level.
TEST(MenuScenes, ACakeFromTheListReportsItsOwnLevelWhenFinished) {
  GameRun::Setup setup = GameRun::StartingAt("Selection");
  setup.autoplay = true;
  // The two keys give different answers: Levels + 1 is 2, while the visible level is 4, so a
  // report built from the wrong key would show.
  setup.keys = {{"Levels", 1}, {"VisibleLevels", 4}};
  GameRun game(setup);
  game.Frames(40);
  game.Tap(Card(0) + "/PlayBtn");
  ASSERT_TRUE(game.RunUntilScene("4.CreamDecor", 400)) << "stuck in " << game.engine().sceneName();
  // Gives the first analytics line that reports a completion, or an empty string while there is
  // none.
  auto completed = [&] {
    for (const std::string& line : game.Events("analytics"))
      if (line.find(R"("Complete")") != std::string::npos) return line;
    return std::string();
  };
  // Advances one frame at a time and stops at the first completion. The limit is 60 * 120 = 7200
  // frames; if it runs out, completed() is still empty and the check below fails instead of the
  // test hanging.
  for (int i = 0; i < 60 * 120 && completed().empty(); ++i) game.Frames(1);
  EXPECT_NE(completed().find(R"({"Progression":{"Level_2":"Complete"}})"), std::string::npos) << completed();
}

}  // namespace
}  // namespace cakery

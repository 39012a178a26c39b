/*
 * Plays each decoration scene with the bot, one frame at a time, and watches the canvas's emoji
 * group until the finished cake has set off both of its effects. Since faces come and go, the test
 * keeps the highest number seen at once instead of the number in the last frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "feedback/PlayGif.h"
#include "platform/core/GameObject.h"
#include "support/GameRun.h"

namespace cakery::testing {
namespace {

// Each decoration scene, played by the bot: finishing the packing bursts happy faces round the cake and starts the
// end screen's show of faces.
class FinishedCakeEmojis : public ::testing::TestWithParam<const char*> {};

TEST_P(FinishedCakeEmojis, FinishingTheCakeBurstsHappyFacesAndStartsTheShow) {
  GameRun::Setup setup = GameRun::StartingAt(GetParam());
  setup.autoplay = true;
  GameRun game(setup);
  ASSERT_TRUE(game.RunUntilScene(GetParam(), 5));
  GameObject& emojis = game.Find("Canvas/Emojis");
  GameObject& show = game.Find("Canvas/Emojis/Show");
  int mostFaces = 0;
  std::string firstFrame;
  // The loop gives up after 3600 frames or once the game leaves the scene, so a missing burst
  // fails the checks below instead of hanging.
  for (int frame = 0; frame < 60 * 60 && game.engine().sceneName() == GetParam(); ++frame) {
    game.Frames(1);
    int faces = 0;
    for (const auto& child : emojis.children()) {
      Ref<PlayGif> face = child->GetComponent<PlayGif>();
      // Inactive children and those without a PlayGif, which are not burst faces, are passed over.
      if (!child->activeSelf() || !face) continue;
      ++faces;
      firstFrame = face->sprites.empty() ? "" : face->sprites.front();
    }
    mostFaces = std::max(mostFaces, faces);
    // Both effects must have been seen before stopping, as they need not peak in the same frame.
    if (mostFaces >= 3 && show.activeSelf()) break;
  }
  EXPECT_GE(mostFaces, 3) << "a burst of faces, a quarter second apart, several up at once";
  EXPECT_EQ(firstFrame.rfind("art/emoji/happy_", 0), 0u) << firstFrame;
  EXPECT_TRUE(show.activeSelf()) << "the show starts with the burst";
}

INSTANTIATE_TEST_SUITE_P(DecorationScenes, FinishedCakeEmojis,
                         ::testing::Values("4.CreamDecor", "4.CaramelDecor", "4.PinkDollDecor", "6.BlueDollDecor"),
                         [](const auto& info) {
                           std::string name = info.param;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "4.CreamDecor" becomes "4_CreamDecor".
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace cakery::testing

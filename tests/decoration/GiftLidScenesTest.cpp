#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "decoration/DecorationEnding.h"
#include "decoration/GiftLid.h"
#include "platform/core/GameObject.h"
#include "platform/core/SpriteRenderer.h"
#include "support/GameRun.h"

namespace cakery::testing {
namespace {

// Where a decoration scene keeps the pieces of its gift and its ending.
struct GiftScene {
  const char* scene;
  const char* lid;
  const char* front;
  const char* confetti;
  const char* adSplash;
  const char* cardGrid;
};

const GiftScene kGiftScenes[] = {
    {"4.CreamDecor", "Stage/Box/Lid", "Stage/Box/BoxFront", "ConfettiPar", "AdSplash", "Canvas/PackingGrids/CardGrid"},
    {"4.CaramelDecor", "Stage/Box/Lid", "Stage/Box/BoxFront", "ConfettiPar", "AdSplash", "Canvas/CardGrid"},
    {"4.PinkDollDecor", "DollDecor/Stage/Box/Lid", "DollDecor/Stage/Box/BoxFront", "DollDecor/ConfettiPar",
     "DollDecor/AdSplash", "Canvas/PackingGrids/CardGrid"},
    {"6.BlueDollDecor", "DollDecor/Stage/Box/Lid", "DollDecor/Stage/Box/BoxFront", "DollDecor/ConfettiPar",
     "DollDecor/AdSplash", "Canvas/PackingGrids/CardGrid"},
};

class GiftLidScenes : public ::testing::TestWithParam<GiftScene> {};

// The bot packs the cake; from the card's confirming press the packed cake stays in view, open, then the lid of
// the chosen box comes down and only then does the ending start, whose ad break keeps its own 1.5 s.
TEST_P(GiftLidScenes, TheBotsPackedCakeIsSeenThenClosedBeforeTheEndingCoversIt) {
  const GiftScene& g = GetParam();
  GameRun::Setup setup = GameRun::StartingAt(g.scene);
  setup.autoplay = true;
  GameRun game(setup);
  ASSERT_TRUE(game.RunUntilScene(g.scene, 5));
  GameObject& lid = game.Find(g.lid);
  GameObject& confetti = game.Find(g.confetti);
  GameObject& adSplash = game.Find(g.adSplash);
  GameObject& cardGrid = game.Find(g.cardGrid);
  Engine& engine = game.engine();
  bool cardsShown = false;
  double cardConfirmed = -1, lidShown = -1, confettiAt = -1, adAt = -1;
  for (int frame = 0; frame < 60 * 60 && adAt < 0 && engine.sceneName() == g.scene; ++frame) {
    game.Frames(1);
    const double t = engine.time.time;
    // The card grid closes with the press that confirms the card.
    if (cardConfirmed < 0) {
      cardsShown = cardsShown || cardGrid.activeSelf();
      if (cardsShown && !cardGrid.activeSelf()) cardConfirmed = t;
      continue;
    }
    if (lidShown < 0 && lid.activeSelf()) lidShown = t;
    if (confettiAt < 0 && confetti.activeSelf()) confettiAt = t;
    if (adAt < 0 && adSplash.activeSelf()) adAt = t;
  }
  ASSERT_GT(cardConfirmed, 0) << "the bot never confirmed the card";
  ASSERT_GT(adAt, 0) << "the ad break never came";
  EXPECT_GE(lidShown - cardConfirmed, 1.4) << "the open gift is seen first";
  EXPECT_GT(confettiAt, lidShown + GiftLid::kDropSeconds) << "the lid is down before the ending";
  EXPECT_NEAR(adAt - confettiAt, DecorationEnding::kBeforeAdBreak, 0.05) << "the ending keeps its own timing";
  EXPECT_GE(adAt - cardConfirmed, 3.5) << "the finished cake had its moment";
  const auto lidLook = lid.GetComponent<SpriteRenderer>();
  const auto frontLook = game.Find(g.front).GetComponent<SpriteRenderer>();
  ASSERT_TRUE(lidLook && frontLook);
  EXPECT_LT(lidLook->sortingOrder, frontLook->sortingOrder) << "the lid tucks behind the box front";
  const std::string colour = frontLook->image.substr(frontLook->image.rfind('_'));
  EXPECT_EQ(lidLook->image.substr(lidLook->image.rfind('_')), colour) << "the lid matches the chosen box";
}

INSTANTIATE_TEST_SUITE_P(DecorationScenes, GiftLidScenes, ::testing::ValuesIn(kGiftScenes), [](const auto& info) {
  std::string name = info.param.scene;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

}  // namespace
}  // namespace cakery::testing

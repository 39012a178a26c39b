#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flavour/CaramelMaking.h"
#include "flavour/FlavourTestSupport.h"
#include "flow/AdTimer.h"
#include "flow/SplashObj.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UIImage.h"
#include "platform/store/SettingsStore.h"
#include "support/RunProgram.h"
#include "support/ShippedScenes.h"

namespace cakery {
namespace {

const std::string kCaramelGameAssets = std::string(CAKERY_TEST_DATA) + "/../../assets";

// Opens one of the caramel line's scene files and lets the bot play its autoplay steps through the input layer.
class CaramelSceneFile : public testing::FlavourFixture {
 protected:
  CaramelSceneFile() : FlavourFixture("Empty") {}

  void Open(const std::string& name) { engine.OpenScene(shipped.Load(name)); }
  // Plays until the scene asks to leave, for at most the given seconds; false if the interstitial mark was ever
  // set on the way.
  bool PlayToHandOff(double seconds) {
    bool markStayedOff = true;
    for (int i = 0; i < FramesFor(seconds) && opened.empty(); ++i) {
      Frames(1);
      if (opened.empty() && AdTimer::ADShow) markStayedOff = false;
    }
    return markStayedOff;
  }
  int Presses(const std::string& path) const {
    int count = 0;
    for (const std::string& line : TraceLines())
      if (line.find(R"("ev":"press","path":")" + path + "\"") != std::string::npos) ++count;
    return count;
  }

  testing::ShippedScenes shipped{engine};
};

TEST_F(CaramelSceneFile, TheBotMakesTheCaramelAndTheSceneHandsOffToTheConeWithNoInterstitialDue) {
  AdTimer::ADShow = true;  // left from an earlier scene: the caramel line's first scene clears it
  Open("1.CaramelMaking");
  EXPECT_TRUE(PlayToHandOff(60)) << "AdTimer::ADShow stays false from the start to the hand-off";
  ASSERT_EQ(opened, std::vector<std::string>{"LoadingScene"});
  EXPECT_EQ(SplashObj::LoadScene, "2.CaramelCone");
  EXPECT_EQ(engine.store().GetInt("firsttime"), 1);
  EXPECT_FALSE(AdTimer::ADShow);
  auto* making = engine.Find("CaramelMaking")->GetComponent<CaramelMaking>().Get();
  EXPECT_TRUE(making->CaramelDone());
  EXPECT_FLOAT_EQ(making->CaramelSp->color.a, 1);
  EXPECT_EQ(Presses("Spectula"), 2) << "the bot let go once early and stirred again";
  GameObject* firstPan = engine.Find("FryPan");
  ASSERT_NE(firstPan, nullptr) << "taken off the stove";
  EXPECT_FALSE(firstPan->activeSelf());
  EXPECT_NEAR(engine.Find("Bowl/InBowlCaramel")->transform.localScale.x, 1, 1e-4) << "the bowl is full";
}

TEST_F(CaramelSceneFile, TheBotFillsAndTiesTheConeAndTheSceneHandsOffToTheBatterWithAnInterstitialDue) {
  Open("2.CaramelCone");
  PlayToHandOff(30);
  ASSERT_EQ(opened, std::vector<std::string>{"LoadingScene"});
  EXPECT_EQ(SplashObj::LoadScene, "BatterMake");
  EXPECT_TRUE(AdTimer::ADShow);
  EXPECT_EQ(engine.store().GetInt("firsttime"), 1);
  EXPECT_FALSE(engine.Find("Cone")->activeSelf());
  EXPECT_TRUE(engine.Find("ReadyCone")->activeSelf());
  EXPECT_EQ(Presses("Bowl"), 1);
  EXPECT_EQ(Presses("Cone"), 1);
}

// The game binary itself plays the caramel line's first two scenes through the loading scene into the batter.
TEST(CaramelHeadless, TheCaramelScenesLeadThroughTheLoadingSceneToTheBatter) {
  auto run = testing::RunCakery({"--headless", "--data-dir", testing::FreshTempDir("caramel"), "--assets",
                                 kCaramelGameAssets, "--scene", "1.CaramelMaking", "--autoplay", "1", "--until-scene",
                                 "BatterMake", "--max-time", "80", "--trace", "-"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<size_t> at;
  for (const char* scene : {"1.CaramelMaking", "LoadingScene", "2.CaramelCone", "BatterMake"})
    at.push_back(run.out.find(std::string(R"("ev":"scene","name":")") + scene + "\""));
  for (size_t i = 0; i < at.size(); ++i) EXPECT_NE(at[i], std::string::npos) << i;
  for (size_t i = 1; i < at.size(); ++i) EXPECT_LT(at[i - 1], at[i]);
  EXPECT_NE(run.out.find(R"("ev":"press","path":"Stove/StoveBtn")"), std::string::npos)
      << "the stove was switched on through the input layer";
}

}  // namespace
}  // namespace cakery

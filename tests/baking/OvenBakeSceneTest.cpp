/*
 * Plays the shipped oven scene from its start to the hand-off, once without and once with the
 * remote ad break. A scene-start callback copies the ad flag and the stored firsttime as
 * LoadingScene opens, while Play steps frame by frame and latches what it sees into the fixture's
 * flags. The test then compares both sets with the chosen ad setting. Statics outlive a fixture,
 * so they are reset before each pass and again on destruction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdsRemoteSettings.h"
#include "baking/OvenBake.h"
#include "baking/OvenTestSupport.h"
#include "flow/AdTimer.h"
#include "flow/LevelMenager.h"
#include "flow/SplashObj.h"
#include "game/ScriptRegistry.h"
#include "monetization/AdsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/store/SettingsStore.h"
#include "support/EngineFixture.h"
#include "support/ShippedScenes.h"

namespace cakery {
namespace {

// The shipped oven scene, played by its own autoplay steps through the input layer; every other scene opens
// empty, so the test sees where the oven hands off to.
class OvenBakeScene : public testing::EngineFixture {
 protected:
  OvenBakeScene() {
    ResetWorld();
    engine.SetSceneLoader([this](const std::string& name) -> std::unique_ptr<Scene> {
      if (name == "OvenBake") return shipped_.Load(name);
      return std::make_unique<Scene>(name);
    });
    // The values are copied while LoadingScene starts, so nothing that runs later can change what
    // the test compares.
    engine.onSceneStarted.push_back([this](const std::string& name) {
      if (name == "LoadingScene") {
        loadingOpened = true;
        adDueAtLoading = AdTimer::ADShow;
        firstTimeAtLoading = engine.store().GetInt("firsttime");
      }
    });
    engine.store().SetInt("Vib", 1);
  }
  ~OvenBakeScene() override { ResetWorld(); }

  static void ResetWorld() { ResetGameStatics(); }

  // Plays the scene until it hands off (or 20 s pass), noting whether the ad panel came up on the way.
  void Play() {
    engine.LoadScene("OvenBake");
    Frames(2);
    ASSERT_EQ(engine.sceneName(), "OvenBake");
    // The bound is 20 * 60 = 1200 steps, so a scene that never hands off ends in failed checks
    // instead of a hang. Objects are looked up again on each step because a frame may have
    // replaced the scene, and the flags are or-ed so that a single frame's sighting counts.
    for (int i = 0; i < 20 * 60 && engine.sceneName() == "OvenBake"; ++i) {
      if (GameObject* splash = engine.Find("AdSplash")) adSplashShown = adSplashShown || splash->activeSelf();
      if (GameObject* panel = engine.Find("AdCanvas/LoadingAdPanel"))
        adPanelShown = adPanelShown || panel->activeSelf();
      if (GameObject* door = engine.Find("Oven/Door"))
        doorRan = doorRan || DoorImage(*door) == "art/oven/door_running.svg";
      Frames(1);
    }
    Frames(1);
  }
  static std::string DoorImage(const GameObject& door) { return door.GetComponent<SpriteRenderer>()->image; }

  bool loadingOpened = false;
  // The starting values are the opposite of what the test expects, so in the first pass a callback
  // that never ran cannot pass for a correct hand-off.
  bool adDueAtLoading = true;
  int firstTimeAtLoading = 0;
  bool adSplashShown = false;
  bool adPanelShown = false;
  bool doorRan = false;

 private:
  testing::ShippedScenes shipped_{engine};
};

TEST_F(OvenBakeScene, PlaysThroughToTheAfterBakeSceneWithAndWithoutTheAdBreak) {
  for (bool ovenAd : {false, true}) {
    SCOPED_TRACE(ovenAd);
    ResetWorld();
    // These flags only ever latch to true during play, so the second pass would inherit the first
    // one's sightings without this.
    loadingOpened = adSplashShown = adPanelShown = doorRan = false;
    testing::RemoteOvenAd(ovenAd);
    // Each pass has its own target, so a scene name left over from the first pass fails the
    // comparison in the second.
    LevelMenager::AfterBakeScene = ovenAd ? "3.CaramelCreamCake" : "4.CreamDecor";
    // Starting from 0 means that a 1 seen at the hand-off was written during this pass.
    engine.store().SetInt("firsttime", 0);
    Play();
    EXPECT_TRUE(doorRan) << "the oven ran";
    EXPECT_TRUE(loadingOpened);
    EXPECT_EQ(SplashObj::LoadScene, LevelMenager::AfterBakeScene);
    EXPECT_FALSE(adDueAtLoading);
    EXPECT_EQ(firstTimeAtLoading, 1);
    EXPECT_EQ(adSplashShown, ovenAd);
    EXPECT_EQ(adPanelShown, ovenAd) << "the panel asks for the interstitial only when there is a break";
    EXPECT_FALSE(OvenBake::OvenAd) << "the panel took the break";
  }
}

}  // namespace
}  // namespace cakery

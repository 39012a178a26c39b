#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ads/LoadingBetweenAd.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "support/EngineFixture.h"

namespace cakery {
namespace {

// A cake picture with everything shrunk to nothing, and the hidden ad panel the animation ends on.
class PanelAnimation : public testing::EngineFixture {
 protected:
  PanelAnimation() {
    OpenEmptyScene();
    GameObject& picture = engine.CreateObject("Picture");
    auto make = [&](const char* name, float scale) -> GameObject& {
      GameObject& part = picture.AddChild(name);
      part.transform.localScale = {scale, scale, scale};
      return part;
    };
    cake = &make("Cake", 1);
    cake->transform.localPosition = {0, 3, 0};
    bone = &make("CakeBone1", 1);
    upper = &make("UpperCream", 0);
    lower = &make("LowerCream", 0);
    ingre = &make("Ingre", 0);
    for (const char* name : {"Cream1", "Cream2", "Cream3"}) creams.push_back(&make(name, 0));
    adPanel = &engine.CreateObject("LoadingAdPanel");
    adPanel->SetActive(false);

    GameObject& holder = engine.CreateObject("PanelScript");
    holder.SetActive(false);
    script = &holder.AddComponent<LoadingBetweenAd>();
    script->Cake = cake;
    script->CakeBone1 = bone;
    script->UpperCream = upper;
    script->LowerCream = lower;
    script->Ingre = ingre;
    for (GameObject* cream : creams) script->AllCream.emplace_back(cream);
    script->LoadingAdPanel = adPanel;
    Frames(1);  // the first frame does not advance time
    holder.SetActive(true);
  }

  // Steps frames until the panel shows (or three seconds pass); the game seconds it took.
  double SecondsUntilThePanelShows() {
    double start = engine.time.time;
    for (int i = 0; i < 180 && !adPanel->activeSelf(); ++i) Frames(1);
    return engine.time.time - start;
  }

  GameObject *cake, *bone, *upper, *lower, *ingre, *adPanel;
  std::vector<GameObject*> creams;
  LoadingBetweenAd* script = nullptr;
};

TEST_F(PanelAnimation, PanelShowsOnceEveryStepHasRun) {
  // 0.2 + 0.3 + 0.2 + 0.2, 0.05 for each of the three creams, then 0.2.
  const double expected = 1.1 + 3 * 0.05;
  double took = SecondsUntilThePanelShows();
  ASSERT_TRUE(adPanel->activeSelf());
  EXPECT_GE(took, expected - 1e-9);
  EXPECT_LE(took, expected + 4 * kDt) << "each wait may end up to a frame late";
}

TEST_F(PanelAnimation, CakeLandsAndEveryPartHasGrownBeforeThePanel) {
  SecondsUntilThePanelShows();
  Frames(12);  // the last creams' and the ingredients' tweens finish
  EXPECT_FLOAT_EQ(cake->transform.localPosition.y, -1.52f);
  for (GameObject* part : {upper, lower, ingre, creams[0], creams[1], creams[2]}) {
    EXPECT_FLOAT_EQ(part->transform.localScale.x, 1.0f) << part->name;
    EXPECT_FLOAT_EQ(part->transform.localScale.y, 1.0f) << part->name;
  }
}

TEST_F(PanelAnimation, CreamsGrowInTheirListOrder) {
  // Stop as soon as the first cream starts growing: the later ones are still at zero.
  for (int i = 0; i < 120 && creams[0]->transform.localScale.x == 0; ++i) Frames(1);
  ASSERT_GT(creams[0]->transform.localScale.x, 0);
  EXPECT_EQ(creams[1]->transform.localScale.x, 0);
  EXPECT_EQ(creams[2]->transform.localScale.x, 0);
  EXPECT_GT(lower->transform.localScale.x, 0) << "the lower cream comes before the list";
  EXPECT_EQ(ingre->transform.localScale.x, 0) << "the ingredients come after it";
}

TEST_F(PanelAnimation, CakeBoneKeepsBobbing) {
  SecondsUntilThePanelShows();
  EXPECT_GT(engine.tweens().IsTweening(*bone), 0);
  float lowest = 0;
  for (int i = 0; i < 72; ++i) {
    Frames(1);
    lowest = std::min(lowest, bone->transform.localPosition.y);
  }
  EXPECT_LT(lowest, -0.3f);
  EXPECT_GE(lowest, -0.434f - 1e-4f);
}

}  // namespace
}  // namespace cakery

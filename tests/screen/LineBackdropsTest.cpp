#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/LevelMenager.h"
#include "platform/core/SpriteRenderer.h"
#include "support/GameRun.h"

namespace cakery::testing {
namespace {

// The shared batter and oven scenes in the colours of each cake line, as the level flow leaves the after-bake scene.
TEST(LineBackdrops, TheBatterAndOvenKitchensDressForTheCakeBeingMade) {
  struct Case {
    const char* afterBake;
    const char* suffix;  // of the kitchen picture
  };
  for (const char* scene : {"BatterMake", "OvenBake"}) {
    for (const Case& c : std::vector<Case>{{"3.StrawberryCream", ""},
                                           {"3.CaramelCreamCake", "_caramel"},
                                           {"2.DollCakeCream", "_doll"}}) {
      SCOPED_TRACE(std::string(scene) + " for " + c.afterBake);
      GameRun game(scene);
      LevelMenager::AfterBakeScene = c.afterBake;
      ASSERT_TRUE(game.RunUntilScene(scene, 5));
      const std::string folder = std::string(scene) == "BatterMake" ? "batter" : "oven";
      EXPECT_EQ(game.Find("Backdrop").GetComponent<SpriteRenderer>()->image,
                "art/" + folder + "/kitchen_bg" + c.suffix + ".svg");
    }
  }
}

}  // namespace
}  // namespace cakery::testing

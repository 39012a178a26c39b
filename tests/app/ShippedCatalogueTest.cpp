/*
 * Guards the cake catalogue that the game ships. The first test searches the JSON of scenes and
 * prefabs and accepts a single file as its holder. The others load the shipped scenes through the
 * engine fixture and compare the catalogue object and the selection cards with the list written
 * out here, so a change to the catalogue has to be made in this list as well.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "flow/LevelMenager.h"
#include "flow/SelectionObj.h"
#include "support/EngineFixture.h"
#include "support/ShippedScenes.h"

namespace cakery {
namespace {

namespace fs = std::filesystem;

const fs::path kShippedAssets = fs::path(CAKERY_TEST_DATA) / "../../assets";

// The six cakes as the game ships them, in the catalogue's order.
const std::vector<LevelData> kShippedCatalogue = {
    {"StrawberryCake", {"1.StrawberryCut"}, {"3.StrawberryCream"}, 0},
    {"BlueDollCake", {"1.Dollpondant"}, {"2.DollCakeCream"}, 2},
    {"Caramelcake", {"1.CaramelMaking"}, {"3.CaramelCreamCake"}, 0},
    {"PinkDollCake", {"1.Dollpondant"}, {"2.DollCakeCream"}, 0},
    {"YellowDollCake", {"1.Dollpondant"}, {"2.DollCakeCream"}, 1},
    {"YellowDollCake2", {"1.Dollpondant"}, {"2.DollCakeCream"}, 3},
};

// Walks the value depth first and stops at the first hit. An object with a "CakeName" key counts
// at once, whatever the key holds; a string counts only on an exact match; numbers, booleans and
// null do not count. So {"Next": "1.Dollpondant"} is a mention, while {"RetryScene":
// "1.Dollpondant"} is not.
bool MentionsCatalogue(const nlohmann::json& value) {
  if (value.is_object() && value.contains("CakeName")) return true;
  if (value.is_string()) {
    // Only the catalogue says which scenes start and follow the caramel and doll cakes.
    static const std::set<std::string> kCatalogueOnlyScenes = {"1.Dollpondant", "2.DollCakeCream", "1.CaramelMaking",
                                                               "3.CaramelCreamCake"};
    return kCatalogueOnlyScenes.count(value.get<std::string>()) > 0;
  }
  if (value.is_object()) {
    for (const auto& [key, item] : value.items()) {
      // A decoration scene's retry names its own cake's first scene; that copies nothing of the catalogue.
      if (key != "RetryScene" && MentionsCatalogue(item)) return true;
    }
  } else if (value.is_array()) {
    for (const auto& item : value) {
      if (MentionsCatalogue(item)) return true;
    }
  }
  return false;
}

TEST(ShippedCatalogue, OneFileHoldsTheCatalogueOfSixCakes) {
  std::vector<std::string> holders;
  for (const char* folder : {"scenes", "prefabs"}) {
    // Looks at the files directly in the folder and does not descend into subfolders.
    for (const auto& entry : fs::directory_iterator(kShippedAssets / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      // The arguments mean no callback, throw on bad JSON, and skip comments. A malformed file
      // therefore fails the test and is not passed over.
      nlohmann::json file = nlohmann::json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
      if (MentionsCatalogue(file)) holders.push_back(std::string(folder) + "/" + entry.path().filename().string());
    }
  }
  // The directory order is unspecified, which does no harm here because exactly one holder is
  // expected.
  EXPECT_EQ(holders, std::vector<std::string>{"prefabs/LevelMenager.json"});
}

class ShippedCatalogueScenes : public testing::EngineFixture {
 protected:
  // Built from the base fixture's `engine`, which is ready by then because base classes are
  // constructed before members.
  testing::ShippedScenes shipped{engine};
};

TEST_F(ShippedCatalogueScenes, EveryCatalogueSceneHasTheSameSixCakes) {
  for (const char* name : {"Mainmenu", "4.CreamDecor", "4.CaramelDecor", "Selection"}) {
    SCOPED_TRACE(name);
    auto scene = shipped.Load(name);
    GameObject* holder = scene->Find("LevelMenager");
    ASSERT_NE(holder, nullptr);
    Ref<LevelMenager> catalogue = holder->GetComponent<LevelMenager>();
    ASSERT_TRUE(catalogue);
    // Compares names, scenes, numbers and order at once, so one edited cake in one scene fails
    // here with that scene's name.
    EXPECT_EQ(catalogue->Levels, kShippedCatalogue);
  }
}

// A card's position in the selection is its index into the catalogue, so the two orders must agree.
TEST_F(ShippedCatalogueScenes, TheSelectionCardsFollowTheCataloguesOrder) {
  auto scene = shipped.Load("Selection");
  Ref<SelectionObj> selection = scene->Find("SelectionObj")->GetComponent<SelectionObj>();
  ASSERT_TRUE(selection && selection->Catalogue);
  EXPECT_FALSE(selection->Catalogue->gameObject().activeSelf()) << "the selection's catalogue never starts";
  // Stops the test before the loop indexes the cards by catalogue position.
  ASSERT_EQ(selection->AllCake.size(), kShippedCatalogue.size());
  for (size_t i = 0; i < kShippedCatalogue.size(); ++i) {
    SCOPED_TRACE(i);
    // A card is Content/<CakeName>/Looks/Revealed.
    EXPECT_EQ(selection->AllCake[i]->parent()->parent()->name, selection->Catalogue->Levels[i].CakeName);
    // Two steps up from Revealed lead over Looks to the object named after the cake. At index 1
    // both lists must therefore reach "BlueDollCake".
    EXPECT_EQ(selection->DrakCake[i]->parent()->parent()->name, selection->Catalogue->Levels[i].CakeName);
  }
}

}  // namespace
}  // namespace cakery

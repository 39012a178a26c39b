/*
 * Follows a level order from comma-separated text to a list of names and on to the marks in the
 * save store. The holder takes the text from the ad settings record while it is being added, so a
 * test sets the record first. KeepCatalogueNames then blanks names the catalogue lacks, and
 * NextLevel walks the list, marking the cake that follows; until the names have been checked it
 * marks nothing. The first holder stays the single instance across scene changes and keeps the
 * order it read.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsRemoteSettings.h"
#include "flow/FlowTestSupport.h"
#include "flow/LevelManagerOrder.h"
#include "platform/core/GameObject.h"

namespace cakery::testing {
namespace {

// A text with n commas gives n + 1 names, since empty pieces are kept: " , " becomes two empty
// names and "Caramelcake," ends with one. Only the ends of a name are trimmed, so "Pink Doll Cake"
// keeps its inner spaces.
struct SplitCase {
  const char* text;
  std::vector<std::string> names;
};

class LevelOrderSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(LevelOrderSplit, SplitsAtEveryCommaAndTrimsEachName) {
  EXPECT_EQ(LevelManagerOrder::ParseLevelOrder(GetParam().text), GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(Texts, LevelOrderSplit,
                         ::testing::Values(SplitCase{AdsRemoteSettings::kDefaultLevelOrder,
                                                     {"StrawberryCake", "BlueDollCake", "Caramelcake", "PinkDollCake",
                                                      "YellowDollCake", "YellowDollCake2"}},
                                           SplitCase{" StrawberryCake ,\tCaramelcake , BlueDollCake",
                                                     {"StrawberryCake", "Caramelcake", "BlueDollCake"}},
                                           SplitCase{"StrawberryCake,,Caramelcake",
                                                     {"StrawberryCake", "", "Caramelcake"}},
                                           SplitCase{"Caramelcake,", {"Caramelcake", ""}}, SplitCase{" , ", {"", ""}},
                                           SplitCase{"Pink Doll Cake", {"Pink Doll Cake"}}));

std::map<std::string, LevelData> CatalogueMapping() {
  std::map<std::string, LevelData> mapping;
  // A map's emplace leaves an existing key alone, so the first entry of a repeated name would win,
  // the same rule the manager follows.
  for (const LevelData& entry : DefaultCatalogue()) mapping.emplace(entry.CakeName, entry);
  return mapping;
}

class LevelOrderHolder : public FlowFixture {
 protected:
  // The order is read inside AddComponent, so UseOrder has to come first; the returned holder
  // already has its names, without a frame in between.
  LevelManagerOrder& MakeHolder(const std::string& objectName = "LevelOrder") {
    return engine.CreateObject(objectName).AddComponent<LevelManagerOrder>();
  }
  void UseOrder(const std::string& order) {
    AdsRemoteSettings record;
    record.levelOrder = order;
    AdsManager::SetRemoteSettings(record);
  }
};

TEST_F(LevelOrderHolder, ReadsTheRecordsOrderOnceAndKeepsItAcrossScenes) {
  UseOrder(" StrawberryCake , Caramelcake,,PinkDollCake");
  LevelManagerOrder& holder = MakeHolder();
  EXPECT_EQ(LevelManagerOrder::Instance.Get(), &holder);
  EXPECT_EQ(holder.levelNames, (std::vector<std::string>{"StrawberryCake", "Caramelcake", "", "PinkDollCake"}));
  EXPECT_TRUE(Logged("Fetched Level Order:  StrawberryCake , Caramelcake,,PinkDollCake"));
  EXPECT_TRUE(Logged("Number of levels loaded: 4"));
  // Sitting under the persistent root is what lets the holder outlive the OpenScene below.
  EXPECT_EQ(holder.gameObject().parent(), &engine.persistentRoot());

  UseOrder("YellowDollCake");
  engine.OpenScene(std::make_unique<Scene>("Mainmenu"));
  Frames(1);
  ASSERT_EQ(LevelManagerOrder::Instance.Get(), &holder) << "the holder outlives the scene";
  EXPECT_EQ(holder.levelNames.size(), 4u) << "a record arriving later in the run waits for the next launch";
}

TEST_F(LevelOrderHolder, ALaterCopyDestroysItselfAndTheFirstStays) {
  UseOrder("StrawberryCake,Caramelcake");
  LevelManagerOrder& first = MakeHolder("First");
  UseOrder("PinkDollCake");
  GameObject& copy = MakeHolder("Copy").gameObject();
  // The plain reference dangles once the copy is destroyed, while the Ref turns empty and can
  // still be tested after the frame.
  Ref<GameObject> copyRef(copy);
  Frames(1);
  EXPECT_FALSE(copyRef) << "the copy's object is gone";
  EXPECT_EQ(LevelManagerOrder::Instance.Get(), &first);
  EXPECT_EQ(first.levelNames, (std::vector<std::string>{"StrawberryCake", "Caramelcake"}));
}

TEST_F(LevelOrderHolder, AnEmptyOrderFallsBackToTheTwoDefaultLevels) {
  UseOrder("");
  int warnings = Log::WarningCount();
  LevelManagerOrder& holder = MakeHolder();
  // An empty text is not kept as one blank name: it gives the two default names and a single
  // warning.
  EXPECT_EQ(holder.levelNames, (std::vector<std::string>{"DefaultLevel1", "DefaultLevel2"}));
  EXPECT_EQ(Log::WarningCount(), warnings + 1);
}

TEST_F(LevelOrderHolder, NextLevelWalksTheOrderMarkingEachFollowingCakeUntilItEnds) {
  UseOrder("StrawberryCake,Caramelcake");
  LevelManagerOrder& holder = MakeHolder();
  // Without this check the names count as unchecked, and NextLevel would not store the mark for
  // Caramelcake expected below.
  holder.KeepCatalogueNames(CatalogueMapping());
  SettingsStore& store = engine.store();
  // GetNextLevel only looks ahead: the NextLevel that follows still loads StrawberryCake.
  EXPECT_EQ(holder.GetNextLevel(), std::optional<std::string>("StrawberryCake"));

  // LevelNum goes from 0 to 1: the cake at index 0 becomes the scene to load and the one at index
  // 1 is marked.
  holder.NextLevel();
  EXPECT_EQ(store.GetInt("LevelNum"), 1);
  EXPECT_EQ(store.GetInt("Caramelcake"), 1) << "the cake after it is reached";
  EXPECT_EQ(holder.nextScene, "StrawberryCake");
  EXPECT_TRUE(Logged("current level no is 1"));
  EXPECT_TRUE(Logged("Scene to Load is StrawberryCake"));
  EXPECT_EQ(holder.GetNextLevel(), std::optional<std::string>("Caramelcake"));

  holder.NextLevel();
  EXPECT_EQ(store.GetInt("LevelNum"), 2) << "at the last position it stores the order's length";
  EXPECT_FALSE(store.HasKey("StrawberryCake")) << "and marks nothing";
  EXPECT_EQ(holder.nextScene, "Caramelcake");
  EXPECT_EQ(holder.GetNextLevel(), std::nullopt);

  // LevelNum already equals the order's length of 2, so this call changes neither it nor
  // nextScene. Only levelNumber still rises.
  holder.NextLevel();
  EXPECT_EQ(store.GetInt("LevelNum"), 2);
  EXPECT_EQ(store.GetInt("levelNumber"), 3) << "every call is counted";
  EXPECT_TRUE(Logged("No more levels to load!"));
  EXPECT_EQ(holder.nextScene, "Caramelcake");
}

// The unlock marks are save keys named after cakes: a remote order must not be able to name any other key.
TEST_F(LevelOrderHolder, NamesOutsideTheCatalogueAreBlankedAndNeverStored) {
  UseOrder("StrawberryCake,UMP_isPersonalized,VisibleLevels,Levels,Caramelcake");
  LevelManagerOrder& holder = MakeHolder();
  SettingsStore& store = engine.store();
  store.SetInt("UMP_isPersonalized", 0);
  store.SetInt("VisibleLevels", 7);
  // Moves from position 0 to 1, where UMP_isPersonalized is next in line; a mark would have turned
  // its 0 into 1.
  holder.NextLevel();
  EXPECT_EQ(store.GetInt("UMP_isPersonalized"), 0) << "an unchecked order marks nothing";

  int warnings = Log::WarningCount();
  holder.KeepCatalogueNames(CatalogueMapping());
  EXPECT_EQ(holder.levelNames, (std::vector<std::string>{"StrawberryCake", "", "", "", "Caramelcake"}));
  // One warning for each of the three blanked names.
  EXPECT_EQ(Log::WarningCount(), warnings + 3);
  // The walk resumes at position 1, so four calls use up positions 1 to 4. Blank names are stepped
  // over without a mark, and the call at position 3 marks Caramelcake at index 4.
  for (int i = 0; i < 4; ++i) holder.NextLevel();
  EXPECT_EQ(store.GetInt("UMP_isPersonalized"), 0);
  EXPECT_EQ(store.GetInt("VisibleLevels"), 7);
  EXPECT_FALSE(store.HasKey("Levels"));
  EXPECT_EQ(store.GetInt("Caramelcake"), 1) << "the catalogue's cakes are still marked";
}

}  // namespace
}  // namespace cakery::testing

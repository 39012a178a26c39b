#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/DemoDirector.h"
#include "app/ServiceTestDirector.h"
#include "game/ScriptRegistry.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/scene/EngineClasses.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneLibrary.h"
#include "support/EngineFixture.h"

namespace cakery {
namespace {

class SceneFilesTest : public testing::EngineFixture {};

// The scene list names every scene file the folder has, sorted, so a new scene cannot be left off it.
TEST(SceneList, NamesEveryFileOfTheScenesFolderSorted) {
  const std::filesystem::path assets = std::filesystem::path(CAKERY_TEST_DATA) / ".." / ".." / "assets";
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(assets / "scenes"))
    if (entry.path().extension() == ".json") files.push_back(entry.path().stem().string());
  std::sort(files.begin(), files.end());
  EXPECT_GT(files.size(), 10u);
  EXPECT_EQ(SceneLibrary(assets).Names(), files) << "assets/scenes.json lists the files of assets/scenes, sorted";
}

// Every scene the game ships loads: classes, fields, references and event calls all resolve.
TEST_F(SceneFilesTest, EveryShippedSceneLoads) {
  ClassRegistry& registry = ClassRegistry::Global();
  RegisterEngineClasses(registry);
  RegisterGameScripts(registry);
  RegisterDemoClasses(registry);
  RegisterServiceTestClasses(registry);
  SceneLibrary library(std::string(CAKERY_TEST_DATA) + "/../../assets");
  std::vector<std::string> names = library.Names();
  EXPECT_GT(names.size(), 10u) << "every scene the list names";
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    try {
      EXPECT_NE(library.Load(name, nullptr), nullptr);
    } catch (const SceneError& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

}  // namespace
}  // namespace cakery

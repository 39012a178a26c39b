/*
 * Loads each scene that SceneLibrary lists in the game's own asset folder and reports those that
 * fail by name.
 */
#include <gtest/gtest.h>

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

// Every scene the game ships loads: classes, fields, references and event calls all resolve.
TEST_F(SceneFilesTest, EveryShippedSceneLoads) {
  ClassRegistry& registry = ClassRegistry::Global();
  // Scene files name their classes as text, so all four groups must be registered before the first
  // Load.
  RegisterEngineClasses(registry);
  RegisterGameScripts(registry);
  RegisterDemoClasses(registry);
  RegisterServiceTestClasses(registry);
  SceneLibrary library(std::string(CAKERY_TEST_DATA) + "/../../assets");
  std::vector<std::string> names = library.Names();
  // With an empty list the loop would check nothing and the test would pass.
  EXPECT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Caught per scene, so one broken file does not hide the others.
    try {
      EXPECT_NE(library.Load(name, nullptr), nullptr);
    } catch (const SceneError& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

}  // namespace
}  // namespace cakery

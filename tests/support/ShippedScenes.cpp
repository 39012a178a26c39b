/*
 * Connects the shipped scene files and the autoplay bot to a test's engine. The constructor fills
 * the registry, then hooks the bot to scene starts and the input phase; Load and OpenAlone supply
 * the scenes.
 */
#include "support/ShippedScenes.h"

#include "game/ScriptRegistry.h"
#include "platform/scene/EngineClasses.h"

namespace cakery::testing {

namespace {
// Fills the registry within the initialiser list, so library_ is handed one that already has its
// classes.
ClassRegistry& Registered(ClassRegistry& registry) {
  RegisterEngineClasses(registry);
  RegisterGameScripts(registry);
  return registry;
}
}  // namespace

ShippedScenes::ShippedScenes(Engine& engine, bool botPlays)
    : engine_(engine),
      library_(std::string(CAKERY_TEST_DATA) + "/../../assets", Registered(registry_)),
      bot_(engine),
      botPlays_(botPlays) {
  // Both callbacks hold this, so the object must outlive the engine's use of them.
  engine.onSceneStarted.push_back([this](const std::string&) { bot_.SceneStarted(); });
  engine.AddHook(Engine::Phase::Input, [this] {
    if (botPlays_) bot_.Tick();
  });
}

std::unique_ptr<Scene> ShippedScenes::Load(const std::string& name) {
  return library_.Load(name, &engine_.persistentRoot());
}

void ShippedScenes::OpenAlone(const std::string& name, std::vector<std::string>& asked) {
  // asked is held by reference and must live as long as the loader; name is copied.
  engine_.SetSceneLoader([this, name, &asked](const std::string& wanted) -> std::unique_ptr<Scene> {
    asked.push_back(wanted);
    if (wanted == name) return Load(wanted);
    return std::make_unique<Scene>(wanted);
  });
  engine_.LoadScene(name);
}

}  // namespace cakery::testing

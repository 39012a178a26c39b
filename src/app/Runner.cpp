#include "app/Runner.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "app/AutoplayBot.h"
#include "app/InputPlayer.h"
#include "app/InputScript.h"
#include "game/ScriptRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/scene/EngineClasses.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/store/SettingsStore.h"

namespace cakery {

namespace {
constexpr const char* kFirstScene = "Splash";
constexpr const char* kFallbackScene = "Mainmenu";
constexpr const char* kBootScene = "Boot";
// A headless run with nothing to wait for still ends: after its input script, or after this long.
constexpr double kIdleRunSeconds = 60.0;

void CheckConfig(const std::string& file) {
  std::ifstream in(file);
  if (!in) {
    Log::Warning("no game configuration at " + file + "; using built-in defaults");
    return;
  }
  try {
    nlohmann::json config = nlohmann::json::parse(in, nullptr, true, true);
    if (!config.is_object()) throw SceneError(file, {"the configuration must be a JSON object"});
  } catch (const nlohmann::json::parse_error& e) {
    throw SceneError(file, {std::string("the configuration is not valid JSON: ") + e.what()});
  }
}
}  // namespace

int Runner::Run() {
  if (!options_.headless) {
    std::cerr << "cakery: this build has no window yet; run it with --headless\n";
    return kExitInternalError;
  }
  return RunHeadless();
}

int Runner::RunHeadless() {
  RegisterEngineClasses(ClassRegistry::Global());
  RegisterGameScripts(ClassRegistry::Global());

  Engine engine;
  if (!options_.traceFile.empty() && !engine.trace.Open(options_.traceFile)) {
    std::cerr << "cakery: cannot write the trace to " << options_.traceFile << "\n";
    return kExitBadUsage;
  }
  Log::AttachTrace(&engine.trace);
  struct Detach {
    ~Detach() { Log::AttachTrace(nullptr); }
  } detach;

  engine.random.Seed(options_.seed);
  engine.device.screenWidth = options_.screenWidth;
  engine.device.screenHeight = options_.screenHeight;
  engine.device.dpi = options_.dpi;
  engine.device.memoryMb = options_.memoryMb;
  engine.device.online = !options_.offline;
  CheckConfig(options_.configFile);
  engine.SetStore(SettingsStore::Open(std::filesystem::path(options_.dataDir) / "settings.db"));

  SceneLibrary library(std::filesystem::path(options_.assetsDir));
  engine.SetSceneLoader([&](const std::string& name) -> std::unique_ptr<Scene> {
    if (library.Exists(name)) return library.Load(name, &engine.persistentRoot());
    if (name != kFallbackScene && library.Exists(kFallbackScene)) {
      Log::Error("no scene named \"" + name + "\"; opening " + kFallbackScene + " instead");
      return library.Load(kFallbackScene, &engine.persistentRoot());
    }
    Log::Error("no scene named \"" + name + "\"; staying in " + engine.sceneName());
    return nullptr;
  });

  if (library.Exists(kBootScene)) engine.OpenPersistent(library.Load(kBootScene, nullptr));
  std::string first = options_.startScene.empty() ? kFirstScene : options_.startScene;
  if (!library.Exists(first))
    throw SceneError(library.FileFor(first).string(), {"no scene named \"" + first + "\" to start at"});
  engine.OpenScene(library.Load(first, &engine.persistentRoot()));

  std::optional<InputPlayer> player;
  if (!options_.inputScript.empty()) player.emplace(engine, InputScript::ParseFile(options_.inputScript));
  std::optional<AutoplayBot> bot;
  if (options_.autoplayLevels) bot.emplace(engine);

  bool waitsForSomething = !options_.untilScene.empty() || options_.autoplayLevels.has_value();
  int levelsStarted = 0;
  engine.onSceneStarted.push_back([&](const std::string& name) {
    if (player) player->SceneStarted(name);
    if (bot) bot->SceneStarted();
    if (name == options_.untilScene) engine.Quit(kExitDone);
  });
  engine.onSignal.push_back([&](const std::string& signal) {
    if (signal == "LevelStarted" && options_.autoplayLevels && ++levelsStarted >= *options_.autoplayLevels)
      engine.Quit(kExitDone);
  });
  engine.AddHook(Engine::Phase::Input, [&] {
    if (player) player->Tick();
    if (bot) bot->Tick();
  });

  double limit = options_.maxTime.value_or(kIdleRunSeconds);
  try {
    while (!engine.QuitRequested()) {
      engine.Step(options_.fixedDt);
      if (engine.QuitRequested()) break;
      if (!waitsForSomething && !options_.maxTime && player && player->Finished()) {
        engine.Quit(kExitDone);
      } else if (engine.time.time + 1e-9 >= limit && (options_.maxTime || !waitsForSomething)) {
        if (waitsForSomething) Log::Warning("the run reached --max-time before its stop condition");
        engine.Quit(waitsForSomething ? kExitStopConditionUnmet : kExitDone);
      }
    }
  } catch (const SceneError& e) {
    // A scene opened mid-run was broken: say where, and end the run as bad data.
    std::cerr << "cakery: " << e.what() << "\n";
    engine.trace.Emit("exit", {{"code", kExitBadData}});
    return kExitBadData;
  } catch (const AutoplayError& e) {
    std::cerr << "cakery: " << e.what() << "\n";
    engine.trace.Emit("exit", {{"code", kExitBadData}});
    return kExitBadData;
  }
  if (!options_.screenshotFile.empty())
    Log::Warning("no screenshot: this build draws nothing headless yet");
  engine.trace.Emit("exit", {{"code", engine.ExitCode()}});
  return engine.ExitCode();
}

}  // namespace cakery

#include "app/Session.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/DemoDirector.h"
#include "app/InputScript.h"
#include "app/ServiceTestDirector.h"
#include "game/ScriptRegistry.h"
#include "monetization/ThreadDispatcher.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/AssetRoots.h"
#include "platform/core/BoundedFile.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/scene/EngineClasses.h"
#include "platform/scene/SceneError.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlRumble.h"
#include "platform/services/AdSdkConfig.h"
#include "platform/services/BackgroundWork.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/ServiceLogger.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebMainLoop.h"
#endif

namespace cakery {

namespace {
constexpr const char* kFirstScene = "Splash";
constexpr const char* kFallbackScene = "Mainmenu";
constexpr const char* kBootScene = "Boot";
// A headless run with nothing to wait for still ends: after its input script, or after this long.
constexpr double kIdleRunSeconds = 60.0;

std::string ConfigProblem(const std::string& file, std::string_view key, std::string_view reason) {
  return SceneError::Describe(file, "", "", key, reason);
}

// Every value the game reads from the configuration is checked at start, so a wrong kind never surfaces mid-play.
void ValidateConfig(const nlohmann::json& config, const std::string& file) {
  for (const char* key : {"privacyPolicyUrl", "storePageUrl", "remoteConfigUrl", "attributionPartnerId"}) {
    auto it = config.find(key);
    if (it != config.end() && !it->is_string())
      throw SceneError(file, {ConfigProblem(file, key, std::string("must be a text, not ") + it->type_name())});
  }
  auto version = config.find("version");
  if (version != config.end() && !version->is_number_integer())
    throw SceneError(file, {ConfigProblem(file, "version", std::string("must be a whole number, not ") +
                                                               version->type_name())});
  try {
    (void)AdSdkConfig::FromJson(config);
  } catch (const std::invalid_argument& e) {
    throw SceneError(file, {file + ": " + e.what()});
  }
}

nlohmann::json ReadConfig(const std::string& file) {
  std::string text;
  try {
    text = BoundedFile::Read(file);
  } catch (const BoundedFileError& e) {
    if (e.reason() != BoundedFileError::Reason::Missing) throw SceneError(file, {e.what()});
    Log::Warning("no game configuration at " + file + "; using built-in defaults");
    return nlohmann::json::object();
  }
  nlohmann::json config;
  try {
    config = JsonText::Parse(text, JsonText::Comments::Allowed);
  } catch (const JsonTextError& e) {
    throw SceneError(file, {ConfigProblem(file, "", std::string("the configuration is not valid JSON: ") + e.what())});
  }
  if (!config.is_object()) throw SceneError(file, {ConfigProblem(file, "", "the configuration must be a JSON object")});
  ValidateConfig(config, file);
  return config;
}

}  // namespace

// Keeps a reference to the options, so they must outlive the session.
Session::Session(const RunOptions& options) : options_(options), library_(std::filesystem::path(options.assetsDir)) {}

Session::~Session() {
  Services::Reset();
  // The log points at the trace inside engine, which is destroyed after this body, so it has to
  // let go first.
  Log::AttachTrace(nullptr);
}

void Session::RegisterClasses() {
  static const bool registered = [] {
    RegisterEngineClasses(ClassRegistry::Global());
    RegisterGameScripts(ClassRegistry::Global());
    RegisterDemoClasses(ClassRegistry::Global());
    RegisterServiceTestClasses(ClassRegistry::Global());
    return true;
  }();
  (void)registered;
}

// A part for a scene the game does not have would never play: the script is wrong, not the run.
InputScript Session::CheckedScript(InputScript script) const {
  for (const InputScene& part : script.Scenes()) {
    if (!part.scene.empty() && !library_.Exists(part.scene))
      throw InputScriptError(script.SourceName() + ":" + std::to_string(part.line) + ": no scene named \"" +
                                 part.scene + "\"",
                             part.line);
  }
  return script;
}

std::unique_ptr<Scene> Session::Load(const std::string& name, GameObject* persistent) {
  return library_.Load(name, persistent);
}

// Sound, vibration, the browser and the network: the machine's own in the window, stand-ins headless.
void Session::OpenDevice(bool window) {
  auto roots = AudioSystem::DefaultSearchRoots(options_.assetsDir);
  if (AssetRoots::FindFolder(roots, "sounds").empty()) {
    std::string looked;
    for (const auto& root : roots) looked += (looked.empty() ? "" : ", ") + (root / "sounds").string();
    Log::Warning("no sounds folder in " + looked + "; the game plays without sound");
  }
  engine.SetAudio(window ? SdlAudio::Open(roots) : AudioSystem::Silent(roots));
  auto services = std::make_unique<Services>(!window);
  if (window) services->haptics.SetRumble(std::make_unique<SdlRumble>());
  services->network.ForceOffline(window && options_.offline);
  Services::Install(std::move(services));
  if (!window) {
    // Work handed to other threads never races the simulated clock: what the frame handed over before the
    // dispatcher drains is done before that drain, and what it handed over later is done before the next frame.
    engine.AddHook(Engine::Phase::Dispatch, [] { BackgroundWork::WaitForAll(); });
    engine.AddHook(Engine::Phase::EndOfFrame, [] { BackgroundWork::WaitForAll(); });
    // An action the dispatcher runs may hand work over too (the remote values' activation): done in that drain.
    ThreadDispatcher::SetAfterEachAction([] { BackgroundWork::WaitForAll(); });
  } else {
    ThreadDispatcher::SetAfterEachAction(nullptr);
  }
}

std::optional<int> Session::Open(bool window) {
  if (!options_.traceFile.empty() && !engine.trace.Open(options_.traceFile)) {
    std::cerr << "cakery: cannot write the trace to " << options_.traceFile << "\n";
    return kExitBadUsage;
  }
  Log::AttachTrace(&engine.trace);
  Log::SetVerbose(options_.verbose);
  ServiceLogger::SetEcho(options_.verbose);

  engine.random.Seed(options_.seed);
  if (!window) {
    engine.device.screenWidth = options_.screenWidth;
    engine.device.screenHeight = options_.screenHeight;
  }
  // A window has already taken the density from its display, unless --dpi said otherwise.
  if (!window || options_.dpiGiven) engine.device.dpi = options_.dpi;
  engine.device.memoryMb = DeviceInfo::MemoryMb(options_.memoryMb, !window);
  engine.device.online = !options_.offline;
  nlohmann::json config = ReadConfig(options_.configFile);
  engine.SetStore(SettingsStore::Open(std::filesystem::path(options_.dataDir) / "settings.db"));
  ServiceLogger::Configure(options_.stateDir);
  OpenDevice(window);
  gameServices_.emplace(engine, GameServicesSetup{config, options_.configFile, options_.dataDir, options_.assetsDir,
                                                  options_.remoteConfigUrl, !window, options_.seed});

  engine.SetSceneLoader([this](const std::string& name) -> std::unique_ptr<Scene> {
    if (library_.Exists(name)) return Load(name, &engine.persistentRoot());
    // A missing scene is a fault in the game's data: the log's errors reach standard error.
    if (name != kFallbackScene && library_.Exists(kFallbackScene)) {
      Log::Error("no scene named \"" + name + "\"; opening " + kFallbackScene + " instead");
      return Load(kFallbackScene, &engine.persistentRoot());
    }
    Log::Error("no scene named \"" + name + "\"; staying in " + engine.sceneName());
    return nullptr;
  });

  if (!options_.untilScene.empty() && !library_.Exists(options_.untilScene)) {
    std::cerr << "cakery: --until-scene: no scene named \"" << options_.untilScene << "\"\n";
    return kExitBadUsage;
  }
  if (!options_.inputScript.empty())
    player_.emplace(engine, CheckedScript(InputScript::ParseFile(options_.inputScript)));

  if (library_.Exists(kBootScene)) engine.OpenPersistent(Load(kBootScene, nullptr));
  std::string first = options_.startScene.empty() ? kFirstScene : options_.startScene;
  if (!library_.Exists(first))
    throw SceneError(library_.FileFor(first).string(), {"no scene named \"" + first + "\" to start at"});
  engine.OpenScene(Load(first, &engine.persistentRoot()));

  if (options_.autoplayLevels) bot_.emplace(engine);

  waitsForSomething_ = !options_.untilScene.empty() || options_.autoplayLevels.has_value();
  engine.onSceneStarted.push_back([this](const std::string& name) {
    if (player_) player_->SceneStarted(name);
    if (bot_) bot_->SceneStarted();
    if (name == options_.untilScene) engine.Quit(kExitDone);
  });
  engine.onSignal.push_back([this](const std::string& signal) {
    if (signal == "LevelStarted" && options_.autoplayLevels && ++levelsStarted_ >= *options_.autoplayLevels)
      engine.Quit(kExitDone);
  });
  engine.AddHook(Engine::Phase::Input, [this] {
    if (player_) player_->Tick();
    if (bot_) bot_->Tick();
  });
  engine.AddHook(Engine::Phase::EndOfFrame, [this] { ui.EndFrame(); });
  return std::nullopt;
}

void Session::CheckStop(bool headless) {
  // A quit already asked for keeps its exit code; the time limit must not replace it.
  if (engine.QuitRequested()) return;
  // The end of the input script ends the run only if neither a stop condition nor maxTime was
  // given.
  if (headless && !waitsForSomething_ && !options_.maxTime && player_ && player_->Finished()) {
    engine.Quit(kExitDone);
    return;
  }
  // In the window the player ends the run, unless --max-time says when.
  if (!headless && !options_.maxTime) return;
  // With maxTime 10 and untilScene not reached, the run ends at 10 with kExitStopConditionUnmet.
  // Headless with neither, it ends at 60 with kExitDone, even if an input script is still playing.
  // Headless with a stop condition but no maxTime, there is no limit. The 1e-9 absorbs rounding:
  // ten steps of 0.1 add up to slightly less than 1.
  double limit = options_.maxTime.value_or(kIdleRunSeconds);
  if (engine.time.unscaledTime + 1e-9 >= limit && (options_.maxTime || !waitsForSomething_)) {
    if (waitsForSomething_) Log::Warning("the run reached --max-time before its stop condition");
    engine.Quit(waitsForSomething_ ? kExitStopConditionUnmet : kExitDone);
  }
}

std::optional<int> Session::GuardedFrame(const std::function<void()>& frame) {
  // Broken data met mid-run (a scene opened later, a bot step, an input-script action): say where, end as bad data.
  auto badData = [this](const std::exception& e) {
    std::cerr << "cakery: " << e.what() << "\n";
    engine.trace.Emit("exit", {{"code", kExitBadData}});
    return kExitBadData;
  };
  try {
    frame();
  } catch (const SceneError& e) {
    return badData(e);
  } catch (const AutoplayError& e) {
    return badData(e);
  } catch (const InputScriptError& e) {
    return badData(e);
  }
  return std::nullopt;
}

#ifdef __EMSCRIPTEN__
int Session::Play(const std::function<void()>& frame, const std::function<int()>& finish, bool simulatedClock) {
  // A simulated clock need not wait for the screen: a batch of its frames per browser frame.
  constexpr int kSimulatedFramesPerBrowserFrame = 120;
  auto failed = std::make_shared<std::optional<int>>();
  WebMainLoop::Run(
      [this, frame, failed] {
        *failed = GuardedFrame(frame);
        return !*failed && !engine.QuitRequested();
      },
      [failed, finish] { return *failed ? **failed : finish(); },
      simulatedClock ? kSimulatedFramesPerBrowserFrame : 1);
}
#else
int Session::Play(const std::function<void()>& frame, const std::function<int()>& finish, bool) {
  while (!engine.QuitRequested()) {
    if (std::optional<int> failed = GuardedFrame(frame)) return *failed;
  }
  return finish();
}
#endif

int Session::Finish() {
  engine.trace.Emit("exit", {{"code", engine.ExitCode()}});
  return engine.ExitCode();
}

}  // namespace cakery

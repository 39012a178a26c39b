/*
 * Runs a whole headless game session inside a test. The constructor fills the options, seeds the
 * settings and opens the session; after that the test moves time on only by stepping frames. Tap
 * and Drag resolve their target through Find, queue input at a screen point and step frames so
 * that the engine can take it in. What happened is read back from the trace file: TraceLines feeds
 * Events, which feeds Scenes.
 */
#include "support/GameRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "game/ScriptRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "support/RunProgram.h"

namespace cakery::testing {

namespace {
const std::string kRepo = std::string(CAKERY_TEST_DATA) + "/../..";
}

GameRun::GameRun(const Setup& setup) {
  Session::RegisterClasses();
  // Statics outlive a session, and several runs can share one test process, so they are reset here
  // and again in the destructor.
  ResetGameStatics();
  options_.headless = true;
  options_.dataDir = setup.dataDir.empty() ? FreshTempDir("game") : setup.dataDir;
  options_.stateDir = options_.dataDir;
  if (!setup.keys.empty()) {
    // The store handle ends with this block, before the session is opened on the same folder.
    auto earlier = SettingsStore::Open(options_.dataDir + "/settings.db");
    for (const auto& [key, value] : setup.keys) earlier->SetInt(key, value);
  }
  if (setup.autoplay) options_.autoplayLevels = 1;
  options_.offline = setup.offline;
  options_.assetsDir = kRepo + "/assets";
  options_.configFile = kRepo + "/config/game.json";
  options_.startScene = setup.startScene;
  options_.traceFile = options_.dataDir + "/trace.jsonl";
  if (setup.screenWidth > 0) options_.screenWidth = setup.screenWidth;
  if (setup.screenHeight > 0) options_.screenHeight = setup.screenHeight;
  if (setup.dpi > 0) options_.dpi = setup.dpi;
  session_ = std::make_unique<Session>(options_);
  auto failed = session_->Open(false);
  // A value in the optional is an exit code. EXPECT records the failure but does not stop the
  // constructor.
  EXPECT_FALSE(failed.has_value()) << "the game did not start: exit " << failed.value_or(0);
}

GameRun::~GameRun() {
  // The session goes first, so its teardown still sees the statics as the run left them.
  session_.reset();
  ResetGameStatics();
}

GameObject& GameRun::Find(const std::string& path) {
  GameObject* found = engine().Find(path);
  EXPECT_NE(found, nullptr) << "no object " << path << " in " << engine().sceneName();
  // The caller needs a reference even when the lookup fails, so all failed lookups share this one
  // object and the test carries on, already marked as failed.
  static GameObject missing("missing");
  return found ? *found : missing;
}

void GameRun::Frames(int n) {
  for (int i = 0; i < n; ++i) engine().Step(kDt);
}

bool GameRun::RunUntilScene(const std::string& name, double maxSeconds) {
  // Real time: a popup that pauses the game must not keep the wait from ending.
  double until = engine().time.unscaledTime + maxSeconds;
  // The name is checked only after a step, so a scene that is already open still costs two frames,
  // and a limit of zero steps none and returns false.
  while (engine().time.unscaledTime < until) {
    Frames(1);
    if (engine().sceneName() == name) {
      Frames(1);  // the scene's first frame: it has started and the trace has announced it
      return true;
    }
  }
  return false;
}

void GameRun::Tap(const std::string& path) {
  // The point is taken once, so the release lands where the press did even if the object moves or
  // disappears in between.
  Vec2 at = engine().input().TargetPoint(Find(path));
  engine().input().QueuePress(at);
  Frames(2);
  engine().input().QueueRelease(at);
  Frames(2);
}

void GameRun::Drag(const std::string& path, float dx, float dy, int frames) {
  Vec2 from = engine().input().TargetPoint(Find(path));
  engine().input().QueuePress(from);
  Frames(1);
  for (int i = 1; i <= frames; ++i) {
    // Counting from 1 makes the last move land on the full offset: with dx 100 over 20 frames the
    // moves are at 5, 10 and so on up to 100.
    engine().input().QueueMove({from.x + dx * i / frames, from.y + dy * i / frames});
    Frames(1);
  }
  engine().input().QueueRelease({from.x + dx, from.y + dy});
  Frames(1);
}

std::vector<std::string> GameRun::TraceLines() const {
  std::ifstream in(options_.traceFile);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> GameRun::Events(const std::string& kind) const {
  std::vector<std::string> out;
  for (const std::string& line : TraceLines()) {
    // With exceptions off, a line that is not valid JSON gives a discarded value, which is not an
    // object and is skipped.
    auto event = nlohmann::json::parse(line, nullptr, false);
    if (event.is_object() && event.value("ev", "") == kind) out.push_back(line);
  }
  return out;
}

std::vector<std::string> GameRun::Scenes() const {
  std::vector<std::string> names;
  // Events has already parsed each of these lines, so this throwing parse cannot meet malformed
  // text.
  for (const std::string& line : Events("scene")) names.push_back(nlohmann::json::parse(line).value("name", ""));
  return names;
}

}  // namespace cakery::testing

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Session.h"
#include "platform/store/SettingsStore.h"

namespace cakery::testing {

// The real game in the test process: the shipped scenes, Boot.json and config/game.json, a fresh data folder
// (or a given one, to play a second launch), headless with a fixed frame time and the trace kept in a file.
// Tests press objects through the input layer, step frames and look at the store, the objects and the trace.
class GameRun {
 public:
  static constexpr double kDt = 1.0 / 60.0;

  struct Setup {
    std::string startScene;  // "" for the splash
    std::string dataDir;     // "" for a fresh folder
    bool autoplay = false;   // the bot plays each scene's autoplay steps
    // Stored before the first scene loads, as an earlier launch would have left them.
    std::vector<std::pair<std::string, int>> keys;
    // The screen the game believes it has (0: the default 1920 x 1080 at 320 dpi).
    int screenWidth = 0, screenHeight = 0, dpi = 0;
  };
  // Starts the game; the first frame is not stepped.
  explicit GameRun(const Setup& setup);
  explicit GameRun(const std::string& startScene = "") : GameRun(StartingAt(startScene)) {}
  static Setup StartingAt(const std::string& scene) {
    Setup setup;
    setup.startScene = scene;
    return setup;
  }
  ~GameRun();

  Engine& engine() { return session_->engine; }
  SettingsStore& store() { return engine().store(); }
  const std::string& dataDir() const { return options_.dataDir; }
  // The object at a path of the running scene or of the objects kept across scenes; fails the test if missing.
  GameObject& Find(const std::string& path);

  void Frames(int n);
  // Steps until the scene has opened and run its first frame; false if not within the limit (real seconds).
  bool RunUntilScene(const std::string& name, double maxSeconds = 30);
  // Presses and releases at the object's centre, a few frames apart, through the input layer.
  void Tap(const std::string& path);
  // Presses at the object's centre, moves by (dx, dy) screen pixels over the given frames, and releases.
  void Drag(const std::string& path, float dx, float dy, int frames = 20);

  // The trace so far, one JSON text a line; and the lines of one event kind ("scene", "store", "analytics"...).
  std::vector<std::string> TraceLines() const;
  std::vector<std::string> Events(const std::string& kind) const;
  // The names of the scenes opened so far, in order.
  std::vector<std::string> Scenes() const;

 private:
  RunOptions options_;
  std::unique_ptr<Session> session_;
};

}  // namespace cakery::testing

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/AutoplayBot.h"
#include "app/CommandLine.h"
#include "app/InputPlayer.h"
#include "game/GameServices.h"
#include "platform/core/Engine.h"
#include "platform/render/ImmediateUi.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/services/Toast.h"

namespace cakery {

// Everything a run sets up before its first frame, in the window or headless, and the conditions that end it.
class Session {
 public:
  explicit Session(const RunOptions& options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Registers every engine component and game script class under its scene-file name, once a process.
  static void RegisterClasses();

  // Opens the trace, the device, the store, the boot objects and the first scene; an exit code if it cannot.
  // A window keeps the screen size it gave the device.
  std::optional<int> Open(bool window);
  // After a frame: quits when a stop condition says so. Headless, a run with nothing to wait for ends too.
  void CheckStop(bool headless);
  // Runs frames until the engine quits, then finish, and returns what finish returns; a broken scene met mid-run
  // ends it as bad data (that code returned, finish not run). In the browser the page's frame loop runs the frames,
  // simulated-clock frames many to a browser frame, and Play never returns: what frame and finish use must outlive
  // the function that calls it (on the heap, not on its stack).
  int Play(const std::function<void()>& frame, const std::function<int()>& finish, bool simulatedClock);
  // Records the exit and returns the exit code.
  int Finish();

  Engine engine;
  Toast toast{engine};
  ImmediateUi ui;

 private:
  std::unique_ptr<Scene> Load(const std::string& name, GameObject* persistent);
  InputScript CheckedScript(InputScript script) const;
  void OpenDevice(bool window);
  // One frame; the exit code when broken data met in it ends the run.
  std::optional<int> GuardedFrame(const std::function<void()>& frame);

  const RunOptions& options_;
  SceneLibrary library_;
  std::optional<InputPlayer> player_;
  std::optional<AutoplayBot> bot_;
  bool waitsForSomething_ = false;
  int levelsStarted_ = 0;
  // Last, so it stops its threads first, while the engine still stands.
  std::optional<GameServices> gameServices_;
};


}  // namespace cakery

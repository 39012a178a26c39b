#include "app/Runner.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/FrameStats.h"
#include "app/ScenePictures.h"
#include "app/Session.h"
#include "flow/SceneHandoff.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/SceneDrawer.h"
#include "platform/sdl/ImageCache.h"
#include "platform/sdl/SdlAssetPackage.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlLog.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/services/Services.h"

namespace cakery {

namespace {

// Draws the frame with the software renderer, off-screen, and writes it as a PNG.
void WriteScreenshot(const DrawList& frame, const std::string& assetsDir, const std::string& file) {
  auto renderer = SdlRenderer::Offscreen(frame.width, frame.height, assetsDir);
  if (!renderer) return;
  renderer->Draw(frame);
  renderer->Screenshot(file);
}

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The --frame-stats report, when asked for; a file that cannot be written stops the run before it starts.
struct FrameReport {
  std::unique_ptr<FrameStats> stats;
  bool failed = false;

  explicit FrameReport(const std::string& file) {
    if (file.empty()) return;
    stats = std::make_unique<FrameStats>(file);
    if (!stats->IsOpen()) {
      std::cerr << "cakery: --frame-stats: cannot write " << file << "\n";
      failed = true;
    }
  }
  void Record(const Engine& engine, double milliseconds) {
    if (stats) stats->Record(engine.sceneName(), milliseconds);
  }
  ~FrameReport() {
    if (stats && !failed) std::cerr << stats->Report();
  }
};

// The window's size: the one --screen gives, else 1280 x 720 (the headless 1920x1080 is no window's default).
std::pair<int, int> WindowSize(const RunOptions& options) {
  if (!options.screenGiven) return {SdlWindow::kDefaultWidth, SdlWindow::kDefaultHeight};
  return {options.screenWidth, options.screenHeight};
}

// What a run in the window keeps from its first frame to its last. Held on the heap: in the browser the frames
// are called by the page after the function that opened the window has handed the loop over.
struct WindowRun {
  explicit WindowRun(const RunOptions& options) : options(options), report(options.frameStatsFile), session(options) {}
  const RunOptions& options;
  FrameReport report;
  Session session;
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<SdlRenderer> renderer;
  std::optional<ScenePictures> pictures;
  std::optional<SceneDrawer> drawer;
  Clock::time_point previous = Clock::now();

  void Frame() {
    Engine& engine = session.engine;
    Clock::time_point start = Clock::now();
    if (!window->PumpEvents()) {
      engine.Quit(kExitDone);
      return;
    }
    if (window->TakeResized()) renderer->images().ScreenResized();
    if (window->TakeExposed()) renderer->RequestRedraw();
    // While the player is away the game waits, silent; the ad and consent stand-ins keep their own clock.
    const bool away = window->Away();
    if (away != engine.pause.Holds(GamePause::Reason::WindowAway)) {
      engine.pause.Set(GamePause::Reason::WindowAway, away);
      Log::Info(away ? "the window is away: the game waits" : "the window is back: the game goes on");
    }
    engine.Step(std::chrono::duration<double>(start - previous).count());
    previous = start;
    renderer->Present();
    report.Record(engine, MillisecondsSince(start));
    session.CheckStop(false);
#ifndef __EMSCRIPTEN__
    // The browser paces its own frames and must never be kept waiting.
    if (away) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (engine.time.targetFrameRate > 0)
      std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(1.0 / engine.time.targetFrameRate)));
#endif
  }

  int Finish() {
    if (!options.screenshotFile.empty()) renderer->Screenshot(options.screenshotFile);
    return session.Finish();
  }
};

int RunInWindow(const RunOptions& options) {
  if (std::string driver = SdlDisplay::UnaskedInvisibleDriver(); !driver.empty()) {
    std::cerr << "cakery: no display to show the game's window on (neither DISPLAY nor WAYLAND_DISPLAY leads to "
                 "one).\nRun it with --headless; or, to run the window unseen on purpose, set SDL_VIDEODRIVER="
              << driver << ".\n";
    return kExitBadUsage;
  }
#ifdef __GLIBC__
  // Pictures are large blocks let go as scenes change: each goes back to the system, so memory falls again.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  auto run = std::make_unique<WindowRun>(options);
  if (run->report.failed) return kExitBadUsage;
  Session& session = run->session;
  Engine& engine = session.engine;
  auto [width, height] = WindowSize(options);
  run->window = SdlWindow::Open(engine, width, height);
  if (run->window) run->renderer = SdlRenderer::ForWindow(run->window->Handle(), options.assetsDir);
  if (!run->renderer) {
    std::cerr << "cakery: cannot open the game's window here; run it with --headless\n";
    return kExitInternalError;
  }
  SdlWindow& window = *run->window;
  window.SetIcon((std::filesystem::path(options.assetsDir) / "art" / "icon" / "cakery.svg").string());
  window.SetPointerFilter(
      [&session](Input::Phase phase, int id, Vec2 at) { return session.ui.HandlePointer(phase, id, at); });
  // F9 pretends the network is gone (or back), to try the game's offline behaviour by hand.
  window.SetFunctionKeyHandler([](int n) {
    if (n != 9) return;
    NetworkReachability& network = Services::Current().network;
    network.ForceOffline(!network.ForcedOffline());
    Log::Info(network.ForcedOffline() ? "network forced offline (F9)" : "network back (F9)");
  });
  run->pictures.emplace(engine, run->renderer->images(), options.assetsDir,
                        std::vector<std::string>{SceneHandoff::kLoadingScene});
  if (auto failed = session.Open(true)) return *failed;

  SceneDrawer& drawer = run->drawer.emplace(engine, &session.ui, &session.toast);
  // Only a screen that changed is drawn and shown: an idle screen costs next to nothing.
  SdlRenderer& renderer = *run->renderer;
  engine.onSceneStarted.push_back([&renderer](const std::string&) { renderer.HoldForPictures(); });
  engine.AddHook(Engine::Phase::Draw, [&renderer, &drawer] { renderer.DrawChanged(drawer.Build()); });
  run->previous = Clock::now();
  WindowRun& state = *run;
#ifdef __EMSCRIPTEN__
  run.release();  // the page's frame loop calls it until the page goes
#endif
  return session.Play([&state] { state.Frame(); }, [&state] { return state.Finish(); }, false);
}

// What a headless run keeps from its first frame to its last, on the heap for the same reason as WindowRun.
struct HeadlessRun {
  explicit HeadlessRun(const RunOptions& options)
      : options(options), report(options.frameStatsFile), session(options) {}
  const RunOptions& options;
  FrameReport report;
  Session session;
  // Only a screenshot needs frames drawn: the draw list of each frame is kept, and the last one rendered.
  std::optional<SceneDrawer> drawer;
  DrawList last;

  void Frame() {
    Clock::time_point start = Clock::now();
    session.engine.Step(options.fixedDt);
    report.Record(session.engine, MillisecondsSince(start));
    session.CheckStop(true);
  }
  int Finish() {
    if (drawer) WriteScreenshot(last, options.assetsDir, options.screenshotFile);
    return session.Finish();
  }
};
}  // namespace

int Runner::Run() {
  SdlLog::Install();
  SdlAssetPackage::Install();
  Session::RegisterClasses();
  if (!options_.headless) return RunInWindow(options_);
  return RunHeadless();
}

int Runner::RunHeadless() {
  auto run = std::make_unique<HeadlessRun>(options_);
  if (run->report.failed) return kExitBadUsage;
  Session& session = run->session;
  Engine& engine = session.engine;
  if (auto failed = session.Open(false)) return *failed;
  HeadlessRun& state = *run;
  if (!options_.screenshotFile.empty()) {
    state.drawer.emplace(engine, &session.ui, &session.toast);
    engine.AddHook(Engine::Phase::Draw, [&state] { state.last = state.drawer->Build(); });
  }
#ifdef __EMSCRIPTEN__
  run.release();  // the page's frame loop calls it until the run ends
#endif
  return session.Play([&state] { state.Frame(); }, [&state] { return state.Finish(); }, true);
}

}  // namespace cakery

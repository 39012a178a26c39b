#include "app/Runner.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/ScenePictures.h"
#include "app/Session.h"
#include "flow/SceneHandoff.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/SceneDrawer.h"
#include "platform/sdl/ImageCache.h"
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

// The window's size: 1280 x 720, unless --screen asked for another size than the headless default.
std::pair<int, int> WindowSize(const RunOptions& options) {
  RunOptions defaults;
  if (options.screenWidth == defaults.screenWidth && options.screenHeight == defaults.screenHeight)
    return {SdlWindow::kDefaultWidth, SdlWindow::kDefaultHeight};
  return {options.screenWidth, options.screenHeight};
}

int RunInWindow(const RunOptions& options) {
  using Clock = std::chrono::steady_clock;
#ifdef __GLIBC__
  // Pictures are large blocks let go as scenes change: each goes back to the system, so memory falls again.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  Session session(options);
  Engine& engine = session.engine;
  auto [width, height] = WindowSize(options);
  std::unique_ptr<SdlWindow> window = SdlWindow::Open(engine, width, height);
  std::unique_ptr<SdlRenderer> renderer =
      window ? SdlRenderer::ForWindow(window->Handle(), options.assetsDir) : nullptr;
  if (!renderer) {
    std::cerr << "cakery: cannot open the game's window here; run it with --headless\n";
    return kExitInternalError;
  }
  window->SetPointerFilter(
      [&](Input::Phase phase, int id, Vec2 at) { return session.ui.HandlePointer(phase, id, at); });
  // F9 pretends the network is gone (or back), to try the game's offline behaviour by hand.
  window->SetFunctionKeyHandler([](int n) {
    if (n != 9) return;
    NetworkReachability& network = Services::Current().network;
    network.ForceOffline(!network.ForcedOffline());
    Log::Info(network.ForcedOffline() ? "network forced offline (F9)" : "network back (F9)");
  });
  ScenePictures pictures(engine, renderer->images(), options.assetsDir, {SceneHandoff::kLoadingScene});
  if (auto failed = session.Open(true)) return *failed;

  SceneDrawer drawer(engine, &session.ui, &session.toast);
  engine.AddHook(Engine::Phase::Draw, [&] { renderer->Draw(drawer.Build()); });
  Clock::time_point previous = Clock::now();
  auto frame = [&] {
    Clock::time_point start = Clock::now();
    if (!window->PumpEvents()) {
      engine.Quit(kExitDone);
      return;
    }
    if (window->TakeResized()) renderer->images().ScreenResized();
    // While the player is away nothing moves and nothing sounds; back, the game goes on where it stood.
    const bool away = window->Away();
    if (away != engine.audio().IsAway()) {
      engine.audio().SetAway(away);
      Log::Info(away ? "the window is away: the game waits" : "the window is back: the game goes on");
    }
    engine.Step(away ? 0.0 : std::chrono::duration<double>(start - previous).count());
    previous = start;
    renderer->Present();
    session.CheckStop(false);
    if (away) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (engine.time.targetFrameRate > 0)
      std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(1.0 / engine.time.targetFrameRate)));
  };
  if (auto failed = session.Loop(frame)) return *failed;
  if (!options.screenshotFile.empty()) renderer->Screenshot(options.screenshotFile);
  return session.Finish();
}
}  // namespace

int Runner::Run() {
  Session::RegisterClasses();
  if (!options_.headless) return RunInWindow(options_);
  return RunHeadless();
}

int Runner::RunHeadless() {
  Session session(options_);
  Engine& engine = session.engine;
  if (auto failed = session.Open(false)) return *failed;

  // Only a screenshot needs frames drawn: the draw list of each frame is kept, and the last one rendered.
  std::optional<SceneDrawer> drawer;
  DrawList last;
  if (!options_.screenshotFile.empty()) {
    drawer.emplace(engine, &session.ui, &session.toast);
    engine.AddHook(Engine::Phase::Draw, [&] { last = drawer->Build(); });
  }
  auto frame = [&] {
    engine.Step(options_.fixedDt);
    session.CheckStop(true);
  };
  if (auto failed = session.Loop(frame)) return *failed;
  if (drawer) WriteScreenshot(last, options_.assetsDir, options_.screenshotFile);
  return session.Finish();
}

}  // namespace cakery

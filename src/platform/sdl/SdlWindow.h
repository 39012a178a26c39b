#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

struct SDL_Window;
union SDL_Event;

namespace cakery {

class Engine;

// The game's resizable landscape window. It keeps engine.device's screen size equal to its size in pixels, takes
// the density from the display when it opens, and turns the mouse and touch fingers into the engine's pointer
// events (the mouse is pointer 0, fingers 1, 2...).
class SdlWindow {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
  // Sees each pointer event first; returning true keeps it from the scene (the diagnostics buttons).
  using PointerFilter = std::function<bool(Input::Phase, int pointerId, Vec2 screen)>;

  // Opens the window; nullptr, logged, when there is no display to open it on.
  static std::unique_ptr<SdlWindow> Open(Engine& engine, int width = kDefaultWidth, int height = kDefaultHeight,
                                         const std::string& title = "Cakery");
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Handles waiting events (pointers, size changes, F11 for full screen); false once the window was closed.
  bool PumpEvents();
  void SetPointerFilter(PointerFilter filter) { filter_ = std::move(filter); }
  // Called with n when function key Fn is pressed (F11 itself toggles full screen).
  void SetFunctionKeyHandler(std::function<void(int n)> handler) { functionKey_ = std::move(handler); }
  // Whether the size in pixels changed since the last call.
  bool TakeResized();
  // True once after the window's pixels were lost (uncovered, restored), so the next frame must be drawn anew.
  bool TakeExposed() { return std::exchange(exposed_, false); }
  // Whether the player has left the window: minimised, hidden or another window in front (until it has the focus
  // again).
  bool Away() const { return away_; }
  void ToggleFullscreen();
  // The icon the desktop shows for the window (task bar, switcher), drawn from an SVG; false, logged, if unreadable.
  bool SetIcon(const std::string& svgFile);
  SDL_Window* Handle() const { return window_; }

 private:
  SdlWindow(Engine& engine, SDL_Window* window);
  void OnEvent(const SDL_Event& event);
  void FollowPresence(uint8_t windowEvent);
  void Pointer(Input::Phase phase, int pointerId, Vec2 screen);
  void SyncSize();
  Vec2 FromWindowPoints(int x, int y) const;
  int FingerPointer(int64_t fingerId, bool pressing);

  Engine& engine_;
  SDL_Window* window_;
  PointerFilter filter_;
  std::function<void(int)> functionKey_;
  std::map<int64_t, int> fingers_;
  bool mouseHeld_ = false;
  bool closed_ = false;
  bool resized_ = false;
  bool exposed_ = true;
  bool away_ = false;
  bool hadFocus_ = false;
  bool unfocused_ = false;
  bool minimised_ = false;
  bool hidden_ = false;
};

}  // namespace cakery

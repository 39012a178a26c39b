#include "platform/sdl/SdlWindow.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace cakery {

namespace {
// Desktops scale the window's icon down from this.
constexpr int kIconPixels = 128;
// Small enough for a laptop split screen, still wide: the game is laid out for landscape.
constexpr int kMinWidth = 480;
constexpr int kMinHeight = 270;

// The display's own density, so the game sizes its banner strip and tells phone from tablet as the screen is;
// the density already set stays when the display does not say.
void TakeDensity(SDL_Window* window, Device& device) {
  float dpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi, nullptr, nullptr) == 0 && dpi > 0)
    device.dpi = static_cast<int>(std::lround(dpi));
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(Engine& engine, int width, int height, const std::string& title) {
  // Touches reach the game as fingers only, and the mouse only as the mouse.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // SDL counts these starts, so each success must be matched by one SDL_QuitSubSystem with the
  // same flags. That call is in the destructor, or below when no window could be made.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    Log::Error(std::string("cannot open a window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, kMinWidth, kMinHeight);
  return std::unique_ptr<SdlWindow>(new SdlWindow(engine, window));
}

SdlWindow::SdlWindow(Engine& engine, SDL_Window* window) : engine_(engine), window_(window) {
  SyncSize();
  TakeDensity(window_, engine_.device);
}

SdlWindow::~SdlWindow() {
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // The last user of SDL lets it free what it keeps for the process (hints, error texts).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlWindow::SyncSize() {
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  // A size of zero keeps the last good one, so layout code does not divide by an empty screen.
  if (w <= 0 || h <= 0) return;
  // Compared before the device is overwritten. The constructor comes through here too, so the
  // first TakeResized returns true if the device started with another size.
  if (w != engine_.device.screenWidth || h != engine_.device.screenHeight) resized_ = true;
  engine_.device.screenWidth = w;
  engine_.device.screenHeight = h;
}

bool SdlWindow::SetIcon(const std::string& svgFile) {
  SDL_RWops* in = SDL_RWFromFile(svgFile.c_str(), "rb");
  SDL_Surface* icon = in ? IMG_LoadSizedSVG_RW(in, kIconPixels, kIconPixels) : nullptr;
  if (in) SDL_RWclose(in);
  if (!icon) {
    Log::Warning("the window has no icon: cannot read " + svgFile);
    return false;
  }
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
  return true;
}

bool SdlWindow::TakeResized() { return std::exchange(resized_, false); }

void SdlWindow::ToggleFullscreen() {
  // The desktop flag shares a bit with SDL's plain full-screen flag, so a window in either mode
  // counts as full and goes back to windowed.
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SyncSize();
}

bool SdlWindow::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) OnEvent(event);
  return !closed_;
}

// Mouse positions come in window points; on a high-density screen a point is several pixels.
Vec2 SdlWindow::FromWindowPoints(int x, int y) const {
  int pw = 0, ph = 0, w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &pw, &ph);
  SDL_GetWindowSize(window_, &w, &h);
  // A window 1280 points wide with 2560 pixels gives sx = 2, so a click at x = 100 becomes pixel
  // 200. A zero size falls back to a scale of 1.
  float sx = w > 0 ? static_cast<float>(pw) / w : 1.0f, sy = h > 0 ? static_cast<float>(ph) / h : 1.0f;
  return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

// Fingers get the smallest free pointer id from 1 up, so a second finger is pointer 2 while the first is down.
int SdlWindow::FingerPointer(int64_t fingerId, bool pressing) {
  // A finger keeps its id from press to release. One that was not seen going down gets -1, and
  // OnEvent drops its moves and release.
  if (auto it = fingers_.find(fingerId); it != fingers_.end()) return it->second;
  if (!pressing) return -1;
  auto taken = [&](int id) {
    for (auto& [finger, pointer] : fingers_)
      if (pointer == id) return true;
    return false;
  };
  // With pointers 1 and 3 down, the next finger gets 2. Pointer 0 stays with the mouse.
  int id = 1;
  while (taken(id)) ++id;
  fingers_[fingerId] = id;
  return id;
}

void SdlWindow::Pointer(Input::Phase phase, int pointerId, Vec2 screen) {
  if (filter_ && filter_(phase, pointerId, screen)) return;
  Input& input = engine_.input();
  switch (phase) {
    case Input::Phase::Press: input.QueuePress(screen, pointerId); break;
    case Input::Phase::Move: input.QueueMove(screen, pointerId); break;
    case Input::Phase::Release: input.QueueRelease(screen, pointerId); break;
  }
}

// Only a window that has had the focus can lose it: a desktop or driver that never gives the focus never holds the
// game. A minimised or hidden window stays away until it is back on the screen, whatever focus it is given there
// (a window manager may hand the focus to an iconified window), and back on the screen until it has the keys.
void SdlWindow::FollowPresence(uint8_t event) {
  if (event == SDL_WINDOWEVENT_FOCUS_GAINED) hadFocus_ = true;
  if (!hadFocus_) return;
  switch (event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: unfocused_ = false; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: unfocused_ = true; break;
    case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true, unfocused_ = true; break;
    case SDL_WINDOWEVENT_HIDDEN: hidden_ = true, unfocused_ = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN: minimised_ = false, hidden_ = false; break;
    default: break;
  }
  away_ = unfocused_ || minimised_ || hidden_;
}

void SdlWindow::OnEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: closed_ = true; break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SyncSize();
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        exposed_ = true;
      FollowPresence(e.window.event);
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_SPACE)
        engine_.input().QueueKey(Input::kSpaceKey);
      else if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
        engine_.input().QueueKey(Input::kEscapeKey);
      else if (e.key.keysym.sym == SDLK_F11)
        ToggleFullscreen();
      else if (e.key.keysym.sym >= SDLK_F1 && e.key.keysym.sym <= SDLK_F12 && functionKey_)
        functionKey_(e.key.keysym.sym - SDLK_F1 + 1);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseHeld_ = true;
      Pointer(Input::Phase::Press, 0, FromWindowPoints(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) break;
      Pointer(Input::Phase::Move, 0, FromWindowPoints(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
      mouseHeld_ = false;
      Pointer(Input::Phase::Release, 0, FromWindowPoints(e.button.x, e.button.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window.
      Vec2 at{e.tfinger.x * engine_.device.screenWidth, e.tfinger.y * engine_.device.screenHeight};
      int id = FingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;
      if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
      Pointer(e.type == SDL_FINGERDOWN ? Input::Phase::Press
                                       : (e.type == SDL_FINGERUP ? Input::Phase::Release : Input::Phase::Move),
              id, at);
      break;
    }
    default: break;
  }
}

}  // namespace cakery

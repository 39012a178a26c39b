/*
 * Starts SDL's video just long enough to read which driver it picks, and reports an invisible one
 * the hint does not list.
 */
#include "platform/sdl/SdlDisplay.h"

#include <SDL2/SDL.h>

#include <string_view>

namespace cakery {

namespace {
bool Invisible(std::string_view driver) { return driver == "dummy" || driver == "offscreen"; }

// SDL_VIDEODRIVER may list several drivers, comma-separated.
bool AskedFor(std::string_view driver) {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked == nullptr) return false;
  std::string_view list(asked);
  while (!list.empty()) {
    const size_t comma = list.find(',');
    // With no comma left, substr takes the whole rest, so "x11,dummy" matches dummy on the second
    // pass.
    if (list.substr(0, comma) == driver) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}
}  // namespace

std::string SdlDisplay::UnaskedInvisibleDriver() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {};
  const char* current = SDL_GetCurrentVideoDriver();
  // Copied before the subsystem stops, as SDL's pointer may not outlive the driver.
  const std::string driver = current ? current : "";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return Invisible(driver) && !AskedFor(driver) ? driver : std::string();
}

}  // namespace cakery

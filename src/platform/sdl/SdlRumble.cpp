#include "platform/sdl/SdlRumble.h"

#include <SDL.h>

#include <string>

#include "platform/core/Log.h"

namespace cakery {

namespace {
// A phone's buzz is a short firm tap: the weak motor lightly, the strong one fully.
constexpr Uint16 kLowFrequency = 0x4000;
constexpr Uint16 kHighFrequency = 0xFFFF;
}  // namespace

SdlRumble::SdlRumble() {
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started_) Log::Warning(std::string("no gamepad rumble: ") + SDL_GetError());
}

SdlRumble::~SdlRumble() {
  // At process exit SDL may already be shut down; then there is nothing left to close.
  if (!started_ || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
  CloseController();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlRumble::Rumble(int milliseconds) {
  if (!started_ || milliseconds <= 0 || !FindController()) return false;
  return SDL_GameControllerRumble(controller_, kLowFrequency, kHighFrequency, static_cast<Uint32>(milliseconds)) == 0;
}

bool SdlRumble::FindController() {
  if (controller_ && SDL_GameControllerGetAttached(controller_)) return true;
  CloseController();
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
    if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
  return controller_ != nullptr;
}

void SdlRumble::CloseController() {
  if (controller_) SDL_GameControllerClose(controller_);
  controller_ = nullptr;
}

}  // namespace cakery

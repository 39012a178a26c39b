#include "platform/sdl/SdlRumble.h"

#include <SDL.h>

#include <string>

#include "platform/core/Log.h"

namespace cakery {

namespace {
// A phone's buzz is a short firm tap: the weak motor lightly, the strong one fully.
constexpr Uint16 kLowFrequency = 0x4000;
constexpr Uint16 kHighFrequency = 0xFFFF;
constexpr float kHapticStrength = 0.75f;
}  // namespace

SdlRumble::SdlRumble() {
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started_) Log::Warning(std::string("no gamepad rumble: ") + SDL_GetError());
  // A phone's vibrator, or a rumble device that is no gamepad; many desktops have none.
  hapticStarted_ = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
}

SdlRumble::~SdlRumble() {
  // At process exit SDL may already be shut down; then there is nothing left to close.
  if (hapticStarted_ && SDL_WasInit(SDL_INIT_HAPTIC) != 0) {
    CloseHaptic();
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }
  if (!started_ || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
  CloseController();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlRumble::Rumble(int milliseconds) {
  if (milliseconds <= 0) return false;
  const Uint32 length = static_cast<Uint32>(milliseconds);
  if (started_ && FindController() &&
      SDL_GameControllerRumble(controller_, kLowFrequency, kHighFrequency, length) == 0)
    return true;
  return hapticStarted_ && FindHaptic() && SDL_HapticRumblePlay(haptic_, kHapticStrength, length) == 0;
}

bool SdlRumble::FindHaptic() {
  if (haptic_) return true;
  for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
    haptic_ = SDL_HapticOpen(i);
    if (haptic_ && (SDL_HapticRumbleSupported(haptic_) <= 0 || SDL_HapticRumbleInit(haptic_) != 0))
      CloseHaptic();
  }
  return haptic_ != nullptr;
}

void SdlRumble::CloseHaptic() {
  if (haptic_) SDL_HapticClose(haptic_);
  haptic_ = nullptr;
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

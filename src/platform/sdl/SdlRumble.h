#pragma once

#include "platform/services/GamepadRumble.h"

struct _SDL_GameController;
struct _SDL_Haptic;

namespace cakery {

// Rumbles the first connected SDL game controller, else the first SDL haptic device that can rumble (a phone's
// vibrator); the window gives it to Haptics.
class SdlRumble : public GamepadRumble {
 public:
  // Starts SDL's game controller and haptic subsystems for as long as this lives.
  SdlRumble();
  ~SdlRumble() override;
  SdlRumble(const SdlRumble&) = delete;
  SdlRumble& operator=(const SdlRumble&) = delete;

  // Rumbles the connected controller, or else the haptic device, opening one first if needed; false when none is
  // connected or can rumble.
  bool Rumble(int milliseconds) override;

 private:
  bool FindController();
  void CloseController();
  bool FindHaptic();
  void CloseHaptic();

  _SDL_GameController* controller_ = nullptr;
  _SDL_Haptic* haptic_ = nullptr;
  bool started_ = false;
  bool hapticStarted_ = false;
};

}  // namespace cakery

#pragma once

#include "platform/services/GamepadRumble.h"

struct _SDL_GameController;

namespace cakery {

// Rumbles the first connected SDL game controller; the window gives it to Haptics.
class SdlRumble : public GamepadRumble {
 public:
  // Starts SDL's game controller subsystem for as long as this lives.
  SdlRumble();
  ~SdlRumble() override;
  SdlRumble(const SdlRumble&) = delete;
  SdlRumble& operator=(const SdlRumble&) = delete;

  // Rumbles the connected controller, opening one first if needed; false when none is connected or can rumble.
  bool Rumble(int milliseconds) override;

 private:
  bool FindController();
  void CloseController();

  _SDL_GameController* controller_ = nullptr;
  bool started_ = false;
};

}  // namespace cakery

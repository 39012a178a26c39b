/*
 * Settles how much memory the game believes it has, asking SDL only when neither a request nor
 * headless mode decides.
 */
#include "platform/services/DeviceInfo.h"

#include <SDL.h>

namespace cakery {

int DeviceInfo::SystemMemoryMb() { return SDL_GetSystemRAM() > 0 ? SDL_GetSystemRAM() : 0; }

int DeviceInfo::MemoryMb(std::optional<int> requested, bool headless) {
  if (requested) return *requested;
  if (headless) return kDefaultMemoryMb;
  int system = SystemMemoryMb();
  return system > 0 ? system : kDefaultMemoryMb;
}

}  // namespace cakery

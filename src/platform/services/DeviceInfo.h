#pragma once

#include <optional>

namespace cakery {

// Facts about the machine that engine.device does not already carry.
class DeviceInfo {
 public:
  // The memory a run that is not told otherwise believes in.
  static constexpr int kDefaultMemoryMb = 4096;

  // Total RAM in MB as SDL reads it on this platform; 0 when it cannot tell.
  static int SystemMemoryMb();
  // The memory the game believes it has: requested (--memory-mb) when given; headless the fixed default, so
  // runs repeat on any machine; in the window the system's (the default if unknown).
  static int MemoryMb(std::optional<int> requested, bool headless);
};

}  // namespace cakery

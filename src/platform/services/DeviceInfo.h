#pragma once

#include <iosfwd>
#include <optional>

namespace cakery {

// Facts about the machine that engine.device does not already carry.
class DeviceInfo {
 public:
  // The memory a run that is not told otherwise believes in.
  static constexpr int kDefaultMemoryMb = 4096;

  // Total RAM in MB by sysinfo(), else by /proc/meminfo; 0 when neither answers.
  static int SystemMemoryMb();
  // MemTotal from text in /proc/meminfo's layout, in MB; nullopt when it is missing or malformed.
  static std::optional<int> ParseMemTotalMb(std::istream& meminfo);
  // The memory the game believes it has: requested (--memory-mb) when given; headless the fixed default, so
  // runs repeat on any machine; in the window the system's (the default if unknown).
  static int MemoryMb(std::optional<int> requested, bool headless);
};

}  // namespace cakery

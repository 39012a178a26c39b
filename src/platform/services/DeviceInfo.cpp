/*
 * Finds how much memory the game should assume. MemoryMb picks the source, and SystemMemoryMb
 * tries the system call before falling back to parsing text.
 */
#include "platform/services/DeviceInfo.h"

#include <sys/sysinfo.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace cakery {

namespace {
constexpr std::uint64_t kBytesPerMb = 1024 * 1024;

// Clamps before narrowing, so a huge total becomes INT_MAX rather than a negative number.
int ClampToInt(std::uint64_t mb) { return static_cast<int>(std::min<std::uint64_t>(mb, INT_MAX)); }

std::optional<int> SysinfoMb() {
  struct sysinfo info {};
  if (sysinfo(&info) != 0 || info.totalram == 0) return std::nullopt;
  // totalram counts blocks of mem_unit bytes, and a unit of 0 is read as single bytes. For
  // example, 2097152 blocks of 4096 bytes give 8192 MB.
  std::uint64_t unit = info.mem_unit ? info.mem_unit : 1;
  return ClampToInt(static_cast<std::uint64_t>(info.totalram) * unit / kBytesPerMb);
}
}  // namespace

int DeviceInfo::SystemMemoryMb() {
  if (std::optional<int> mb = SysinfoMb(); mb && *mb > 0) return *mb;
  std::ifstream meminfo("/proc/meminfo");
  std::optional<int> mb = meminfo ? ParseMemTotalMb(meminfo) : std::nullopt;
  return mb.value_or(0);
}

std::optional<int> DeviceInfo::ParseMemTotalMb(std::istream& meminfo) {
  for (std::string line; std::getline(meminfo, line);) {
    if (!line.starts_with("MemTotal:")) continue;
    std::istringstream fields(line.substr(9));
    long long kb = -1;
    std::string unit;
    // The unit is checked because the division below assumes kB: 16384000 kB gives 16000 MB.
    if (!(fields >> kb >> unit) || kb <= 0 || unit != "kB") return std::nullopt;
    int mb = ClampToInt(static_cast<std::uint64_t>(kb) / 1024);
    // Less than 1024 kB rounds down to 0, which counts as unknown.
    return mb > 0 ? std::optional<int>(mb) : std::nullopt;
  }
  return std::nullopt;
}

int DeviceInfo::MemoryMb(std::optional<int> requested, bool headless) {
  if (requested) return *requested;
  if (headless) return kDefaultMemoryMb;
  int system = SystemMemoryMb();
  return system > 0 ? system : kDefaultMemoryMb;
}

}  // namespace cakery

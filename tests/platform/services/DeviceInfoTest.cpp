#include "platform/services/DeviceInfo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace cakery {
namespace {

// MemTotal from /proc/meminfo, in MB: the kernel's own figure, to hold SDL's against.
std::optional<int> MemTotalMb() {
  std::ifstream meminfo("/proc/meminfo");
  for (std::string line; std::getline(meminfo, line);) {
    std::istringstream fields(line);
    std::string key, unit;
    long long kb = 0;
    if (fields >> key >> kb >> unit && key == "MemTotal:" && unit == "kB") return static_cast<int>(kb / 1024);
  }
  return std::nullopt;
}

TEST(DeviceInfoTest, SystemMemoryIsTheKernelsTotal) {
  int mb = DeviceInfo::SystemMemoryMb();
  EXPECT_GT(mb, 0);
  std::optional<int> fromProc = MemTotalMb();
  if (!fromProc) GTEST_SKIP() << "no /proc/meminfo to compare with";
  EXPECT_NEAR(mb, *fromProc, 1);  // the same figure, read by SDL and from the kernel's text
}

TEST(DeviceInfoTest, RequestedMemoryWinsAndHeadlessRunsDoNotDependOnTheMachine) {
  // A requested size wins in both modes; the headless flag matters only when nothing was
  // requested.
  EXPECT_EQ(DeviceInfo::MemoryMb(512, true), 512);
  EXPECT_EQ(DeviceInfo::MemoryMb(512, false), 512);
  EXPECT_EQ(DeviceInfo::MemoryMb(std::nullopt, true), DeviceInfo::kDefaultMemoryMb);
  EXPECT_EQ(DeviceInfo::MemoryMb(std::nullopt, false), DeviceInfo::SystemMemoryMb());
}

}  // namespace
}  // namespace cakery

/*
 * These tests check how the device's memory in megabytes is found: from a requested value, from a
 * fixed default in headless runs, or from the system. The parser for the kernel's memory listing
 * is tested on text alone, and the real system figure is then compared with it where that listing
 * exists.
 */
#include "platform/services/DeviceInfo.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace cakery {
namespace {

TEST(DeviceInfoTest, SystemMemoryIsPositiveAndAgreesWithProcMeminfo) {
  int mb = DeviceInfo::SystemMemoryMb();
  EXPECT_GT(mb, 0);
  std::ifstream meminfo("/proc/meminfo");
  if (!meminfo) GTEST_SKIP() << "no /proc/meminfo to compare with";
  std::optional<int> fromProc = DeviceInfo::ParseMemTotalMb(meminfo);
  ASSERT_TRUE(fromProc.has_value());
  // One megabyte of slack allows for the two routes rounding differently.
  EXPECT_NEAR(mb, *fromProc, 1);  // the same kernel figure, read two ways
}

TEST(DeviceInfoTest, ParsesMemTotalAndRejectsAnythingElse) {
  struct Case {
    std::string text;
    std::optional<int> mb;
  };
  // Kilobytes are divided by 1024 and rounded down: 16318412 / 1024 is about 15935.9 and gives
  // 15935. A result beyond int is held at INT_MAX, and 512 kB, which would round to 0, counts as
  // no value. The name must match from the start of the line, so SwapMemTotal is not taken, and
  // the unit must be kB.
  const Case cases[] = {
      {"MemTotal:       16318412 kB\nMemFree:         1000 kB\n", 15935},
      {"MemFree:         1000 kB\nMemTotal:        1048576 kB\n", 1024},
      {"MemTotal: 2048 kB", 2},
      {"MemTotal:  99999999999999 kB\n", INT_MAX},
      {"MemFree:         1000 kB\n", std::nullopt},
      {"", std::nullopt},
      {"MemTotal:\n", std::nullopt},
      {"MemTotal: lots kB\n", std::nullopt},
      {"MemTotal: 4096 MB\n", std::nullopt},
      {"MemTotal: -4096 kB\n", std::nullopt},
      {"MemTotal: 512 kB\n", std::nullopt},
      {"SwapMemTotal: 1048576 kB\n", std::nullopt},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    EXPECT_EQ(DeviceInfo::ParseMemTotalMb(in), c.mb) << c.text;
  }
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

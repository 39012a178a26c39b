/*
 * These tests check how the game decides whether it is online. A headless instance follows the
 * engine's device flag, while a windowed one asks the network interfaces and keeps that answer for
 * a second. Forcing offline overrides both. Most of the tests replace the interface check and the
 * clock with fakes, and the last one compares the real check with what the kernel lists.
 */
#include "platform/services/NetworkReachability.h"

#include <gtest/gtest.h>
#include <net/if.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/EngineFixture.h"

namespace cakery {
namespace {

// A fake interface list and clock, so the window's checks can be counted.
class NetworkReachabilityTest : public testing::EngineFixture {
 protected:
  // The first function stands in for the interface check and counts its calls; the second is the
  // clock. Both read the fixture's fields when called, so a test can change them at any point
  // afterwards.
  void Fake(NetworkReachability& network) {
    network.SetProbe(
        [this] {
          ++probes;
          return interfaceUp;
        },
        [this] { return now; });
  }

  bool interfaceUp = true;
  double now = 100.0;
  int probes = 0;
};

TEST_F(NetworkReachabilityTest, HeadlessFollowsTheOfflineFlagAndNeverAsksTheMachine) {
  struct Case {
    bool deviceOnline;
    bool forced;
    bool expected;
  };
  // Online is expected only when the device is online and nothing is forced, which is one of the
  // four combinations.
  const Case cases[] = {{true, false, true}, {false, false, false}, {true, true, false}, {false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "online " << c.deviceOnline << ", forced " << c.forced);
    NetworkReachability network;
    Fake(network);
    engine.device.online = c.deviceOnline;
    network.ForceOffline(c.forced);
    EXPECT_EQ(network.IsOnline(), c.expected);
  }
  // The fakes were installed in each round, so zero calls show that headless mode left them alone.
  EXPECT_EQ(probes, 0);
}

TEST_F(NetworkReachabilityTest, HeadlessReadsTheFlagAsItIsNow) {
  NetworkReachability network;
  EXPECT_TRUE(network.IsOnline());
  engine.device.online = false;
  EXPECT_FALSE(network.IsOnline());
}

TEST_F(NetworkReachabilityTest, WindowAnswersWhatTheInterfacesSayAndIgnoresTheHeadlessFlag) {
  // Passing false selects the windowed behaviour; the default is headless.
  NetworkReachability network(false);
  Fake(network);
  engine.device.online = false;
  EXPECT_TRUE(network.IsOnline());

  // A second instance is needed because the clock has not moved, so the first would still give its
  // remembered answer.
  NetworkReachability down(false);
  interfaceUp = false;
  Fake(down);
  EXPECT_FALSE(down.IsOnline());
}

TEST_F(NetworkReachabilityTest, ForcedOfflineWinsInTheWindowUntilLifted) {
  NetworkReachability network(false);
  Fake(network);
  ASSERT_TRUE(network.IsOnline());
  network.ForceOffline(true);
  EXPECT_TRUE(network.ForcedOffline());
  EXPECT_FALSE(network.IsOnline());
  now += 5;  // a fresh check of the interfaces does not override it
  EXPECT_FALSE(network.IsOnline());
  network.ForceOffline(false);
  EXPECT_TRUE(network.IsOnline());
}

TEST_F(NetworkReachabilityTest, WindowLooksAtTheInterfacesAtMostOnceASecond) {
  NetworkReachability network(false);
  Fake(network);
  EXPECT_TRUE(network.IsOnline());
  EXPECT_EQ(probes, 1);

  interfaceUp = false;
  // The interface is already down, yet up to 0.999 s after the check the old answer holds and no
  // new check is made.
  for (double later : {0.0, 0.25, 0.999}) {
    now = 100.0 + later;
    EXPECT_TRUE(network.IsOnline()) << "the answer from " << later << " s ago still holds";
  }
  EXPECT_EQ(probes, 1);

  // Exactly one second is enough for a new check.
  now = 101.0;
  EXPECT_FALSE(network.IsOnline());
  EXPECT_EQ(probes, 2);
  // The second runs from the last check at 101.0, so the interface coming back at 101.5 goes
  // unnoticed until 102.0.
  now = 101.5;
  interfaceUp = true;
  EXPECT_FALSE(network.IsOnline());
  now = 102.0;
  EXPECT_TRUE(network.IsOnline());
  EXPECT_EQ(probes, 3);
}

// The same question asked of /sys: an interface counts when it is up, not loopback, and its link is not down.
bool SysSaysAnInterfaceIsUp() {
  for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net")) {
    std::ifstream flagsFile(entry.path() / "flags");
    std::ifstream operFile(entry.path() / "operstate");
    std::string flagsText, oper;
    // An interface whose files cannot be read is skipped, so it does not count as up and does not
    // fail the test.
    if (!(flagsFile >> flagsText) || !(operFile >> oper)) continue;
    // The kernel writes the flags in hexadecimal with a 0x prefix, which base 16 accepts.
    unsigned long flags = std::stoul(flagsText, nullptr, 16);
    // Some drivers do not report a link state and show unknown, so that counts as usable too.
    if ((flags & IFF_UP) && !(flags & IFF_LOOPBACK) && (oper == "up" || oper == "unknown")) return true;
  }
  return false;
}

TEST(NetworkInterfacesTest, AgreesWithTheKernelsOwnListing) {
  if (!std::filesystem::exists("/sys/class/net")) GTEST_SKIP() << "no /sys/class/net to compare with";
  EXPECT_EQ(NetworkReachability::AnyInterfaceUp(), SysSaysAnInterfaceIsUp());
}

}  // namespace
}  // namespace cakery

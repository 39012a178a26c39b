/*
 * Checks which set of services Services::Current hands out: a headless one made without setup, an
 * installed one, or a fresh one after Reset. The current set is shared by the whole process, so
 * the fixture resets it on both sides of a test and no recorded state leaks into the next.
 */
#include "platform/services/Services.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "support/EngineFixture.h"

namespace cakery {
namespace {

class ServicesTest : public testing::EngineFixture {
 protected:
  ServicesTest() { Services::Reset(); }
  ~ServicesTest() override { Services::Reset(); }
};

TEST_F(ServicesTest, WithoutSetupScriptsGetOneHeadlessSet) {
  Services& services = Services::Current();
  EXPECT_EQ(&Services::Current(), &services);
  EXPECT_TRUE(services.urlOpener.headless());
  EXPECT_TRUE(services.network.headless());

  services.haptics.Vibrate(30);
  services.urlOpener.Open("https://example.com");
  engine.device.online = false;
  EXPECT_FALSE(services.network.IsOnline());

  // Only the vibration and the opened address are traced; the online query adds no line.
  std::vector<std::string> lines = TraceLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["ev"], "haptics");
  EXPECT_EQ(nlohmann::json::parse(lines[1])["ev"], "url");
}

TEST_F(ServicesTest, AnInstalledSetIsWhatScriptsReachUntilReset) {
  auto installed = std::make_unique<Services>(true);
  // Install takes ownership, so a raw pointer is kept for comparison and used only until Reset.
  Services* recorder = installed.get();
  Services::Install(std::move(installed));
  EXPECT_EQ(&Services::Current(), recorder);
  Services::Current().urlOpener.Open("mailto:baker@example.com");
  Services::Current().network.ForceOffline(true);
  EXPECT_EQ(recorder->urlOpener.opened().size(), 1u);
  EXPECT_TRUE(recorder->network.ForcedOffline());

  Services::Reset();
  Services& fresh = Services::Current();
  EXPECT_TRUE(fresh.urlOpener.opened().empty());
  EXPECT_FALSE(fresh.network.ForcedOffline());
}

TEST_F(ServicesTest, AWindowSetSpawnsAndAsksTheMachine) {
  Services window(false);
  EXPECT_FALSE(window.urlOpener.headless());
  EXPECT_FALSE(window.network.headless());
}

}  // namespace
}  // namespace cakery

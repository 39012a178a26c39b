#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "monetization/AdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/services/Services.h"
#include "support/GameRun.h"
#include "support/RunProgram.h"

namespace cakery {
namespace {

using nlohmann::json;
using testing::GameRun;

constexpr const char* kAccept = "PolicyPanel/Card/AcceptBtn";
constexpr const char* kRetry = "NoInternetPanel/Card/RetryBtn";

bool PopupUp(GameRun& run) { return run.engine().Find("NoInternetPanel") != nullptr; }

// What the player sees of the ad views: the overlay's banner ("mediation-banner", "direct-banner") or rectangle.
bool AdViewOnScreen(GameRun& run, const std::string& format) {
  GameObject* views = run.engine().Find("Ad Overlay/Views");
  if (!views) return false;
  for (const auto& view : views->children())
    if (view->name.ends_with("-" + format) && view->activeSelf()) return true;
  return false;
}

// The trace lines after the first that contains marker ("" for all of them).
std::vector<std::string> LinesAfter(const std::vector<std::string>& lines, const std::string& marker) {
  auto it = lines.begin();
  if (!marker.empty()) {
    while (it != lines.end() && it->find(marker) == std::string::npos) ++it;
    if (it != lines.end()) ++it;
  }
  return {it, lines.end()};
}

int Count(const std::vector<std::string>& lines, const std::string& needle) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
}

constexpr const char* kPopupShow = R"("InternetPopup":"Show")";
constexpr const char* kPopupHide = R"("InternetPopup":"Hide")";
constexpr const char* kBannerShow = R"("op":"show","placement":"","network")";

// A first launch with no network: the policy can be read and accepted, the menu opens, and only then, with the
// service started, does the popup come (at the next scene, the menu); back online, retry closes it and the
// banner the splash asked for appears.
TEST(OfflineFirstLaunch, ThePlayerAcceptsThePolicyReachesTheMenuAndOnlyThenGetsThePopup) {
  GameRun::Setup setup;
  setup.offline = true;
  GameRun run(setup);
  run.RealSeconds(1);
  ASSERT_EQ(run.engine().sceneName(), "Splash");
  EXPECT_FALSE(PopupUp(run)) << "nothing may cover the privacy panel";
  EXPECT_EQ(run.engine().time.timeScale, 1);
  ASSERT_TRUE(AdsManager::Instance);
  EXPECT_FALSE(AdsManager::Instance->Initialized);

  run.Tap(kAccept);
  EXPECT_EQ(run.store().GetInt("PrivacyPolicy"), 1);
  EXPECT_TRUE(AdsManager::Instance->Initialized);
  run.RealSeconds(2);
  EXPECT_FALSE(PopupUp(run)) << "the splash plays on to the menu";

  ASSERT_TRUE(run.RunUntilScene("Mainmenu", 8));
  EXPECT_TRUE(PopupUp(run)) << "the started service covers the next scene while offline";
  EXPECT_EQ(run.engine().time.timeScale, 0);
  EXPECT_EQ(Count(run.TraceLines(), kPopupShow), 1);

  // Online again: the service starts its networks behind the popup, but no banner shows while it is up.
  run.engine().device.online = true;
  run.RealSeconds(6);
  EXPECT_TRUE(PopupUp(run));
  EXPECT_FALSE(AdViewOnScreen(run, "banner"));
  EXPECT_EQ(Count(run.TraceLines(), kBannerShow), 0);

  run.Tap(kRetry);
  run.RealSeconds(1.5);
  EXPECT_FALSE(PopupUp(run));
  EXPECT_EQ(run.engine().time.timeScale, 1);
  EXPECT_EQ(run.engine().sceneName(), "Mainmenu");
  EXPECT_TRUE(AdViewOnScreen(run, "banner")) << "the banner the splash asked for comes with the network";
  EXPECT_GE(Count(LinesAfter(run.TraceLines(), kPopupHide), kBannerShow), 1);
}

// A later launch with no network is as it always was: the service starts with the splash, and so the popup
// covers the splash from its first frames and holds the game until the network is back.
TEST(OfflineLaterLaunch, ThePopupCoversTheSplashAtOnceAndTheMenuFollowsTheNetwork) {
  GameRun::Setup setup;
  setup.offline = true;
  setup.keys = {{"PrivacyPolicy", 1}, {"UMP_initializeAds", 1}};
  GameRun run(setup);
  run.Frames(3);
  EXPECT_EQ(run.engine().Find(kAccept), nullptr) << "an accepted policy is not asked again";
  EXPECT_TRUE(PopupUp(run));
  EXPECT_EQ(run.engine().time.timeScale, 0);
  run.RealSeconds(6);
  EXPECT_EQ(run.engine().sceneName(), "Splash") << "the paused splash waits";

  run.engine().device.online = true;
  run.Tap(kRetry);
  EXPECT_FALSE(PopupUp(run));
  ASSERT_TRUE(run.RunUntilScene("Mainmenu", 6));
  EXPECT_FALSE(PopupUp(run));
}

// F9 in the middle of the game: the popup comes at the next scene and the banner, which that scene asks for
// again, stays hidden under it; back online and past the popup, the banner is there again.
TEST(ForcedOffline, TheBannerHidesUnderThePopupAndComesBackWhenItCloses) {
  GameRun::Setup setup;
  setup.keys = {{"PrivacyPolicy", 1}, {"UMP_initializeAds", 1}};
  GameRun run(setup);
  ASSERT_TRUE(run.RunUntilScene("Mainmenu", 8));
  run.RealSeconds(2);
  ASSERT_TRUE(AdViewOnScreen(run, "banner"));

  NetworkReachability& network = Services::Current().network;
  network.ForceOffline(true);
  run.Tap("Canvas/SelectionBtn");
  ASSERT_TRUE(run.RunUntilScene("Selection", 2));
  run.RealSeconds(3);  // the selection scene asks for the banner as it opens, and again
  ASSERT_TRUE(PopupUp(run));
  EXPECT_FALSE(AdViewOnScreen(run, "banner"));
  EXPECT_EQ(Count(LinesAfter(run.TraceLines(), kPopupShow), kBannerShow), 0);

  network.ForceOffline(false);
  run.Tap(kRetry);
  run.RealSeconds(0.5);
  EXPECT_FALSE(PopupUp(run));
  EXPECT_TRUE(AdViewOnScreen(run, "banner"));
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

size_t IndexOf(const std::vector<std::string>& lines, const std::string& needle) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(needle) != std::string::npos) return i;
  return lines.size();
}

// The real binary, offline from the start. First launch: the bot accepts the policy and the menu opens, the
// popup only over it. Second launch, still offline: the popup covers the splash at once as it always has; an
// input script brings the network back and presses retry under the paused game, the menu follows; then it
// takes the network away (as F9 does), opens the cake list under the popup, and gives it back.
TEST(OfflineFirstLaunch, TheGameItselfReachesTheMenuAndTheBannerWaitsForThePopup) {
  std::string dataDir = testing::FreshTempDir("offline-first-launch");
  auto first = testing::RunCakery({"--headless", "--offline", "--data-dir", dataDir, "--autoplay", "1",
                                   "--until-scene", "Mainmenu", "--max-time", "20", "--trace", "-"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  std::vector<std::string> trace = Lines(first.out);
  size_t accept = IndexOf(trace, R"("ev":"click","path":"PolicyPanel/Card/AcceptBtn")");
  size_t menu = IndexOf(trace, R"("name":"Mainmenu")");
  ASSERT_LT(accept, trace.size());
  ASSERT_LT(menu, trace.size());
  EXPECT_LT(accept, menu);
  size_t popup = IndexOf(trace, kPopupShow);
  EXPECT_LT(popup, trace.size()) << "the menu opens under the popup";
  EXPECT_GT(popup, menu) << "no popup before the menu";

  std::string script = dataDir + "/network-comes-and-goes.txt";
  std::ofstream(script) << "scene Splash\n"
                           "at 1 online\n"
                           "at 2 tap @" << kRetry << "\n"
                           "scene Mainmenu\n"
                           "at 2 offline\n"
                           "at 2.5 tap @Canvas/SelectionBtn\n"
                           "scene Selection\n"
                           "at 3 online\n"
                           "at 4 tap @" << kRetry << "\n";
  auto later = testing::RunCakery(
      {"--headless", "--offline", "--data-dir", dataDir, "--input", script, "--trace", "-"});
  ASSERT_EQ(later.exitCode, 0) << later.err;
  trace = Lines(later.out);
  EXPECT_EQ(IndexOf(trace, R"("click","path":"PolicyPanel)"), trace.size()) << "the policy is not asked again";
  size_t splashPopup = IndexOf(trace, kPopupShow);
  size_t splashPopupGone = IndexOf(trace, kPopupHide);
  menu = IndexOf(trace, R"("name":"Mainmenu")");
  ASSERT_LT(menu, trace.size()) << later.err;
  EXPECT_LT(splashPopup, splashPopupGone);
  EXPECT_LT(splashPopupGone, menu) << "the splash waits under the popup";

  // From the cake list's opening to the retry press, the popup is up: the banner goes and does not come back.
  std::vector<std::string> afterMenu(trace.begin() + menu, trace.end());
  size_t list = IndexOf(afterMenu, R"("name":"Selection")");
  size_t retry = IndexOf(afterMenu, R"("ev":"click","path":"NoInternetPanel/Card/RetryBtn")");
  ASSERT_LT(list, retry);
  ASSERT_LT(retry, afterMenu.size());
  std::vector<std::string> underPopup(afterMenu.begin() + list, afterMenu.begin() + retry);
  EXPECT_EQ(Count(underPopup, kPopupShow), 1);
  EXPECT_GE(Count(underPopup, R"("op":"hide","placement":"","network")"), 1) << "the banner is hidden";
  EXPECT_EQ(Count(underPopup, kBannerShow), 0) << "and stays hidden under the popup";
  std::vector<std::string> afterRetry(afterMenu.begin() + retry, afterMenu.end());
  EXPECT_EQ(Count(afterRetry, kPopupHide), 1);
  EXPECT_GE(Count(afterRetry, kBannerShow), 1) << "the banner is back once the popup closes";
}

}  // namespace
}  // namespace cakery

/*
 * Checks when the no-internet popup opens and closes, what it holds back while it is up, and what
 * its Retry button does. Tests switch the simulated device's connection, then change scenes or let
 * time pass, because the visibility mode decides which of these makes the popup manager look. An
 * open popup stops game time, pauses audio and holds the banners, and closing it undoes all three.
 * The button tests press through the input system with a chosen system language and Wi-Fi picker,
 * and a last group checks how that language is read from the environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <stdexcept>

#include "ads/AdsRemoteSettings.h"
#include "monetization/CheckInternetOverTime.h"
#include "monetization/InternetPanelManager.h"
#include "monetization/MonetizationTestSupport.h"
#include "monetization/NoInternetPanel.h"
#include "platform/audio/AudioSystem.h"

namespace cakery::testing {
namespace {

class InternetPopup : public ServiceFixture {
 protected:
  // Any scene name loads as an empty scene, so tests can change scenes without scene files.
  InternetPopup() {
    engine.SetSceneLoader([](const std::string& name) { return std::make_unique<Scene>(name); });
  }
  // The order matters: the mode is set first, then switching the component off and on makes it
  // take effect, and `Initialize` comes last because no popup shows before the service has
  // started.
  AdsManager& Service(PopupStatus visibility) {
    AdsManager& ads = MakeService();
    ads.InternetPanel->Visibility = visibility;
    ads.InternetPanel->SetEnabled(false);  // takes the new mode, as a scene-set value would be
    ads.InternetPanel->SetEnabled(true);
    ads.InternetPanel->Initialize();
    return ads;
  }
  // The frame run here starts the scene; tests that expect the popup step once more before looking
  // for it.
  void ChangeScene(const std::string& name) {
    engine.LoadScene(name);
    Step();
  }
  // Requires both the manager's own reference and an object that can be found by name, so neither
  // a stale reference nor a stray object counts as shown.
  bool Shown(AdsManager& ads) { return ads.InternetPanel->Panel && engine.Find("NoInternetPanel"); }
};

TEST_F(InternetPopup, NeverShowNeverShowsIt) {
  AdsManager& ads = Service(PopupStatus::NeverShow);
  engine.device.online = false;
  RunFor(3);
  ChangeScene("Next");
  RunFor(1);
  EXPECT_FALSE(Shown(ads));
  // The polling component is absent in this mode, so nothing tests the connection over time.
  EXPECT_FALSE(ads.gameObject().GetComponent<CheckInternetOverTime>());
}

TEST_F(InternetPopup, OnSceneChangeWaitsForTheNextSceneAndThenCoversTheGame) {
  AdsManager& ads = Service(PopupStatus::OnSceneChange);
  // Set by hand because no network is started here; the test follows only the flags through the
  // hold and the resume.
  ads.BannerStatus = true;
  engine.device.online = false;
  RunFor(3);
  EXPECT_FALSE(Shown(ads)) << "going offline mid-scene shows nothing yet";

  ChangeScene("Next");
  Step();
  ASSERT_TRUE(Shown(ads));
  EXPECT_EQ(engine.time.timeScale, 0);
  EXPECT_TRUE(engine.audio().IsPaused());
  EXPECT_FALSE(ads.BannerStatus);
  EXPECT_TRUE(ads.BannerWasActive);
  // Exactly one event, so opening the popup is reported once and not on every frame it stays up.
  ASSERT_EQ(Analytics("Extras").size(), 1u);
  EXPECT_EQ(Analytics("Extras")[0]["Monetization"]["InternetPopup"], "Show");

  ChangeScene("Another");
  EXPECT_TRUE(Shown(ads)) << "it survives scene changes";
  engine.device.online = true;
  ChangeScene("Online");
  Step();
  EXPECT_FALSE(Shown(ads));
  EXPECT_EQ(engine.time.timeScale, 1);
  EXPECT_FALSE(engine.audio().IsPaused());
  EXPECT_TRUE(ads.BannerStatus);
  EXPECT_EQ(Analytics("Extras").back()["Monetization"]["InternetPopup"], "Hide");
}

TEST_F(InternetPopup, OnUpdateLoopNoticesWithinAboutASecond) {
  AdsManager& ads = Service(PopupStatus::OnUpdateLoop);
  ASSERT_TRUE(ads.gameObject().GetComponent<CheckInternetOverTime>());
  // Gets past the watcher's initial two-second wait, so that only its regular interval is measured
  // below.
  RunFor(3);
  engine.device.online = false;
  // Unscaled time is used because the open popup sets the time scale to 0, which would freeze the
  // ordinary clock.
  double offline = engine.time.unscaledTime;
  ASSERT_TRUE(RunUntil([&] { return Shown(ads); }, 3));
  // The watcher looks about once a second, and the extra 0.1 s allows for frame steps.
  EXPECT_LE(engine.time.unscaledTime - offline, 1.1);

  engine.device.online = true;
  double online = engine.time.unscaledTime;
  ASSERT_TRUE(RunUntil([&] { return !Shown(ads); }, 3)) << "the watcher runs on unscaled time while paused";
  EXPECT_LE(engine.time.unscaledTime - online, 1.1);
}

TEST_F(InternetPopup, TheWatchersFirstTestComesTwoSecondsAfterItIsAdded) {
  AdsManager& ads = Service(PopupStatus::OnUpdateLoop);
  engine.device.online = false;
  // 1.9 s falls just short of the first test and the next 0.2 s brings the total to 2.1 s, just
  // past it.
  RunFor(1.9);
  EXPECT_FALSE(Shown(ads));
  RunFor(0.2);
  EXPECT_TRUE(Shown(ads));
}

TEST_F(InternetPopup, TheRecordCanForbidThePopupButAShownOneStillCloses) {
  AdsManager& ads = Service(PopupStatus::OnSceneChange);
  engine.device.online = false;
  ChangeScene("Offline");
  Step();
  ASSERT_TRUE(Shown(ads));
  // The record changes while the popup is open: it blocks new openings but must not block the
  // close, or the game would stay paused.
  AdsRemoteSettings record;
  record.ShowInternetPopup = false;
  AdsManager::SetRemoteSettings(record);
  engine.device.online = true;
  ChangeScene("Online");
  Step();
  EXPECT_FALSE(Shown(ads));
  engine.device.online = false;
  ChangeScene("OfflineAgain");
  Step();
  EXPECT_FALSE(Shown(ads));
}

TEST_F(InternetPopup, NothingShowsBeforeTheServiceStartsAndTheSceneItStartsInCounts) {
  // Built without `Initialize`, so the popup manager exists and sees scenes change but may not
  // show anything yet.
  AdsManager& ads = MakeService();  // as on a first launch: the service waits for the policy
  engine.device.online = false;
  ChangeScene("Splash");
  RunFor(2);
  EXPECT_FALSE(Shown(ads)) << "the privacy panel must stay pressable";
  EXPECT_EQ(engine.time.timeScale, 1);

  // The next launch starts the service in the splash's first frame, after the scene-change notice.
  engine.onSceneStarted.push_back([&ads, startNow = true](const std::string&) mutable {
    // The exchange lets the start happen once; later scene starts find the flag already false.
    if (std::exchange(startNow, false)) ads.Initialize_AdNetworks();
  });
  ChangeScene("Splash");
  Step();
  EXPECT_TRUE(Shown(ads)) << "a service started with the scene saw it open";
  EXPECT_EQ(engine.time.timeScale, 0);
}

TEST_F(InternetPopup, AcceptedMidSceneTheServiceShowsThePopupAtTheNextScene) {
  AdsManager& ads = MakeService();
  engine.device.online = false;
  ChangeScene("Splash");
  RunFor(1);
  // The scene opened long before this start, so unlike in the test above it does not count, and
  // the popup waits for the next scene.
  ads.Initialize_AdNetworks();
  RunFor(3);
  EXPECT_FALSE(Shown(ads));
  ChangeScene("Mainmenu");
  Step();
  EXPECT_TRUE(Shown(ads));
}

TEST_F(InternetPopup, TheBannerAndTheRectangleStayHiddenUnderItWhateverTheScenesAsk) {
  AdsManager& ads = Service(PopupStatus::OnSceneChange);
  // Real networks are needed here, since the test checks the visible ad views and not only the
  // flags.
  StartNetworks(ads);
  ads.ShowBanner();
  ads.ShowMREC();
  RunFor(1);
  ASSERT_TRUE(Mediation().AdViewVisible(AdUnitFormat::Banner) || Direct().AdViewVisible(AdUnitFormat::Banner));
  ASSERT_TRUE(Direct().AdViewVisible(AdUnitFormat::Mrec));

  engine.device.online = false;
  ChangeScene("Selection");
  // Asked for after the scene change but before the frame in which the popup is expected, so the
  // hold must also cover requests made just ahead of it.
  ads.ShowBanner();  // what the new scene asks for as it starts
  ads.ShowMREC();
  Step();
  ASSERT_TRUE(Shown(ads));
  // Asked for again with the popup already up; the second of running gives a wrongly accepted
  // banner time to appear.
  ads.ShowBanner();
  RunFor(1);
  EXPECT_FALSE(Mediation().AdViewVisible(AdUnitFormat::Banner));
  EXPECT_FALSE(Direct().AdViewVisible(AdUnitFormat::Banner));
  EXPECT_FALSE(Direct().AdViewVisible(AdUnitFormat::Mrec));
  ads.HideMREC();  // the scene no longer wants it: it must not come back with the network

  engine.device.online = true;
  ChangeScene("Online");
  Step();
  RunFor(0.5);
  EXPECT_FALSE(Shown(ads));
  EXPECT_TRUE(ads.BannerStatus);
  EXPECT_TRUE(Mediation().AdViewVisible(AdUnitFormat::Banner) || Direct().AdViewVisible(AdUnitFormat::Banner));
  // The hide made during the hold replaced the remembered wish, so the resume brings back the
  // banner alone.
  EXPECT_FALSE(ads.MrecStatus);
  EXPECT_FALSE(Direct().AdViewVisible(AdUnitFormat::Mrec));
}

class RetryButton : public InternetPopup {
 protected:
  NoInternetPanel& OpenPopup(AdsManager& ads) {
    engine.device.online = false;
    // Despite its name, this call with false opens the popup when the device is offline, without
    // needing a scene change.
    ads.InternetPanel->Hide(false);
    Step();
    // Dereferences the panel directly, so this helper may only be used where the popup is sure to
    // open.
    return *ads.InternetPanel->Panel->GetComponent<NoInternetPanel>();
  }
  void PressRetry() {
    GameObject* retry = engine.Find("NoInternetPanel/Card/RetryBtn");
    // A fatal assertion needs a function returning void and leaves only this helper, so the
    // calling test carries on after a failure.
    ASSERT_NE(retry, nullptr);
    Vec2 at = engine.input().TargetPoint(*retry);
    // Press and release go through the input queue at the button's own point, so the test covers
    // hit testing as well as the handler.
    engine.input().QueuePress(at);
    engine.input().QueueRelease(at);
    Step();
  }
};

TEST_F(RetryButton, OfflineInEnglishItSaysSo) {
  AdsManager& ads = Service(PopupStatus::OnSceneChange);
  // English gets the message, while other languages get the system's Wi-Fi picker, so the language
  // decides which branch the press takes.
  MonetizationServices::SetSystemLanguage("en");
  int pickers = 0;
  MonetizationServices::SetWifiPicker([&] { ++pickers; });
  OpenPopup(ads);
  PressRetry();
  EXPECT_EQ(Toasts("No Internet Connection!"), 1);
  EXPECT_EQ(pickers, 0);
  EXPECT_TRUE(Shown(ads));
}

TEST_F(RetryButton, OfflineInAnotherLanguageItOpensTheWifiPickerAndStaysOpen) {
  AdsManager& ads = Service(PopupStatus::OnSceneChange);
  MonetizationServices::SetSystemLanguage("de");
  int pickers = 0;
  MonetizationServices::SetWifiPicker([&] { ++pickers; });
  OpenPopup(ads);
  PressRetry();
  EXPECT_EQ(pickers, 1);
  EXPECT_EQ(Toasts("No Internet Connection!"), 0);
  EXPECT_TRUE(Shown(ads));
}

TEST_F(RetryButton, APickerThatFailsFallsBackToTheMessage) {
  AdsManager& ads = Service(PopupStatus::OnSceneChange);
  MonetizationServices::SetSystemLanguage("fr");
  // The exception must not escape the button press: it is caught and the message is shown instead.
  MonetizationServices::SetWifiPicker([] { throw std::runtime_error("no Wi-Fi manager"); });
  OpenPopup(ads);
  PressRetry();
  EXPECT_EQ(Toasts("No Internet Connection!"), 1);
}

TEST_F(RetryButton, ADeviceWithNoPickerSaysTheMessage) {
  AdsManager& ads = Service(PopupStatus::OnSceneChange);
  MonetizationServices::SetSystemLanguage("de");
  // No picker at all ends in the same message as one that throws, even for a language that would
  // normally open it.
  MonetizationServices::SetWifiPicker(nullptr);
  OpenPopup(ads);
  PressRetry();
  EXPECT_EQ(Toasts("No Internet Connection!"), 1) << "a computer has no Wi-Fi picker to open";
  EXPECT_TRUE(Shown(ads));
}

// The language comes from the locale's name; the plain C locale, with or without an encoding, is English.
TEST(SystemLanguage, IsTheLocalesLanguageAndThePlainLocaleIsEnglish) {
  const char* saved = std::getenv("LANG");
  // Copied because later `setenv` calls may invalidate the pointer that `getenv` returned.
  const std::string restore = saved ? saved : "";
  // These two variables take precedence over `LANG` in a POSIX locale lookup, so they would hide
  // the values set below.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  MonetizationServices::SetSystemLanguage("");
  struct Case {
    const char* lang;
    const char* language;
  };
  // The language is the part before the underscore, dot or at sign: `de_DE.UTF-8` gives `de`,
  // `fr_FR@euro` gives `fr`, and `pt` is taken whole. `C` and `POSIX` name no language and map to
  // `en`.
  for (const Case& c : std::vector<Case>{{"C.UTF-8", "en"}, {"C", "en"}, {"POSIX", "en"}, {"en_GB.UTF-8", "en"},
                                         {"de_DE.UTF-8", "de"}, {"fr_FR@euro", "fr"}, {"pt", "pt"}}) {
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(MonetizationServices::SystemLanguage(), c.language) << c.lang;
  }
  // Tells a variable that was unset from one that was empty, which the copied string alone cannot
  // do.
  if (saved) {
    setenv("LANG", restore.c_str(), 1);
  } else {
    unsetenv("LANG");
  }
}

TEST_F(RetryButton, OnlineItClosesThePopup) {
  AdsManager& ads = Service(PopupStatus::OnSceneChange);
  OpenPopup(ads);
  engine.device.online = true;
  PressRetry();
  // One more frame lets the closing finish before the popup is looked for.
  Step();
  EXPECT_FALSE(Shown(ads));
  EXPECT_EQ(engine.time.timeScale, 1);
}

}  // namespace
}  // namespace cakery::testing

/*
 * Takes the consent SDK through launches as a game would: start it with some settings, request the
 * information update, ask for the form, then look at the status and at the IABTCF values in the
 * settings store. Callbacks come on the SDK's own thread, so the fixture queues their results for
 * the main thread and steps frames until one has been handled. The store belongs to the engine and
 * outlives the SDK objects, so resetting sdks and beginning again stands for a later launch, and a
 * test that needs a blank start within one run clears the store too.
 */
#include <gtest/gtest.h>

#include "platform/services/AdSdksFixture.h"
#include "platform/services/ConsentSdk.h"
#include "platform/store/SettingsStore.h"

namespace cakery {
namespace {

class ConsentSdkTest : public testing::AdSdksFixture {
 protected:
  // What the game's main thread heard from one request or form.
  struct Heard {
    bool done = false;
    std::optional<ConsentFormError> error;
    std::thread::id thread;
  };

  void Begin(ConsentSdkSettings settings, bool headless = true) {
    AdSdkConfig config = TestConfig();
    config.consent = settings;
    // Set after the settings are copied in, so whatever latency a test passes is replaced by the
    // 0.25 s that the timing test counts on.
    config.consent.updateLatency = 0.25;
    Start(config, headless);
  }
  ConsentSdk& Consent() { return sdks->Consent(); }

  Heard Update(const ConsentRequestParameters& parameters = {}) {
    Heard heard;
    Consent().RequestConsentInfoUpdate(
        parameters, [&] { Hand(heard, std::nullopt); }, [&](const ConsentFormError& e) { Hand(heard, e); });
    // The queued task writes to the local heard by reference, so frames must be stepped until it
    // has run; returning sooner would leave it a dangling reference.
    StepUntil([&] { return heard.done; });
    return heard;
  }
  Heard Form(bool privacyOptions = false) {
    Heard heard;
    auto dismissed = [&](std::optional<ConsentFormError> e) { Hand(heard, e); };
    if (privacyOptions)
      Consent().ShowPrivacyOptionsForm(dismissed);
    else
      Consent().LoadAndShowConsentFormIfRequired(dismissed);
    StepUntil([&] { return heard.done; });
    return heard;
  }
  // As the game's consent controller does: records the callback's thread, hands the result to the main thread.
  void Hand(Heard& heard, std::optional<ConsentFormError> error) {
    // Read here, on the thread that makes the callback. Inside the queued task it would give the
    // thread that drains the queue.
    std::thread::id thread = std::this_thread::get_id();
    // The error and the thread id are captured by value because they must outlast the callback.
    // heard is written when the queue is drained, so the waiting test can read it without a lock.
    queue.Enqueue([&heard, error, thread] {
      heard.done = true;
      heard.error = error;
      heard.thread = thread;
    });
  }
  SettingsStore& Store() { return engine.store(); }
};

TEST_F(ConsentSdkTest, InTheAreaTheAnsweredFormStoresTheFrameworkValues) {
  struct Case {
    const char* answer;
    const char* purposes;
  };
  // The last row gives its digits directly, and they are stored as they stand, ten of them, where
  // the two named answers give eleven.
  for (Case c :
       {Case{"accept-all", "11111111111"}, Case{"reject-all", "00000000000"}, Case{"1111011111", "1111011111"}}) {
    SCOPED_TRACE(c.answer);
    // The old SDK goes before the store is emptied, so a case starts with neither a live object
    // nor the answer of the case before it.
    sdks.reset();
    Store().DeleteAll();
    ConsentSdkSettings settings;
    settings.headlessAnswer = c.answer;
    Begin(settings);
    Heard update = Update();
    EXPECT_FALSE(update.error);
    EXPECT_EQ(Consent().GetConsentStatus(), ConsentStatus::Required);
    EXPECT_FALSE(Consent().CanRequestAds());
    EXPECT_FALSE(Store().HasKey(ConsentSdk::kPurposeConsentsKey)) << "nothing is answered before the form";

    Heard form = Form();
    EXPECT_FALSE(form.error);
    EXPECT_EQ(Store().GetString("IABTCF_PurposeConsents"), c.purposes);
    EXPECT_EQ(Store().GetInt("IABTCF_gdprApplies", -1), 1);
    EXPECT_EQ(Consent().GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_TRUE(Consent().CanRequestAds());
  }
}

TEST_F(ConsentSdkTest, OutsideTheAreaNoFormIsShownAndTheRulesAreMarkedAsNotApplying) {
  ConsentSdkSettings settings;
  settings.inEea = false;
  Begin(settings);
  Update();
  EXPECT_EQ(Consent().GetConsentStatus(), ConsentStatus::NotRequired);
  EXPECT_TRUE(Consent().CanRequestAds());
  EXPECT_EQ(Consent().GetPrivacyOptionsRequirementStatus(), PrivacyOptionsRequirement::NotRequired);
  Heard form = Form();
  EXPECT_FALSE(form.error);
  EXPECT_FALSE(Consent().FormShowing());
  // The fallback of -1 tells a stored 0, the rules do not apply, from a key that was never
  // written.
  EXPECT_EQ(Store().GetInt("IABTCF_gdprApplies", -1), 0);
  EXPECT_FALSE(Store().HasKey("IABTCF_PurposeConsents"));
  // Here the two ways to a form differ: the one shown if required ends quietly with no error,
  // while the privacy options form reports that it is not required.
  Heard options = Form(/*privacyOptions=*/true);
  ASSERT_TRUE(options.error);
  EXPECT_EQ(options.error->code, ConsentFormError::kNotRequired);
}

TEST_F(ConsentSdkTest, ATestGeographyOverridesTheConfiguredArea) {
  ConsentSdkSettings settings;
  settings.inEea = false;
  Begin(settings);
  ConsentRequestParameters parameters;
  parameters.debugGeography = DebugGeography::Eea;
  parameters.tagForUnderAgeOfConsent = true;
  Update(parameters);
  // The settings place the player outside the area, so Required can come only from the geography
  // in the request.
  EXPECT_EQ(Consent().GetConsentStatus(), ConsentStatus::Required);
  EXPECT_TRUE(Consent().UnderAgeOfConsent());
}

TEST_F(ConsentSdkTest, CallbacksRunOnTheConsentSdksThreadAfterTheUpdateLatency) {
  Begin({});
  double askedAt = Now();
  Heard update = Update();
  EXPECT_NE(update.thread, std::this_thread::get_id());
  EXPECT_EQ(update.thread, Consent().WorkerThreadId());
  EXPECT_NEAR(Now() - askedAt, 0.25 + kDt, 1e-9) << "answered on the game clock, drained the frame after";
  Heard form = Form();
  EXPECT_EQ(form.thread, Consent().WorkerThreadId());
}

TEST_F(ConsentSdkTest, AnEarlierAnswerIsKeptSoALaterLaunchNeedsNoForm) {
  Begin({});
  Update();
  Form();
  sdks.reset();
  Begin({});  // the next launch, same store
  Update();
  EXPECT_EQ(Consent().GetConsentStatus(), ConsentStatus::Obtained);
  EXPECT_TRUE(Consent().CanRequestAds());
  // An answer already given does not end the requirement: within the area the player must still be
  // able to reopen the choice.
  EXPECT_EQ(Consent().GetPrivacyOptionsRequirementStatus(), PrivacyOptionsRequirement::Required);
}

TEST_F(ConsentSdkTest, ThePrivacyOptionsFormStoresTheChangedAnswer) {
  ConsentSdkSettings settings;
  Begin(settings);
  Update();
  Form();
  // Makes sure the first launch stored consent, so the zeros at the end prove a change.
  ASSERT_EQ(Store().GetString("IABTCF_PurposeConsents"), "11111111111");
  // The headless answer is part of the settings given at the start, so a different choice takes a
  // second launch.
  sdks.reset();
  settings.headlessAnswer = "reject-all";
  Begin(settings);
  Update();
  Heard options = Form(/*privacyOptions=*/true);
  EXPECT_FALSE(options.error);
  EXPECT_EQ(Store().GetString("IABTCF_PurposeConsents"), "00000000000");
}

TEST_F(ConsentSdkTest, FailuresAreReportedAsErrors) {
  struct Case {
    const char* why;
    bool updateFails;
    const char* answer;
    bool update;
    int code;
  };
  // The rows fail at different steps: the first in the update, the other two in the form.
  for (Case c : {Case{"the information request fails", true, "accept-all", true, ConsentFormError::kUpdateFailed},
                 Case{"the form fails to show", false, "error", true, ConsentFormError::kShowFailed},
                 Case{"a form before any request", false, "accept-all", false, ConsentFormError::kNotRequested}}) {
    SCOPED_TRACE(c.why);
    sdks.reset();
    Store().DeleteAll();
    ConsentSdkSettings settings;
    settings.updateFails = c.updateFails;
    settings.headlessAnswer = c.answer;
    Begin(settings);
    // The row without an update gets an empty Heard, which has no error, and so goes straight on
    // to the form.
    Heard heard = c.update ? Update() : Heard{};
    if (!heard.error) heard = Form();
    ASSERT_TRUE(heard.error);
    EXPECT_EQ(heard.error->code, c.code);
    EXPECT_FALSE(heard.error->message.empty());
    EXPECT_FALSE(Store().HasKey("IABTCF_PurposeConsents"));
  }
}

TEST_F(ConsentSdkTest, InTheWindowTheFormIsADialogWhoseButtonsAnswerIt) {
  Begin({}, /*headless=*/false);
  Update();
  Heard heard;
  // Called directly and not through Form(), which would step until an answer came, while here the
  // answer is the button press further down.
  Consent().LoadAndShowConsentFormIfRequired([&](std::optional<ConsentFormError> e) { Hand(heard, e); });
  // Two frames let the dialog come up and the pause take hold before the clock is read; the 118
  // after them must not move it.
  Step(2);
  const double gameTimeBehindTheForm = engine.time.time;
  Step(118);
  ASSERT_TRUE(sdks->Overlay().DialogShowing()) << "in the window it waits for the player";
  EXPECT_FALSE(heard.done);
  EXPECT_TRUE(engine.pause.Paused());
  EXPECT_EQ(engine.time.time, gameTimeBehindTheForm) << "the game waits behind the form";
  Vec2 reject = sdks->Overlay().DialogButtonRect(1).Center();
  EXPECT_EQ(sdks->Overlay().CurrentDialog()->buttons[1], "Do not consent");
  engine.input().QueuePress(reject);
  // A frame runs between press and release, so the click is spread over two frames as a real one
  // would be.
  Step();
  engine.input().QueueRelease(reject);
  StepUntil([&] { return heard.done; });
  EXPECT_FALSE(heard.error) << "the stand-in answers while the game is paused";
  EXPECT_FALSE(sdks->Overlay().DialogShowing());
  // One more frame after the answer lets the engine leave the pause and its clock move on before
  // both are checked.
  Step();
  EXPECT_FALSE(engine.pause.Paused());
  EXPECT_GT(engine.time.time, gameTimeBehindTheForm);
  EXPECT_EQ(Store().GetString("IABTCF_PurposeConsents"), "00000000000");
}

TEST_F(ConsentSdkTest, ResetForgetsTheAnswer) {
  Begin({});
  Update();
  Form();
  Consent().Reset();
  EXPECT_EQ(Consent().GetConsentStatus(), ConsentStatus::Unknown);
  EXPECT_FALSE(Store().HasKey("IABTCF_PurposeConsents"));
  EXPECT_FALSE(Store().HasKey("IABTCF_gdprApplies"));
  // With the answer gone, a new request inside the area must find consent required again, as on a
  // first launch.
  Update();
  EXPECT_EQ(Consent().GetConsentStatus(), ConsentStatus::Required);
}

TEST(ConsentStatusNameTest, StatusesHaveTheirSdkNames) {
  EXPECT_STREQ(ConsentStatusName(ConsentStatus::Unknown), "UNKNOWN");
  EXPECT_STREQ(ConsentStatusName(ConsentStatus::NotRequired), "NOT_REQUIRED");
  EXPECT_STREQ(ConsentStatusName(ConsentStatus::Required), "REQUIRED");
  EXPECT_STREQ(ConsentStatusName(ConsentStatus::Obtained), "OBTAINED");
}

}  // namespace
}  // namespace cakery

/*
 * Plays scripted scenes with AutoplayBot and checks which pointer events reach the objects in
 * them. The first fixture connects the bot to the engine, so that a scene start hands it the
 * scene's autoplay list and the input phase of a frame advances it. A test builds a scene, opens
 * it, steps frames and then asks the scripts what they received and the bot whether it is idle.
 * The second fixture runs the simulated ad SDKs in windowed mode, where the bot has to close ads
 * and answer the consent form without any scripted steps.
 */
#include "app/AutoplayBot.h"

#include <gtest/gtest.h>

#include "platform/core/Collider2D.h"
#include "platform/core/Script.h"
#include "platform/input/Input.h"
#include "platform/services/AdSdks.h"
#include "platform/services/AdSdksFixture.h"
#include "platform/store/SettingsStore.h"
#include "support/EngineFixture.h"

namespace cakery {
namespace {

// A sieve that needs a second of holding, then switches its touch area off as a finished step does.
class Sieve : public Script {
 public:
  // Game seconds spent pressed, added up frame by frame. It stops growing on release, so it shows
  // how long the bot really held.
  double held = 0;
  bool down = false;
  void OnPointerDown(const PointerEvent&) override { down = true; }
  void OnPointerUp(const PointerEvent&) override { down = false; }
  void Update() override {
    if (!down) return;
    held += time().deltaTime;
    // Switching the collider off is the signal that an "untilIdle" hold waits for. The script
    // doesn't clear down itself; that takes the bot's release.
    if (held >= 1.0) gameObject().GetComponent<BoxCollider2D>()->SetEnabled(false);
  }
};

// Remembers where the pointer was let go.
class Knife : public Script {
 public:
  // Stays at its initial value if no release arrives, which the list test uses to show that a
  // knife was left alone.
  Vec3 releasedAt;
  void OnPointerUp(const PointerEvent& e) override { releasedAt = e.world; }
};

class AutoplayBotTest : public testing::EngineFixture {
 protected:
  AutoplayBotTest() {
    bot_ = std::make_unique<AutoplayBot>(engine);
    // Both hooks are registered in the constructor because a test's OpenScene must already find
    // them: a bot that misses the scene start has no steps to play.
    engine.onSceneStarted.push_back([this](const std::string&) { bot_->SceneStarted(); });
    engine.AddHook(Engine::Phase::Input, [this] { bot_->Tick(); });
  }
  // The collider is what makes the object something a pointer can hit, and therefore a possible
  // target for the bot.
  GameObject& Touchable(Scene& scene, const std::string& name, Vec3 at) {
    GameObject& o = scene.CreateObject(name);
    o.transform.localPosition = at;
    o.AddComponent<BoxCollider2D>();
    return o;
  }
  std::unique_ptr<AutoplayBot> bot_;
};

TEST_F(AutoplayBotTest, HoldsUntilTheStepIsDoneAndDragsToItsTarget) {
  auto scene = std::make_unique<Scene>("Kitchen");
  auto& sieve = Touchable(*scene, "Sieve", {-3, 0, 0}).AddComponent<Sieve>();
  auto& knife = Touchable(*scene, "Knife", {0, 2, 0}).AddComponent<Knife>();
  Touchable(*scene, "Cake", {3, -1, 0}).GetComponent<BoxCollider2D>()->isTrigger = true;
  scene->autoplay = nlohmann::json::parse(R"([
    {"hold": "@Sieve", "untilIdle": true},
    {"drag": "@Knife", "to": "@Cake", "seconds": 0.5}
  ])");
  engine.OpenScene(std::move(scene));
  Frames(200);

  // The allowance of two frames at 60 per second covers the last frame added to held and the delay
  // before the bot notices.
  EXPECT_NEAR(sieve.held, 1.0, 2.0 / 60) << "let go as soon as the sieve stopped taking presses";
  EXPECT_FALSE(sieve.down);
  EXPECT_NEAR(knife.releasedAt.x, 3, 1e-3f);
  EXPECT_NEAR(knife.releasedAt.y, -1, 1e-3f);
  EXPECT_TRUE(bot_->Idle());
}

TEST_F(AutoplayBotTest, WaitsForATargetThatCannotYetTakeInput) {
  auto scene = std::make_unique<Scene>("Kitchen");
  GameObject& lid = Touchable(*scene, "Lid", {0, 0, 0});
  auto& knife = lid.AddComponent<Knife>();
  // The lid exists but is inactive, so the bot has to stay on its tap step instead of skipping it
  // or failing. Thirty frames later it is still not idle, and three frames after activation it has
  // finished.
  lid.SetActive(false);
  scene->autoplay = nlohmann::json::parse(R"([{"tap": "@Lid"}])");
  engine.OpenScene(std::move(scene));
  Frames(30);
  EXPECT_FALSE(bot_->Idle());
  lid.SetActive(true);
  Frames(3);
  EXPECT_TRUE(bot_->Idle());
  EXPECT_NEAR(knife.releasedAt.x, 0, 1e-3f);
}

// Blue is second in the list but is the one that gets shown, so a bot that always took the first
// name would never finish.
TEST_F(AutoplayBotTest, AListOfTargetsTakesTheFirstActiveOne) {
  auto scene = std::make_unique<Scene>("Kitchen");
  GameObject& pinkKnife = Touchable(*scene, "PinkKnife", {-3, 0, 0});
  auto& pink = pinkKnife.AddComponent<Knife>();
  pinkKnife.SetActive(false);
  GameObject& blueKnife = Touchable(*scene, "BlueKnife", {3, 1, 0});
  auto& blue = blueKnife.AddComponent<Knife>();
  blueKnife.SetActive(false);
  scene->autoplay = nlohmann::json::parse(R"([
    {"waitFor": ["@PinkKnife", "@BlueKnife"]},
    {"tap": ["@PinkKnife", "@BlueKnife"]}
  ])");
  engine.OpenScene(std::move(scene));
  Frames(30);
  EXPECT_FALSE(bot_->Idle()) << "neither is shown yet";
  blueKnife.SetActive(true);
  Frames(5);
  EXPECT_TRUE(bot_->Idle());
  EXPECT_NEAR(blue.releasedAt.x, 3, 1e-3f) << "the shown one was tapped";
  EXPECT_NEAR(blue.releasedAt.y, 1, 1e-3f);
  EXPECT_EQ(pink.releasedAt.x, 0);
}

// Steps are counted from 1: in the second case the "wait" is valid, so the message must blame step
// 2. An empty list and a list with one bad entry get the same complaint as a plain name without
// "@".
TEST_F(AutoplayBotTest, MalformedStepsNameTheSceneAndTheStep) {
  const std::pair<const char*, const char*> cases[] = {
      {R"([{"tap": "Egg"}])", "step 1: \"tap\" needs an \"@Object/Path\""},
      {R"([{"wait": 1}, {"hold": "@Egg"}])", "step 2: \"hold\" needs \"seconds\""},
      {R"([{"drag": "@Knife", "seconds": 1}])", "step 1: \"drag\" needs \"to\""},
      {R"([{"jump": "@Egg"}])", "step 1: no action"},
      {R"({"tap": "@Egg"})", "must be a list"},
      {R"([{"tap": ["@Egg", "Knife"]}])", "step 1: \"tap\" needs an \"@Object/Path\""},
      {R"([{"waitFor": []}])", "step 1: \"waitFor\" needs an \"@Object/Path\""},
  };
  for (auto [steps, fragment] : cases) {
    SCOPED_TRACE(steps);
    auto scene = std::make_unique<Scene>("Kitchen");
    scene->sourceFile = "assets/scenes/Kitchen.json";
    scene->autoplay = nlohmann::json::parse(steps);
    // Opened outside the try block: the error is expected from the frame that follows, and one
    // thrown here would fail the test.
    engine.OpenScene(std::move(scene));
    try {
      Frames(1);
      ADD_FAILURE() << "no error";
    } catch (const AutoplayError& e) {
      std::string message = e.what();
      EXPECT_NE(message.find("Kitchen.json"), std::string::npos) << message;
      EXPECT_NE(message.find(fragment), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace cakery

namespace cakery {
namespace {

// In a window nothing answers the ad SDKs for the player: the bot does, as a player would.
class AutoplayBotInAWindow : public testing::AdSdksFixture {
 protected:
  AutoplayBotInAWindow() {
    engine.onSceneStarted.push_back([this](const std::string&) { bot.SceneStarted(); });
    engine.AddHook(Engine::Phase::Input, [this] { bot.Tick(); });
  }
  AutoplayBot bot{engine};
};

TEST_F(AutoplayBotInAWindow, ClosesAFullScreenAdOnceItMayBeClosed) {
  // With headless off, the ad stays on screen until something taps it closed.
  Start(TestConfig(), /*headless=*/false);
  SimulatedAdNetwork& network = Mediation();
  StartNetwork(network);
  network.Load(AdUnitFormat::Interstitial, "");
  StepUntil([&] { return network.IsReady(AdUnitFormat::Interstitial); });
  network.Show(AdUnitFormat::Interstitial, "Break");
  Step(60);
  ASSERT_TRUE(sdks->FullScreenAdShowing()) << "the countdown runs before the ad may be closed";
  // The limit makes an ad that closes far too late fail as well, not just one that stays open.
  EXPECT_LT(StepUntil([&] { return !sdks->FullScreenAdShowing(); }), 200) << "closed by the bot's tap";
}

TEST_F(AutoplayBotInAWindow, AnswersTheConsentFormAsAHeadlessRunIsConfiguredTo) {
  for (const char* answer : {"accept-all", "reject-all"}) {
    SCOPED_TRACE(answer);
    // The old SDKs go before the store is wiped, so that the second answer starts with no consent
    // left over from the first.
    sdks.reset();
    engine.store().DeleteAll();
    AdSdkConfig config = TestConfig();
    // The setting is named for headless runs, but the bot reads its answer from it in a window
    // too, so both modes end with the same consent.
    config.consent.headlessAnswer = answer;
    Start(config, /*headless=*/false);
    bool updated = false, answered = false;
    // Success and failure both set updated, so the wait below ends either way. The flag is set
    // through the queue, not directly in the callback.
    sdks->Consent().RequestConsentInfoUpdate({}, [&] { queue.Enqueue([&] { updated = true; }); },
                                             [&](const auto&) { queue.Enqueue([&] { updated = true; }); });
    StepUntil([&] { return updated; });
    sdks->Consent().LoadAndShowConsentFormIfRequired([&](auto) { queue.Enqueue([&] { answered = true; }); });
    StepUntil([&] { return answered; });
    ASSERT_TRUE(answered);
    // The string holds one digit per purpose, 1 for consent and 0 for refusal, so accepting all
    // gives eleven ones and rejecting all eleven zeros.
    EXPECT_EQ(engine.store().GetString("IABTCF_PurposeConsents"),
              std::string(answer) == "accept-all" ? "11111111111" : "00000000000");
  }
}

}  // namespace
}  // namespace cakery

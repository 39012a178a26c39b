/*
 * Starts the real program through RunCakery and judges it from outside, by its exit code, the JSON
 * trace that "--trace -" sends to standard output, and its messages on standard error. The exit
 * codes met here are 0 for a finished run, 2 for a command line that cannot be used, 3 for faulty
 * data files and 4 for a stop condition that was not reached. Runs take their scenes either from
 * the small test data under kAssets or from the game's own assets. Many checks search for a piece
 * of JSON as text, so they depend on the order of keys and the lack of spaces in the trace.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "support/RunProgram.h"

namespace cakery {
namespace {

using testing::RunCakery;

const std::string kAssets = std::string(CAKERY_TEST_DATA) + "/engine";

// The position of the words matters: the focus-loss test replaces element 8, the path after
// "--input", to play another script with otherwise equal arguments.
std::vector<std::string> KitchenRun(const std::string& dataDir) {
  return {"--headless", "--data-dir", dataDir, "--assets", kAssets, "--scene", "Kitchen",
          "--input", kAssets + "/kitchen.input", "--trace", "-", "--seed", "7"};
}

// A file that cannot be opened gives an empty string rather than an error, so a missing recording
// shows up as a failed comparison with the trace.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(HeadlessRun, AnInputScriptRunPrintsItsTraceAndRepeatsExactly) {
  // Both runs ask for a fresh data folder, since anything saved by the first could change the
  // trace of the second.
  auto first = RunCakery(KitchenRun(testing::FreshTempDir("kitchen")));
  auto second = RunCakery(KitchenRun(testing::FreshTempDir("kitchen")));
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out, second.out) << "a seeded run with a fixed frame time repeats frame for frame";
  // The recorded trace of this run: any change to frame timing, routing or event order shows here.
  EXPECT_EQ(first.out, ReadFile(kAssets + "/kitchen.trace.jsonl"));
}

// The script's focus-lost holds the game's clock for the two seconds the window is away; the script's own clock
// runs on to its focus-gained, and the run repeats exactly.
TEST(HeadlessRun, AScriptedFocusLossHoldsTheGameAndRepeatsExactly) {
  auto awayRun = [] {
    std::vector<std::string> args = KitchenRun(testing::FreshTempDir("away"));
    // Element 8 is the script path in KitchenRun's list.
    args[8] = kAssets + "/kitchen-away.input";
    return RunCakery(args);
  };
  auto first = awayRun();
  auto second = awayRun();
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out, second.out);
  std::vector<nlohmann::json> pauses;
  // No trace time is negative, so if Canvas/Done is never pressed the check at the end fails on -1
  // instead of passing by chance.
  double donePressedAt = -1;
  std::istringstream lines(first.out);
  // The trace has one JSON object on each line.
  for (std::string line; std::getline(lines, line);) {
    auto event = nlohmann::json::parse(line, nullptr, false);
    // value() returns the given default when a key is absent, so events without "ev" or "path" are
    // passed over.
    if (event.value("ev", "") == "pause") pauses.push_back(event);
    if (event.value("ev", "") == "press" && event.value("path", "") == "Canvas/Done") donePressedAt = event["t"];
  }
  // Two events are expected, one on losing the focus and one on getting it back; the ASSERT
  // protects the indexing below.
  ASSERT_EQ(pauses.size(), 2u) << first.out;
  EXPECT_EQ(pauses[0]["why"], "window");
  EXPECT_NEAR(pauses[1]["t"].get<double>() - pauses[0]["t"].get<double>(), 1.0 / 60, 1e-3)
      << "the game time of the resuming frame only: none passed while away";
  // The script's clock says 3 s and the game's clock stood still for 2 of them, leaving 1.0. The
  // tolerance of 0.02 is a little more than one frame of 1/60 s, about 0.0167.
  EXPECT_NEAR(donePressedAt, 1.0, 0.02) << "3 s into the script, 2 of them away";
}

TEST(HeadlessRun, TheBotPlaysAScenesAutoplaySteps) {
  auto run = RunCakery({"--headless", "--data-dir", testing::FreshTempDir("bot"), "--assets", kAssets, "--scene",
                        "Kitchen", "--autoplay", "1", "--max-time", "5", "--trace", "-"});
  // "--autoplay 1" asks for one finished level. The Kitchen scene alone does not provide it, so
  // --max-time ends the run at 5 s with exit code 4; the trace below shows that the bot did act.
  EXPECT_EQ(run.exitCode, 4) << "no level was started, so the stop condition is not met";
  EXPECT_NE(run.out.find(R"("ev":"press","path":"Egg")"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(R"("ev":"click","path":"Canvas/Done")"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(R"("ev":"exit","code":4)"), std::string::npos);
}

TEST(HeadlessRun, BadInputEndsWithItsExitCodeAndAMessageNamingThePlace) {
  struct Case {
    const char* why;
    std::vector<std::string> args;
    int exitCode;
    // Part of standard error that has to appear, mostly the file, line or object to look at.
    std::string messagePart;
  };
  const std::string data = testing::FreshTempDir("bad");
  // The arguments shared by the rows; with() adds to a copy, so the rows do not affect one
  // another.
  const std::vector<std::string> base{"--headless", "--data-dir", data, "--assets", kAssets};
  auto with = [&](std::vector<std::string> more) {
    auto all = base;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  // Faults inside scene, prefab or script files give 3, while faults in the command line give 2.
  // An unknown scene therefore gives 3 when a script names it but 2 when --until-scene does. Some
  // rows repeat the same arguments to check another part of the same message.
  const Case cases[] = {
      {"a dangling reference", with({"--scene", "Broken"}), 3, "Broken.json"},
      {"the object and field of the reference", with({"--scene", "Broken"}), 3, "Bowl"},
      {"a missing scene", with({"--scene", "Nowhere"}), 3, "Nowhere"},
      {"a broken prefab names its file", with({"--scene", "BrokenPrefab"}), 3, "prefabs/Shelf.json"},
      {"and the object and field in it", with({"--scene", "BrokenPrefab"}), 3,
       R"(object "Shelf/Jar", component Sprite, field "colour")"},
      {"a malformed input script", with({"--scene", "Kitchen", "--input", kAssets + "/bad.input"}), 3,
       "bad.input:2"},
      {"an action's object is not there when it is due", with({"--scene", "Kitchen", "--input",
                                                                 kAssets + "/missing-target.input"}),
       3, "missing-target.input:4: no object \"Whisk\""},
      {"a script part for a scene the game lacks", with({"--scene", "Kitchen", "--input",
                                                         kAssets + "/missing-scene.input"}),
       3, "missing-scene.input:3: no scene named \"Attic\""},
      {"a stop scene the game lacks", with({"--scene", "Kitchen", "--until-scene", "Attic"}), 2,
       "--until-scene: no scene named \"Attic\""},
      {"an unknown option", with({"--fly"}), 2, "--fly"},
      {"a bad frame time", with({"--fixed-dt", "-1"}), 2, "fixed-dt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    auto run = RunCakery(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_NE(run.err.find(c.messagePart), std::string::npos) << run.err;
  }
}

// The game's own assets, reached from the test data folder, for runs that need real levels and the
// ad service.
const std::string kGameAssets = std::string(CAKERY_TEST_DATA) + "/../../assets";

// Standard error is for the player: the ad service's chatter stays in its file unless the run is verbose.
TEST(HeadlessRun, TheFirstCakeSaysNothingOfTheAdServiceUnlessVerbose) {
  struct Case {
    const char* why;
    std::vector<std::string> more;
    // Whether the service's lines are expected on standard error; the log file is checked in both
    // rows.
    bool serviceHeard;
  } cases[] = {{"by default", {}, false}, {"with --verbose", {"--verbose"}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string data = testing::FreshTempDir("quiet");
    // The run ends once one level has been played; the limit of 300 s stops a bot that gets stuck,
    // and the exit code would then not be 0.
    std::vector<std::string> args{"--headless", "--data-dir", data, "--assets", kGameAssets, "--autoplay", "1",
                                  "--max-time", "300"};
    args.insert(args.end(), c.more.begin(), c.more.end());
    auto run = RunCakery(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The quiet row compares the whole of standard error with nothing, so a new message from any
    // part of the program fails it too.
    if (c.serviceHeard)
      EXPECT_NE(run.err.find("service info: Initializing Ads v3.0.0\n"), std::string::npos) << run.err;
    else
      EXPECT_EQ(run.err, "");
    // The log is in the data folder because --data-dir also sets the state folder, as the command
    // line tests check.
    const std::string log = ReadFile(data + "/service.log");
    EXPECT_NE(log.find("info: Initializing Ads v3.0.0"), std::string::npos)
        << "the service's log is kept either way";
    EXPECT_EQ(log.find("error:"), std::string::npos) << "no remote configuration is set, which is no error\n" << log;
  }
}

// A cake the remote level order names but the game does not have: the player's standard error hears of it.
TEST(HeadlessRun, ADataFaultInTheFirstCakeIsAWarningOnStandardError) {
  const std::string data = testing::FreshTempDir("fault");
  // The unnamed stream closes at the end of the statement, so the file is complete before the
  // program reads it.
  std::ofstream(data + "/remote.json") << R"({"AdsSettings": {"levelOrder": "StrawberryCake,Moonpie"}})";
  auto run = RunCakery({"--headless", "--data-dir", data, "--assets", kGameAssets, "--autoplay", "1", "--max-time",
                        "300", "--remote-config", "file://" + data + "/remote.json"});
  // The unknown cake costs a warning and not the run: the first cake is still finished, so the
  // exit code is 0.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("warning: Level order names 'Moonpie'"), std::string::npos) << run.err;
}

// With nowhere to show it the window does not open on SDL's invisible stand-in: the player hears why at once.
// --max-time ends a run that opened unseen anyway, so the fault shows as its exit code rather than a hang.
TEST(HeadlessRun, AWindowWithoutADisplayExitsAtOnceSayingToRunHeadless) {
  auto run = RunCakery({"--data-dir", testing::FreshTempDir("nodisplay"), "--assets", kAssets, "--scene", "Kitchen",
                        "--max-time", "5"},
                       {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"});
  // Exit code 2 is that of a command line that cannot be used, and the message has to name
  // --headless, the option that makes the same run possible.
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
}

TEST(HeadlessRun, TheServiceBenchShowsAnInterstitialAndGrantsARewardThroughTheWholeService) {
  auto run = RunCakery({"--headless", "--data-dir", testing::FreshTempDir("bench"), "--assets", kGameAssets,
                        "--scene", "ServiceTest", "--autoplay", "1", "--max-time", "30", "--trace", "-"});
  // The bench plays no level, so --autoplay is never satisfied and the run stops at its limit with
  // 4; the checks below look at what happened before that.
  EXPECT_EQ(run.exitCode, 4) << run.err;
  for (const char* expected :
       {R"("ev":"click","path":"Canvas/Interstitial")",
        R"("op":"show","placement":"ServiceTest","network":"mediation","format":"interstitial")",
        R"("op":"reward","placement":"ServiceTestReward","network":"mediation","format":"rewarded")",
        R"("name":"Placements","payload":{"Rewarded":"ServiceTestReward"})"})
    EXPECT_NE(run.out.find(expected), std::string::npos) << expected;
}

TEST(HeadlessRun, UntilSceneEndsTheRunWhenTheSceneOpens) {
  // The scene waited for is the one the run starts in, so the first scene counts too. No
  // --max-time is given: opening the scene is what ends this run.
  auto run = RunCakery({"--headless", "--data-dir", testing::FreshTempDir("until"), "--assets", kAssets, "--scene",
                        "Kitchen", "--until-scene", "Kitchen", "--trace", "-"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The whole output is compared, so there can be no event between the scene opening and the exit,
  // and both are at time 0.
  EXPECT_EQ(run.out, "{\"t\":0.0,\"ev\":\"scene\",\"name\":\"Kitchen\"}\n{\"t\":0.0,\"ev\":\"exit\",\"code\":0}\n");
}

// Offline, the no-internet popup pauses the game (time scale 0); the run still ends at its limit.
TEST(HeadlessRun, MaxTimeEndsARunWhoseGameIsPaused) {
  // A limit counted in scaled game time would never be reached at a time scale of 0, so this run
  // ends only if the limit uses a clock the pause does not stop. The run has no --autoplay or
  // --until-scene to miss, so reaching the limit gives 0 and not 4.
  auto run = RunCakery({"--headless", "--data-dir", testing::FreshTempDir("offline"), "--scene", "Mainmenu",
                        "--offline", "--max-time", "6", "--trace", "-"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find(R"("ev":"exit","code":0)"), std::string::npos);
}

}  // namespace
}  // namespace cakery

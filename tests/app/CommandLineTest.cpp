/*
 * Checks how CommandLine::Parse turns an argument list, a few environment variables and the folder
 * of the binary into either a RunOptions to play with or a text and an exit code to stop with. Run
 * builds a C-style argv and hands it over with the temporary bin folder; Defaults gives the
 * options an argument-free run gets there, and the table tests state their expectations as changes
 * to it. The environment belongs to the whole process, so SetUp records the variables before it
 * changes them and TearDown puts them back; tests that change them must run one after another
 * within a process.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace cakery {

// Readable failure output when two option sets differ.
void PrintTo(const RunOptions& o, std::ostream* out) {
  *out << "{headless=" << o.headless << " dataDir=" << o.dataDir << " stateDir=" << o.stateDir
       << " configFile=" << o.configFile
       << " assetsDir=" << o.assetsDir << " remoteConfigUrl=" << o.remoteConfigUrl << " startScene=" << o.startScene
       << " traceFile=" << o.traceFile << " inputScript=" << o.inputScript
       << " autoplayLevels=" << (o.autoplayLevels ? std::to_string(*o.autoplayLevels) : "none")
       << " untilScene=" << o.untilScene << " maxTime=" << (o.maxTime ? std::to_string(*o.maxTime) : "none")
       << " fixedDt=" << o.fixedDt << " seed=" << o.seed << " screen=" << o.screenWidth << "x" << o.screenHeight
       << (o.screenGiven ? " (given)" : "") << " dpi=" << o.dpi << (o.dpiGiven ? " (given)" : "")
       << " memoryMb=" << o.memoryMb.value_or(0)
       << " offline=" << o.offline << " screenshotFile=" << o.screenshotFile << " verbose=" << o.verbose << "}";
}

namespace {

namespace fs = std::filesystem;

// Pins HOME, XDG_DATA_HOME and XDG_STATE_HOME for each test and gives it an empty directory to stand in for the
// binary's.
class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old values are read before the lines below overwrite them; read later, TearDown would
    // restore the pinned values instead.
    savedHome_ = Saved("HOME");
    savedXdg_ = Saved("XDG_DATA_HOME");
    savedState_ = Saved("XDG_STATE_HOME");
    ::setenv("HOME", "/home/baker", 1);
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_STATE_HOME");
    // The process id and the test name together keep the folder apart from those of test processes
    // running at the same time, as in cakery-cmdline-4242-VersionPrintsTheVersion for process
    // 4242.
    prefix_ = fs::temp_directory_path() / ("cakery-cmdline-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    exeDir_ = prefix_ / "bin";
    // Process ids are reused, so a crashed earlier run may have left this very folder behind with
    // files that would change what Parse finds.
    fs::remove_all(prefix_);
    // The assets folder has to exist: without it, and without --assets, Parse stops with
    // kExitBadData, as the last part of DataIsFoundBesideTheBinaryOrUnderShare shows.
    fs::create_directories(exeDir_ / "assets");
  }

  void TearDown() override {
    SetEnv("HOME", savedHome_);
    SetEnv("XDG_DATA_HOME", savedXdg_);
    SetEnv("XDG_STATE_HOME", savedState_);
    fs::remove_all(prefix_);
  }

  // Parses the arguments as if typed after the program name. The argv pointers borrow the
  // characters of args, which the caller keeps alive for the length of the call.
  CommandLineResult Run(const std::vector<std::string>& args) const {
    std::vector<const char*> argv{"cakery"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    // As in main, argv ends with a null pointer that argc leaves out: {"--seed", "0"} gives four
    // pointers and an argc of 3.
    return CommandLine::Parse(static_cast<int>(argv.size()) - 1, argv.data(), exeDir_.string());
  }

  // What a run with no arguments gets in this fixture.
  RunOptions Defaults() const {
    // Fields not set below keep RunOptions' own initial values, so comparing with this cannot
    // notice a change to those; NoArgumentsGiveTheDefaults therefore spells the numbers out.
    RunOptions o;
    o.dataDir = "/home/baker/.local/share/cakery";
    o.stateDir = "/home/baker/.local/state/cakery";
    // The path is relative because SetUp makes no config folder beside the binary;
    // ConfigBesideTheBinaryIsPreferred covers the other case.
    o.configFile = "config/game.json";
    o.assetsDir = (exeDir_ / "assets").string();
    return o;
  }

  // Sets the variable, or unsets it for nullopt.
  static void SetEnv(const char* name, const std::optional<std::string>& value) {
    // Unset and empty stay two different states here, which the XDG tests depend on for telling
    // nullptr from "".
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }

  fs::path prefix_;  // the binary sits in its bin folder, as in an install
  // Passed to Parse as the folder of the binary; prefix_ / "share" / "cakery" is the second place
  // where data is looked for.
  fs::path exeDir_;

 private:
  // Copies the value into a string, because the pointer from getenv may stop being valid once the
  // variable is set again.
  static std::optional<std::string> Saved(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }

  // In these three, nullopt means the variable was not set before the test, so TearDown unsets it
  // rather than leaving it empty.
  std::optional<std::string> savedHome_;
  std::optional<std::string> savedXdg_;
  std::optional<std::string> savedState_;
};

TEST_F(CommandLineTest, NoArgumentsGiveTheDefaults) {
  const CommandLineResult result = Run({});
  // Has to be an ASSERT: the lines below dereference the options, which a refused command line
  // does not provide.
  ASSERT_TRUE(result.ShouldRun()) << result.text;
  // A command line that is fine to run carries kExitDone too, so a caller has to ask ShouldRun()
  // and not the exit code.
  EXPECT_EQ(result.exitCode, kExitDone);
  EXPECT_EQ(*result.options, Defaults());
  // Literal numbers on purpose of coverage: Defaults() takes these fields from the same initial
  // values as the parser's result, so the comparison above would follow a changed default without
  // failing.
  EXPECT_DOUBLE_EQ(result.options->fixedDt, 1.0 / 60.0);
  EXPECT_EQ(result.options->seed, 1u);
  EXPECT_EQ(result.options->screenWidth, 1920);
  EXPECT_EQ(result.options->screenHeight, 1080);
  EXPECT_EQ(result.options->dpi, 320);
  EXPECT_EQ(result.options->memoryMb, std::nullopt) << "the machine's own memory unless asked";
  EXPECT_FALSE(result.options->autoplayLevels.has_value());
  EXPECT_FALSE(result.options->maxTime.has_value());
}

TEST_F(CommandLineTest, AnEmptyArgvGivesTheDefaults) {
  // With an argc of 0 there is no program name to skip, and argv is null, so Parse must not read
  // argv[0] here.
  const CommandLineResult result = CommandLine::Parse(0, nullptr, exeDir_.string());
  ASSERT_TRUE(result.ShouldRun()) << result.text;
  EXPECT_EQ(*result.options, Defaults());
}

TEST_F(CommandLineTest, WellFormedArgumentsSetTheirOptions) {
  struct Case {
    // The words after the program name; Run adds the name itself.
    std::vector<std::string> args;
    std::function<void(RunOptions&)> expect;  // applied to the defaults
  };
  // Several rows sit on a limit. 18446744073709551615 is 2^64 - 1, the largest 64-bit seed, and a
  // fixed frame time of 1 is the longest taken; the next test refuses 18446744073709551616 and
  // 1.5. The row "--fixed-dt=1" also covers the form that joins name and value with an equals
  // sign.
  const std::vector<Case> cases = {
      {{"--headless", "--offline"},
       [](RunOptions& o) {
         o.headless = true;
         o.offline = true;
       }},
      {{"--data-dir", "/var/cakery", "--config", "my.json", "--assets", "/opt/art"},
       [](RunOptions& o) {
         o.dataDir = "/var/cakery";
         // No argument names the state folder: --data-dir moves it along, and the default under
         // .local/state no longer applies.
         o.stateDir = "/var/cakery";
         o.configFile = "my.json";
         o.assetsDir = "/opt/art";
       }},
      {{"--scene", "1.StrawberryCut", "--until-scene", "2.Decorate"},
       [](RunOptions& o) {
         o.startScene = "1.StrawberryCut";
         o.untilScene = "2.Decorate";
       }},
      {{"--trace", "-", "--input", "moves.txt", "--screenshot", "last.png"},
       [](RunOptions& o) {
         o.traceFile = "-";
         o.inputScript = "moves.txt";
         o.screenshotFile = "last.png";
       }},
      {{"--autoplay", "3", "--max-time", "120.5"},
       [](RunOptions& o) {
         o.autoplayLevels = 3;
         o.maxTime = 120.5;
       }},
      {{"--autoplay", "1"}, [](RunOptions& o) { o.autoplayLevels = 1; }},
      {{"--fixed-dt", "0.02"}, [](RunOptions& o) { o.fixedDt = 0.02; }},
      {{"--fixed-dt=1"}, [](RunOptions& o) { o.fixedDt = 1; }},
      {{"--seed", "0"}, [](RunOptions& o) { o.seed = 0; }},
      {{"--seed", "18446744073709551615"}, [](RunOptions& o) { o.seed = 18446744073709551615u; }},
      {{"--screen", "1280x720", "--dpi", "160", "--memory-mb", "512"},
       [](RunOptions& o) {
         o.screenWidth = 1280;
         o.screenHeight = 720;
         // The flag is separate from the size, so asking for the default 1920x1080 can still be
         // told from not asking at all; dpiGiven does the same for the dots per inch.
         o.screenGiven = true;
         o.dpi = 160;
         o.dpiGiven = true;
         o.memoryMb = 512;
       }},
      {{"--verbose"}, [](RunOptions& o) { o.verbose = true; }},
      {{"-v"}, [](RunOptions& o) { o.verbose = true; }},
      {{"--remote-config", "https://example.com/cakery.json"},
       [](RunOptions& o) { o.remoteConfigUrl = "https://example.com/cakery.json"; }},
      {{"--remote-config", "http://localhost:8080/c.json"},
       [](RunOptions& o) { o.remoteConfigUrl = "http://localhost:8080/c.json"; }},
      {{"--remote-config", "file:///tmp/remote.json"},
       [](RunOptions& o) { o.remoteConfigUrl = "file:///tmp/remote.json"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CommandLineResult result = Run(c.args);
    ASSERT_TRUE(result.ShouldRun()) << result.text;
    EXPECT_EQ(result.exitCode, kExitDone);
    // Each case starts from fresh defaults, so a field that an argument changes by mistake shows
    // up as a difference in the whole-struct comparison.
    RunOptions expected = Defaults();
    c.expect(expected);
    EXPECT_EQ(*result.options, expected);
  }
}

TEST_F(CommandLineTest, BadArgumentsAreUsageErrorsNamingTheOption) {
  struct Case {
    std::vector<std::string> args;
    // Text the message has to contain: the option at fault, or the stray word itself when it
    // belongs to no option.
    std::string mentions;
  };
  // A value may begin with a dash: "--fixed-dt -0.1" has to be reported against --fixed-dt and not
  // as an unknown option named -0.1. "nan" and "inf" are spellings that common number parsers
  // accept, and a NaN makes each ordered comparison false, so a test like "value <= 0" alone would
  // let it through. The seed 18446744073709551616 is 2^64, one past what fits.
  const std::vector<Case> cases = {
      {{"--screen", "1920"}, "--screen"},
      {{"--screen", "0x1080"}, "--screen"},
      {{"--screen", "1920x-1"}, "--screen"},
      {{"--screen", "1920x"}, "--screen"},
      {{"--screen", "x1080"}, "--screen"},
      {{"--screen", "19.5x1080"}, "--screen"},
      {{"--screen", "1920x1080x2"}, "--screen"},
      {{"--screen", "widextall"}, "--screen"},
      {{"--fixed-dt", "-0.1"}, "--fixed-dt"},
      {{"--fixed-dt=-0.1"}, "--fixed-dt"},
      {{"--fixed-dt", "0"}, "--fixed-dt"},
      {{"--fixed-dt", "1.5"}, "--fixed-dt"},
      {{"--fixed-dt", "nan"}, "--fixed-dt"},
      {{"--fixed-dt", "fast"}, "--fixed-dt"},
      {{"--max-time", "0"}, "--max-time"},
      {{"--max-time", "-5"}, "--max-time"},
      {{"--max-time", "inf"}, "--max-time"},
      {{"--dpi", "0"}, "--dpi"},
      {{"--dpi", "-3"}, "--dpi"},
      {{"--dpi", "high"}, "--dpi"},
      {{"--memory-mb", "0"}, "--memory-mb"},
      {{"--autoplay", "0"}, "--autoplay"},
      {{"--autoplay", "-2"}, "--autoplay"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "18446744073709551616"}, "--seed"},
      {{"--seed", "1.5"}, "--seed"},
      {{"--remote-config", "ftp://example.com/c.json"}, "--remote-config"},
      {{"--remote-config", "https://"}, "--remote-config"},
      {{"--remote-config", "example.com/c.json"}, "--remote-config"},
      {{"--scene", ""}, "--scene"},
      {{"--trace"}, "--trace"},
      {{"--bake-faster"}, "--bake-faster"},
      {{"leftover"}, "leftover"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CommandLineResult result = Run(c.args);
    // EXPECT rather than ASSERT from here on: nothing below touches the options, so one bad row
    // does not hide the others.
    EXPECT_FALSE(result.ShouldRun());
    EXPECT_EQ(result.exitCode, kExitBadUsage);
    EXPECT_NE(result.text.find(c.mentions), std::string::npos) << result.text;
    // A usage error also has to point the reader to --help, whatever went wrong.
    EXPECT_NE(result.text.find("--help"), std::string::npos) << result.text;
  }
}

TEST_F(CommandLineTest, HelpListsTheOptionsAndExitCodes) {
  for (const char* flag : {"--help", "-h"}) {
    SCOPED_TRACE(flag);
    const CommandLineResult result = Run({flag});
    EXPECT_FALSE(result.ShouldRun());
    // Help that was asked for is a success, unlike the usage errors above, yet there is nothing to
    // run: the exit code is kExitDone while ShouldRun() is false.
    EXPECT_EQ(result.exitCode, kExitDone);
    // The words are matched with their spacing, two blanks in "0  done" and one after "F9", so
    // realigning the columns of the help text means changing this list as well.
    for (const char* word : {"--headless", "--data-dir", "--verbose", "--fixed-dt", "--autoplay", "--screen",
                             "--version", "0  done",
                             "1  internal error", "2  bad usage", "3  bad data", "4  a stop condition", "Escape  pauses",
                             "F9 ", "F11 "}) {
      EXPECT_NE(result.text.find(word), std::string::npos) << word << " missing from:\n" << result.text;
    }
  }
}

TEST_F(CommandLineTest, VersionPrintsTheVersion) {
  const CommandLineResult result = Run({"--version"});
  EXPECT_FALSE(result.ShouldRun());
  EXPECT_EQ(result.exitCode, kExitDone);
  // Guards the check below: with an empty version it would come down to finding "cakery " in the
  // text.
  EXPECT_FALSE(CommandLine::Version().empty());
  EXPECT_NE(result.text.find("cakery " + CommandLine::Version()), std::string::npos) << result.text;
}

TEST_F(CommandLineTest, DataDirDefaultFollowsXdgThenHome) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    std::string expected;  // empty: a usage error
  };
  // An XDG path counts only if it is absolute, so "relative/dir" falls back to HOME just as an
  // unset or empty variable does. With XDG_DATA_HOME usable a missing HOME is no error, although
  // the fixture leaves XDG_STATE_HOME unset as well. With neither to go by there is no folder to
  // choose, and the run is refused.
  const std::vector<Case> cases = {
      {"/data", "/home/baker", "/data/cakery"},
      {nullptr, "/home/baker", "/home/baker/.local/share/cakery"},
      {"", "/home/baker", "/home/baker/.local/share/cakery"},
      {"relative/dir", "/home/baker", "/home/baker/.local/share/cakery"},
      {"/data", nullptr, "/data/cakery"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") +
                 " HOME=" + (c.home ? c.home : "(unset)"));
    // Both variables are set or unset on each pass, because the values of the previous row are
    // still in the environment.
    SetEnv("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
    SetEnv("HOME", c.home ? std::optional<std::string>(c.home) : std::nullopt);
    const CommandLineResult result = Run({});
    // The message has to name --data-dir, the option with which a player without a home folder can
    // still run.
    if (c.expected.empty()) {
      EXPECT_EQ(result.exitCode, kExitBadUsage);
      EXPECT_NE(result.text.find("--data-dir"), std::string::npos) << result.text;
    } else {
      // An ASSERT in a loop leaves the whole test, so the rows after a failing one are not tried.
      ASSERT_TRUE(result.ShouldRun()) << result.text;
      EXPECT_EQ(result.options->dataDir, c.expected);
    }
  }
}

// The service log is state: XDG_STATE_HOME, else ~/.local/state; a run given its own data folder keeps it there.
TEST_F(CommandLineTest, StateDirFollowsXdgThenHomeUnlessADataDirIsGiven) {
  struct Case {
    const char* xdgState;  // nullptr: unset
    const char* home;
    std::vector<std::string> args;
    // The expected state folder; each row here is a run that goes ahead, so there is no value for
    // an error.
    std::string expected;
  };
  // The rows with --data-dir show its rank: it beats an absolute XDG_STATE_HOME and is used as
  // given, without "cakery" appended, so /tmp/run stays /tmp/run while /state becomes
  // /state/cakery. The last row also shows that it needs no HOME.
  const std::vector<Case> cases = {
      {"/state", "/home/baker", {}, "/state/cakery"},
      {nullptr, "/home/baker", {}, "/home/baker/.local/state/cakery"},
      {"relative/dir", "/home/baker", {}, "/home/baker/.local/state/cakery"},
      {"/state", "/home/baker", {"--data-dir", "/tmp/run"}, "/tmp/run"},
      {nullptr, nullptr, {"--data-dir", "/tmp/run"}, "/tmp/run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("XDG_STATE_HOME=") + (c.xdgState ? c.xdgState : "(unset)") +
                 " HOME=" + (c.home ? c.home : "(unset)") + " " + ::testing::PrintToString(c.args));
    SetEnv("XDG_STATE_HOME", c.xdgState ? std::optional<std::string>(c.xdgState) : std::nullopt);
    SetEnv("HOME", c.home ? std::optional<std::string>(c.home) : std::nullopt);
    const CommandLineResult result = Run(c.args);
    ASSERT_TRUE(result.ShouldRun()) << result.text;
    EXPECT_EQ(result.options->stateDir, c.expected);
  }
}

TEST_F(CommandLineTest, AnExplicitDataDirNeedsNoHome) {
  ::unsetenv("HOME");
  // SetUp has already unset both XDG variables, so with HOME gone too the argument is the sole
  // source for a folder.
  const CommandLineResult result = Run({"--data-dir", "/srv/cakery"});
  ASSERT_TRUE(result.ShouldRun()) << result.text;
  EXPECT_EQ(result.options->dataDir, "/srv/cakery");
}

TEST_F(CommandLineTest, ConfigBesideTheBinaryIsPreferred) {
  fs::create_directories(exeDir_ / "config");
  // The unnamed stream is destroyed at the end of the statement, which writes out and closes the
  // file before Run looks for it.
  std::ofstream(exeDir_ / "config" / "game.json") << "{}";
  const CommandLineResult beside = Run({});
  ASSERT_TRUE(beside.ShouldRun()) << beside.text;
  EXPECT_EQ(beside.options->configFile, (exeDir_ / "config" / "game.json").string());

  // The file beside the binary is still there, so this shows the argument winning over it. The
  // test creates no other.json: Parse passes the name on without asking for the file.
  const CommandLineResult given = Run({"--config", "other.json"});
  ASSERT_TRUE(given.ShouldRun()) << given.text;
  EXPECT_EQ(given.options->configFile, "other.json");
}

// A build tree keeps the data beside the binary, an install under <prefix>/share/cakery; the first home holding
// each wins, and without assets anywhere the run stops naming both places.
TEST_F(CommandLineTest, DataIsFoundBesideTheBinaryOrUnderShare) {
  struct Case {
    // Name of the layout, shown by SCOPED_TRACE when a row fails.
    const char* layout;
    std::vector<std::string> folders;  // under the prefix
    std::string assets, config;        // expected, under the prefix; empty config: the working folder's
  };
  // Assets and configuration are searched for separately. In "assets only" the assets come from
  // share/cakery, while the configuration, found in neither home, falls back to the relative
  // config/game.json.
  const Case cases[] = {
      {"build tree", {"bin/assets", "bin/config"}, "bin/assets", "bin/config/game.json"},
      {"install", {"share/cakery/assets", "share/cakery/config"}, "share/cakery/assets",
       "share/cakery/config/game.json"},
      {"both: beside wins", {"bin/assets", "bin/config", "share/cakery/assets", "share/cakery/config"}, "bin/assets",
       "bin/config/game.json"},
      {"assets only", {"share/cakery/assets"}, "share/cakery/assets", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    // Also removes the bin/assets folder that SetUp made; left in place it would win in the
    // "install" and "assets only" rows.
    fs::remove_all(prefix_);
    fs::create_directories(exeDir_);
    for (const std::string& folder : c.folders) {
      fs::create_directories(prefix_ / folder);
      // The expected configuration is the path of a file, so a config folder gets a game.json,
      // while an assets folder may stay empty and still be found.
      if (folder.ends_with("config")) std::ofstream(prefix_ / folder / "game.json") << "{}";
    }
    const CommandLineResult result = Run({});
    ASSERT_TRUE(result.ShouldRun()) << result.text;
    EXPECT_EQ(result.options->assetsDir, (prefix_ / c.assets).string());
    EXPECT_EQ(result.options->configFile, c.config.empty() ? "config/game.json" : (prefix_ / c.config).string());
  }

  // Leaves bin with nothing in it, so neither home has any assets.
  fs::remove_all(prefix_);
  fs::create_directories(exeDir_);
  const CommandLineResult alone = Run({});
  EXPECT_FALSE(alone.ShouldRun());
  // The arguments themselves were in order, so this is bad data and not kExitBadUsage.
  EXPECT_EQ(alone.exitCode, kExitBadData);
  EXPECT_NE(alone.text.find((exeDir_ / "assets").string()), std::string::npos) << alone.text;
  EXPECT_NE(alone.text.find((prefix_ / "share" / "cakery" / "assets").string()), std::string::npos) << alone.text;
  // Still in the tree without assets: a folder given by name is taken as it is and skips the
  // search that has just failed.
  const CommandLineResult given = Run({"--assets", "/srv/cakery/assets"});
  ASSERT_TRUE(given.ShouldRun()) << "assets given need none beside the binary: " << given.text;
  EXPECT_EQ(given.options->assetsDir, "/srv/cakery/assets");
}

}  // namespace
}  // namespace cakery

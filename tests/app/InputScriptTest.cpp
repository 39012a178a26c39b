/*
 * Checks the parser of input scripts, the texts that say at which time to tap, press, drag or send
 * a key. ParseText and ParseFile give an InputScript holding scene parts in the order written,
 * each with its timed actions, or throw an InputScriptError with the source, the line and the
 * problem. Small builders make the expected records, and the PrintTo functions make mismatches
 * readable. The last test takes an example out of the README and plays it with the real program.
 */
#include "app/InputScript.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <locale>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "support/RunProgram.h"

namespace cakery {

// Readable failure output for mismatched records.
void PrintTo(const InputTarget& t, std::ostream* out) {
  // GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
  // InputTarget and outside the unnamed one below.
  switch (t.kind) {
    case InputTarget::Kind::Object:
      *out << "@" << t.path;
      break;
    case InputTarget::Kind::World:
      *out << "world:" << t.x << "," << t.y;
      break;
    case InputTarget::Kind::Screen:
      *out << "screen:" << t.x << "," << t.y;
      break;
  }
  // An object's path is already printed above. On a point a path is unexpected, and printing it
  // explains why two points with equal coordinates can still differ.
  if (t.kind != InputTarget::Kind::Object && !t.path.empty()) *out << " path=" << t.path;
}

// Prints both targets through the function above; the kind appears as the number of its
// enumerator.
void PrintTo(const InputAction& a, std::ostream* out) {
  *out << "{line " << a.line << " at " << a.at << " kind " << static_cast<int>(a.kind) << " ";
  PrintTo(a.target, out);
  *out << " to ";
  PrintTo(a.to, out);
  *out << " seconds " << a.seconds << "}";
}

namespace {

namespace fs = std::filesystem;

// Takes the path without the "@" that marks an object in a script, because the parser leaves the
// sign out.
InputTarget Object(std::string path) {
  InputTarget t;
  t.kind = InputTarget::Kind::Object;
  t.path = std::move(path);
  return t;
}

InputTarget Point(InputTarget::Kind kind, float x, float y) {
  InputTarget t;
  t.kind = kind;
  t.x = x;
  t.y = y;
  return t;
}

// The defaults suit actions with one target and no duration. The key is no parameter here, so a
// test that expects one sets it on the record afterwards.
InputAction Action(int line, double at, InputAction::Kind kind, InputTarget target, InputTarget to = {},
                   double seconds = 0) {
  InputAction a;
  a.line = line;
  a.at = at;
  a.kind = kind;
  a.target = std::move(target);
  a.to = std::move(to);
  a.seconds = seconds;
  return a;
}

using K = InputAction::Kind;
constexpr auto kWorld = InputTarget::Kind::World;
constexpr auto kScreen = InputTarget::Kind::Screen;

constexpr const char* kTwoScenes =
    "# a play-through of the first level\n"
    "at 0.5 tap @Splash/Play\n"
    "\n"
    "scene 1.StrawberryCut\n"
    "  # indented comments and blank lines are skipped\n"
    "at 0 press @Board/Strawberry\n"
    "at 0.25\tmove world:-1.5,2\r\n"
    "at 0.25 release screen:960,540\n"
    "at 1 hold @Knife 0.75\n"
    "at 2 drag @Bowl/Spoon world:3,-4 1.5\n"
    "scene Decorate\n"
    "at 0 tap screen:10.5,20\n"
    "at 1 offline\n"
    "at 3 online";

TEST(InputScriptTest, ParsesAWellFormedScriptIntoScenePartsInOrder) {
  const InputScript script = InputScript::ParseText(kTwoScenes, "moves.txt");
  EXPECT_EQ(script.SourceName(), "moves.txt");
  // Actions written before any scene line form a part whose scene name is empty.
  const std::vector<InputScene> expected = {
      {"", {Action(2, 0.5, K::Tap, Object("Splash/Play"))}},
      {"1.StrawberryCut",
       {Action(6, 0, K::Press, Object("Board/Strawberry")), Action(7, 0.25, K::Move, Point(kWorld, -1.5f, 2)),
        Action(8, 0.25, K::Release, Point(kScreen, 960, 540)), Action(9, 1, K::Hold, Object("Knife"), {}, 0.75),
        Action(10, 2, K::Drag, Object("Bowl/Spoon"), Point(kWorld, 3, -4), 1.5)}},
      {"Decorate",
       {Action(12, 0, K::Tap, Point(kScreen, 10.5f, 20)), Action(13, 1, K::Offline, {}),
        Action(14, 3, K::Online, {})}},
  };
  // An ASSERT, because the loop indexes the parsed parts by the expected count.
  ASSERT_EQ(script.Scenes().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(script.Scenes()[i].scene, expected[i].scene);
    EXPECT_EQ(script.Scenes()[i].actions, expected[i].actions) << "in part " << i;
  }
  // Each part knows its "scene" line, so a scene the game lacks is named where it was written.
  EXPECT_EQ(script.Scenes()[1].line, 4);
  EXPECT_EQ(script.Scenes()[2].line, 11);
}

// A player whose device writes "1,5": the script's "1.5" still means one and a half seconds.
TEST(InputScriptTest, NumbersReadTheSameUnderACommaDecimalLocale) {
  constexpr const char* kComma = "de_DE.UTF-8";
  // The C library and the C++ streams each have a locale of their own, so both are switched; the
  // parser could be reading numbers through either.
  ASSERT_NE(std::setlocale(LC_ALL, kComma), nullptr) << kComma << " missing: scripts/install-deps makes it";
  const std::locale before = std::locale::global(std::locale(kComma));
  // Makes sure the comma is really in force, since otherwise the test would pass without testing
  // anything.
  ASSERT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');
  const InputScript script = InputScript::ParseText(kTwoScenes, "moves.txt");
  // Restored before the checks below, as a failing ASSERT leaves the test at once and later tests
  // would then run with the comma.
  std::locale::global(before);
  std::setlocale(LC_ALL, "C");
  ASSERT_EQ(script.Scenes().size(), 3u);
  EXPECT_EQ(script.Scenes()[0].actions[0].at, 0.5);
  // The hardest line for such a locale: in "world:-1.5,2" the comma separates the coordinates and
  // the point is the decimal sign.
  EXPECT_EQ(script.Scenes()[1].actions[1], Action(7, 0.25, K::Move, Point(kWorld, -1.5f, 2)));
  EXPECT_EQ(script.Scenes()[1].actions[4], Action(10, 2, K::Drag, Object("Bowl/Spoon"), Point(kWorld, 3, -4), 1.5));
  EXPECT_EQ(script.Scenes()[2].actions[0], Action(12, 0, K::Tap, Point(kScreen, 10.5f, 20)));
}

TEST(InputScriptTest, KeysAndFocusChangesTakeNoTarget) {
  const InputScript script =
      InputScript::ParseText("at 1 key Escape\nat 2 focus-lost\nat 4 focus-gained\nat 5 key space\n", "keys.txt");
  ASSERT_EQ(script.Scenes().size(), 1u);
  // The single part has no scene name, and no record has a target.
  std::vector<InputAction> expected = {Action(1, 1, K::Key, {}), Action(2, 2, K::FocusLost, {}),
                                       Action(3, 4, K::FocusGained, {}), Action(4, 5, K::Key, {})};
  // The script says "Escape" and the record holds "escape": the key's case is not kept.
  expected[0].key = "escape";
  expected[3].key = "space";
  EXPECT_EQ(script.Scenes()[0].actions, expected);
}

TEST(InputScriptTest, ScenePartsAreKeptEvenWhenEmptyOrRepeated) {
  struct Case {
    const char* text;
    std::vector<std::string> scenes;
    // Number of actions in each part, in step with scenes.
    std::vector<size_t> actionCounts;
  };
  // A scene line without actions still makes a part, with a count of 0, and a scene named twice
  // makes two parts that are not merged. A text with neither scene lines nor actions makes none,
  // not even the unnamed leading part.
  const std::vector<Case> cases = {
      {"", {}, {}},
      {"# only a comment\n\n", {}, {}},
      // No leading part when the script opens with a scene line.
      {"scene Splash\nat 1 tap @Play\n", {"Splash"}, {1}},
      {"scene Splash\nscene Menu\nat 0 tap @Play\n", {"Splash", "Menu"}, {0, 1}},
      {"scene Menu\nat 0 tap @Play\nscene Menu\nat 0 tap @Play\n", {"Menu", "Menu"}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const InputScript script = InputScript::ParseText(c.text, "moves.txt");
    std::vector<std::string> scenes;
    std::vector<size_t> counts;
    for (const InputScene& part : script.Scenes()) {
      scenes.push_back(part.scene);
      counts.push_back(part.actions.size());
    }
    EXPECT_EQ(scenes, c.scenes);
    EXPECT_EQ(counts, c.actionCounts);
  }
}

TEST(InputScriptTest, EachScenePartStartsItsOwnClock) {
  // Time 1 after time 5 is accepted because a scene line begins a new clock. The two actions at 1
  // show that equal times are allowed too; going back within a part is an error, as the next test
  // checks.
  const InputScript script = InputScript::ParseText(
      "at 5 tap @Play\n"
      "scene Menu\n"
      "at 1 tap @Level1\n"
      "at 1 tap @Level1\n",
      "moves.txt");
  ASSERT_EQ(script.Scenes().size(), 2u);
  ASSERT_EQ(script.Scenes()[1].actions.size(), 2u);
  EXPECT_EQ(script.Scenes()[1].actions[0].at, 1);
}

TEST(InputScriptTest, MalformedLinesNameTheLineAndTheProblem) {
  struct Case {
    std::string text;
    // Counted from 1 and including comments and blank lines, so the fourth line of "scene Menu\nat
    // 2 tap @A\n\nat 1.5 tap @B" is reported as 4.
    int line;
    std::string problem;
  };
  // A pair of coordinates is split at its first comma, so "screen:1,2,3" complains about "2,3" and
  // "screen:1," about an empty coordinate. A time of 0 is allowed, while a hold or drag must last
  // longer than 0 seconds. Missing arguments are reported with the full list the action takes, and
  // surplus ones with the first word left over.
  const std::vector<Case> cases = {
      {"at 1 jump @Player", 1, "unknown action \"jump\""},
      {"# fine\nwait 1 tap @Play", 2, "unknown command \"wait\""},
      {"at", 1, "missing time"},
      {"at 1", 1, "missing action"},
      {"at soon tap @Play", 1, "time \"soon\" is not a number"},
      {"at 1.5s tap @Play", 1, "time \"1.5s\" is not a number"},
      {"at nan tap @Play", 1, "time \"nan\" is not a number"},
      {"at -1 tap @Play", 1, "time \"-1\" is negative"},
      {"at 2 tap @A\nat 1 tap @B", 2, "time \"1\" is earlier than the previous action's time \"2\""},
      {"scene Menu\nat 2 tap @A\n\nat 1.5 tap @B", 4, "earlier"},
      {"at 1 tap", 1, "missing arguments: \"tap\" takes TARGET"},
      {"at 1 press", 1, "missing arguments: \"press\" takes TARGET"},
      {"at 1 hold @Knife", 1, "missing arguments: \"hold\" takes TARGET SECONDS"},
      {"at 1 drag @Spoon world:1,2", 1, "missing arguments: \"drag\" takes TARGET TO_TARGET SECONDS"},
      {"at 1 tap @Play twice", 1, "too many arguments: \"tap\" takes TARGET, and \"twice\" is left over"},
      {"at 1 hold @Knife 1 2", 1, "\"2\" is left over"},
      {"at 1 drag @A @B 1 fast", 1, "\"fast\" is left over"},
      {"at 1 hold @Knife 0", 1, "hold seconds \"0\" must be a positive number"},
      {"at 1 hold @Knife -1", 1, "hold seconds \"-1\" must be a positive number"},
      {"at 1 drag @A @B long", 1, "drag seconds \"long\" must be a positive number"},
      {"at 1 tap Play", 1, "bad target \"Play\""},
      {"at 1 tap moon:1,2", 1, "bad target \"moon:1,2\""},
      {"at 1 tap @", 1, "bad target \"@\""},
      {"at 1 tap @Bowl//Spoon", 1, "bad target \"@Bowl//Spoon\""},
      {"at 1 tap @Bowl/", 1, "bad target \"@Bowl/\""},
      {"at 1 tap world:12", 1, "bad target \"world:12\": expected world:X,Y"},
      {"at 1 tap world:a,2", 1, "coordinate \"a\" is not a number"},
      {"at 1 tap screen:1,", 1, "coordinate \"\" is not a number"},
      {"at 1 tap screen:1,2,3", 1, "coordinate \"2,3\" is not a number"},
      {"at 1 drag @A world:1,y 1", 1, "coordinate \"y\" is not a number"},
      {"at 1 key", 1, "missing arguments: \"key\" takes KEY"},
      {"at 1 key tab", 1, "unknown key \"tab\" (the keys are escape and space)"},
      {"at 1 focus-lost @Window", 1, "too many arguments: \"focus-lost\" takes nothing, and \"@Window\" is left over"},
      {"scene", 1, "missing scene name"},
      {"scene Menu Shop", 1, "too many arguments: \"scene\" takes NAME, and \"Shop\" is left over"},
      {"at 1 offline @Router", 1, "too many arguments: \"offline\" takes nothing, and \"@Router\" is left over"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      InputScript::ParseText(c.text, "moves.txt");
      // Reached only when nothing was thrown; it records a failure and lets the remaining rows
      // run.
      ADD_FAILURE() << "no error";
    } catch (const InputScriptError& e) {
      const std::string message = e.what();
      const std::string place = "moves.txt:" + std::to_string(c.line) + ": ";
      // The message has to start with the place, in the form "moves.txt:2: ", and not just contain
      // it.
      EXPECT_EQ(message.substr(0, place.size()), place) << message;
      EXPECT_NE(message.find(c.problem), std::string::npos) << message;
      EXPECT_EQ(e.Line(), c.line);
    }
  }
}

// A per-test scratch directory, removed afterwards.
class InputScriptFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes that run side by side out of each
    // other's folder.
    dir_ = fs::temp_directory_path() / ("cakery-input-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& name, const std::string& text) const {
    const fs::path path = dir_ / name;
    // Binary mode writes the text byte for byte, so its line endings reach the parser unchanged.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  fs::path dir_;
};

TEST_F(InputScriptFileTest, ParsesAFileAndNamesItInErrors) {
  const InputScript good = InputScript::ParseFile(Write("good.txt", kTwoScenes));
  // The source name is the full path, so errors name the file as it was given.
  EXPECT_EQ(good.SourceName(), (dir_ / "good.txt").string());
  EXPECT_EQ(good.Scenes().size(), 3u);

  const fs::path bad = Write("bad.txt", "at 0 tap @Play\nat 1 jump @Play\n");
  try {
    InputScript::ParseFile(bad);
    ADD_FAILURE() << "no error";
  } catch (const InputScriptError& e) {
    // Compares the complete message, which fixes its form as path, line and problem.
    EXPECT_EQ(std::string(e.what()), bad.string() + ":2: unknown action \"jump\"");
  }
}

TEST_F(InputScriptFileTest, AnUnreadableFileIsAnErrorNamingIt) {
  // A missing file, and a folder: on Linux a folder can be opened for reading and fails only when
  // it is read, so checking the opening alone would not catch it.
  for (const fs::path& path : {dir_ / "missing.txt", dir_}) {
    SCOPED_TRACE(path.string());
    try {
      InputScript::ParseFile(path);
      ADD_FAILURE() << "no error";
    } catch (const InputScriptError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(path.string() + ": ", 0), 0u) << e.what();
      EXPECT_EQ(e.Line(), 0);
    }
  }
}

// The README's example is played exactly as it is written there, so it cannot drift from the game.
TEST(InputScriptExample, TheReadmeExampleRunsAsWritten) {
  std::ifstream readme(std::string(CAKERY_TEST_DATA) + "/../../README.md");
  ASSERT_TRUE(readme) << "README.md beside the tests";
  // The text of the block being read and the name from its opening scene line; an empty name means
  // the block is not the example.
  std::string example, scene;
  bool inBlock = false, found = false;
  for (std::string line; !found && std::getline(readme, line);) {
    // Lines between fences are collected, and the fence lines themselves fall through to the code
    // below.
    if (!line.starts_with("```")) {
      // Checked while example is still empty, so the scene line counts only as the first line of a
      // block. substr(6) drops "scene " and keeps the name.
      if (inBlock && example.empty() && line.starts_with("scene ")) scene = line.substr(6);
      if (inBlock) example += line + "\n";
      continue;
    }
    // A closing fence ends the search if its block began with a scene line. An opening fence never
    // does, as inBlock is still false at that point.
    found = inBlock && !scene.empty();
    inBlock = !inBlock;
    // Drops a block of another kind before the next one. After a match both strings have to
    // survive, since the run below uses them.
    if (!found) {
      example.clear();
      scene.clear();
    }
  }
  ASSERT_TRUE(found) << "a fenced block that starts with a scene line";
  const std::string dir = testing::FreshTempDir("readme");
  std::ofstream(dir + "/cut.input") << example;
  // The run begins in the scene the example names. Without --assets the program uses the assets it
  // finds by itself.
  auto run = testing::RunCakery(
      {"--headless", "--data-dir", dir, "--scene", scene, "--input", dir + "/cut.input", "--trace", "-"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // An exit code of 0 alone would not show that the steps took effect, so the trace must hold the
  // knife being pressed, the pause panel opening and its Resume button being clicked.
  for (const char* seen : {R"("ev":"press","path":"Knife")", R"("ev":"pause","paused":true,"why":"panel")",
                           R"("ev":"click","path":"PausePanel/Panel/Card/Resume")"})
    EXPECT_NE(run.out.find(seen), std::string::npos) << seen << " missing from\n" << run.out;
}

}  // namespace
}  // namespace cakery

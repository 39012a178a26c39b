/*
 * Checks the records an analytics client appends as JSON lines to analytics.jsonl and mirrors to
 * the engine trace. On the main thread a call writes at once; from another thread the record waits
 * until the main thread flushes, logs again or destroys the client. The trace line is the file
 * line with a time and an event kind put in front, so the tests build one from the other. Each
 * test works in a randomly named temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/AnalyticsClient.h"
#include "support/EngineFixture.h"

namespace cakery {
namespace {

namespace fs = std::filesystem;

class AnalyticsClientTest : public testing::EngineFixture {
 protected:
  AnalyticsClientTest() {
    std::random_device seed;
    dir_ = fs::temp_directory_path() / ("cakery-analytics-test-" + std::to_string(seed()) + std::to_string(seed()));
  }
  ~AnalyticsClientTest() override {
    // The error_code overload keeps a failed cleanup from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // One folder down, so configuring also has to create the folder.
  fs::path DataDir() const { return dir_ / "data"; }
  // A file that does not exist fails to open and gives an empty vector, which the tests use to
  // show that nothing was written.
  std::vector<std::string> FileLines() const {
    std::vector<std::string> lines;
    std::ifstream in(DataDir() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The trace lines of one kind, as written.
  std::vector<std::string> Traced(const std::string& kind) const {
    std::vector<std::string> lines;
    for (const std::string& line : TraceLines())
      if (nlohmann::json::parse(line)["ev"] == kind) lines.push_back(line);
    return lines;
  }

  fs::path dir_;
};

struct EventCase {
  const char* name;
  const char* payload;
  const char* line;  // the file line; the trace line is {"t":0.0,"ev":"analytics"} and its fields
  bool warns;
};

// A payload that parses as JSON is embedded as a value and loses its extra spaces. One that does
// not is kept as an escaped string and raises a warning; that includes an empty payload and JSON
// with a comment. Bytes that are not valid UTF-8 are replaced by U+FFFD, written here as EF BF BD.
const std::vector<EventCase> kEventCases = {
    {"GameData", R"({"Progression":{"Level_3":"Start"}})",
     R"({"name":"GameData","payload":{"Progression":{"Level_3":"Start"}}})", false},
    {"Extras", R"("X")", R"({"name":"Extras","payload":"X"})", false},
    {"Placements", R"( {"Interstitial" : "OvenScene"} )",
     R"({"name":"Placements","payload":{"Interstitial":"OvenScene"}})", false},
    {"Extras", R"({"Mon"ey":"x"})", R"({"name":"Extras","payload":"{\"Mon\"ey\":\"x\"}"})", true},
    {"Extras", R"({"a":1} // note)", R"({"name":"Extras","payload":"{\"a\":1} // note"})", true},
    {"Extras", "", R"({"name":"Extras","payload":""})", true},
    {"Bad\xff", "\"\xfe\"", "{\"name\":\"Bad\xEF\xBF\xBD\",\"payload\":\"\\\"\xEF\xBF\xBD\\\"\"}", true},
};

TEST_F(AnalyticsClientTest, EventLinesInTheFileAndTheTrace) {
  for (const EventCase& c : kEventCases) {
    SCOPED_TRACE(c.line);
    std::error_code ec;
    // Records are appended, so the folder and the trace text are emptied for each case; otherwise
    // those of earlier cases would show up in the comparison.
    fs::remove_all(dir_, ec);
    traceText.str("");
    AnalyticsClient client(DataDir(), &engine.trace);
    // The count is not reset between cases or tests, so the difference is what gets compared.
    int warnings = Log::WarningCount();
    client.LogEvent(c.name, c.payload);
    EXPECT_EQ(FileLines(), std::vector<std::string>{c.line});
    // Dropping the opening brace lets the fields follow the trace's own, so {"name":"Extras",...
    // becomes {"t":0.0,"ev":"analytics","name":"Extras",...
    std::string fields = std::string(c.line).substr(1);
    EXPECT_EQ(Traced("analytics"), std::vector<std::string>{R"({"t":0.0,"ev":"analytics",)" + fields});
    EXPECT_EQ(Log::WarningCount(), warnings + (c.warns ? 1 : 0));
  }
}

TEST_F(AnalyticsClientTest, ConsentCollectionAndErrorsAreRecordedLikeEvents) {
  AnalyticsClient client(DataDir(), &engine.trace);
  client.EnableCollection(true);
  client.SetConsent({.adStorage = true, .analyticsStorage = true, .adUserData = false, .adPersonalization = false});
  client.ReportError("Dispatcher", "bad \"state\"\n");
  client.EnableCollection(false);
  const std::vector<std::string> expected = {
      R"({"name":"collection","payload":{"enabled":true}})",
      R"({"name":"consent","payload":{"ad_storage":"granted","analytics_storage":"granted",)"
      R"("ad_user_data":"denied","ad_personalization":"denied"}})",
      R"({"name":"error","payload":{"source":"Dispatcher","message":"bad \"state\"\n"}})",
      R"({"name":"collection","payload":{"enabled":false}})",
  };
  EXPECT_EQ(FileLines(), expected);
  std::vector<std::string> traced = Traced("analytics");
  // An ASSERT, because the loop indexes traced by the size of expected.
  ASSERT_EQ(traced.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(traced[i], R"({"t":0.0,"ev":"analytics",)" + expected[i].substr(1));
}

TEST_F(AnalyticsClientTest, OtherThreadsWaitForTheMainThreadsFlush) {
  AnalyticsClient client(DataDir(), &engine.trace);
  int warnings = Log::WarningCount();
  std::thread sdk([&client] {
    client.EnableCollection(true);
    client.LogEvent("Extras", "not json");  // its warning must wait for the main thread too
  });
  // After the join both records are queued and nothing more can arrive, so the counts below are
  // settled.
  sdk.join();
  EXPECT_EQ(client.Pending(), 2);
  EXPECT_TRUE(FileLines().empty());
  EXPECT_TRUE(Traced("analytics").empty());
  EXPECT_EQ(Log::WarningCount(), warnings);

  std::thread([&client] { client.Flush(); }).join();  // not the main thread: nothing happens
  EXPECT_EQ(client.Pending(), 2);

  // The first frame runs at time 0, so two frames leave the clock at 1/60 s, traced as 0.017. Both
  // records carry that flush time, not the 0.0 at which they were logged.
  Frames(2);
  client.Flush();
  EXPECT_EQ(client.Pending(), 0);
  const std::vector<std::string> expected = {R"({"name":"collection","payload":{"enabled":true}})",
                                             R"({"name":"Extras","payload":"not json"})"};
  EXPECT_EQ(FileLines(), expected);
  EXPECT_EQ(Traced("analytics"), (std::vector<std::string>{R"({"t":0.017,"ev":"analytics",)" + expected[0].substr(1),
                                                           R"({"t":0.017,"ev":"analytics",)" + expected[1].substr(1)}));
  EXPECT_EQ(Log::WarningCount(), warnings + 1);
}

TEST_F(AnalyticsClientTest, MainThreadCallWritesWaitingRecordsFirst) {
  AnalyticsClient client(DataDir(), &engine.trace);
  std::thread([&client] { client.LogEvent("Extras", R"("from the sdk")"); }).join();
  client.LogEvent("GameData", R"("from the game")");
  EXPECT_EQ(FileLines(), (std::vector<std::string>{R"({"name":"Extras","payload":"from the sdk"})",
                                                   R"({"name":"GameData","payload":"from the game"})"}));
  EXPECT_EQ(Traced("analytics").size(), 2u);
}

TEST_F(AnalyticsClientTest, RecordsAppendAcrossClients) {
  {
    AnalyticsClient first(DataDir(), &engine.trace);
    first.LogEvent("GameData", R"("one")");
  }
  AnalyticsClient second(DataDir(), &engine.trace);
  second.LogEvent("GameData", R"("two")");
  EXPECT_EQ(FileLines(), (std::vector<std::string>{R"({"name":"GameData","payload":"one"})",
                                                   R"({"name":"GameData","payload":"two"})"}));
}

// The destructor writes waiting records to the file but not to the trace, which stays empty here.
TEST_F(AnalyticsClientTest, RecordsWaitingAtDestructionReachTheFile) {
  {
    AnalyticsClient client(DataDir(), &engine.trace);
    std::thread([&client] { client.LogEvent("Extras", R"("late")"); }).join();
  }
  EXPECT_EQ(FileLines(), std::vector<std::string>{R"({"name":"Extras","payload":"late"})"});
  EXPECT_TRUE(Traced("analytics").empty());
}

TEST_F(AnalyticsClientTest, UnopenableDataFolderWarnsAndStillTraces) {
  // A plain file named data blocks the folder of that name, so Configure returns false with one
  // warning and File() is empty. The client remains usable, with the trace as its output.
  fs::create_directories(dir_);
  std::ofstream(dir_ / "data") << "a file where the folder should be";
  int warnings = Log::WarningCount();
  AnalyticsClient client;
  EXPECT_FALSE(client.Configure(DataDir(), &engine.trace));
  EXPECT_EQ(Log::WarningCount(), warnings + 1);
  EXPECT_TRUE(client.File().empty());
  client.LogEvent("GameData", R"({"Progression":{"Level_1":"Start"}})");
  EXPECT_EQ(Traced("analytics"),
            std::vector<std::string>{
                R"({"t":0.0,"ev":"analytics","name":"GameData","payload":{"Progression":{"Level_1":"Start"}}})"});
}

}  // namespace
}  // namespace cakery

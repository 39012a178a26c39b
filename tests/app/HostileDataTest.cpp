/*
 * Gives the program configuration files and input scripts that it cannot use and checks that it
 * ends by itself with exit code 3 and a message naming the file. Each run starts the real program
 * with a time limit of one second of play.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"

namespace cakery {
namespace {

using testing::RunCakery;

const std::string kHostileAssets = std::string(CAKERY_TEST_DATA) + "/engine";

// Writes the text to a file in dir and returns its path; the unnamed stream has closed the file by
// the time the path is used.
std::string WriteFixture(const std::string& dir, const std::string& name, const std::string& text) {
  std::string path = dir + "/" + name;
  std::ofstream(path) << text;
  return path;
}

// A configuration that cannot be played with ends the run at start, as bad data, naming the file and the key.
TEST(HostileData, AConfigurationTheGameCannotUseEndsWithExit3NamingFileAndKey) {
  struct Case {
    const char* why;
    std::string text;
    // Pieces that must each appear in the message, in any order.
    std::vector<std::string> messageParts;
  };
  const Case cases[] = {
      {"a store page that is a number", R"({"storePageUrl": 5})", {"storePageUrl", "must be a text"}},
      {"a version that is a text", R"({"version": "1"})", {"version"}},
      {"an ad setting of the wrong kind", R"({"ads": {"mediation": {"closeDelay": "soon"}}})",
       {"ads.mediation.closeDelay"}},
      {"a consent answer of the wrong kind", R"({"consent": {"headlessAnswer": true}})", {"consent.headlessAnswer"}},
      {"a number past the double range", "{\n  \"ads\": {\"direct\": {\"initLatency\": 1e999}}\n}",
       {"line 2", "number overflow"}},
      {"a configuration nested 200,000 deep", std::string(200000, '[') + std::string(200000, ']'), {"deeper than"}},
      {"not an object", "[]", {"must be a JSON object"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string dir = testing::FreshTempDir("hostile-config");
    const std::string config = WriteFixture(dir, "game.json", c.text);
    auto run = RunCakery({"--headless", "--data-dir", dir, "--assets", kHostileAssets, "--config", config, "--scene",
                          "Kitchen", "--max-time", "1"});
    EXPECT_EQ(run.exitCode, 3) << run.err;
    // The colon directly after the path shows that the message begins its account with the file.
    EXPECT_NE(run.err.find(config + ":"), std::string::npos) << run.err;
    for (const std::string& part : c.messageParts) EXPECT_NE(run.err.find(part), std::string::npos) << run.err;
  }
}

TEST(HostileData, AnInputScriptThatIsNoRegularFileEndsWithExit3InsteadOfHangingOrFillingMemory) {
  const std::string dir = testing::FreshTempDir("hostile-input");
  const std::string pipe = dir + "/script.input";
  // Opening a pipe for reading waits until someone opens it for writing, and nobody does here.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // /dev/zero opens at once but never ends, so reading it whole would use up the memory. Both have
  // to be refused by their file type, before any reading.
  for (const std::string& input : {pipe, std::string("/dev/zero")}) {
    SCOPED_TRACE(input);
    auto run = RunCakery({"--headless", "--data-dir", dir, "--assets", kHostileAssets, "--scene", "Kitchen", "--input",
                          input, "--max-time", "1"});
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_NE(run.err.find(input + ": not a regular file"), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace cakery

/*
 * Exercises the process-wide service logger through a real file in a temporary folder. The fixture
 * picks a unique folder, tests point the logger at its data subfolder and log, and Lines reads the
 * file back for comparison. The logger's target and echo setting are static state shared by the
 * tests in the process, so the fixture detaches the file afterwards and the echo test switches
 * echo off again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/ServiceLogger.h"

namespace cakery {
namespace {

namespace fs = std::filesystem;

class ServiceLoggerTest : public ::testing::Test {
 protected:
  ServiceLoggerTest() {
    // Two random numbers in the name keep parallel or repeated runs out of each other's folders;
    // nothing is created on disk here.
    std::random_device seed;
    dir_ = fs::temp_directory_path() / ("cakery-service-log-test-" + std::to_string(seed()) + std::to_string(seed()));
  }
  ~ServiceLoggerTest() override {
    ServiceLogger::Configure({});  // the logger is process-wide: leave it writing nowhere
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path DataDir() const { return dir_ / "data"; }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    // A missing file leaves the stream failed, so the loop body never runs and the result is
    // empty.
    std::ifstream in(DataDir() / "service.log");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path dir_;
};

TEST_F(ServiceLoggerTest, WritesOnePlainLinePerCall) {
  ASSERT_TRUE(ServiceLogger::Configure(DataDir()));
  EXPECT_EQ(ServiceLogger::File(), DataDir() / "service.log");
  ServiceLogger::logMessage("Initializing Ads v3.0.0");
  ServiceLogger::logWarning("Consent Timeout : Failed to get consent info within 10 seconds.");
  ServiceLogger::logError("Ads v3.0.0 already Initialized");
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"info: Initializing Ads v3.0.0",
                                      "warning: Consent Timeout : Failed to get consent info within 10 seconds.",
                                      "error: Ads v3.0.0 already Initialized"}));
}

// The service's chatter is kept in its file; standard error hears it only on a verbose run.
TEST_F(ServiceLoggerTest, StandardErrorHearsTheServiceOnlyWhenVerbose) {
  ASSERT_TRUE(ServiceLogger::Configure(DataDir()));
  ::testing::internal::CaptureStderr();
  ServiceLogger::logError("quiet by default");
  // The error above is logged with echo off and the next message with echo on, so the captured
  // output tells them apart, while the file must receive both.
  ServiceLogger::SetEcho(true);
  ServiceLogger::logMessage("heard when verbose");
  ServiceLogger::SetEcho(false);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "service info: heard when verbose\n");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"error: quiet by default", "info: heard when verbose"}));
}

TEST_F(ServiceLoggerTest, ReconfiguringAppendsAndDetachingStopsTheFile) {
  ASSERT_TRUE(ServiceLogger::Configure(DataDir()));
  ServiceLogger::logMessage("first run");
  // Configuring the same folder again must not truncate: the line from the first run has to
  // survive.
  ASSERT_TRUE(ServiceLogger::Configure(DataDir()));
  ServiceLogger::logMessage("second run");
  ServiceLogger::Configure({});
  EXPECT_TRUE(ServiceLogger::File().empty());
  ServiceLogger::logMessage("nowhere");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"info: first run", "info: second run"}));
}

TEST_F(ServiceLoggerTest, LinesFromManyThreadsStayWhole) {
  ASSERT_TRUE(ServiceLogger::Configure(DataDir()));
  constexpr int kThreads = 8;
  constexpr int kLines = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i)
        ServiceLogger::logMessage("thread " + std::to_string(t) + " line " + std::to_string(i) + " done");
    });
  for (std::thread& thread : threads) thread.join();
  std::vector<std::string> lines = Lines();
  // 8 threads times 200 lines gives 1600; a lost or split line changes the count.
  ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
  const std::regex whole("info: thread [0-9]+ line [0-9]+ done");
  std::set<std::string> distinct;
  for (const std::string& line : lines) {
    EXPECT_TRUE(std::regex_match(line, whole)) << line;
    distinct.insert(line);
  }
  // Each pair of thread and line number is unique, so a smaller set would mean that some line was
  // written twice.
  EXPECT_EQ(distinct.size(), lines.size());
}

TEST_F(ServiceLoggerTest, UnopenableFolderKeepsLoggingWithoutAFile) {
  fs::create_directories(dir_);
  // A regular file occupying the folder's path makes the folder impossible to create, whatever the
  // user's permissions.
  std::ofstream(DataDir()) << "a file where the folder should be";
  EXPECT_FALSE(ServiceLogger::Configure(DataDir()));
  EXPECT_TRUE(ServiceLogger::File().empty());
  ServiceLogger::logError("still fine");  // must not throw or write anywhere odd
  EXPECT_FALSE(fs::exists(DataDir() / "service.log"));
}

}  // namespace
}  // namespace cakery

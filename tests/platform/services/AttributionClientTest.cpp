/*
 * Hands sets of data-sharing options to the client and checks where they end up: in the service
 * log on disk, in the engine trace if one was given, and in the client's own list of records. The
 * logger is shared static state, so the fixture points it at a temporary folder first, and the
 * tests read the log back from there as lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/services/AttributionClient.h"
#include "platform/services/ServiceLogger.h"
#include "support/EngineFixture.h"

namespace cakery {
namespace {

namespace fs = std::filesystem;

class AttributionClientTest : public testing::EngineFixture {
 protected:
  AttributionClientTest() {
    std::random_device seed;
    // Two random numbers in the name keep test processes that run side by side out of one
    // another's logs.
    dir_ = fs::temp_directory_path() / ("cakery-attribution-test-" + std::to_string(seed()) + std::to_string(seed()));
    ServiceLogger::Configure(dir_);
  }
  ~AttributionClientTest() override {
    // The logger is configured anew before the folder goes, so it is not left pointing at a
    // deleted path.
    ServiceLogger::Configure({});
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    fs::remove_all(dir_, ec);
  }
  std::vector<std::string> ServiceLines() const {
    std::vector<std::string> lines;
    std::ifstream in(dir_ / "service.log");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path dir_;
};

TEST_F(AttributionClientTest, DataSharingRecordGoesToTheServiceLogAndTheTrace) {
  AttributionClient client("partner-42", &engine.trace);
  Frames(3);
  client.ShareData({{"eea", "1"}, {"ad_personalization", "0"}, {"ad_user_data", "0"}});
  const std::string text = R"(Attribution data sharing {"partner":"partner-42",)"
                           R"("options":{"eea":"1","ad_personalization":"0","ad_user_data":"0"}})";
  EXPECT_EQ(ServiceLines(), std::vector<std::string>{"info: " + text});
  std::vector<std::string> trace = TraceLines();
  ASSERT_FALSE(trace.empty());
  // In the trace the text is a JSON string, so dump() adds the outer quotes and escapes the ones
  // inside.
  EXPECT_EQ(trace.back(), R"({"t":0.033,"ev":"log","level":"info","text":)" + nlohmann::json(text).dump() + "}");
  ASSERT_EQ(client.records().size(), 1u);
  EXPECT_EQ(client.records()[0]["options"]["eea"], "1");
}

TEST_F(AttributionClientTest, EachRecordIsKeptAndARepeatedOptionKeepsItsLastValue) {
  AttributionClient client("partner-42", &engine.trace);
  client.ShareData({{"eea", "0"}, {"ad_user_data", "0"}});
  client.ShareData({{"eea", "1"}, {"ad_user_data", "0"}, {"ad_user_data", "1"}});
  ASSERT_EQ(client.records().size(), 2u);
  // The second ad_user_data replaces the first value, "0" by "1", and the options stay in the
  // order given, not sorted by name.
  EXPECT_EQ(client.records()[1].dump(), R"({"partner":"partner-42","options":{"eea":"1","ad_user_data":"1"}})");
  EXPECT_EQ(ServiceLines().size(), 2u);
}

TEST_F(AttributionClientTest, WithoutATraceOnlyTheServiceLogHearsOfIt) {
  AttributionClient client;
  client.Configure("partner-7", nullptr);
  client.ShareData({{"eea", "1"}});
  EXPECT_EQ(ServiceLines().size(), 1u);
  for (const std::string& line : TraceLines()) EXPECT_EQ(line.find("Attribution"), std::string::npos) << line;
}

}  // namespace
}  // namespace cakery

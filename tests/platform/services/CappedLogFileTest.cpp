/*
 * Checks a log file with a size cap: once full it is moved aside to a ".1" file and a new one is
 * begun, with bytes from an earlier run counted in. A single line longer than the cap is kept
 * whole.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/services/CappedLogFile.h"
#include "support/RunProgram.h"

namespace cakery {
namespace {

std::string ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(CappedLogFileTest, RotatesToDotOneAtTheCapSoAtMostTwiceTheCapStaysOnDisk) {
  const std::filesystem::path log = std::filesystem::path(testing::FreshTempDir("capped")) / "service.log";
  const std::filesystem::path rotated = CappedLogFile::RotatedPath(log);
  EXPECT_EQ(rotated.filename(), "service.log.1");
  // The temporary stream closes at the end of this statement, so the 11 bytes are on disk before
  // Open looks at the file.
  std::ofstream(log) << "0123456789\n";  // left by the last run: counts against the cap

  CappedLogFile file;
  ASSERT_TRUE(file.Open(log, 32));
  for (int i = 0; i < 40; ++i) file.Append("line " + std::to_string(i) + (i < 10 ? " \n" : "\n"));
  file.Close();

  ASSERT_TRUE(std::filesystem::exists(rotated));
  EXPECT_LE(std::filesystem::file_size(log), 32u);
  EXPECT_LE(std::filesystem::file_size(rotated), 32u);
  EXPECT_EQ(ReadWhole(log).substr(ReadWhole(log).size() - 8), "line 39\n") << "the newest line is in the live file";
  EXPECT_EQ(ReadWhole(rotated).find("0123456789"), std::string::npos) << "only one older file is kept";
}

TEST(CappedLogFileTest, ALineLargerThanTheCapIsStillWrittenWhole) {
  const std::filesystem::path log = std::filesystem::path(testing::FreshTempDir("capped")) / "analytics.jsonl";
  CappedLogFile file;
  ASSERT_TRUE(file.Open(log, 8));
  file.Append("a line far past the cap\n");
  file.Close();
  EXPECT_EQ(ReadWhole(log), "a line far past the cap\n");
}

}  // namespace
}  // namespace cakery

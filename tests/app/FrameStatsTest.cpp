/*
 * Checks frame timing statistics twice: directly on a FrameStats object fed with known durations,
 * and through a headless run of the program that writes its frames to a file and its summary to
 * standard error.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/FrameStats.h"
#include "support/RunProgram.h"

namespace cakery {
namespace {

TEST(FrameStats, EachSceneGetsItsMedianNinetyNinthPercentileAndWorstFrameInTheOrderSeen) {
  FrameStats stats("");
  // Odd i gives 5 and even i gives 4, except 150, which gives 90. With the 95 below that makes 201
  // frames: 99 fours, 100 fives, 90 and 95. In sorted order the median is the 101st and the 99th
  // percentile the 199th, both fives.
  for (int i = 1; i <= 200; ++i) stats.Record("OvenBake", i == 150 ? 90.0 : 4.0 + (i % 2));  // 4, 5, ..., one 90
  stats.Record("OvenBake", 95.0);
  stats.Record("Mainmenu", 2.0);
  auto summary = stats.Summary();
  ASSERT_EQ(summary.size(), 2u);
  EXPECT_EQ(summary[0].first, "OvenBake");
  EXPECT_EQ(summary[0].second.frames, 201);
  EXPECT_DOUBLE_EQ(summary[0].second.median, 5.0);
  EXPECT_DOUBLE_EQ(summary[0].second.percentile99, 5.0) << "two slow frames of 201 stay above the 99th percentile";
  EXPECT_DOUBLE_EQ(summary[0].second.worst, 95.0);
  EXPECT_EQ(summary[1].first, "Mainmenu");
  EXPECT_DOUBLE_EQ(summary[1].second.median, 2.0) << "one frame is its own median";
  EXPECT_DOUBLE_EQ(summary[1].second.worst, 2.0);
  EXPECT_GT(stats.FirstFrameMilliseconds(), 0.0);
  EXPECT_NE(stats.Report().find("OvenBake"), std::string::npos);
  EXPECT_NE(stats.Report().find("first frame done"), std::string::npos);
}

TEST(FrameStats, AHeadlessRunWritesAFrameALineAndPrintsTheSummaryAtExit) {
  const std::string dir = testing::FreshTempDir("frame-stats");
  const std::string file = dir + "/frames.tsv";
  const std::string assets = std::string(CAKERY_TEST_DATA) + "/engine";
  // The data folder also receives the frame file, so one fresh folder serves both runs.
  auto run = testing::RunCakery({"--headless", "--data-dir", dir, "--assets", assets, "--scene", "Kitchen",
                                 "--max-time", "0.5", "--frame-stats", file});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::ifstream in(file);
  std::string line;
  int frames = 0;
  while (std::getline(in, line)) {
    ++frames;
    // A line is the scene name, a tab and a number; stod throws if no number follows the tab,
    // which fails the test as well.
    EXPECT_EQ(line.rfind("Kitchen\t", 0), 0u) << line;
    EXPECT_GE(std::stod(line.substr(line.find('\t') + 1)), 0.0) << line;
  }
  EXPECT_EQ(frames, 31) << "the first frame, then thirty of 1/60 s to half a second";
  EXPECT_NE(run.err.find("Kitchen"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("p99"), std::string::npos) << run.err;

  // The folder for the file does not exist, so the file cannot be created: the run ends with the
  // exit code of bad usage and names the option.
  auto refused = testing::RunCakery({"--headless", "--data-dir", dir, "--assets", assets, "--scene", "Kitchen",
                                     "--max-time", "0.5", "--frame-stats", dir + "/no/such/folder/frames.tsv"});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("--frame-stats"), std::string::npos) << refused.err;
}

}  // namespace
}  // namespace cakery

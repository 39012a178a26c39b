/*
 * Checks which log lines reach standard error under each setting of the log's switches. A case
 * sets the switches, runs a small writing function while standard error is captured, and compares
 * the captured text exactly, prefixes and newlines included. The fixture sets the switches before
 * a case and again after it, since they outlive the test object.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace cakery {
namespace {

// The log is process-wide: each case starts from the game's default (echoed, plain lines off, not verbose) and
// leaves it as the other tests expect it.
class LogTest : public ::testing::Test {
 protected:
  LogTest() {
    Log::SetEcho(true);
    Log::SetEnabled(false);
    Log::SetVerbose(false);
  }
  ~LogTest() override {
    Log::SetVerbose(false);
    Log::SetEnabled(true);
  }
  // Takes a plain function pointer, so a lambda passed here cannot capture anything from the test.
  static std::string Said(void (*write)()) {
    ::testing::internal::CaptureStderr();
    write();
    return ::testing::internal::GetCapturedStderr();
  }
};

TEST_F(LogTest, WarningsAndErrorsReachStandardErrorWithThePlainLinesOff) {
  EXPECT_EQ(Said([] {
              Log::Info("the oven warms");
              Log::Warning("Bowl.json: no sprite \"cherry\"");
              Log::Error("no scene named \"Attic\"");
            }),
            "warning: Bowl.json: no sprite \"cherry\"\nerror: no scene named \"Attic\"\n");
}

TEST_F(LogTest, PlainLinesNeedTheLogSwitchedOnOrAVerboseRun) {
  struct Case {
    const char* why;
    bool enabled;
    bool verbose;
    bool heard;
  } cases[] = {
      {"off", false, false, false},
      {"switched on by the game", true, false, true},
      {"a verbose run, whatever the game says", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Log::SetEnabled(c.enabled);
    Log::SetVerbose(c.verbose);
    // Enabled() answers for both switches together: the third case sets false, yet verbose makes
    // it true.
    EXPECT_EQ(Log::Enabled(), c.heard);
    EXPECT_EQ(Said([] { Log::Info("the oven warms"); }), c.heard ? "the oven warms\n" : "");
  }
}

}  // namespace
}  // namespace cakery

/*
 * Checks that a review request is counted with or without a toast, and that an existing toast
 * shows the invitation and leaves an event in the trace.
 */
#include "platform/services/ReviewPrompt.h"

#include <gtest/gtest.h>

#include "platform/services/Toast.h"
#include "support/EngineFixture.h"

namespace cakery {
namespace {

using ReviewPromptTest = testing::EngineFixture;

TEST_F(ReviewPromptTest, EachRequestIsCountedAndInvitesThePlayerOnTheToast) {
  ReviewPrompt prompt;
  prompt.Request();  // no toast in this run: only counted
  EXPECT_EQ(prompt.RequestCount(), 1);

  Toast toast(engine);
  prompt.Request();
  EXPECT_EQ(prompt.RequestCount(), 2);
  EXPECT_EQ(toast.Text(), ReviewPrompt::kInvitation);
  bool traced = false;
  // The event may sit on any line, so the whole trace is searched.
  for (const std::string& line : TraceLines()) traced |= line.find(R"("ev":"toast")") != std::string::npos;
  EXPECT_TRUE(traced);
}

}  // namespace
}  // namespace cakery

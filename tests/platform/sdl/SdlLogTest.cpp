/*
 * Checks what the game's log hands to SDL's log. SetUp installs the bridge, then swaps SDL's
 * output function for one that appends every message to a vector, which the tests read after
 * logging.
 */
#include "platform/sdl/SdlLog.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace cakery {
namespace {

struct Heard {
  int category;
  SDL_LogPriority priority;
  std::string message;
};

class SdlLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SdlLog::Install();
    SDL_LogGetOutputFunction(&savedOutput_, &savedData_);
    SDL_LogSetOutputFunction(
        [](void* heard, int category, SDL_LogPriority priority, const char* message) {
          static_cast<std::vector<Heard>*>(heard)->push_back({category, priority, message});
        },
        &heard);
  }
  // SDL's output function holds a pointer to this fixture's vector, so the saved function must be
  // back before the fixture is destroyed.
  void TearDown() override {
    SDL_LogSetOutputFunction(savedOutput_, savedData_);
    Log::SetOutput(nullptr);
  }
  std::vector<Heard> heard;

 private:
  SDL_LogOutputFunction savedOutput_ = nullptr;
  void* savedData_ = nullptr;
};

TEST_F(SdlLogTest, WarningsAndErrorsReachSdlsLogWithTheirPriorityAndTheGamesOwnWording) {
  Log::Warning("sound sounds/pop.wav cannot be read");
  Log::Error("the store cannot be written");
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].category, SDL_LOG_CATEGORY_APPLICATION);
  EXPECT_EQ(heard[0].priority, SDL_LOG_PRIORITY_WARN);
  EXPECT_EQ(heard[0].message, "warning: sound sounds/pop.wav cannot be read");
  EXPECT_EQ(heard[1].priority, SDL_LOG_PRIORITY_ERROR);
  EXPECT_EQ(heard[1].message, "error: the store cannot be written");
}

TEST_F(SdlLogTest, ALineLongerThanSdlsBufferArrivesWholeInPieces) {
  const std::string text(9000, 'x');
  Log::Warning(text);
  ASSERT_GE(heard.size(), 2u) << "SDL would cut a single message at its buffer's size";
  // The pieces are joined with nothing between them, so a lost, repeated or added character among
  // the 9009 would show.
  std::string joined;
  for (const Heard& h : heard) joined += h.message;
  EXPECT_EQ(joined, "warning: " + text);
}

}  // namespace
}  // namespace cakery

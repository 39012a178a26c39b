#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "flow/LevelManagerOrder.h"
#include "platform/store/SettingsStore.h"
#include "support/RunProgram.h"

extern char** environ;

namespace cakery {
namespace {

namespace fs = std::filesystem;

// Where in a level's completion the game is killed: when the completion is reported (just before its saves), or
// once the first save of the completion has been traced.
enum class KillPoint { AtCompletion, AtFirstSave };

// A running copy of the game playing one cake, its trace read line by line from a pipe.
class KilledRun {
 public:
  explicit KilledRun(const std::string& dataDir) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> argv{CAKERY_BINARY, "--headless", "--data-dir", dataDir, "--autoplay", "1",
                                  "--trace", "-"};
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (posix_spawn(&pid_, CAKERY_BINARY, &actions, nullptr, raw.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    trace_ = fdopen(pipeEnds[0], "r");
  }
  ~KilledRun() {
    if (pid_ > 0) Kill();
    if (trace_) fclose(trace_);
  }
  KilledRun(const KilledRun&) = delete;
  KilledRun& operator=(const KilledRun&) = delete;

  bool Started() const { return pid_ > 0 && trace_; }

  // Reads the trace up to the kill point; false when the game ended first.
  bool WaitFor(KillPoint point) {
    bool completed = false;
    char* line = nullptr;
    size_t size = 0;
    bool found = false;
    while (!found && getline(&line, &size, trace_) > 0) {
      const std::string text(line);
      if (!completed) {
        completed = text.find("\"analytics\"") != std::string::npos && text.find("Complete") != std::string::npos;
        found = completed && point == KillPoint::AtCompletion;
      } else {
        found = text.find("\"store\"") != std::string::npos;
      }
    }
    free(line);
    return found;
  }

  // Returns how the game ended: a signal number, or 0 when it had already exited by itself.
  int Kill() {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }

 private:
  pid_t pid_ = -1;
  FILE* trace_ = nullptr;
};

// A store not yet holding progress reads as the first cake, as the catalogue creates it.
struct Progress {
  int visible = 1;
  int position = 0;
};

// Opens the store the way the next launch will and checks that the progress keys agree with each other.
Progress CheckStoreAfterCrash(const fs::path& dataDir, int round) {
  SCOPED_TRACE("round " + std::to_string(round));
  auto store = SettingsStore::Open(dataDir / "settings.db");
  EXPECT_FALSE(store->InMemory());
  for (const auto& entry : fs::directory_iterator(dataDir))
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
  Progress progress{store->GetInt("VisibleLevels", 1), store->GetInt("Levels")};
  if (!store->HasKey("VisibleLevels")) {
    EXPECT_FALSE(store->HasKey("Levels"));
    return progress;
  }
  // Six positions, starting at counter 1 and position 0, moving one step together with every finished cake.
  EXPECT_EQ(progress.position, (progress.visible - 1) % 6) << "VisibleLevels " << progress.visible;
  if (progress.visible > 1) {
    const auto remote = nlohmann::json::parse(store->GetString("RemoteValues"), nullptr, false);
    const auto order = LevelManagerOrder::ParseLevelOrder(remote.value("levelOrder", ""));
    if (static_cast<size_t>(progress.position) < order.size()) {
      EXPECT_EQ(store->GetInt(order[static_cast<size_t>(progress.position)]), 1)
          << "the cake at position " << progress.position << " is not marked reached";
    }
  }
  return progress;
}

// The game is killed at seeded random moments around a finished cake's saves, again and again on one data
// folder; after each kill the store must open as it is and its progress keys must agree.
TEST(SaveCrash, KillsDuringALevelsSavesNeverPartTheProgressKeys) {
  const fs::path dataDir = testing::FreshTempDir("save-crash");
  std::mt19937 random(16);
  std::uniform_int_distribution<int> delayMicros(0, 4000);
  std::bernoulli_distribution atFirstSave(0.5);
  // Bounds the work, not a measured time: on a slow machine fewer rounds run.
  const auto stopAt = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  constexpr int kMaxRounds = 40;

  Progress last;
  int killed = 0, rounds = 0;
  while (rounds < kMaxRounds && std::chrono::steady_clock::now() < stopAt) {
    const KillPoint point = atFirstSave(random) ? KillPoint::AtFirstSave : KillPoint::AtCompletion;
    const int delay = delayMicros(random);
    {
      KilledRun run(dataDir.string());
      ASSERT_TRUE(run.Started());
      if (run.WaitFor(point)) std::this_thread::sleep_for(std::chrono::microseconds(delay));
      if (run.Kill() == SIGKILL) ++killed;
    }
    const Progress now = CheckStoreAfterCrash(dataDir, rounds);
    EXPECT_GE(now.visible, last.visible) << "progress went back in round " << rounds;
    EXPECT_LE(now.visible, last.visible + 1) << "more than one cake counted in round " << rounds;
    last = now;
    ++rounds;
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(killed, 0) << "no run was killed before it ended";

  // The relaunch after the last kill plays its cake to the end and counts it once.
  const testing::ProgramResult finished =
      testing::RunCakery({"--headless", "--data-dir", dataDir.string(), "--autoplay", "1"});
  ASSERT_EQ(finished.exitCode, 0) << finished.err;
  const Progress after = CheckStoreAfterCrash(dataDir, rounds);
  EXPECT_EQ(after.visible, last.visible + 1);
  fs::remove_all(dataDir);
}

}  // namespace
}  // namespace cakery

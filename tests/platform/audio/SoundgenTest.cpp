/*
 * Runs the sound generator as a separate program and checks the WAV files it writes. The suite
 * generates the full set once into a shared temporary directory, and each test first requires that
 * run to have exited with 0. The tests then read the raw bytes with small helpers and compare them
 * with a table of names, loop flags and length limits. Cases that need other arguments run the
 * generator again in a directory of their own, so the shared set stays unchanged whatever the test
 * order.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/WavHeader.h"
#include "support/RunProgram.h"

extern char** environ;

namespace cakery {
namespace {

namespace fs = std::filesystem;

// Runs the built sound generator (no shell) and returns its exit code.
int RunSoundgen(const std::vector<std::string>& args) {
  std::vector<std::string> argv{CAKERY_SOUNDGEN};
  argv.insert(argv.end(), args.begin(), args.end());
  // posix_spawn wants a null-terminated array of mutable char pointers. These point into the
  // strings of argv, so argv must not change or go away before the spawn.
  std::vector<char*> raw;
  for (auto& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 2 is the child's stderr, so its error messages do not clutter the test log.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, CAKERY_SOUNDGEN, &actions, nullptr, raw.data(), environ) == 0) waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  // The initial status of -1 does not count as a normal exit, so a failed spawn returns -1, as
  // does a child killed by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened yields an empty string, not an error.
std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a little-endian number of up to 4 bytes, highest byte first: 44 AC 00 00 gives 0xAC44, or
// 44100. The unsigned cast keeps bytes from 0x80 up from sign-extending. The caller must make sure
// that at + bytes stays within the string.
uint32_t Le(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
  return v;
}

// One row per sound. The length limits are inclusive, and loop chooses between the seam check and
// the silent-ends check.
struct Expected {
  const char* name;
  bool loop;
  double minSeconds, maxSeconds;
};

// The sounds the game plays, by the names scenes use ("sounds/<name>.wav").
const Expected kSounds[] = {
    {"click", false, 0.02, 0.3},    {"pop", false, 0.05, 0.5},       {"chop", false, 0.05, 0.5},
    {"pour", true, 1.8, 2.2},       {"sieve", true, 1, 4},           {"whisk", true, 1, 4},
    {"mixer", true, 1, 4},          {"blender", true, 1, 4},         {"oven_hum", true, 1, 5},
    {"oven_ding", false, 0.5, 3},   {"door", false, 0.2, 1.5},       {"egg_crack", false, 0.1, 1},
    {"egg_break", false, 0.2, 1.5}, {"sparkle", false, 0.3, 2},      {"confetti", false, 0.5, 2.5},
    {"success", false, 0.5, 3},     {"button", false, 0.03, 0.4},    {"swoosh", false, 0.2, 1},
    {"music_menu", true, 16, 30},   {"music_kitchen", true, 16, 30}, {"burner", true, 1, 4},
    {"sizzle", true, 1, 4},         {"stir", true, 1, 4},
};

class SoundgenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fs::path(testing::FreshTempDir("soundgen"));
    exitCode_ = RunSoundgen({dir_->string()});
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
  }
  static inline fs::path* dir_ = nullptr;
  // Stays -1 unless the generator ran and exited normally.
  static inline int exitCode_ = -1;
};

TEST_F(SoundgenTest, WritesExactlyTheGamesSounds) {
  ASSERT_EQ(exitCode_, 0);
  std::set<std::string> written, expected;
  for (const auto& entry : fs::directory_iterator(*dir_)) written.insert(entry.path().filename().string());
  for (const Expected& e : kSounds) expected.insert(std::string(e.name) + ".wav");
  // Comparing sets catches both a missing and a surplus file, so a new sound needs a row in the
  // table too.
  EXPECT_EQ(written, expected);
}

TEST_F(SoundgenTest, EachFileIsMonoSixteenBitPcmOfTheExpectedLength) {
  ASSERT_EQ(exitCode_, 0);
  for (const Expected& e : kSounds) {
    SCOPED_TRACE(e.name);
    fs::path file = *dir_ / (std::string(e.name) + ".wav");
    std::string b = Slurp(file);
    // Fatal, because the reads below use fixed offsets into a 44-byte header.
    ASSERT_GE(b.size(), 44u);
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own 8-byte chunk header. Together with the data size at offset
    // 40, this leaves no room for extra chunks.
    EXPECT_EQ(Le(b, 4, 4), b.size() - 8);
    EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Le(b, 16, 4), 16u);
    EXPECT_EQ(Le(b, 20, 2), 1u) << "PCM";
    EXPECT_EQ(Le(b, 22, 2), 1u) << "mono";
    EXPECT_EQ(Le(b, 24, 4), 44100u);
    EXPECT_EQ(Le(b, 28, 4), 88200u) << "bytes per second";
    EXPECT_EQ(Le(b, 32, 2), 2u) << "bytes per frame";
    EXPECT_EQ(Le(b, 34, 2), 16u);
    EXPECT_EQ(b.substr(36, 4), "data");
    EXPECT_EQ(Le(b, 40, 4), b.size() - 44);
    // 44100 samples of 2 bytes make 88200 bytes a second, so 176400 data bytes last 2 seconds.
    double seconds = static_cast<double>(b.size() - 44) / 88200;
    EXPECT_GE(seconds, e.minSeconds);
    EXPECT_LE(seconds, e.maxSeconds);
    std::optional<WavHeader> header = WavHeader::Read(file);
    ASSERT_TRUE(header);
    EXPECT_DOUBLE_EQ(header->Duration(), seconds) << "the engine reads the length the file holds";
  }
}

std::vector<int> SamplesOf(const fs::path& file) {
  std::string b = Slurp(file);
  std::vector<int> out;
  // The int16_t cast restores the sign, so 0xFFFF becomes -1. An odd byte at the end is dropped.
  for (size_t at = 44; at + 1 < b.size(); at += 2) out.push_back(static_cast<int16_t>(Le(b, at, 2)));
  return out;
}

TEST_F(SoundgenTest, LevelsAreModerateAndNothingClicks) {
  ASSERT_EQ(exitCode_, 0);
  for (const Expected& e : kSounds) {
    SCOPED_TRACE(e.name);
    std::vector<int> s = SamplesOf(*dir_ / (std::string(e.name) + ".wav"));
    // Also keeps front(), back() and the seam window below within bounds.
    ASSERT_GT(s.size(), 1000u);
    int peak = 0;
    for (int v : s) peak = std::max(peak, std::abs(v));
    // Decibels relative to full scale: the limits allow peaks from about 8231 to 18426. A silent
    // file gives minus infinity and fails the lower limit.
    double peakDb = 20 * std::log10(peak / 32767.0);
    EXPECT_LE(peakDb, -5.0) << "too loud";
    EXPECT_GE(peakDb, -12.0) << "too quiet";
    if (!e.loop) {
      EXPECT_LE(std::abs(s.front()), 32) << "starts from silence";
      EXPECT_LE(std::abs(s.back()), 32) << "ends in silence";
      continue;
    }
    // Round the seam, the step from the last sample to the first is no bigger than the steps beside it.
    const size_t window = 441;
    int nearby = 0;
    // Takes the largest step among the 440 at each end, about 10 ms of sound, as the measure for
    // the seam.
    for (size_t i = 0; i + 1 < window; ++i) {
      nearby = std::max(nearby, std::abs(s[i + 1] - s[i]));
      nearby = std::max(nearby, std::abs(s[s.size() - 1 - i] - s[s.size() - 2 - i]));
    }
    EXPECT_LE(std::abs(s.front() - s.back()), nearby) << "the loop jumps at its seam";
  }
}

TEST_F(SoundgenTest, TheSameBuildWritesTheSameBytes) {
  ASSERT_EQ(exitCode_, 0);
  fs::path again = testing::FreshTempDir("soundgen-again");
  const std::vector<std::string> names{"pour", "egg_crack", "music_kitchen"};
  std::vector<std::string> args{again.string()};
  args.insert(args.end(), names.begin(), names.end());
  ASSERT_EQ(RunSoundgen(args), 0);
  std::vector<std::string> written;
  for (const auto& entry : fs::directory_iterator(again)) written.push_back(entry.path().filename().string());
  EXPECT_EQ(written.size(), names.size()) << "only the sounds asked for";
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // The first run made every sound and this one only three, so equal bytes also show that a
    // sound does not depend on which others are made with it.
    EXPECT_TRUE(Slurp(again / (name + ".wav")) == Slurp(*dir_ / (name + ".wav")));
  }
  fs::remove_all(again);
}

TEST_F(SoundgenTest, AnUnknownNameFailsAndWritesNothing) {
  fs::path out = testing::FreshTempDir("soundgen-bad");
  // The valid name comes first, so the empty directory shows that nothing is written before all
  // names are checked.
  EXPECT_EQ(RunSoundgen({out.string(), "click", "kazoo"}), 2);
  EXPECT_TRUE(fs::is_empty(out));
  EXPECT_NE(RunSoundgen({}), 0);
  fs::remove_all(out);
}

}  // namespace
}  // namespace cakery

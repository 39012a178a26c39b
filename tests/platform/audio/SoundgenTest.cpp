/*
 * Runs the sound generator as a separate program and checks the Ogg files it leaves behind. One
 * full run is shared by the suite, and the tests compare its files with the table of expected
 * sounds: names, format, length, loudness and smooth starts, ends or loop seams. Samples are
 * decoded with libvorbisfile, so the checks apply to what is heard after coding. Two tests start
 * the generator again in folders of their own, for repeatable output and for bad arguments.
 */
#include <gtest/gtest.h>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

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

#include "platform/audio/AudioFixture.h"
#include "platform/audio/VorbisHeader.h"
#include "support/RunProgram.h"

namespace cakery {
namespace {

namespace fs = std::filesystem;
using testing::RunSoundgen;

// Gives an empty string when the file cannot be opened.
std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every sample of a mono Ogg Vorbis file as the game's mixer decodes it, in 16-bit steps; empty when unreadable.
std::vector<int> DecodedSamples(const fs::path& file) {
  std::vector<int> out;
  OggVorbis_File vorbis;
  if (ov_fopen(file.string().c_str(), &vorbis) != 0) return out;
  char buffer[8192];
  int section = 0;
  long got = 0;
  // Asks for little-endian, two-byte, signed samples. The result is the number of bytes delivered,
  // often less than the buffer holds, 0 at the end and negative on an error.
  while ((got = ov_read(&vorbis, buffer, sizeof buffer, 0, 2, 1, &section)) > 0) {
    for (long at = 0; at + 1 < got; at += 2) {
      // Joins low and high byte as unsigned values so that neither spreads its sign into the
      // other, then reads the 16 bits as signed: 0x18, 0xFC becomes 0xFC18, which is -1000.
      out.push_back(static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned char>(buffer[at]) |
                                                               (static_cast<unsigned char>(buffer[at + 1]) << 8))));
    }
  }
  ov_clear(&vorbis);
  // A decoding error throws away the samples read so far, so a damaged file cannot pass for a
  // shorter sound.
  if (got < 0) out.clear();
  return out;
}

// Both length limits are inclusive. The loop flag decides whether a sound is checked for silent
// ends or for a smooth seam.
struct Expected {
  const char* name;
  bool loop;
  double minSeconds, maxSeconds;
};

// The sounds the game plays, by the names scenes use ("sounds/<name>.wav", found as "sounds/<name>.ogg").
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

// The generator runs once for the whole suite, and the tests only read the shared folder. Those
// that use it assert the exit code first, so a failed run shows up as such and not as missing
// files.
class SoundgenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fs::path(testing::FreshTempDir("soundgen"));
    // What an older build left: a WAV of a sound that is now written as Ogg.
    std::ofstream(*dir_ / "click.wav") << "RIFF";
    exitCode_ = RunSoundgen({dir_->string()});
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
  }
  static inline fs::path* dir_ = nullptr;
  static inline int exitCode_ = -1;
};

TEST_F(SoundgenTest, WritesExactlyTheGamesSoundsAndClearsAnOlderBuildsWavs) {
  ASSERT_EQ(exitCode_, 0);
  std::set<std::string> written, expected;
  for (const auto& entry : fs::directory_iterator(*dir_)) written.insert(entry.path().filename().string());
  for (const Expected& e : kSounds) expected.insert(std::string(e.name) + ".ogg");
  // Comparing whole sets catches missing sounds and leftovers alike, including the click.wav
  // planted in the setup.
  EXPECT_EQ(written, expected);
}

TEST_F(SoundgenTest, EachFileIsMonoOggVorbisThatDecodesToItsExpectedLength) {
  ASSERT_EQ(exitCode_, 0);
  for (const Expected& e : kSounds) {
    SCOPED_TRACE(e.name);
    fs::path file = *dir_ / (std::string(e.name) + ".ogg");
    std::string b = Slurp(file);
    // Guards the fixed offsets below, as substr throws when it starts beyond the end.
    ASSERT_GE(b.size(), 64u);
    EXPECT_EQ(b.substr(0, 4), "OggS");
    // An Ogg page header takes 27 bytes plus a one-byte segment table for this single packet, so
    // the packet starts at byte 28.
    EXPECT_EQ(b.substr(28, 7), "\x01vorbis") << "the first packet is the Vorbis identification header";
    std::optional<VorbisHeader> header = VorbisHeader::Read(file);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->channels, 1);
    EXPECT_EQ(header->sampleRate, 44100);
    EXPECT_GE(header->Duration(), e.minSeconds);
    EXPECT_LE(header->Duration(), e.maxSeconds);
    // With one channel, samples and frames are the same number.
    EXPECT_EQ(DecodedSamples(file).size(), header->frames) << "the length the engine reads is what plays";
  }
}

TEST_F(SoundgenTest, LevelsAreModerateAndNothingClicks) {
  ASSERT_EQ(exitCode_, 0);
  for (const Expected& e : kSounds) {
    SCOPED_TRACE(e.name);
    std::vector<int> s = DecodedSamples(*dir_ / (std::string(e.name) + ".ogg"));
    // Also keeps the seam check within bounds, which reaches 441 samples in from either end.
    ASSERT_GT(s.size(), 1000u);
    int peak = 0;
    for (int v : s) peak = std::max(peak, std::abs(v));
    // Decibels relative to full scale: the limits below allow peaks from about 6500 to 18400. A
    // fully silent file gives minus infinity and fails the lower one.
    double peakDb = 20 * std::log10(peak / 32767.0);
    EXPECT_LE(peakDb, -5.0) << "too loud";
    // Set at -6 to -12 dB; coding lowers the peaks of noisy sounds by a dB or so.
    EXPECT_GE(peakDb, -14.0) << "too quiet";
    if (!e.loop) {
      // Vorbis smears a sharp start a few samples ahead of it; from silence, a step under -30 dBFS is no click.
      EXPECT_LE(std::abs(s.front()), 1036) << "starts from silence";
      // 32 of 32767 is about -60 dB.
      EXPECT_LE(std::abs(s.back()), 32) << "ends in silence";
      continue;
    }
    // Round the seam, the step from the last sample to the first is no bigger than the steps beside it.
    const size_t window = 441;
    int nearby = 0;
    // Covers 440 steps, about 10 ms, at each end: the first line walks forward from the start, the
    // second backward from the end.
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
  // Asks for three sounds only, so matching the full run also shows that a sound's bytes do not
  // depend on which others are made with it.
  ASSERT_EQ(RunSoundgen(args), 0);
  std::vector<std::string> written;
  for (const auto& entry : fs::directory_iterator(again)) written.push_back(entry.path().filename().string());
  EXPECT_EQ(written.size(), names.size()) << "only the sounds asked for";
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Compared inside EXPECT_TRUE so that a mismatch does not print the binary contents.
    EXPECT_TRUE(Slurp(again / (name + ".ogg")) == Slurp(*dir_ / (name + ".ogg")));
  }
  fs::remove_all(again);
}

TEST_F(SoundgenTest, AnUnknownNameFailsAndWritesNothing) {
  fs::path out = testing::FreshTempDir("soundgen-bad");
  // The valid name comes first, so the folder stays empty only if all names are checked before
  // anything is written.
  EXPECT_EQ(RunSoundgen({out.string(), "click", "kazoo"}), 2);
  EXPECT_TRUE(fs::is_empty(out));
  EXPECT_NE(RunSoundgen({}), 0);
  fs::remove_all(out);
}

}  // namespace
}  // namespace cakery

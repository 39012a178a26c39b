/*
 * Checks that the WAV reader derives length, channels and rate from the chunks of a file, and
 * returns nothing for input it cannot use. Both tests go through tables, write each case to a
 * temporary directory and read it back from disk.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioFixture.h"
#include "platform/audio/WavHeader.h"

namespace cakery {
namespace {

using testing::WavSpec;

struct HeaderCase {
  const char* name;
  WavSpec spec;
  std::string extraChunk;          // between the format and the data chunk
  uint32_t declaredData;           // 0: the true size
  std::optional<uint64_t> frames;  // nothing: not readable
};

TEST(WavHeaderTest, ReadsTheLengthFromTheChunks) {
  // The extra chunks contain zero bytes, so their strings carry an explicit length. The odd chunk
  // declares 3 bytes but takes a fourth as padding. A declared size of 200 bytes yields 200 / 2 =
  // 100 frames although 700 are present, while 0xFFFFFFFF falls back to what the file holds.
  const HeaderCase cases[] = {
      {"plain", {44100, 1, 16, 1000}, "", 0, 1000},
      {"stereo", {48000, 2, 16, 480}, "", 0, 480},
      {"list chunk first", {22050, 1, 16, 300}, std::string("LIST\x04\0\0\0INFO", 12), 0, 300},
      {"odd chunk padded", {22050, 1, 16, 300}, std::string("junk\x03\0\0\0abc\0", 12), 0, 300},
      {"size left unset", {44100, 1, 16, 700}, "", 0xFFFFFFFFu, 700},
      {"size too small", {44100, 1, 16, 700}, "", 200, 100},
  };
  auto dir = std::filesystem::path(testing::FreshTempDir("wav"));
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = dir / (std::string(c.name) + ".wav");
    testing::WriteWav(file, c.spec, c.extraChunk, c.declaredData);
    std::optional<WavHeader> header = WavHeader::Read(file);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frames, *c.frames);
    EXPECT_EQ(header->channels, c.spec.channels);
    EXPECT_EQ(header->sampleRate, c.spec.sampleRate);
    // A frame covers all channels, so 480 stereo frames at 48000 last 0.01 seconds.
    EXPECT_DOUBLE_EQ(header->Duration(), static_cast<double>(*c.frames) / c.spec.sampleRate);
  }
  std::filesystem::remove_all(dir);
}

TEST(WavHeaderTest, RefusesWhatIsNotAWave) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"text", "hello, this is not a sound file at all"},
      {"other riff", std::string("RIFF\x04\0\0\0AVI ", 12)},
      {"no data chunk",
       std::string("RIFF\x1c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0", 36)},
      {"data before format", std::string("RIFF\x10\0\0\0WAVEdata\x02\0\0\0\0\0", 22)},
  };
  auto dir = std::filesystem::path(testing::FreshTempDir("wav-bad"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = dir / (std::string(c.name) + ".wav");
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // Read opens the file.
    std::ofstream(file, std::ios::binary) << c.bytes;
    EXPECT_FALSE(WavHeader::Read(file));
  }
  EXPECT_FALSE(WavHeader::Read(dir / "absent.wav"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cakery

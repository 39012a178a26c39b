/*
 * Has the sound generator write two Ogg sounds into a fresh folder, then checks that the reader
 * gives the format and length of one and an empty result for files that are cut short, of another
 * kind or absent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/audio/AudioFixture.h"
#include "platform/audio/VorbisHeader.h"
#include "platform/audio/WavHeader.h"

namespace cakery {
namespace {

namespace fs = std::filesystem;

TEST(VorbisHeaderTest, ReadsFormatAndLengthAndRefusesWhatIsNotOggVorbis) {
  fs::path dir = testing::FreshTempDir("vorbis");
  ASSERT_EQ(testing::RunSoundgen({dir.string(), "click", "pour"}), 0);
  std::optional<VorbisHeader> pour = VorbisHeader::Read(dir / "pour.ogg");
  ASSERT_TRUE(pour);
  EXPECT_EQ(pour->channels, 1);
  EXPECT_EQ(pour->sampleRate, 44100);
  EXPECT_EQ(pour->frames, 88200u) << "the pour loop is two seconds to the sample";
  EXPECT_DOUBLE_EQ(pour->Duration(), 2.0);
  EXPECT_FALSE(WavHeader::Read(dir / "pour.ogg")) << "the WAV reader leaves Ogg alone";

  std::string click;
  {
    std::ifstream in(dir / "click.ogg", std::ios::binary);
    click.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The rows go from no bytes at all, through plain text and the first 200 bytes of a real sound,
  // to the Ogg page mark "OggS" followed by 60 zero bytes.
  const struct {
    const char* name;
    std::string bytes;
  } refused[] = {
      {"empty", ""},
      {"text", "hello, this is not a sound file at all"},
      {"headers cut short", click.substr(0, 200)},
      {"ogg of something else", "OggS" + std::string(60, '\0')},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    fs::path file = dir / (std::string(c.name) + ".ogg");
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before Read opens the file.
    std::ofstream(file, std::ios::binary) << c.bytes;
    EXPECT_FALSE(VorbisHeader::Read(file));
  }
  // WAV content under an .ogg name shows that the extension alone does not get a file accepted.
  testing::WriteWav(dir / "wave.ogg", {.frames = 100});
  EXPECT_FALSE(VorbisHeader::Read(dir / "wave.ogg"));
  EXPECT_FALSE(VorbisHeader::Read(dir / "absent.ogg"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace cakery

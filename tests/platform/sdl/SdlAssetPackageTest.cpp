/*
 * Checks that game files are read through a package reader and that sound and labels work on top
 * of it. The first test reads a real font from the build directly. The second puts a sound and a
 * font into a package held in memory, under a folder that does not exist on disk, and drives the
 * audio system and the text cache from it. The last gives the text cache a folder without fonts
 * and follows the warning count.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/audio/AudioFixture.h"
#include "platform/audio/VorbisHeader.h"
#include "platform/core/BoundedFile.h"
#include "platform/core/Log.h"
#include "platform/sdl/SdlAssetPackage.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/TextCache.h"
#include "support/MemoryPackage.h"

namespace cakery {
namespace {

namespace fs = std::filesystem;

const fs::path kGeneratedFonts = fs::path(CAKERY_BINARY).parent_path() / "assets-generated" / "fonts";

// A file that cannot be opened gives an empty string and no error, so the tests assert on the size
// before they rely on the contents.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A renderer into memory, for labels.
class SoftwareRenderer {
 public:
  SoftwareRenderer()
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, SDL_PIXELFORMAT_RGBA32)),
        renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {}
  // The renderer draws into the surface, so it goes first. Either pointer is null if its creation
  // failed, and get() then returns null, which each test asserts against.
  ~SoftwareRenderer() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  SDL_Renderer* get() const { return renderer_; }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
};

TextRun Label(bool bold) {
  TextRun run;
  run.text = "Bake!";
  run.pixelSize = 40;
  run.bold = bold;
  run.box = {0, 0, 300, 100};
  return run;
}

class SdlAssetPackageTest : public ::testing::Test {
 protected:
  SdlAssetPackageTest() : dir(testing::FreshTempDir("package")) { Log::SetEcho(false); }
  ~SdlAssetPackageTest() override { fs::remove_all(dir); }
  fs::path dir;
};

// On a computer SDL opens the file system's files; the same reads open an app package's files on a phone.
TEST_F(SdlAssetPackageTest, ReadsWhatSdlOpensWithinTheCap) {
  const fs::path font = kGeneratedFonts / "DejaVuSans.ttf";
  const std::string whole = Bytes(font);
  ASSERT_GT(whole.size(), 1000u) << "the build wrote " << font;
  SdlAssetPackage package;
  EXPECT_TRUE(package.Has(font));
  EXPECT_EQ(package.Read(font, whole.size()), whole) << "a file exactly at the cap is whole";
  // The cap is one byte short of the file, so the read has to throw; reaching the next statement
  // is the failure. The message must also name the file.
  try {
    (void)package.Read(font, whole.size() - 1);
    ADD_FAILURE() << "a file past the cap was read";
  } catch (const BoundedFileError& e) {
    EXPECT_EQ(e.reason(), BoundedFileError::Reason::TooLarge);
    EXPECT_NE(std::string(e.what()).find(font.string()), std::string::npos) << e.what();
  }
  EXPECT_FALSE(package.Has(dir / "absent.ttf"));
  // An absent file is an empty optional, not an exception: only the file past its cap throws here.
  EXPECT_EQ(package.Read(dir / "absent.ttf", 100), std::nullopt);
}

// A sound and the labels' font that only the package holds (nothing at their paths on the file system) play and
// draw as from a folder.
TEST_F(SdlAssetPackageTest, ASoundAndTheFontInsideThePackagePlayAndDraw) {
  ASSERT_EQ(testing::RunSoundgen({dir.string(), "pop"}), 0);
  const std::string pop = Bytes(dir / "pop.ogg");
  const std::string font = Bytes(kGeneratedFonts / "DejaVuSans.ttf");
  ASSERT_FALSE(pop.empty());
  ASSERT_FALSE(font.empty());
  const fs::path packaged = "cakery-package-only";
  // Were this relative folder on disk, the checks below could pass without the package being used.
  ASSERT_FALSE(fs::exists(packaged));
  auto installed = testing::MemoryPackage::InstallFor(
      {{(packaged / "sounds/pop.ogg").string(), pop}, {(packaged / TextCache::kRegularFont).string(), font}});

  const double popSeconds = VorbisHeader::Parse(pop).value().Duration();
  // The clip is asked for as .wav though the package holds only the .ogg; the file check further
  // down shows which one was taken.
  EXPECT_DOUBLE_EQ(AudioSystem::Silent({packaged})->Load("sounds/pop.wav").duration(), popSeconds)
      << "headless runs read the length through the package";
  // The driver has to be chosen before the device opens. The dummy one needs no sound hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::unique_ptr<AudioSystem> audio = SdlAudio::Open({packaged});
  // Open returns the base type, so the cast is what tells a real SDL device from another kind of
  // audio system.
  ASSERT_NE(dynamic_cast<SdlAudio*>(audio.get()), nullptr) << "the dummy device opens";
  const AudioClip& clip = audio->Load("sounds/pop.wav");
  EXPECT_EQ(clip.file(), packaged / "sounds/pop.ogg");
  EXPECT_NEAR(clip.duration(), popSeconds, 0.001) << "the mixer decoded the packaged bytes";
  EXPECT_TRUE(audio->IsPlaying(audio->Play(clip)));

  SoftwareRenderer renderer;
  ASSERT_NE(renderer.get(), nullptr) << SDL_GetError();
  TextCache text(renderer.get(), {packaged});
  EXPECT_EQ(text.RegularFontFile(), packaged / TextCache::kRegularFont);
  // The package holds no bold font, so the second round passes only if bold labels fall back to
  // the regular file.
  for (bool bold : {false, true}) {
    TextCache::Label label = text.Get(Label(bold));
    EXPECT_NE(label.texture, nullptr) << (bold ? "bold, in the regular font the package has" : "regular");
    EXPECT_GT(label.width, 40);
  }
}

// No run reads the machine's fonts: without the game's own, one warning says where it looked, and no label draws.
TEST_F(SdlAssetPackageTest, WithoutTheGamesFontLabelsAreNotDrawn) {
  SoftwareRenderer renderer;
  ASSERT_NE(renderer.get(), nullptr) << SDL_GetError();
  // The count belongs to the whole process, so the test compares against its value just before the
  // text cache is made.
  const int warnings = Log::WarningCount();
  TextCache text(renderer.get(), {dir});
  EXPECT_EQ(Log::WarningCount(), warnings + 1);
  EXPECT_NE(Log::LastLine().find(dir.string()), std::string::npos) << Log::LastLine();
  EXPECT_NE(Log::LastLine().find("labels are not drawn"), std::string::npos) << Log::LastLine();
  EXPECT_TRUE(text.RegularFontFile().empty());
  EXPECT_TRUE(text.BoldFontFile().empty());
  EXPECT_EQ(text.Get(Label(false)).texture, nullptr);
  EXPECT_EQ(text.Get(Label(true)).texture, nullptr);
  EXPECT_EQ(Log::WarningCount(), warnings + 1) << "said once";
}

}  // namespace
}  // namespace cakery

/*
 * Checks a disk cache that keeps rasterised pictures as files, one for each 64-bit key. The tests
 * write pictures built in memory with Store and read them back with Load, then look at the folder
 * itself through FileFor for leftovers, sizes and write times. Each fixture test works in a fresh
 * temporary folder, so stored files do not pass from one test to the next. The last test replaces
 * environment variables of the whole process and puts them back before it ends.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/sdl/PictureDiskCache.h"
#include "support/RunProgram.h"

namespace cakery {
namespace {

// Byte i is i * 7 + seed, cut to eight bits, so with seed 0 the first pixel is 0, 7, 14, 21 and
// the next 28, 35, 42, 49. Neighbouring pixels always differ, which leaves no run of one colour to
// shorten.
PictureDiskCache::Pixels Gradient(int w, int h, uint8_t seed = 0) {
  PictureDiskCache::Pixels p{w, h, {}};
  for (int i = 0; i < w * h * 4; ++i) p.rgba.push_back(static_cast<uint8_t>(i * 7 + seed));
  return p;
}

class PictureDiskCacheTest : public ::testing::Test {
 protected:
  // Only the path is put together here, so the first Store has to make the folder and a Load
  // before it has to cope without one.
  std::filesystem::path dir = std::filesystem::path(testing::FreshTempDir("picture-cache")) / "pictures";
};

TEST_F(PictureDiskCacheTest, TheKeyChangesWithTheTextTheSizeAndTheRasteriser) {
  const std::string svg = R"(<svg width="10" height="10"><rect width="10" height="10" fill="#e63950"/></svg>)";
  const uint64_t key = PictureDiskCache::Key(svg, 128, "SDL_image 2.6.3");
  EXPECT_EQ(PictureDiskCache::Key(svg, 128, "SDL_image 2.6.3"), key) << "the same picture, the same key";
  // A set drops duplicates, so five entries at the end prove that no two of the five inputs share
  // a key.
  std::set<uint64_t> keys{key};
  keys.insert(PictureDiskCache::Key(svg + " ", 128, "SDL_image 2.6.3"));
  keys.insert(PictureDiskCache::Key(R"(<svg width="10" height="10"><rect width="10" height="10" fill="#e63951"/></svg>)",
                                    128, "SDL_image 2.6.3"));
  keys.insert(PictureDiskCache::Key(svg, 192, "SDL_image 2.6.3"));
  keys.insert(PictureDiskCache::Key(svg, 128, "SDL_image 2.8.0"));
  EXPECT_EQ(keys.size(), 5u) << "a changed byte, size or rasteriser each gives a key of its own";
}

// A sprite as the rasteriser makes them: transparent all round, one flat colour inside, a soft edge between.
PictureDiskCache::Pixels Sprite(int w, int h) {
  PictureDiskCache::Pixels p{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
  // A 64 x 40 sprite is filled in rows 10 to 29 and columns 16 to 47. The soft edge is its left
  // column and top row, where alpha changes from pixel to pixel: 58 at (16, 10), 61 at (17, 10).
  for (int y = h / 4; y < h * 3 / 4; ++y)
    for (int x = w / 4; x < w * 3 / 4; ++x) {
      uint8_t* px = p.rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
      const bool edge = x == w / 4 || y == h / 4;
      px[0] = 0xe6, px[1] = 0x39, px[2] = 0x50, px[3] = edge ? static_cast<uint8_t>(x * 3 + y) : 0xff;
    }
  return p;
}

TEST_F(PictureDiskCacheTest, StoredPixelsComeBackAsTheyWere) {
  struct Case {
    const char* why;
    PictureDiskCache::Pixels pixels;
  };
  Case cases[] = {
      {"every pixel different", Gradient(33, 17)},
      {"one colour", PictureDiskCache::Pixels{8, 8, std::vector<uint8_t>(256, 0x7f)}},
      {"a sprite: runs and single pixels", Sprite(64, 40)},
      {"a single pixel", Gradient(1, 1)},
      {"two pixels alike", PictureDiskCache::Pixels{2, 1, std::vector<uint8_t>(8, 3)}},
      // Read and written a slice at a time: runs and colours cross from one slice into the next.
      {"a picture of many slices, every pixel different", Gradient(301, 211)},
      {"a sprite of many slices", Sprite(1001, 517)},
  };
  PictureDiskCache cache(dir);
  EXPECT_FALSE(cache.Load(42)) << "nothing stored yet";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(cache.Store(42, c.pixels));
    // A new cache object does the reading, so the pixels must come from the file and not from
    // anything the storing object remembers.
    auto back = PictureDiskCache(dir).Load(42);
    ASSERT_TRUE(back) << "a second launch finds it";
    EXPECT_EQ(back->width, c.pixels.width);
    EXPECT_EQ(back->height, c.pixels.height);
    EXPECT_EQ(back->rgba, c.pixels.rgba);
  }
  EXPECT_FALSE(cache.Load(43));
  // Every case was stored under key 42, each over the one before, so exactly that file may be
  // here. The check must come before key 44 is stored, which adds a second file.
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(entry.path(), cache.FileFor(42)) << "no half-written file is left beside it";
  ASSERT_TRUE(cache.Store(44, Sprite(400, 400)));
  EXPECT_LT(std::filesystem::file_size(cache.FileFor(44)), 400u * 400u * 4u / 10u)
      << "flat colours take little room on disk";
}

TEST_F(PictureDiskCacheTest, ADamagedFileIsIgnoredAndRemoved) {
  struct Case {
    const char* why;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*damage)(const std::filesystem::path&);
  };
  const Case cases[] = {
      {"cut short", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, 100); }},
      {"empty", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, 0); }},
      {"longer than its pixels", [](const std::filesystem::path& f) { std::ofstream(f, std::ios::app) << "x"; }},
      {"a pixel byte changed",
       [](const std::filesystem::path& f) {
         // Opening for both reading and writing keeps the contents; opening for writing alone
         // would empty the file first.
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(200);
         io.put('\x5a');
       }},
      {"a pixel byte changed in a later slice",
       [](const std::filesystem::path& f) {
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(static_cast<std::streamoff>(std::filesystem::file_size(f)) - 3);
         io.put('\x5a');
       }},
      {"not a picture file", [](const std::filesystem::path& f) { std::ofstream(f, std::ios::trunc) << "hello"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    PictureDiskCache cache(dir);
    ASSERT_TRUE(cache.Store(7, Gradient(150, 120)));
    c.damage(cache.FileFor(7));
    EXPECT_FALSE(cache.Load(7));
    EXPECT_FALSE(std::filesystem::exists(cache.FileFor(7))) << "so the next store writes it afresh";
    ASSERT_TRUE(cache.Store(7, Gradient(150, 120)));
    EXPECT_TRUE(cache.Load(7));
  }
}

TEST_F(PictureDiskCacheTest, PastItsLimitTheLeastRecentlyUsedFilesGo) {
  // Each file is 40 x 40 x 4 bytes and a header: three fit in the limit, four do not.
  const std::uintmax_t oneFile = 40 * 40 * 4 + 64;
  // The limit is 6464 * 3 + 3232 = 22624 bytes, while four files of that size would need 25856.
  PictureDiskCache cache(dir, oneFile * 3 + oneFile / 2);
  // Write times are set by hand, so the order of age does not hang on how finely the file system's
  // clock ticks.
  auto age = [&](uint64_t key, int minutes) {
    std::filesystem::last_write_time(cache.FileFor(key),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::minutes(minutes));
  };
  for (uint64_t key : {1, 2, 3}) {
    ASSERT_TRUE(cache.Store(key, Gradient(40, 40, static_cast<uint8_t>(key))));
    // Keys 1, 2 and 3 become 9, 8 and 7 minutes old. Key 1 would go first, but the Load below
    // renews it and leaves key 2 the oldest.
    age(key, 10 - static_cast<int>(key));
  }
  ASSERT_TRUE(cache.Load(1)) << "read again: now the most recent";
  ASSERT_TRUE(cache.Store(4, Gradient(40, 40, 4)));
  EXPECT_LE(cache.Bytes(), oneFile * 3 + oneFile / 2);
  EXPECT_TRUE(cache.Load(1));
  EXPECT_FALSE(cache.Load(2)) << "the oldest one unused goes first";
  EXPECT_TRUE(cache.Load(4));
}

TEST_F(PictureDiskCacheTest, ItLivesInTheUsersCacheFolder) {
  const char* savedXdg = std::getenv("XDG_CACHE_HOME");
  const char* savedHome = std::getenv("HOME");
  // The values are copied because setenv may invalidate what getenv returned; from here on the two
  // pointers only tell whether a variable was set.
  const std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";
  setenv("XDG_CACHE_HOME", "/tmp/xdg-cache", 1);
  setenv("HOME", "/home/baker", 1);
  EXPECT_EQ(PictureDiskCache::DefaultDir(), std::filesystem::path("/tmp/xdg-cache/cakery/pictures"));
  unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(PictureDiskCache::DefaultDir(), std::filesystem::path("/home/baker/.cache/cakery/pictures"));
  setenv("XDG_CACHE_HOME", "relative/is/ignored", 1);
  EXPECT_EQ(PictureDiskCache::DefaultDir(), std::filesystem::path("/home/baker/.cache/cakery/pictures"));
  unsetenv("HOME");
  EXPECT_TRUE(PictureDiskCache::DefaultDir().empty()) << "no home: no cache, the game still runs";
  PictureDiskCache nowhere{{}};
  EXPECT_FALSE(nowhere.Store(1, Gradient(4, 4)));
  // An unset variable is unset again and not left as an empty string. HOME needs no such branch,
  // as it is already unset by now. The checks above are EXPECTs, so a failed one still reaches
  // this restoring.
  if (savedXdg)
    setenv("XDG_CACHE_HOME", xdg.c_str(), 1);
  else
    unsetenv("XDG_CACHE_HOME");
  if (savedHome) setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace cakery

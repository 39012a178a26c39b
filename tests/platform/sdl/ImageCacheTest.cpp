/*
 * Tests how a picture cache turns SVG files into textures and pixel surfaces, using real worker
 * threads and a software renderer that needs no window. A request queues work, a worker passes the
 * gate and rasterises, and Pump or FinishPrewarm makes the result available to a later draw. The
 * fixture's gate holds workers mid-task, so a test can look at the cache while work is unfinished;
 * it must be open again before FinishPrewarm, which could not end otherwise. Results are judged by
 * counters, sizes and bytes held, and by comparing pixels where their content matters.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <thread>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

#include "platform/sdl/ImageCache.h"
#include "platform/sdl/PictureDiskCache.h"
#include "platform/sdl/TestArt.h"
#include "support/RunProgram.h"

namespace cakery {
namespace {

using testing::Tile;
using testing::Write;

// Holds every rasterisation back until opened, as a slow machine would.
class Gate {
 public:
  // Counts the caller before it waits, so AwaitArrivals can see threads that are still held here.
  // With the gate open the wait ends at once and only the count remains.
  void Pass() {
    std::unique_lock lock(mutex_);
    ++arrived_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return open_; });
  }
  // Passing false closes the gate for later arrivals; threads that have already gone through are
  // not called back.
  void Open(bool open = true) {
    std::lock_guard lock(mutex_);
    open_ = open;
    changed_.notify_all();
  }
  // The number is a total since the fixture was made, not since the gate last closed, so a test
  // that has already rasterised adds to an earlier Arrived(). There is no time limit: too few
  // arrivals block the test for good.
  void AwaitArrivals(int n) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return arrived_ >= n; });
  }
  int Arrived() {
    std::lock_guard lock(mutex_);
    return arrived_;
  }

 private:
  // Guards both open_ and arrived_, which the test thread and the workers share.
  std::mutex mutex_;
  // Serves two kinds of waiter, those held at the gate and the test awaiting arrivals. That is why
  // notify_all is used: notify_one could wake the one whose condition has not changed.
  std::condition_variable changed_;
  bool open_ = true;
  int arrived_ = 0;
};

// A 640 x 360 software screen and pictures in a temporary assets folder.
class ImageCacheTest : public ::testing::Test {
 protected:
  ImageCacheTest() : assets(testing::FreshTempDir("image-cache")) {
    for (const char* name : {"red", "mint", "plum"}) Write(assets / "art" / (std::string(name) + ".svg"), Tile("#e63950"));
    // The renderer draws into this surface. Its 640 x 360 size is what the tests of screen-sized
    // pictures and of the largest bucket count on.
    target = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = SDL_CreateSoftwareRenderer(target);
  }
  // The order matters. The gate opens first so that no worker is left held in it, the caches go
  // while the renderer that owns their textures still exists, and the surface goes last because
  // the renderer draws into it.
  ~ImageCacheTest() override {
    gate.Open();
    caches.clear();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }
  // A cache as the window has it: frames never wait; rasterising passes the gate.
  ImageCache& WindowCache(std::filesystem::path diskDir = {},
                          size_t mostBytesInHand = ImageCache::Settings{}.mostBytesInHand) {
    ImageCache::Settings settings;
    settings.drawsWait = false;
    settings.diskCacheDir = std::move(diskDir);
    settings.mostBytesInHand = mostBytesInHand;
    // Runs on the cache's worker threads and uses the fixture's gate, so the gate has to outlive
    // the cache. The count rises before the rasterising starts, so Arrived() includes pictures
    // still being made.
    settings.rasterise = [this](const std::string& svg, int size) {
      gate.Pass();
      return ImageCache::RasteriseSvg(svg, size);
    };
    // Each cache lives behind its own pointer, so references handed out earlier stay valid when a
    // test asks for another cache and the vector grows.
    caches.push_back(std::make_unique<ImageCache>(renderer, assets.string(), std::move(settings)));
    return *caches.back();
  }
  // Frames of a couple of milliseconds, each making textures of what the workers finished, until the cache holds
  // this many pictures (or a couple of seconds pass).
  static void PumpFrames(ImageCache& cache, size_t pictures) {
    // Running out of frames is not reported here, so callers check Size() afterwards.
    for (int frame = 0; frame < 1000 && cache.Size() < pictures; ++frame) {
      cache.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // A cache as screenshots have it: each draw waits for its picture.
  ImageCache& WaitingCache(std::filesystem::path diskDir) {
    // The rasteriser is left at its default, so these caches neither wait at the gate nor add to
    // its count.
    ImageCache::Settings settings;
    settings.diskCacheDir = std::move(diskDir);
    caches.push_back(std::make_unique<ImageCache>(renderer, assets.string(), std::move(settings)));
    return *caches.back();
  }

  std::filesystem::path assets;
  Gate gate;
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::vector<std::unique_ptr<ImageCache>> caches;
};

TEST_F(ImageCacheTest, AFrameNeverWaitsForAPictureAndDrawsTheNearestSizeReady) {
  ImageCache& cache = WindowCache();
  gate.Open(false);
  // Were the draw to wait, it would wait for ever on the closed gate.
  EXPECT_EQ(cache.Texture("art/red.svg", {100, 100}), nullptr) << "nothing to draw yet; the frame goes on";
  // Makes sure a worker has really begun, so the next draw meets a picture in progress and not
  // merely a queued one.
  gate.AwaitArrivals(1);
  cache.Pump();
  EXPECT_EQ(cache.Texture("art/red.svg", {100, 100}), nullptr) << "still being rasterised";
  gate.Open();
  cache.FinishPrewarm();
  SDL_Texture* small = cache.Texture("art/red.svg", {100, 100});
  ASSERT_NE(small, nullptr);
  // A drawn size of 100 falls in the 128 bucket; 300 further down falls in the 384 one.
  EXPECT_EQ(cache.ReadyBucket("art/red.svg"), 128);

  gate.Open(false);
  EXPECT_EQ(cache.Texture("art/red.svg", {300, 300}), small) << "drawn larger, the smaller one shows meanwhile";
  // The second arrival overall: one for the 128 bucket, one for the 384 bucket now held at the
  // gate.
  gate.AwaitArrivals(2);
  EXPECT_EQ(cache.ReadyBucket("art/red.svg"), 128);
  gate.Open();
  cache.FinishPrewarm();
  EXPECT_EQ(cache.ReadyBucket("art/red.svg"), 384);
  EXPECT_NE(cache.Texture("art/red.svg", {300, 300}), nullptr);
  EXPECT_EQ(cache.Rasterised(), 2);
  EXPECT_EQ(cache.Texture("art/nowhere.svg", {50, 50}), nullptr);
  cache.FinishPrewarm();
  EXPECT_NE(cache.Texture("art/nowhere.svg", {50, 50}), nullptr) << "a missing picture draws the placeholder";
}

// A picture that comes to rest at one size is made again at exactly that size, so it is copied to the screen
// pixel for pixel; one that keeps changing size, or is drawn at two sizes at once, keeps its bucket.
TEST_F(ImageCacheTest, APictureAtRestIsMadeAgainAtExactlyItsDrawnSize) {
  ImageCache& cache = WindowCache();
  // Asking for the size is itself a draw and can queue work. With no texture ready the query
  // leaves both numbers at 0, so the result is (0, 0).
  auto drawnSize = [&](const char* path, Vec2 pixels) {
    int w = 0, h = 0;
    SDL_QueryTexture(cache.Texture(path, pixels), nullptr, nullptr, &w, &h);
    return std::pair{w, h};
  };
  // Draws every given size in each of 30 frames and finishes the queued work after each frame, so
  // the outcome does not depend on how fast the workers are.
  auto drawAWhile = [&](const char* path, std::vector<Vec2> sizes) {
    for (int frame = 0; frame < 30; ++frame) {
      for (Vec2 pixels : sizes) cache.Texture(path, pixels);
      cache.FinishPrewarm();
    }
  };
  drawAWhile("art/red.svg", {{100, 60.4f}});
  EXPECT_EQ(drawnSize("art/red.svg", {100, 60.4f}), std::pair(100, 60)) << "squeezed as it is drawn";
  // 100 x 60 x 4 is 24,000 bytes; a 128 x 128 bucket texture still held would add 65,536.
  EXPECT_EQ(cache.Bytes(), 100u * 60u * 4u) << "the bucket's texture let go";
  EXPECT_EQ(cache.Rasterised(), 2) << "once in its bucket, once exactly";
  drawAWhile("art/red.svg", {{100, 60.4f}});
  EXPECT_EQ(cache.Rasterised(), 2) << "made once";

  drawAWhile("art/red.svg", {{300, 300}});
  EXPECT_EQ(drawnSize("art/red.svg", {300, 300}), std::pair(300, 300)) << "drawn larger: its bucket, then exactly";
  // Two more than before: 300 is beyond the exact 100 x 60 picture, so its bucket is made first
  // and the exact size after it.
  EXPECT_EQ(cache.Rasterised(), 4);
  drawAWhile("art/red.svg", {{290, 290}});
  // Only one more, because the 300 x 300 texture serves until the exact 290 x 290 one is made.
  EXPECT_EQ(cache.Rasterised(), 5) << "shrunk a little, made again at its new size once at rest";

  // The width runs from 100 to 106 and starts over, so no two frames in a row agree, yet every
  // width stays in the 128 bucket.
  for (int frame = 0; frame < 30; ++frame) {
    cache.Texture("art/mint.svg", {100.0f + static_cast<float>(frame % 7), 100});
    cache.FinishPrewarm();
  }
  drawAWhile("art/plum.svg", {{110, 110}, {90, 90}});
  EXPECT_EQ(drawnSize("art/mint.svg", {100, 100}), std::pair(128, 128)) << "never at rest";
  EXPECT_EQ(drawnSize("art/plum.svg", {90, 90}), std::pair(128, 128)) << "drawn at two sizes at once";
  // The five made for the red picture, plus one bucket each for mint and plum.
  EXPECT_EQ(cache.Rasterised(), 7);
}

// Textures come in the order of the screen's pixels; pixels kept for a mask stay RGBA, even those of a picture
// first made for the screen.
TEST_F(ImageCacheTest, TexturesComeInTheScreensPixelOrderAndMaskPixelsInRgba) {
  ImageCache::Settings settings;
  settings.drawsWait = false;
  settings.textureFormat = SDL_PIXELFORMAT_ARGB8888;
  // A local cache, since the helpers do not set a texture format. It is destroyed when the test
  // body ends, before the fixture takes down the renderer.
  ImageCache cache(renderer, assets.string(), std::move(settings));
  auto formatOf = [&](const char* path) {
    Uint32 format = 0;
    SDL_QueryTexture(cache.Texture(path, {100, 100}), &format, nullptr, nullptr, nullptr);
    return format;
  };
  // These first calls only queue the work, so their results are ignored; the calls after
  // FinishPrewarm are the ones checked.
  cache.Texture("art/red.svg", {100, 100});
  cache.Pixels("art/mint.svg", {100, 100});
  cache.FinishPrewarm();
  EXPECT_EQ(formatOf("art/red.svg"), SDL_PIXELFORMAT_ARGB8888);
  EXPECT_EQ(cache.Pixels("art/mint.svg", {100, 100})->format->format, SDL_PIXELFORMAT_RGBA32);

  cache.Pixels("art/red.svg", {100, 100});
  cache.FinishPrewarm();
  SDL_Surface* red = cache.Pixels("art/red.svg", {100, 100});
  ASSERT_NE(red, nullptr);
  ASSERT_EQ(red->format->format, SDL_PIXELFORMAT_RGBA32);
  // Steps down half the rows by pitch, the true byte length of a row, then across half the columns
  // at 4 bytes each. In a 128-pixel square that is 64 rows and 256 bytes.
  const auto* middle = static_cast<const uint8_t*>(red->pixels) + (red->h / 2) * red->pitch + (red->w / 2) * 4;
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ((std::array{middle[0], middle[1], middle[2]}), (std::array<uint8_t, 3>{0xe6, 0x39, 0x50}))
      << "the tile's red, in R, G, B order";
}

TEST_F(ImageCacheTest, AMaskedPictureShowsOnlyOnceItsPixelsAreThere) {
  ImageCache& cache = WindowCache();
  cache.Texture("art/red.svg", {100, 100});
  cache.FinishPrewarm();
  ASSERT_NE(cache.Texture("art/red.svg", {100, 100}), nullptr);
  gate.Open(false);
  // This call changes what Texture returns next: from here the picture counts as masked, and the
  // texture that was ready a moment ago is withheld until the pixels arrive.
  EXPECT_EQ(cache.Pixels("art/red.svg", {100, 100}), nullptr) << "kept as a texture only so far";
  EXPECT_EQ(cache.Texture("art/red.svg", {100, 100}), nullptr) << "never shown bare where its mask belongs";
  gate.Open();
  cache.FinishPrewarm();
  SDL_Surface* pixels = cache.Pixels("art/red.svg", {100, 100});
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels->w, 128);
  EXPECT_NE(cache.Texture("art/red.svg", {100, 100}), nullptr);
}

// Prepared at exactly the size the scene gives them, but for pixels kept for a mask, which come in their bucket.
TEST_F(ImageCacheTest, PreparedPicturesAreReadyBeforeTheyAreDrawn) {
  ImageCache& cache = WindowCache();
  // The third value asks for pixels to be kept beside the texture.
  cache.Prewarm({{"art/red.svg", {100, 100}}, {"art/mint.svg", {40, 20}}, {"art/plum.svg", {200, 50}, true}});
  cache.FinishPrewarm();
  EXPECT_EQ(cache.Rasterised(), 3);
  EXPECT_EQ(cache.ReadyBucket("art/red.svg"), 100);
  EXPECT_EQ(cache.ReadyBucket("art/mint.svg"), 40);
  // The plum's longer side, 200, puts it in the 256 bucket, held twice. Together that is 10,000 +
  // 800 + 131,072 pixels, or 567,488 bytes.
  EXPECT_EQ(cache.Bytes(), (100u * 100u + 40u * 20u + 2u * 256u * 256u) * 4u) << "the plum as a texture and as pixels";
  EXPECT_NE(cache.Pixels("art/plum.svg", {200, 50}), nullptr) << "asked for with its pixels, for its mask";
  EXPECT_NE(cache.Texture("art/red.svg", {100, 100}), nullptr);
  EXPECT_NE(cache.Texture("art/plum.svg", {200, 50}), nullptr);
  // 40.4 x 19.6 rounds to the prepared 40 x 20, so nothing new is made.
  EXPECT_NE(cache.Texture("art/mint.svg", {40.4f, 19.6f}), nullptr);
  EXPECT_EQ(cache.Rasterised(), 3) << "drawing found them ready";
}

// Pictures near the screen's size are made one at a time, each once the one before has its texture, while small
// ones go on: two screen-sized pictures in memory at once were the game's highest memory.
TEST_F(ImageCacheTest, PicturesNearTheScreensSizeAreMadeOneAtATime) {
  ImageCache& cache = WindowCache();
  Write(assets / "art/hall.svg", Tile("#8fd8c3"));
  cache.Prewarm({{"art/red.svg", {640, 360}}, {"art/hall.svg", {640, 360}}, {"art/mint.svg", {60, 60}},
                 {"art/plum.svg", {60, 60}}});
  gate.AwaitArrivals(3);
  // Leaves time for a fourth arrival that should not come; without the pause the count could be
  // read before a wrongly started worker showed itself.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(gate.Arrived(), 3) << "the first large one and both small ones; the second large one waits";
  PumpFrames(cache, 4);
  EXPECT_EQ(cache.Size(), 4u) << "the second made once a frame took the first";
  EXPECT_EQ(gate.Arrived(), 4);
}

// Finished pixels wait for a frame to make their textures; workers stop making more past the limit, counting
// what they are making and what a frame is turning into textures, so a scene's pictures never pile up.
TEST_F(ImageCacheTest, WorkersHoldNoMorePixelsThanTheLimitUntilFramesTakeThem) {
  const size_t onePicture = 100 * 100 * 4;
  // The limit is 100,000 bytes and a picture takes 40,000, so two fit at 80,000 and a third would
  // make 120,000.
  ImageCache& cache = WindowCache({}, onePicture * 5 / 2);
  std::vector<ImageRequest> scene;
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
    Write(assets / "art" / (std::string(name) + ".svg"), Tile("#e63950"));
    scene.push_back({std::string("art/") + name + ".svg", {100, 100}});
  }
  cache.Prewarm(scene);
  gate.AwaitArrivals(2);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(gate.Arrived(), 2) << "a third would pass the limit";
  PumpFrames(cache, scene.size());
  EXPECT_EQ(cache.Size(), scene.size()) << "each frame's textures make room for more";

  ImageCache& queued = WindowCache({}, onePicture * 5 / 2);
  Write(assets / "art/wide.svg", Tile("#8fd8c3"));
  gate.Open(false);
  // Both caches share the gate, so its count already includes the first scene's pictures.
  const int before = gate.Arrived();
  // The red picture holds 40,000 bytes at the closed gate and the wide one needs 160,000, far past
  // the limit. Mint would fit at 80,000 in total, but it is queued behind the wide one and must
  // wait its turn.
  queued.Prewarm({{"art/red.svg", {100, 100}},
                  {"art/wide.svg", {200, 200}},
                  {"art/mint.svg", {100, 100}},
                  {"art/plum.svg", {100, 100}}});
  gate.AwaitArrivals(before + 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(gate.Arrived(), before + 1) << "the larger one waits for room, and none behind it passes it";
  gate.Open();
  PumpFrames(queued, 4);
  EXPECT_EQ(queued.Size(), 4u);

  ImageCache& tight = WindowCache({}, onePicture / 2);
  tight.Prewarm({{"art/red.svg", {100, 100}}});
  PumpFrames(tight, 1);
  EXPECT_EQ(tight.Size(), 1u) << "a picture larger than the limit is still made, on its own";
}

TEST_F(ImageCacheTest, NoPictureIsRasterisedLargerThanTheScreen) {
  ImageCache& cache = WindowCache();
  // The bound is the screen's longer side, so a square picture may still be taller than the
  // 360-pixel screen.
  EXPECT_EQ(cache.LargestBucket(), 640);
  cache.Prewarm({{"art/red.svg", {5000, 5000}}});
  cache.FinishPrewarm();
  EXPECT_EQ(cache.ReadyBucket("art/red.svg"), 640);
  EXPECT_EQ(cache.Bytes(), 640u * 640u * 4u);
}

TEST_F(ImageCacheTest, EvictionFreesThePicturesNoLoadedSceneUsesAndDropsTheirQueuedWork) {
  ImageCache& cache = WindowCache();
  cache.Prewarm({{"art/red.svg", {100, 100}}, {"art/mint.svg", {100, 100}}});
  cache.FinishPrewarm();
  ASSERT_EQ(cache.Size(), 2u);
  const size_t both = cache.Bytes();
  // The list names the pictures to keep; the rest are dropped.
  cache.Evict({"art/red.svg"});
  EXPECT_EQ(cache.Size(), 1u);
  EXPECT_EQ(cache.ReadyBucket("art/mint.svg"), 0);
  EXPECT_EQ(cache.Bytes(), both / 2);
  EXPECT_EQ(cache.Texture("art/mint.svg", {100, 100}), nullptr) << "gone: asked for afresh when a scene shows it";
  // The draw just above queued mint again. Finishing it here keeps it out of the counts taken
  // next.
  cache.FinishPrewarm();

  gate.Open(false);
  const int before = cache.Rasterised();
  const int arrived = gate.Arrived();
  std::vector<ImageRequest> many;
  for (int i = 0; i < 12; ++i) {
    std::string path = "art/more" + std::to_string(i) + ".svg";
    Write(assets / path, Tile("#ffe27a"));
    many.push_back({path, {64, 64}});
  }
  cache.Prewarm(many);
  // At least one picture is now held half-made, so the eviction meets both work in progress and
  // work still queued.
  gate.AwaitArrivals(arrived + 1);
  cache.Evict({"art/red.svg"});
  gate.Open();
  cache.FinishPrewarm();
  EXPECT_EQ(cache.Size(), 1u) << "what finished after its scene was let go is dropped too";
  // An upper bound and not an exact count, since how many had already started depends on the
  // number of workers.
  EXPECT_LT(cache.Rasterised() - before, 12) << "queued work for let-go pictures never runs";
  EXPECT_NE(cache.Texture("art/red.svg", {100, 100}), nullptr);
}

// The scene after the loading scene: its small pictures become textures at once, while a backdrop only waits on
// disk until the scene opens, so the loading scene never holds both screens' backdrops.
TEST_F(ImageCacheTest, APictureNearTheScreensSizeForALaterSceneWaitsOnDisk) {
  const std::filesystem::path disk = std::filesystem::path(testing::FreshTempDir("image-later")) / "pictures";
  ImageCache& cache = WindowCache(disk);
  cache.PrepareForLater({{"art/red.svg", {640, 360}}, {"art/mint.svg", {60, 60}}});
  cache.FinishPrewarm();
  EXPECT_GT(cache.ReadyBucket("art/mint.svg"), 0) << "a small one is ready in memory";
  EXPECT_EQ(cache.ReadyBucket("art/red.svg"), 0) << "the backdrop holds no memory yet";
  EXPECT_EQ(cache.Rasterised(), 2);
  // Counts one file for each picture; the empty braces stand for the end iterator.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk), {}), 2) << "both are on disk";

  cache.PrepareForLater({{"art/red.svg", {640, 360}}});
  cache.FinishPrewarm();
  EXPECT_EQ(cache.Rasterised(), 2) << "prepared again: already on disk";
  cache.Prewarm({{"art/red.svg", {640, 360}}});
  cache.FinishPrewarm();
  EXPECT_GT(cache.ReadyBucket("art/red.svg"), 0) << "the scene opens: read back";
  // A single read, which also shows that preparing the backdrop a second time did not load it from
  // disk.
  EXPECT_EQ(cache.FromDisk(), 1);
  EXPECT_EQ(cache.Rasterised(), 2);

  ImageCache& diskless = WindowCache();
  diskless.PrepareForLater({{"art/red.svg", {640, 360}}});
  diskless.FinishPrewarm();
  EXPECT_GT(diskless.ReadyBucket("art/red.svg"), 0) << "with no disk cache, it is kept in memory";
}

TEST_F(ImageCacheTest, ASecondLaunchReadsItsPicturesFromTheDiskCache) {
  const std::filesystem::path disk = std::filesystem::path(testing::FreshTempDir("image-disk")) / "pictures";
  // Copies whole rows by length, because pixel data may contain zero bytes that would end a C
  // string. A null surface gives an empty string, which the assertion below turns into a failure.
  auto pixelsOf = [](SDL_Surface* s) {
    return s ? std::string(static_cast<const char*>(s->pixels), static_cast<size_t>(s->h) * s->pitch) : "";
  };
  ImageCache& first = WaitingCache(disk);
  const std::string fresh = pixelsOf(first.Pixels("art/red.svg", {100, 100}));
  ASSERT_FALSE(fresh.empty());
  EXPECT_EQ(first.Rasterised(), 1);
  EXPECT_EQ(first.FromDisk(), 0);

  // A separate cache over the same folder stands in for the next launch: it shares the files but
  // nothing in memory.
  ImageCache& second = WaitingCache(disk);
  EXPECT_EQ(pixelsOf(second.Pixels("art/red.svg", {100, 100})), fresh);
  EXPECT_EQ(second.Rasterised(), 0) << "read back, not rasterised";
  EXPECT_EQ(second.FromDisk(), 1);
  second.Texture("art/red.svg", {300, 300});
  EXPECT_EQ(second.Rasterised(), 1) << "another size is another picture";
  // Same path and same size but new content, so a match on disk cannot rest on path and size
  // alone.
  Write(assets / "art/red.svg", Tile("#8fd8c3"));
  ImageCache& third = WaitingCache(disk);
  EXPECT_NE(pixelsOf(third.Pixels("art/red.svg", {100, 100})), fresh) << "the art changed: so do its pixels";
  EXPECT_EQ(third.Rasterised(), 1);
}

TEST_F(ImageCacheTest, ADamagedDiskCacheFileIsRasterisedAgain) {
  const std::filesystem::path disk = std::filesystem::path(testing::FreshTempDir("image-disk")) / "pictures";
  WaitingCache(disk).Texture("art/red.svg", {100, 100});
  // Also guards the next line, which takes the first entry and would be undefined on an empty
  // folder.
  ASSERT_EQ(std::distance(std::filesystem::directory_iterator(disk), {}), 1);
  const std::filesystem::path file = std::filesystem::directory_iterator(disk)->path();
  // The file keeps its name but loses its second half, so the cache finds it and must notice that
  // it is incomplete.
  std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);

  ImageCache& again = WaitingCache(disk);
  SDL_Surface* pixels = again.Pixels("art/red.svg", {100, 100});
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels->w, 128) << "drawn as if there had been no file";
  EXPECT_EQ(again.Rasterised(), 1);
  // A failed read does not count as coming from disk.
  EXPECT_EQ(again.FromDisk(), 0);
  // A further cache is needed to show that the damaged file was replaced, since the previous one
  // already holds the picture in memory.
  ImageCache& last = WaitingCache(disk);
  last.Texture("art/red.svg", {100, 100});
  EXPECT_EQ(last.FromDisk(), 1) << "and written afresh";
}

}  // namespace
}  // namespace cakery

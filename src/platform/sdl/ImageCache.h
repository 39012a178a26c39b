#pragma once

#include <SDL2/SDL_pixels.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/SceneDrawer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace cakery {

class PictureDiskCache;

// Pictures as textures: SVGs rasterised on worker threads at the size they are drawn (rounded up to a size
// bucket, so small changes reuse the same texture, and never larger than the screen), PNGs as they are. In the
// window a picture that keeps its drawn size for a moment is made again at exactly that size, so it goes to the
// screen pixel for pixel rather than stretched. A missing picture warns once and draws a soft placeholder.
class ImageCache {
 public:
  struct Settings {
    // Off-screen drawing (screenshots, tests) waits for every picture it draws. A window never holds a frame for
    // one: it draws the nearest size ready, or nothing until the first is.
    bool drawsWait = true;
    // Where rasterised pixels are kept between runs; empty keeps none.
    std::filesystem::path diskCacheDir;
    // Turns an SVG's text into RGBA32 pixels whose longer side is this long, on worker threads; empty for the
    // game's own rasteriser (tests hold pictures back with their own).
    std::function<SDL_Surface*(const std::string& svg, int size)> rasterise;
    // The pixel format textures are made in: a software renderer copies a texture in its screen's own order
    // several times faster than one it must reorder pixel by pixel.
    uint32_t textureFormat = SDL_PIXELFORMAT_RGBA32;
    // Bytes of pixels being made or finished and waiting for their textures, past which workers wait for the
    // frames to catch up (one picture larger than this still goes on its own): read back from disk, a scene's
    // pictures come far faster than a frame's few milliseconds turn them into textures.
    size_t mostBytesInHand = size_t{8} << 20;
  };

  ImageCache(SDL_Renderer* renderer, std::string assetsDir);
  ImageCache(SDL_Renderer* renderer, std::string assetsDir, Settings settings);
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // A texture of the picture good for drawing it this many pixels large. Never null while draws wait; otherwise
  // the largest one ready, asking for a sharper one when it is too small, or null while none is.
  SDL_Texture* Texture(const std::string& path, Vec2 pixels);
  // Whether a texture made here has no see-through pixel, so it may be drawn without blending.
  bool IsOpaque(SDL_Texture* texture) const { return opaque_.count(texture) > 0; }
  // The one colour (RGBA32) of a texture made from a picture of one colour all over, drawn as a plain fill.
  std::optional<uint32_t> OnlyColour(SDL_Texture* texture) const {
    auto it = onlyColour_.find(texture);
    return it == onlyColour_.end() ? std::nullopt : std::optional<uint32_t>(it->second);
  }
  // The same picture as RGBA32 pixels, for masking; null when it cannot be loaded, or, when draws do not wait,
  // until they are ready. A picture once asked for as pixels draws only once its pixels are there.
  SDL_Surface* Pixels(const std::string& path, Vec2 pixels);
  // The screen changed size: pictures are rasterised afresh for it, the old ones drawn until then.
  void ScreenResized();
  void SetDrawsWait(bool wait) { settings_.drawsWait = wait; }

  // Starts rasterising the pictures on worker threads, behind what draws are waiting for; textures are made as
  // they finish.
  void Prewarm(const std::vector<ImageRequest>& requests);
  // Pictures of a scene that opens later: the small ones are made into textures now, while those near the screen's
  // size are only made ready on disk, as they would hold megabytes all the time in between; those come in as the
  // scene opens, read back in a frame or two. Without a disk cache, as Prewarm.
  void PrepareForLater(const std::vector<ImageRequest>& requests);
  // Waits for every picture asked for so far and makes its texture.
  void FinishPrewarm();
  // Makes textures of the pictures finished so far (call once a frame); when draws do not wait, only as many as
  // fit in a few milliseconds, the rest next frame.
  void Pump();
  // Frees the pictures that are not in keep (those of the scenes still loaded), and drops work queued for them.
  void Evict(const std::set<std::string>& keep);

  // The rasterised edge length in pixels for a picture drawn this large.
  static int Bucket(float pixels);
  // The game's SVG rasteriser.
  static SDL_Surface* RasteriseSvg(const std::string& svg, int size);

  // How many pictures were rasterised or loaded from their files so far, and how many read from the disk cache.
  int Rasterised() const { return rasterised_; }
  int FromDisk() const { return fromDisk_; }
  // Changes whenever a picture's pixels or texture are replaced or dropped.
  uint64_t Generation() const { return generation_; }
  // How many pictures have a texture now, and whether this one does, at which size (0: none).
  size_t Size() const;
  int ReadyBucket(const std::string& path) const;
  // The bytes of pixels held by textures and kept pixels now.
  size_t Bytes() const;
  // The longest edge a picture is rasterised at: the screen's longer side.
  int LargestBucket() const { return largest_; }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    SDL_Surface* pixels = nullptr;  // kept only for pictures asked for as pixels
    int bucket = 0;                 // the texture's longer side; 0 after the screen changed size
    int textureBytes = 0;
    // The size it was last drawn at (whole pixels), how many draws in a row kept it, and the exact size asked for.
    int drawnWidth = 0, drawnHeight = 0, steadyDraws = 0;
    int exactWidth = 0, exactHeight = 0;
    int asked = 0;  // the largest size asked of the workers and not yet delivered
    bool askedUrgently = false;
    bool wantsPixels = false;
    bool missing = false;
  };
  struct Job {
    std::string path;
    int bucket;
    int width = 0, height = 0;  // stretched to exactly this size, when set
    bool large = false;         // near the screen's size: made one at a time
    size_t bytes = 0;           // the pixels it will make, as far as is known before
    bool diskOnly = false;      // stored on disk for later, kept in no texture
  };
  struct Finished {
    std::string path;
    int bucket;
    SDL_Surface* surface;
    std::string error;
    bool opaque = false;  // no see-through pixel: drawn without blending
    std::optional<uint32_t> onlyColour;  // the one colour of every pixel: kept as a few pixels, stretched
    int width = 0, height = 0;           // as the job asked
    bool large = false;
    size_t bytesInHand = 0;  // counted in bytesInHand_ until its texture is made
    bool diskOnly = false;
  };

  // The longer side, in whole pixels, a picture drawn this large needs to be sharp; the bucket asked for it.
  int NeedFor(const std::string& path, Vec2 pixels) const;
  int BucketFor(int need) const;
  static bool Enough(const Entry& entry, int need);
  // Whether the picture may be made at exactly this size: an SVG no larger than the screen, not kept as mask pixels.
  bool MayBeExact(const std::string& path, const Entry& entry, int width, int height) const;
  // Asks for the picture at exactly its drawn size once it has kept that size for a few draws.
  void Settle(Entry& entry, const std::string& path, Vec2 pixels);
  // Queues work for the picture at exactly this size, behind what draws are waiting for.
  void AskExactly(Entry& entry, const std::string& path, int width, int height);
  // Puts the job at the back of the queue and wakes a worker.
  void Queue(Job job);
  // Queues work for the picture unless it is ready or already asked for; urgent work goes first.
  void Ask(Entry& entry, const std::string& path, int need, bool urgent);
  // Makes the picture ready on this thread, using what a worker finished or is finishing first.
  void Wait(Entry& entry, const std::string& path, int need);
  void Accept(Finished& finished);
  // Makes textures of everything finished, however long it takes.
  void FinishPumping();
  Job JobFor(const std::string& path, int bucket, int width = 0, int height = 0) const;
  // Makes the texture of finished work, and lets the next pictures be made once it holds no more pixels.
  void AcceptAndRelease(Finished& finished);
  // The job a worker may start now, or the end of the queue (call with the lock held).
  std::deque<Job>::iterator NextJob();
  void Store(Entry& entry, const Finished& finished);
  // A texture of the pixels in the textures' format; null when none can be made.
  SDL_Texture* TextureOf(SDL_Surface* rgba);
  // Loads, reads back or rasterises a picture, and looks whether it is opaque (on a worker, off the main thread).
  Finished Produce(const Job& job);
  Finished Load(const Job& job);
  void StartWorkers();
  void Work();
  SDL_Texture* Placeholder();
  void Free(Entry& entry);

  SDL_Renderer* renderer_;
  std::string assetsDir_;
  Settings settings_;
  std::unique_ptr<PictureDiskCache> disk_;
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_set<SDL_Texture*> opaque_;
  std::unordered_map<SDL_Texture*, uint32_t> onlyColour_;
  SDL_Texture* placeholder_ = nullptr;
  int largest_;
  std::atomic<int> rasterised_{0};
  std::atomic<int> fromDisk_{0};
  uint64_t generation_ = 0;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  std::multiset<std::string> running_;
  int largeBusy_ = 0;  // large pictures being made or waiting for their texture
  size_t bytesInHand_ = 0;  // pixels being made or waiting for their textures
  std::vector<Finished> finished_;
  std::vector<std::thread> workers_;
  bool stopping_ = false;
};

}  // namespace cakery

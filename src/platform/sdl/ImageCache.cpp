/*
 * Keeps a texture for each picture path, loaded to suit the size it is drawn at, with worker
 * threads to load ahead. Prewarm queues jobs, Work turns each into a surface in finished_, and
 * Pump makes textures of those on the calling thread. Texture and Pixels go through Ensure, which
 * tries the cached entry, then the workers' results, and at last loads the picture itself. mutex_
 * guards jobs_, running_, finished_ and stopping_; the workers never touch entries_ or the
 * renderer.
 */
#include "platform/sdl/ImageCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace cakery {

namespace {
constexpr int kSmallestBucket = 16;
constexpr int kLargestBucket = 2048;
constexpr int kAnySize = INT_MAX;  // a PNG has one size, good for every drawn size

bool IsSvg(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}

// The number an attribute of the <svg> tag starts with, or 0.
float SvgAttribute(const std::string& tag, const std::string& name, int index = 0) {
  // The leading space or newline keeps "width" from matching inside "stroke-width". at is that
  // separator, so for width="40" adding 5 + 2 lands on the opening quote, and the value ends at
  // the next quote of the same kind.
  size_t at = tag.find(" " + name + "=");
  if (at == std::string::npos) at = tag.find("\n" + name + "=");
  if (at == std::string::npos) return 0;
  size_t open = at + name.size() + 2;
  if (open >= tag.size()) return 0;
  std::string rest = tag.substr(open + 1, tag.find(tag[open], open + 1) - open - 1);
  // A percentage gives no size by itself; 0 sends SvgAspect on to the view box.
  if (rest.find('%') != std::string::npos) return 0;
  std::replace(rest.begin(), rest.end(), ',', ' ');
  std::istringstream in(rest);
  float value = 0;
  for (int i = 0; i <= index; ++i)
    if (!(in >> value)) return 0;
  return value;
}

// Width over height as the SVG declares its size: width and height, else the view box.
float SvgAspect(const std::string& text) {
  size_t start = text.find("<svg");
  if (start == std::string::npos) return 1;
  std::string tag = text.substr(start, text.find('>', start) - start);
  float w = SvgAttribute(tag, "width"), h = SvgAttribute(tag, "height");
  if (w <= 0 || h <= 0) {
    // A view box of "0,0,200,100" has 200 and 100 as items 2 and 3, so the aspect is 2.
    w = SvgAttribute(tag, "viewBox", 2);
    h = SvgAttribute(tag, "viewBox", 3);
  }
  return w > 0 && h > 0 ? w / h : 1;
}

// Takes over surface, so the caller must use only the result. Null passes straight through, and a
// failed conversion gives null too.
SDL_Surface* AsRgba(SDL_Surface* surface) {
  if (!surface || surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  return converted;
}

// Safe on any thread: it touches no renderer.
SDL_Surface* LoadPicture(const std::string& file, int bucket) {
  if (!IsSvg(file)) return AsRgba(IMG_Load(file.c_str()));
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    SDL_SetError("no such file");
    return nullptr;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  float aspect = SvgAspect(text);
  // The longer side gets the bucket; the shorter follows the picture's own proportions.
  int w = aspect >= 1 ? bucket : 0, h = aspect >= 1 ? 0 : bucket;
  // rw reads text in place without copying it, so text must outlive the load.
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  return AsRgba(surface);
}

// A soft pink tile with a faded edge: clearly not art, never alarming.
SDL_Surface* MakePlaceholder() {
  constexpr int kSize = 64;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Distances run from the tile's middle to the pixel's own centre. At x = 0 dx is 31.5, so
      // edge is at most 0.05 and alpha 5; ten or more pixels in, edge is 1 and alpha 110.
      float dx = std::abs(x + 0.5f - kSize * 0.5f), dy = std::abs(y + 0.5f - kSize * 0.5f);
      float edge = std::clamp((kSize * 0.5f - std::max(dx, dy)) / 10.0f, 0.0f, 1.0f);
      auto* px = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      px[0] = 0xff, px[1] = 0x9f, px[2] = 0xc0, px[3] = static_cast<uint8_t>(110 * edge);
    }
  return s;
}
}  // namespace

ImageCache::ImageCache(SDL_Renderer* renderer, std::string assetsDir)
    : renderer_(renderer), assetsDir_(std::move(assetsDir)) {}

ImageCache::~ImageCache() {
  {
    // stopping_ is set under the lock so that a worker about to wait cannot miss it. The joins
    // come before finished_ is freed because a worker in the middle of a picture still adds its
    // surface.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  changed_.notify_all();
  for (std::thread& t : workers_) t.join();
  for (Finished& f : finished_) SDL_FreeSurface(f.surface);
  for (auto& [path, entry] : entries_) Free(entry);
  if (placeholder_) SDL_DestroyTexture(placeholder_);
}

// Grows a power of two by 3/2 and the sizes between by 4/3. For 100 pixels it passes 16, 24, 32,
// 48, 64 and 96 and returns 128; above 2048 it stays at 2048.
int ImageCache::Bucket(float pixels) {
  // 16, 24, 32, 48, 64, 96...: never more than half as large again as needed.
  int bucket = kSmallestBucket;
  while (bucket < pixels && bucket < kLargestBucket)
    bucket = (bucket & (bucket - 1)) == 0 ? bucket * 3 / 2 : bucket * 4 / 3;
  return std::min(bucket, kLargestBucket);
}

// generation_ goes up even if there was nothing to free. missing is left as it is, so Ensure does
// not retry a picture that failed to load, even after ScreenResized.
void ImageCache::Free(Entry& entry) {
  ++generation_;
  if (entry.texture) SDL_DestroyTexture(entry.texture);
  if (entry.pixels) SDL_FreeSurface(entry.pixels);
  entry.texture = nullptr;
  entry.pixels = nullptr;
  entry.bucket = 0;
}

SDL_Texture* ImageCache::Texture(const std::string& path, Vec2 pixels) {
  Entry& entry = Ensure(path, Bucket(std::max(pixels.x, pixels.y)), false);
  return entry.texture ? entry.texture : Placeholder();
}

SDL_Surface* ImageCache::Pixels(const std::string& path, Vec2 pixels) {
  return Ensure(path, Bucket(std::max(pixels.x, pixels.y)), true).pixels;
}

ImageCache::Entry& ImageCache::Ensure(const std::string& path, int bucket, bool keepPixels) {
  Entry& entry = entries_[path];
  // A picture once masked stays wanted as pixels, so a larger texture does not drop them.
  keepPixels = keepPixels || entry.pixels;
  auto ready = [&] {
    return entry.missing || (entry.texture && entry.bucket >= bucket && (!keepPixels || entry.pixels));
  };
  if (ready()) return entry;
  // TakeJob also waits for a worker already busy with this path, so Pump can store that result and
  // spare a second load. keepPixels is settled earlier because Store frees the old pixels.
  int queued = TakeJob(path);
  Pump();
  if (ready()) return entry;
  // Never smaller than before or than prewarming meant: a picture that shrinks for a moment stays sharp.
  int size = std::max({bucket, queued, entry.bucket == kAnySize ? 0 : entry.bucket});
  SDL_Surface* surface = LoadPicture((std::filesystem::path(assetsDir_) / path).string(), size);
  ++rasterised_;
  if (!surface) {
    entry.missing = true;
    Log::Warning("cannot load image " + path + " (" + SDL_GetError() + "); drawing a placeholder");
    return entry;
  }
  Store(entry, path, size, surface, keepPixels);
  return entry;
}

// Takes over surface and either keeps or frees it. Free has to come first, as it sets bucket back
// to 0.
void ImageCache::Store(Entry& entry, const std::string& path, int bucket, SDL_Surface* surface, bool keepPixels) {
  Free(entry);
  entry.bucket = IsSvg(path) ? bucket : kAnySize;
  entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  if (entry.texture) {
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
  } else {
    Log::Warning("cannot make a texture of " + path + ": " + SDL_GetError());
  }
  if (keepPixels)
    entry.pixels = surface;
  else
    SDL_FreeSurface(surface);
}

void ImageCache::ScreenResized() {
  {
    std::lock_guard lock(mutex_);
    jobs_.clear();
  }
  // Entries stay in the map without textures, so the next Ensure loads at the size then asked for.
  for (auto& [path, entry] : entries_) Free(entry);
}

SDL_Texture* ImageCache::Placeholder() {
  if (!placeholder_) {
    SDL_Surface* s = MakePlaceholder();
    if (s) {
      placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
      SDL_SetTextureBlendMode(placeholder_, SDL_BLENDMODE_BLEND);
      SDL_FreeSurface(s);
    }
  }
  return placeholder_;
}

void ImageCache::Prewarm(Scene& scene, const Device& device) { Prewarm(SceneDrawer::ImagesIn(scene.root(), device)); }

void ImageCache::Prewarm(const std::vector<ImageRequest>& requests) {
  {
    std::lock_guard lock(mutex_);
    for (const ImageRequest& r : requests) {
      int bucket = IsSvg(r.path) ? Bucket(std::max(r.pixels.x, r.pixels.y)) : kAnySize;
      if (auto it = entries_.find(r.path);
          it != entries_.end() && (it->second.missing || (it->second.texture && it->second.bucket >= bucket)))
        continue;
      jobs_.push_back({r.path, bucket});
    }
  }
  if (workers_.empty()) {
    // hardware_concurrency may return 0, so at least 2 cores are assumed; that gives 1 worker, and
    // 8 cores give 4.
    unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < std::min(cores - 1, 4u); ++i) workers_.emplace_back([this] { Work(); });
  }
  changed_.notify_all();
}

void ImageCache::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
    if (stopping_) {
      // SDL keeps each thread's error text until told; threads it did not start must say so.
      SDL_TLSCleanup();
      return;
    }
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Entered before the lock is let go, so TakeJob and FinishPrewarm cannot find the job in
    // neither jobs_ nor running_.
    running_.insert(job.path);
    lock.unlock();
    SDL_Surface* surface = LoadPicture((std::filesystem::path(assetsDir_) / job.path).string(), job.bucket);
    lock.lock();
    running_.erase(job.path);
    // SDL keeps error texts per thread, so this one must be fetched here and not in Pump.
    finished_.push_back({job.path, job.bucket, surface, surface ? "" : SDL_GetError()});
    changed_.notify_all();
  }
}

// Removes the queued jobs for path and returns their largest size, or 0 if there is none to
// honour. The wait releases the lock so that a worker can finish; its result then sits in
// finished_ until Pump runs.
int ImageCache::TakeJob(const std::string& path) {
  std::unique_lock lock(mutex_);
  int largest = 0;
  std::erase_if(jobs_, [&](const Job& job) {
    if (job.path != path) return false;
    largest = std::max(largest, job.bucket == kAnySize ? 0 : job.bucket);
    return true;
  });
  changed_.wait(lock, [&] { return running_.count(path) == 0; });
  return largest;
}

void ImageCache::FinishPrewarm() {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return jobs_.empty() && running_.empty(); });
  }
  Pump();
}

void ImageCache::Pump() {
  std::vector<Finished> done;
  {
    std::lock_guard lock(mutex_);
    if (finished_.empty()) return;
    // Swapping keeps the lock short, so workers can add results while textures are made.
    done.swap(finished_);
  }
  for (Finished& f : done) {
    ++rasterised_;
    Entry& entry = entries_[f.path];
    if (!f.surface) {
      if (!entry.missing) Log::Warning("cannot load image " + f.path + " (" + f.error + "); drawing a placeholder");
      entry.missing = true;
    } else if (entry.texture && entry.bucket >= f.bucket) {
      // The present texture is already large enough, as can happen when two requests name one path
      // at different sizes.
      SDL_FreeSurface(f.surface);
    } else {
      Store(entry, f.path, f.bucket, f.surface, false);
    }
  }
}

}  // namespace cakery

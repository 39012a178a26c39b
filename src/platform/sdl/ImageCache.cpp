#include "platform/sdl/ImageCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <utility>

#include "platform/core/BoundedFile.h"
#include "platform/core/Log.h"
#include "platform/sdl/PictureDiskCache.h"

namespace cakery {

namespace {

// Backdrops cover their whole picture: drawn without blending they cost the screen a plain copy.
bool HasNoSeeThroughPixel(const SDL_Surface& rgba) {
  if (rgba.format->format != SDL_PIXELFORMAT_RGBA32) return false;
  for (int y = 0; y < rgba.h; ++y) {
    const auto* row = static_cast<const uint8_t*>(rgba.pixels) + static_cast<ptrdiff_t>(y) * rgba.pitch;
    for (int x = 0; x < rgba.w; ++x)
      if (row[x * 4 + 3] != 255) return false;  // RGBA32: alpha is the fourth byte
  }
  return true;
}
// A picture of one colour all over (a dim, a flat panel) looks the same stretched from a few pixels.
std::optional<uint32_t> OneColourOf(const SDL_Surface& rgba) {
  if (rgba.format->format != SDL_PIXELFORMAT_RGBA32 || rgba.w <= 0 || rgba.h <= 0) return std::nullopt;
  const uint32_t first = *static_cast<const uint32_t*>(rgba.pixels);
  for (int y = 0; y < rgba.h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgba.pixels) +
                                                        static_cast<ptrdiff_t>(y) * rgba.pitch);
    if (!std::all_of(row, row + rgba.w, [&](uint32_t pixel) { return pixel == first; })) return std::nullopt;
  }
  return first;
}
// A one-colour picture kept as 4x4 pixels of its colour; null when they cannot be made.
SDL_Surface* FewPixelsOf(uint32_t colour) {
  constexpr int kSide = 4;
  SDL_Surface* few = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
  if (few) std::fill_n(static_cast<uint32_t*>(few->pixels), kSide * kSide, colour);
  return few;
}
constexpr int kSmallestBucket = 16;
constexpr int kLargestBucket = 2048;
constexpr int kAnySize = INT_MAX;  // a PNG has one size, good for every drawn size
// Textures made in one frame from finished pictures, when frames do not wait: the rest go next frame.
constexpr auto kPumpBudget = std::chrono::milliseconds(4);
constexpr unsigned kMostImageWorkers = 4;
// A picture drawn this many times in a row at one size has come to rest there: worth a texture of exactly that size.
constexpr int kSteadyDraws = 10;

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

// A drawn size in whole pixels, width and height.
std::pair<int, int> WholePixels(Vec2 pixels) {
  return {static_cast<int>(std::lround(pixels.x)), static_cast<int>(std::lround(pixels.y))};
}

// The longer side at which a picture of this width over height covers width x height pixels.
int CoveringSize(float aspect, int width, int height) {
  const float longer = aspect >= 1 ? std::max(static_cast<float>(width), std::ceil(static_cast<float>(height) * aspect))
                                   : std::max(static_cast<float>(height), std::ceil(static_cast<float>(width) / aspect));
  return std::min(static_cast<int>(longer), kLargestBucket);
}

// The rasterised picture stretched to exactly this size (it covers it: only ever shrunk), or itself when it is.
SDL_Surface* StretchedTo(SDL_Surface* surface, int width, int height) {
  if (!surface || (surface->w == width && surface->h == height)) return surface;
  SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (exact && SDL_SoftStretchLinear(surface, nullptr, exact, nullptr) != 0) {
    SDL_FreeSurface(exact);
    exact = nullptr;
  }
  SDL_FreeSurface(surface);
  return exact;
}

// Takes over surface, so the caller must use only the result. Null passes straight through, and a
// failed conversion gives null too.
SDL_Surface* AsRgba(SDL_Surface* surface) {
  if (!surface || surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  return converted;
}


// Which rasteriser made a file's pixels: a new SDL_image may draw the same text differently.
const std::string& RasteriserName() {
  static const std::string name = [] {
    const SDL_version* v = IMG_Linked_Version();
    return "SDL_image " + std::to_string(v->major) + "." + std::to_string(v->minor) + "." + std::to_string(v->patch);
  }();
  return name;
}

// What the disk cache reads back goes straight into a surface of its size.
SDL_Surface* ReadBack(const PictureDiskCache& disk, uint64_t key) {
  SDL_Surface* surface = nullptr;
  const bool read = disk.Load(key, [&](int width, int height) -> uint8_t* {
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface || surface->pitch != width * 4) return nullptr;
    return static_cast<uint8_t*>(surface->pixels);
  });
  if (read) return surface;
  if (surface) SDL_FreeSurface(surface);
  return nullptr;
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
    : ImageCache(renderer, std::move(assetsDir), Settings{}) {}

ImageCache::ImageCache(SDL_Renderer* renderer, std::string assetsDir, Settings settings)
    : renderer_(renderer), assetsDir_(std::move(assetsDir)), settings_(std::move(settings)) {
  if (!settings_.diskCacheDir.empty()) disk_ = std::make_unique<PictureDiskCache>(settings_.diskCacheDir);
  ScreenResized();
}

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

int ImageCache::NeedFor(const std::string& path, Vec2 pixels) const {
  if (!IsSvg(path)) return kAnySize;
  return std::clamp(static_cast<int>(std::ceil(std::max(pixels.x, pixels.y))), 1, largest_);
}

int ImageCache::BucketFor(int need) const { return need == kAnySize ? kAnySize : std::min(Bucket(need), largest_); }

SDL_Surface* ImageCache::RasteriseSvg(const std::string& svg, int size) {
  float aspect = SvgAspect(svg);
  // The longer side gets the size; the shorter follows the picture's own proportions.
  int w = aspect >= 1 ? size : 0, h = aspect >= 1 ? 0 : size;
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  return AsRgba(surface);
}

void ImageCache::Free(Entry& entry) {
  ++generation_;
  opaque_.erase(entry.texture);
  onlyColour_.erase(entry.texture);
  if (entry.texture) SDL_DestroyTexture(entry.texture);
  if (entry.pixels) SDL_FreeSurface(entry.pixels);
  entry.texture = nullptr;
  entry.pixels = nullptr;
  entry.bucket = 0;
  entry.textureBytes = 0;
}

bool ImageCache::Enough(const Entry& entry, int need) {
  // A pixel short is as sharp as the eye can tell: a texture of exactly the drawn size, rounded, is enough.
  return entry.missing || (entry.texture && entry.bucket >= need - 1 && (!entry.wantsPixels || entry.pixels));
}

SDL_Texture* ImageCache::Texture(const std::string& path, Vec2 pixels) {
  Entry& entry = entries_[path];
  const int need = NeedFor(path, pixels);
  if (settings_.drawsWait) {
    Wait(entry, path, need);
    return entry.texture && !entry.missing ? entry.texture : Placeholder();
  }
  Ask(entry, path, need, true);
  Settle(entry, path, pixels);
  if (entry.missing) return Placeholder();
  // A masked picture shows only with its mask, never bare for a frame.
  if (entry.wantsPixels && !entry.pixels) return nullptr;
  return entry.texture;
}

SDL_Surface* ImageCache::Pixels(const std::string& path, Vec2 pixels) {
  Entry& entry = entries_[path];
  entry.wantsPixels = true;
  const int need = NeedFor(path, pixels);
  if (settings_.drawsWait)
    Wait(entry, path, need);
  else
    Ask(entry, path, need, true);
  return entry.missing ? nullptr : entry.pixels;
}

void ImageCache::Ask(Entry& entry, const std::string& path, int need, bool urgent) {
  if (Enough(entry, need)) return;
  const int bucket = BucketFor(need);
  // Never smaller than the texture already there: pixels asked for later stay as sharp as the picture shown.
  const int size = bucket == kAnySize ? bucket : std::max(bucket, entry.bucket);
  if (entry.asked >= size && !(urgent && !entry.askedUrgently)) return;
  {
    std::lock_guard lock(mutex_);
    // One job a picture: a larger or more urgent one replaces what was queued. One being made already is
    // as urgent as it can be.
    const size_t queued = std::erase_if(jobs_, [&](const Job& job) { return job.path == path; });
    if (queued == 0 && entry.asked >= size && running_.count(path)) {
      entry.askedUrgently = true;
      return;
    }
    if (urgent)
      jobs_.push_front(JobFor(path, std::max(size, entry.asked)));
    else
      jobs_.push_back(JobFor(path, std::max(size, entry.asked)));
  }
  entry.asked = std::max(size, entry.asked);
  entry.askedUrgently = entry.askedUrgently || urgent;
  entry.exactWidth = entry.exactHeight = 0;  // a queued exact one was dropped for this
  StartWorkers();
  changed_.notify_one();
}

bool ImageCache::MayBeExact(const std::string& path, const Entry& entry, int width, int height) const {
  return IsSvg(path) && !entry.wantsPixels && width >= 1 && height >= 1 && std::max(width, height) <= largest_;
}

void ImageCache::Settle(Entry& entry, const std::string& path, Vec2 pixels) {
  const auto [width, height] = WholePixels(pixels);
  if (width != entry.drawnWidth || height != entry.drawnHeight) {
    entry.drawnWidth = width;
    entry.drawnHeight = height;
    entry.steadyDraws = 0;
    return;
  }
  if (++entry.steadyDraws < kSteadyDraws) return;
  // Not while a sharper one is on its way, nor for a plain fill.
  if (!MayBeExact(path, entry, width, height) || !entry.texture || entry.missing || entry.asked > 0 ||
      onlyColour_.count(entry.texture))
    return;
  if (entry.exactWidth == width && entry.exactHeight == height) return;  // made already, or on its way
  int textureWidth = 0, textureHeight = 0;
  SDL_QueryTexture(entry.texture, nullptr, nullptr, &textureWidth, &textureHeight);
  if (textureWidth == width && textureHeight == height) return;
  AskExactly(entry, path, width, height);
}

void ImageCache::AskExactly(Entry& entry, const std::string& path, int width, int height) {
  entry.exactWidth = width;
  entry.exactHeight = height;
  Queue(JobFor(path, std::max(width, height), width, height));
}

void ImageCache::Queue(Job job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  StartWorkers();
  changed_.notify_one();
}

void ImageCache::Wait(Entry& entry, const std::string& path, int need) {
  if (Enough(entry, need)) return;
  {
    std::unique_lock lock(mutex_);
    std::erase_if(jobs_, [&](const Job& job) { return job.path == path; });
    changed_.wait(lock, [&] { return running_.count(path) == 0; });
  }
  entry.asked = 0;
  entry.askedUrgently = false;
  FinishPumping();
  if (Enough(entry, need)) return;
  const int bucket = BucketFor(need);
  const int size = bucket == kAnySize ? bucket : std::max(bucket, entry.bucket);
  Finished finished = Produce({path, size});
  Accept(finished);
}

void ImageCache::Accept(Finished& finished) {
  if (finished.diskOnly) return;  // nothing to show yet: it waits on disk
  auto it = entries_.find(finished.path);
  if (it == entries_.end()) {
    // Let go while it was being made.
    SDL_FreeSurface(finished.surface);
    return;
  }
  Entry& entry = it->second;
  if (finished.width > 0) {
    // Exactly the size drawn a moment ago, or the size its scene gives it: taken while that is still the size
    // wanted, and while no sharper one is asked for.
    const bool sharpEnough = entry.asked <= std::max(finished.width, finished.height);
    const bool stillWanted = finished.surface && !entry.wantsPixels && sharpEnough &&
                             finished.width == entry.exactWidth && finished.height == entry.exactHeight;
    if (sharpEnough) {
      entry.asked = 0;
      entry.askedUrgently = false;
    }
    if (stillWanted)
      Store(entry, finished);
    else
      SDL_FreeSurface(finished.surface);
    return;
  }
  if (finished.bucket >= entry.asked) {
    entry.asked = 0;
    entry.askedUrgently = false;
  }
  if (!finished.surface) {
    if (!entry.missing)
      Log::Warning("cannot load image " + finished.path + " (" + finished.error + "); drawing a placeholder");
    entry.missing = true;
    return;
  }
  const bool sharper = !entry.texture || finished.bucket > entry.bucket;
  const bool bringsPixels = entry.wantsPixels && !entry.pixels && finished.bucket >= entry.bucket;
  if (sharper || bringsPixels)
    Store(entry, finished);
  else
    SDL_FreeSurface(finished.surface);
}

void ImageCache::Store(Entry& entry, const Finished& finished) {
  const std::string& path = finished.path;
  SDL_Surface* surface = finished.surface;
  Free(entry);
  entry.bucket = !IsSvg(path) ? kAnySize : finished.width > 0 ? std::max(finished.width, finished.height) : finished.bucket;
  SDL_Surface* few = finished.onlyColour && !entry.wantsPixels ? FewPixelsOf(*finished.onlyColour) : nullptr;
  SDL_Surface* drawn = few ? few : surface;
  entry.texture = TextureOf(drawn);
  if (entry.texture) {
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    entry.textureBytes = drawn->w * drawn->h * 4;
    if (finished.opaque) opaque_.insert(entry.texture);
    if (few) onlyColour_[entry.texture] = *finished.onlyColour;
  } else {
    Log::Warning("cannot make a texture of " + path + ": " + SDL_GetError() + "; drawing a placeholder");
    entry.missing = true;
  }
  if (few) SDL_FreeSurface(few);
  if (entry.wantsPixels)
    entry.pixels = surface;
  else
    SDL_FreeSurface(surface);
}

SDL_Texture* ImageCache::TextureOf(SDL_Surface* rgba) {
  if (settings_.textureFormat == rgba->format->format) return SDL_CreateTextureFromSurface(renderer_, rgba);
  // Reordered straight into the texture's own pixels: no third copy of a large picture, even for a moment.
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, settings_.textureFormat, SDL_TEXTUREACCESS_STREAMING, rgba->w, rgba->h);
  void* pixels = nullptr;
  int pitch = 0;
  if (!texture || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
    if (texture) SDL_DestroyTexture(texture);
    return SDL_CreateTextureFromSurface(renderer_, rgba);
  }
  const int converted = SDL_ConvertPixels(rgba->w, rgba->h, rgba->format->format, rgba->pixels, rgba->pitch,
                                          settings_.textureFormat, pixels, pitch);
  SDL_UnlockTexture(texture);
  if (converted == 0) return texture;
  SDL_DestroyTexture(texture);
  return SDL_CreateTextureFromSurface(renderer_, rgba);
}

void ImageCache::ScreenResized() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || std::max(w, h) <= 0) w = h = kLargestBucket;
  largest_ = std::clamp(std::max(w, h), kSmallestBucket, kLargestBucket);
  {
    std::lock_guard lock(mutex_);
    jobs_.clear();
  }
  // The pictures there are keep drawing until their fresh ones are ready.
  for (auto& [path, entry] : entries_) {
    if (IsSvg(path)) entry.bucket = 0;
    entry.asked = 0;
    entry.askedUrgently = false;
    entry.exactWidth = entry.exactHeight = entry.steadyDraws = 0;
  }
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

void ImageCache::Prewarm(const std::vector<ImageRequest>& requests) {
  for (const ImageRequest& r : requests) {
    Entry& entry = entries_[r.path];
    entry.wantsPixels = entry.wantsPixels || r.keepPixels;
    // Most of a scene's pictures stand at the size its file gives them: made at exactly that size from the start.
    const auto [width, height] = WholePixels(r.pixels);
    if (MayBeExact(r.path, entry, width, height) && !entry.texture && entry.asked == 0) {
      entry.asked = std::max(width, height);
      AskExactly(entry, r.path, width, height);
    } else {
      Ask(entry, r.path, NeedFor(r.path, r.pixels), false);
    }
  }
}

void ImageCache::PrepareForLater(const std::vector<ImageRequest>& requests) {
  std::vector<ImageRequest> now;
  for (const ImageRequest& r : requests) {
    const auto [width, height] = WholePixels(r.pixels);
    const auto known = entries_.find(r.path);
    const Entry unknown;
    const Entry& entry = known != entries_.end() ? known->second : unknown;
    Job job = JobFor(r.path, std::max(width, height), width, height);
    // One the running scene shows, or already on its way, stays as it is.
    const bool waitsOnDisk = disk_ && job.large && !r.keepPixels && !entry.texture && entry.asked == 0 &&
                             MayBeExact(r.path, entry, width, height);
    if (!waitsOnDisk) {
      now.push_back(r);
      continue;
    }
    job.diskOnly = true;
    Queue(std::move(job));
  }
  Prewarm(now);
}

void ImageCache::StartWorkers() {
  if (!workers_.empty()) return;
  const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
  for (unsigned i = 0; i < std::min(cores - 1, kMostImageWorkers); ++i) workers_.emplace_back([this] { Work(); });
}

ImageCache::Finished ImageCache::Produce(const Job& job) {
  Finished finished = Load(job);
  if (finished.surface) {
    finished.opaque = HasNoSeeThroughPixel(*finished.surface);
    finished.onlyColour = OneColourOf(*finished.surface);
  }
  return finished;
}

ImageCache::Finished ImageCache::Load(const Job& job) {
  const std::string& path = job.path;
  Finished finished{path, job.bucket, nullptr, {}, false, std::nullopt, job.width, job.height, job.large, 0,
                    job.diskOnly};
  const std::string file = (std::filesystem::path(assetsDir_) / path).string();
  auto failed = [&](std::string error) {
    finished.error = std::move(error);
    return std::move(finished);
  };
  // Read through the game's one reader, so a picture inside an app package is found as one on disk.
  std::string text;
  try {
    text = BoundedFile::Read(file);
  } catch (const BoundedFileError& e) {
    ++rasterised_;
    return failed(e.reason() == BoundedFileError::Reason::Missing ? "no such file" : e.what());
  }
  if (!IsSvg(path)) {
    ++rasterised_;
    finished.surface = AsRgba(IMG_Load_RW(SDL_RWFromConstMem(text.data(), static_cast<int>(text.size())), 1));
    return finished.surface ? std::move(finished) : failed(SDL_GetError());
  }
  const bool exact = job.width > 0 && job.height > 0;
  const uint64_t key = PictureDiskCache::Key(
      text, job.bucket,
      exact ? RasteriserName() + " stretched to " + std::to_string(job.width) + "x" + std::to_string(job.height)
            : RasteriserName());
  if (job.diskOnly && disk_->Has(key)) return finished;
  if (disk_ && !job.diskOnly) {
    finished.surface = ReadBack(*disk_, key);
    if (finished.surface) {
      ++fromDisk_;
      return finished;
    }
  }
  ++rasterised_;
  // An exact size is rasterised large enough to cover it along both sides, then shrunk to it.
  const int size = exact ? CoveringSize(SvgAspect(text), job.width, job.height) : job.bucket;
  finished.surface = AsRgba(settings_.rasterise ? settings_.rasterise(text, size) : RasteriseSvg(text, size));
  if (exact) finished.surface = StretchedTo(finished.surface, job.width, job.height);
  if (!finished.surface) return failed(SDL_GetError());
  const SDL_Surface& made = *finished.surface;
  if (disk_)
    disk_->Store(key, {made.w, made.h, static_cast<size_t>(made.pitch), static_cast<const uint8_t*>(made.pixels)});
  if (job.diskOnly) {
    SDL_FreeSurface(finished.surface);
    finished.surface = nullptr;
  }
  return finished;
}

void ImageCache::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    auto takeable = jobs_.end();
    changed_.wait(lock, [&] {
      takeable = NextJob();
      return stopping_ || takeable != jobs_.end();
    });
    if (stopping_) {
      // SDL keeps each thread's error text until told; threads it did not start must say so.
      SDL_TLSCleanup();
      return;
    }
    Job job = std::move(*takeable);
    jobs_.erase(takeable);
    if (job.large) ++largeBusy_;
    bytesInHand_ += job.bytes;
    auto running = running_.insert(job.path);
    lock.unlock();
    Finished finished = Produce(job);
    lock.lock();
    running_.erase(running);
    // What it made replaces what it was thought to make.
    finished.bytesInHand =
        finished.surface ? static_cast<size_t>(finished.surface->h) * static_cast<size_t>(finished.surface->pitch) : 0;
    bytesInHand_ = bytesInHand_ - job.bytes + finished.bytesInHand;
    finished_.push_back(std::move(finished));
    changed_.notify_all();
  }
}

std::deque<ImageCache::Job>::iterator ImageCache::NextJob() {
  for (auto job = jobs_.begin(); job != jobs_.end(); ++job) {
    // A picture near the screen's size waits while another is being made or waits for its texture: each is a
    // surface and then a texture of several megabytes, and two at once were the game's highest memory. Smaller
    // ones go on beside it.
    if (job->large && largeBusy_ > 0) continue;
    // One waiting for room holds back those behind it: else small ones would keep passing it, and a backdrop the
    // scene waits for would come last.
    const bool fits = bytesInHand_ == 0 || bytesInHand_ + job->bytes <= settings_.mostBytesInHand;
    return fits ? job : jobs_.end();
  }
  return jobs_.end();
}

void ImageCache::FinishPrewarm() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Workers held back by what waits for a texture go on once it is taken.
    changed_.wait(lock, [&] { return (jobs_.empty() && running_.empty()) || !finished_.empty(); });
    const bool allDone = jobs_.empty() && running_.empty();
    lock.unlock();
    FinishPumping();
    if (allDone) return;
    lock.lock();
  }
}

void ImageCache::FinishPumping() {
  std::vector<Finished> done;
  {
    std::lock_guard lock(mutex_);
    done.swap(finished_);
  }
  changed_.notify_all();
  for (Finished& f : done) AcceptAndRelease(f);
}

ImageCache::Job ImageCache::JobFor(const std::string& path, int bucket, int width, int height) const {
  constexpr int kLargeShare = 4;  // a quarter of the screen's longer side squared
  const int64_t pixels = bucket == kAnySize ? 0 : width > 0 ? int64_t{width} * height : int64_t{bucket} * bucket;
  const bool large = pixels >= int64_t{largest_} * largest_ / kLargeShare;
  return {path, bucket, width, height, large, static_cast<size_t>(pixels) * 4};
}

void ImageCache::AcceptAndRelease(Finished& finished) {
  const bool large = finished.large;
  const size_t bytes = finished.bytesInHand;
  Accept(finished);
  {
    std::lock_guard lock(mutex_);
    if (large) --largeBusy_;
    bytesInHand_ -= bytes;
  }
  changed_.notify_all();
}

void ImageCache::Pump() {
  if (settings_.drawsWait) return FinishPumping();
  std::vector<Finished> done;
  {
    std::lock_guard lock(mutex_);
    if (finished_.empty()) return;
    done.swap(finished_);
  }
  const auto start = std::chrono::steady_clock::now();
  size_t i = 0;
  for (; i < done.size(); ++i) {
    if (i > 0 && std::chrono::steady_clock::now() - start > kPumpBudget) break;
    AcceptAndRelease(done[i]);
  }
  {
    std::lock_guard lock(mutex_);
    finished_.insert(finished_.begin(), std::make_move_iterator(done.begin() + static_cast<std::ptrdiff_t>(i)),
                     std::make_move_iterator(done.end()));
  }
  changed_.notify_all();  // room for workers held back
}

void ImageCache::Evict(const std::set<std::string>& keep) {
  {
    std::lock_guard lock(mutex_);
    std::erase_if(jobs_, [&](const Job& job) { return keep.count(job.path) == 0; });
  }
  // A missing picture holds nothing and stays known, so it warns once a run.
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (keep.count(it->first) || it->second.missing) {
      ++it;
      continue;
    }
    Free(it->second);
    it = entries_.erase(it);
  }
}

size_t ImageCache::Size() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& item) { return item.second.texture; }));
}

int ImageCache::ReadyBucket(const std::string& path) const {
  auto it = entries_.find(path);
  return it == entries_.end() || !it->second.texture ? 0 : it->second.bucket;
}

size_t ImageCache::Bytes() const {
  size_t bytes = 0;
  for (const auto& [path, entry] : entries_) {
    bytes += static_cast<size_t>(entry.textureBytes);
    if (entry.pixels) bytes += static_cast<size_t>(entry.pixels->h) * entry.pixels->pitch;
  }
  return bytes;
}

}  // namespace cakery

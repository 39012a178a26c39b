#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/SceneDrawer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace cakery {

class Device;
class Scene;

// Pictures as textures: SVGs rasterised at the size they are drawn (rounded up to a size bucket, so small
// changes reuse the same texture), PNGs as they are. A missing picture warns once and draws a soft placeholder.
class ImageCache {
 public:
  ImageCache(SDL_Renderer* renderer, std::string assetsDir);
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // A texture of the picture good for drawing it this many pixels large; never null.
  SDL_Texture* Texture(const std::string& path, Vec2 pixels);
  // The same picture as RGBA32 pixels at its bucket size, for masking; null when it cannot be loaded.
  SDL_Surface* Pixels(const std::string& path, Vec2 pixels);
  // Forgets every texture, so pictures are rasterised afresh for the new screen size.
  void ScreenResized();

  // Starts rasterising every picture the scene may show on worker threads; textures are made as they finish.
  void Prewarm(Scene& scene, const Device& device);
  void Prewarm(const std::vector<ImageRequest>& requests);
  // Waits for the pictures being prewarmed and makes their textures.
  void FinishPrewarm();
  // Makes textures of the pictures prewarmed so far; cheap when there are none (call once a frame).
  void Pump();

  // The rasterised edge length in pixels for a picture drawn this large.
  static int Bucket(float pixels);
  // How many pictures were rasterised or loaded so far, for tests and benchmarks.
  int Rasterised() const { return rasterised_; }
  // Changes whenever a picture's pixels or texture are replaced or dropped.
  uint64_t Generation() const { return generation_; }
  // How many pictures are cached now.
  size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    SDL_Surface* pixels = nullptr;  // kept only once asked for
    int bucket = 0;
    bool missing = false;
  };
  struct Job {
    std::string path;
    int bucket;
  };
  struct Finished {
    std::string path;
    int bucket;
    SDL_Surface* surface;
    std::string error;
  };

  Entry& Ensure(const std::string& path, int bucket, bool keepPixels);
  void Store(Entry& entry, const std::string& path, int bucket, SDL_Surface* surface, bool keepPixels);
  // Takes the path's queued jobs for the caller and waits for a running one; the largest bucket taken.
  int TakeJob(const std::string& path);
  void Work();
  SDL_Texture* Placeholder();
  void Free(Entry& entry);

  SDL_Renderer* renderer_;
  std::string assetsDir_;
  std::unordered_map<std::string, Entry> entries_;
  SDL_Texture* placeholder_ = nullptr;
  int rasterised_ = 0;
  uint64_t generation_ = 0;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  std::set<std::string> running_;
  std::vector<Finished> finished_;
  std::vector<std::thread> workers_;
  bool stopping_ = false;
};

}  // namespace cakery

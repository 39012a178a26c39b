#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/render/SceneDrawer.h"
#include "platform/sdl/ImageCache.h"
#include "platform/sdl/SdlRenderer.h"

namespace cakery {
namespace {

const char* const kFills[] = {"#fff4e0", "#e63950", "#c8843a", "#8fd8c3", "#9ad0f5", "#ff9fc0", "#ffe27a", "#6b3f2a"};

// A sprite in the game's style: outlined rounded body with a gradient, a soft shadow and a highlight.
std::string Sweet(int variant) {
  std::string fill = kFills[variant % 8], cream = kFills[(variant + 3) % 8];
  std::string r = std::to_string(20 + variant % 5 * 4);
  return R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">)svg"
         R"svg(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffffff" stop-opacity="0.35"/>)svg"
         R"svg(<stop offset="1" stop-color="#000000" stop-opacity="0.12"/></linearGradient></defs>)svg"
         R"svg(<ellipse cx="100" cy="182" rx="70" ry="10" fill="#5b3a29" opacity="0.18"/>)svg"
         R"svg(<rect x="30" y="60" width="140" height="110" rx=")svg" +
         r + R"svg(" fill=")svg" + fill +
         R"svg(" stroke="#5b3a29" stroke-width="4"/>)svg"
         R"svg(<rect x="30" y="60" width="140" height="110" rx=")svg" +
         r +
         R"svg(" fill="url(#g)"/>)svg"
         R"svg(<path d="M30 85 Q50 105 70 85 T110 85 T150 85 T170 85 L170 75 Q170 60 150 60 L50 60 Q30 60 30 75 Z" fill=")svg" +
         cream +
         R"svg(" stroke="#5b3a29" stroke-width="4" stroke-linejoin="round"/>)svg"
         R"svg(<circle cx="100" cy="45" r="16" fill="#e63950" stroke="#5b3a29" stroke-width="4"/>)svg"
         R"svg(<ellipse cx="94" cy="40" rx="5" ry="3" fill="#ffffff" opacity="0.7"/>)svg"
         R"svg(<path d="M100 29 Q104 15 116 12" fill="none" stroke="#5b3a29" stroke-width="4" stroke-linecap="round"/>)svg"
         R"svg(<rect x="45" y="110" width="110" height="8" rx="4" fill="#ffffff" opacity="0.35"/></svg>)svg";
}

// A folder of distinct sprites that lives as long as the benchmark.
struct ArtFolder {
  explicit ArtFolder(int count)
      : dir(std::filesystem::temp_directory_path() / ("cakery-render-bench-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(dir / "art");
    for (int i = 0; i < count; ++i) std::ofstream(dir / Path(i)) << Sweet(i);
  }
  ~ArtFolder() { std::filesystem::remove_all(dir); }
  static std::string Path(int i) { return "art/sweet" + std::to_string(i) + ".svg"; }
  std::filesystem::path dir;
};

// One frame of 300 sprites (12 pictures) spread over a 1920 x 1080 screen, drawn by the software renderer: what a
// headless screenshot costs per frame. The argument turns six sprites in seven by up to 6 x that many degrees.
void BM_DrawFrame300Sprites(benchmark::State& state) {
  Log::SetEcho(false);
  ArtFolder art(12);
  Engine engine;
  engine.OpenScene(std::make_unique<Scene>("Bench"));
  for (int i = 0; i < 300; ++i) {
    SpriteRenderer& s = engine.scene().CreateObject("Sweet" + std::to_string(i)).AddComponent<SpriteRenderer>();
    s.image = ArtFolder::Path(i % 12);
    s.sortingOrder = i % 5;
    s.size = {0.8f, 0.8f};
    s.transform().localPosition = {static_cast<float>(i % 20) * 0.62f - 5.9f, static_cast<float>(i / 20) * 0.46f - 3.3f,
                                   0};
    s.transform().localEulerAngles = {0, 0, static_cast<float>(i % 7 * state.range(0))};
  }
  auto renderer = SdlRenderer::Offscreen(1920, 1080, art.dir.string());
  SceneDrawer drawer(engine);
  renderer->Draw(drawer.Build());  // rasterises the pictures once, outside the timing
  for (auto _ : state) renderer->Draw(drawer.Build());
  state.counters["sprites"] = 300;
}
BENCHMARK(BM_DrawFrame300Sprites)
    ->Arg(0)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Rasterising and caching a scene's 20 distinct SVGs at 256 px, off the main thread as a scene switch does.
void BM_PrewarmScene20Svgs(benchmark::State& state) {
  Log::SetEcho(false);
  ArtFolder art(20);
  auto renderer = SdlRenderer::Offscreen(1920, 1080, art.dir.string());
  std::vector<ImageRequest> requests;
  for (int i = 0; i < 20; ++i) requests.push_back({ArtFolder::Path(i), {240, 240}});
  for (auto _ : state) {
    renderer->images().ScreenResized();
    renderer->images().Prewarm(requests);
    renderer->images().FinishPrewarm();
  }
  state.counters["svgs"] = 20;
}
BENCHMARK(BM_PrewarmScene20Svgs)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

// The same 20 SVGs rasterised one after another on the calling thread, as a cache miss in a frame would.
void BM_RasteriseScene20SvgsInline(benchmark::State& state) {
  Log::SetEcho(false);
  ArtFolder art(20);
  auto renderer = SdlRenderer::Offscreen(1920, 1080, art.dir.string());
  for (auto _ : state) {
    renderer->images().ScreenResized();
    for (int i = 0; i < 20; ++i) renderer->images().Texture(ArtFolder::Path(i), {240, 240});
  }
  state.counters["svgs"] = 20;
}
BENCHMARK(BM_RasteriseScene20SvgsInline)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same 20 SVGs at a second launch: read back from the disk cache on the worker threads, none rasterised.
void BM_ReadScene20SvgsFromDiskCache(benchmark::State& state) {
  Log::SetEcho(false);
  ArtFolder art(20);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* screen = SDL_CreateSoftwareRenderer(target);
  ImageCache::Settings settings;
  settings.diskCacheDir = art.dir / "cache";
  std::vector<ImageRequest> requests;
  for (int i = 0; i < 20; ++i) requests.push_back({ArtFolder::Path(i), {240, 240}});
  {
    ImageCache firstLaunch(screen, art.dir.string(), settings);
    firstLaunch.Prewarm(requests);
    firstLaunch.FinishPrewarm();
  }
  int rasterised = 0;
  for (auto _ : state) {
    ImageCache launch(screen, art.dir.string(), settings);
    launch.Prewarm(requests);
    launch.FinishPrewarm();
    rasterised += launch.Rasterised();
  }
  SDL_DestroyRenderer(screen);
  SDL_FreeSurface(target);
  state.counters["svgs"] = 20;
  state.counters["rasterised"] = rasterised;
}
BENCHMARK(BM_ReadScene20SvgsFromDiskCache)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

}  // namespace
}  // namespace cakery

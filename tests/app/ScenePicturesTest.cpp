/*
 * Plays the shipped game without a window and checks which pictures the cache holds as play moves
 * from the menu through the loading scene to the next scene. The fixture ties the game, the cache
 * and ScenePictures together, and a draw hook pumps the cache each frame. The test works out each
 * scene's picture paths from its file, then asks the cache about them: a ready bucket above 0
 * means prepared, 0 means let go.
 */
#include "app/ScenePictures.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "flow/SceneHandoff.h"
#include "flow/SplashObj.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/sdl/ImageCache.h"
#include "support/GameRun.h"

namespace cakery {
namespace {

const std::string kShippedAssets = std::string(CAKERY_TEST_DATA) + "/../../assets";

// The real game headless, with the window's picture cache on a software screen: frames never wait, finished
// pictures become textures once a frame, and the worker threads are given the time the loading scene plays.
class ScenePicturesTest : public ::testing::Test {
 protected:
  // The game member is already built when this body runs, so its engine can be handed to
  // ScenePictures and given the hook.
  ScenePicturesTest() {
    target = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = SDL_CreateSoftwareRenderer(target);
    ImageCache::Settings settings;
    settings.drawsWait = false;
    cache = std::make_unique<ImageCache>(renderer, kShippedAssets, std::move(settings));
    pictures = std::make_unique<ScenePictures>(game.engine(), *cache, kShippedAssets,
                                               std::vector<std::string>{SceneHandoff::kLoadingScene});
    game.engine().AddHook(Engine::Phase::Draw, [this] { cache->Pump(); });
  }
  ~ScenePicturesTest() override {
    // The cache goes first, while the renderer its textures belong to still exists; the renderer
    // goes before the surface it draws on.
    cache.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }

  // The pictures the scene's file shows, as the scene stands before it opens.
  std::set<std::string> PicturesOf(const std::string& scene) {
    std::set<std::string> paths;
    auto loaded = SceneLibrary(kShippedAssets).Load(scene);
    for (const ImageRequest& r : SceneDrawer::ImagesIn(loaded->root(), game.engine().device)) paths.insert(r.path);
    return paths;
  }
  std::set<std::string> Minus(std::set<std::string> from, const std::set<std::string>& gone) {
    for (const std::string& p : gone) from.erase(p);
    return from;
  }

  // Declared first, so it is built before the members that use its engine and destroyed after
  // them.
  testing::GameRun game{[] {
    testing::GameRun::Setup setup = testing::GameRun::StartingAt("Mainmenu");
    setup.autoplay = true;
    return setup;
  }()};
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<ImageCache> cache;
  std::unique_ptr<ScenePictures> pictures;
};

TEST_F(ScenePicturesTest, TheNextScenesPicturesArePreparedDuringTheLoadingSceneAndTheOldOnesLetGo) {
  game.Frames(1);
  cache->FinishPrewarm();
  const std::set<std::string> menu = PicturesOf("Mainmenu");
  for (const std::string& p : menu) EXPECT_GT(cache->ReadyBucket(p), 0) << p << " of the running scene";
  const std::set<std::string> loading = PicturesOf(SceneHandoff::kLoadingScene);
  for (const std::string& p : loading) EXPECT_GT(cache->ReadyBucket(p), 0) << p << " made before it first opens";

  ASSERT_TRUE(game.RunUntilScene(SceneHandoff::kLoadingScene));
  // Read while the loading scene is up, when it names the scene that follows.
  const std::string next = SplashObj::LoadScene;
  const std::set<std::string> upcoming = PicturesOf(next);
  ASSERT_FALSE(upcoming.empty()) << next;
  cache->FinishPrewarm();
  // FinishPrewarm must not have moved play on, or the next scene's own opening could have loaded
  // its pictures.
  ASSERT_EQ(game.engine().sceneName(), SceneHandoff::kLoadingScene) << "still loading";
  for (const std::string& p : upcoming) EXPECT_GT(cache->ReadyBucket(p), 0) << p << " of " << next;

  for (const std::string& p : loading) EXPECT_GT(cache->ReadyBucket(p), 0) << p << " let go while shown";

  ASSERT_TRUE(game.RunUntilScene(next));
  // Pictures shared with either later scene may rightly stay: a menu of a, b, c with b upcoming
  // and c in loading leaves a.
  const std::set<std::string> menuOnly = Minus(Minus(menu, upcoming), loading);
  ASSERT_FALSE(menuOnly.empty());
  for (const std::string& p : menuOnly) EXPECT_EQ(cache->ReadyBucket(p), 0) << p << " kept after the menu closed";
  for (const std::string& p : upcoming) EXPECT_GT(cache->ReadyBucket(p), 0) << p << " let go while shown";
  // The loading scene's pictures come back from the disk the next time it opens.
  const std::set<std::string> loadingOnly = Minus(loading, upcoming);
  // An empty set would let the loop below pass without checking a single picture.
  ASSERT_FALSE(loadingOnly.empty());
  for (const std::string& p : loadingOnly) EXPECT_EQ(cache->ReadyBucket(p), 0) << p << " kept while another plays";
}

}  // namespace
}  // namespace cakery

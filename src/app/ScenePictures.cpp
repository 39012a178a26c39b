/*
 * Turns the engine's scene events into requests to the image cache. A started scene's pictures
 * come from its live object tree, a coming scene's from a tree loaded from file just to be walked.
 * Each start ends in an eviction that spares the paths gathered from running, persistent, early
 * and prepared objects.
 */
#include "app/ScenePictures.h"

#include "platform/core/Engine.h"
#include "platform/scene/SceneError.h"
#include "platform/sdl/ImageCache.h"

namespace cakery {

namespace {
void AddPaths(std::set<std::string>& paths, const std::vector<ImageRequest>& requests) {
  for (const ImageRequest& r : requests) paths.insert(r.path);
}
}  // namespace

ScenePictures::ScenePictures(Engine& engine, ImageCache& images, const std::string& assetsDir,
                             const std::vector<std::string>& early)
    : engine_(engine), images_(images), library_(assetsDir), earlyScenes_(early) {
  engine_.onSceneStarted.push_back([this](const std::string& name) { SceneStarted(name); });
  engine_.onPrepareScene.push_back([this](const std::string& name) { Prepare(name); });
}

std::vector<ImageRequest> ScenePictures::PicturesOf(const std::string& name) const {
  if (!library_.Exists(name)) return {};
  try {
    std::unique_ptr<Scene> scene = library_.Load(name);
    return SceneDrawer::ImagesIn(scene->root(), engine_.device);
  } catch (const SceneError&) {
    return {};
  }
}

void ScenePictures::SceneStarted(const std::string& name) {
  std::vector<ImageRequest> shown = SceneDrawer::ImagesIn(engine_.scene().root(), engine_.device);
  std::vector<ImageRequest> kept = SceneDrawer::ImagesIn(engine_.persistentRoot(), engine_.device);
  images_.Prewarm(shown);
  images_.Prewarm(kept);
  // Behind what the first scene shows, so they never hold up its first frames.
  for (const std::string& scene : earlyScenes_) images_.Prewarm(early_[scene] = PicturesOf(scene));
  // Emptied so the loop above reads these scenes from file only at the first start.
  earlyScenes_.clear();
  early_.erase(name);
  // If B was prepared but L starts first, next_ stays filled and B's pictures survive the
  // eviction; B's own start then clears it.
  if (name == nextScene_) {
    nextScene_.clear();
    next_.clear();
  }
  std::set<std::string> keep;
  AddPaths(keep, shown);
  AddPaths(keep, kept);
  for (const auto& [scene, pictures] : early_) AddPaths(keep, pictures);
  AddPaths(keep, next_);
  images_.Evict(keep);
}

void ScenePictures::Prepare(const std::string& name) {
  // Replaces an earlier preparation, whose pictures the next eviction no longer spares on its
  // account.
  next_ = PicturesOf(name);
  nextScene_ = name;
  images_.PrepareForLater(next_);
}

}  // namespace cakery

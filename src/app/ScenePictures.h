#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/render/SceneDrawer.h"
#include "platform/scene/SceneLibrary.h"

namespace cakery {

class Engine;
class ImageCache;

// Keeps the window's pictures in step with the scenes: the next scene's are rasterised while the loading scene
// plays, the running scene's and the kept objects' are asked for as a scene starts, and every other picture is
// let go then. It lives as long as the engine runs frames.
class ScenePictures {
 public:
  // The pictures of the scenes in early (one that comes between every two scenes) are made as the game starts and
  // kept until the scene first opens, so the disk holds them from then on; after that they come and go with it.
  ScenePictures(Engine& engine, ImageCache& images, const std::string& assetsDir,
                const std::vector<std::string>& early = {});

  // The running scene's first frame begins: its pictures are wanted, those of scenes no longer loaded freed.
  void SceneStarted(const std::string& name);
  // The named scene opens next: its pictures are rasterised ahead from its file, without opening it.
  void Prepare(const std::string& name);

 private:
  // The pictures the named scene's file shows; none for a scene that cannot be read (opening it will say why).
  std::vector<ImageRequest> PicturesOf(const std::string& name) const;

  Engine& engine_;
  ImageCache& images_;
  SceneLibrary library_;
  std::vector<std::string> earlyScenes_;
  std::map<std::string, std::vector<ImageRequest>> early_;  // by scene, until it first opens
  std::string nextScene_;
  std::vector<ImageRequest> next_;
};

}  // namespace cakery

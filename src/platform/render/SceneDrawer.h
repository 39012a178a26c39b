#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/CameraView.h"
#include "platform/render/DrawList.h"

namespace cakery {

class Engine;
class Device;
class GameObject;
class EraseMaskSurface;
class ImmediateUi;
class SpriteRenderer;
class Toast;

// A picture a scene shows and the largest size it is drawn at, so it can be rasterised ahead of time.
struct ImageRequest {
  std::string path;
  Vec2 pixels;
  bool keepPixels = false;  // drawn under an erase mask, which needs the picture's pixels
};

// Turns the running scene into a frame to draw: the world through the main camera, the canvases above it,
// then the immediate UI and the toast over everything.
class SceneDrawer {
 public:
  explicit SceneDrawer(Engine& engine, const ImmediateUi* ui = nullptr, const Toast* toast = nullptr);
  ~SceneDrawer();

  // The frame as the scene and the kept objects stand now, back to front, in screen pixels.
  DrawList Build();

  // Every picture under root, shown or hidden, with its largest drawn size on this device's screen.
  static std::vector<ImageRequest> ImagesIn(GameObject& root, const Device& device);

 private:
  struct WorldItem {
    int order;
    float depth;
    DrawItem item;
  };
  struct CanvasLayer {
    int order;
    std::vector<DrawItem> items;
    bool overBannerStrip = false;
  };
  struct Walk;
  struct MaskCopy {
    std::weak_ptr<char> life;
    std::shared_ptr<MaskImage> image;
  };

  // growth: how much larger along its x and y the running scale tweens will make the object's pictures than now.
  void Visit(GameObject& object, const Mat4& parentWorld, CanvasLayer* layer, float uiScale, Vec2 growth,
             Walk& walk);
  // The sprite's corners on the screen, a backdrop grown to cover the game's view.
  static std::array<Vec2, 4> ShownCorners(const SpriteRenderer& sprite, const Mat4& world, const CameraView& view,
                                          const Device& device);
  static void CoverView(std::array<Vec2, 4>& corners, float viewWidth, float viewHeight);
  void AddSprite(GameObject& object, const Mat4& world, Vec2 growth, Walk& walk);
  void AddParticles(GameObject& object, Walk& walk);
  void AddUi(GameObject& object, CanvasLayer& layer, float uiScale, Vec2 growth, Walk& walk);
  void AddToast(DrawList& list) const;
  std::shared_ptr<const MaskImage> MaskOf(const EraseMaskSurface& mask);

  Engine& engine_;
  const ImmediateUi* ui_;
  const Toast* toast_;
  std::unordered_map<const EraseMaskSurface*, MaskCopy> masks_;
  uint64_t nextMaskSource_ = 1;
};

}  // namespace cakery

/*
 * Flattens the object trees of the scene and the persistent root into one draw list, back to
 * front. Build sets up a Walk, and Visit carries the world matrix, canvas layer, UI scale and
 * picture growth down each tree, while the Add methods put sprites and particles among the world
 * items and UI into canvas layers. Build then sorts both groups and joins them with the banner
 * strip, overlay buttons and toast. Copies of erase masks are kept in masks_ from frame to frame.
 * ImagesIn works apart from this and reports which pictures a tree needs and how large.
 */
#include "platform/render/SceneDrawer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>

#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UIButton.h"
#include "platform/core/UIImage.h"
#include "platform/core/UIText.h"
#include "platform/input/Input.h"
#include "platform/mask/EraseMaskSurface.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/render/DrawShapes.h"
#include "platform/render/ImmediateUi.h"
#include "platform/services/Toast.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

namespace {
// Below this many square pixels a picture is edge-on or scaled to nothing, and draws nothing.
constexpr float kMinDoubleArea = 1e-3f;
constexpr float kPressedShade = 0.82f;
constexpr Color kToastPanel{0.36f, 0.23f, 0.16f, 0.92f};
constexpr Color kBannerStrip{0.23f, 0.16f, 0.12f, 1};
constexpr Color kToastText{1.0f, 0.96f, 0.88f, 1};
// A picture growing from nothing is asked for at its end size once it is this far on its way.
constexpr float kMostGrowth = 1000;

Color Times(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// Tests the box around the corners, so a rotated picture near a screen corner may be kept although
// none of it shows. Touching the edge counts as on the screen.
bool OffScreen(const std::array<Vec2, 4>& c, float width, float height) {
  auto [minX, maxX] = std::minmax({c[0].x, c[1].x, c[2].x, c[3].x});
  auto [minY, maxY] = std::minmax({c[0].y, c[1].y, c[2].y, c[3].y});
  return maxX < 0 || maxY < 0 || minX > width || minY > height;
}

template <class F>
void ForEachTree(Engine& engine, F&& visit) {
  // The persistent tree comes second, so at equal order and depth its items land on top of the
  // scene's.
  visit(engine.scene().root());
  visit(engine.persistentRoot());
}

// The picture's local corners (y up) in the order the quad wants them: top left, top right, bottom right,
// bottom left.
std::array<Vec3, 4> SpriteCorners(const SpriteRenderer& s) {
  // The pivot is a fraction of the size measured from the bottom left: pivot (0.5, 0) with size 2
  // by 3 spans x from -1 to 1 and y from 0 to 3.
  float left = -s.pivot.x * s.size.x, right = (1 - s.pivot.x) * s.size.x;
  float bottom = -s.pivot.y * s.size.y, top = (1 - s.pivot.y) * s.size.y;
  return {Vec3{left, top, 0}, Vec3{right, top, 0}, Vec3{right, bottom, 0}, Vec3{left, bottom, 0}};
}

// How much larger than now the object will be along each of its axes once its scale tweens end; 1 along an axis
// that stays or shrinks. A jar filling up grows in height only and keeps its width.
Vec2 GrowthTo(const GameObject& object, Vec3 goal) {
  const Vec3 now = object.transform.localScale;
  auto axis = [](float to, float from) {
    // From 0.25 to 1 the growth is 4; from 2 to 1 it would be 0.5 and is clamped to 1. A scale of
    // 0.001 or less counts as the full 1000, which also avoids dividing by zero.
    const float growth = std::abs(from) > 1 / kMostGrowth ? std::abs(to) / std::abs(from) : kMostGrowth;
    return std::clamp(growth, 1.0f, kMostGrowth);
  };
  return {axis(goal.x, now.x), axis(goal.y, now.y)};
}

// Where the object stands in the world, a zero scale read as 1: a picture shrunk to nothing in its scene grows in
// when it is shown, most often to its own size.
Mat4 ShownWorld(const GameObject& object) {
  auto shown = [](float scale) { return scale == 0 ? 1.0f : scale; };
  Mat4 world;
  // Goes from the object upwards and multiplies each parent on the left, so the object's own
  // placement applies first. The root's transform is left out, as it is in Build.
  for (const GameObject* o = &object; o && !o->IsRoot(); o = o->parent()) {
    const Transform& t = o->transform;
    const Vec3 scale{shown(t.localScale.x), shown(t.localScale.y), shown(t.localScale.z)};
    world = Mat4::Trs(t.localPosition, t.localRotation(), scale) * world;
  }
  return world;
}
}  // namespace

// What one Build gathers while walking the trees; it is dropped once its items have moved into the
// draw list.
struct SceneDrawer::Walk {
  CameraView view;
  const Device& device;
  float width;
  float height;
  std::vector<WorldItem> world;
  // Visit holds a pointer to the current layer while nested canvases append more. A deque leaves
  // its elements in place when it grows at the end; a vector could move them and leave that
  // pointer dangling.
  std::deque<CanvasLayer> layers;
  std::unordered_map<const GameObject*, Vec2> growth;
};

SceneDrawer::SceneDrawer(Engine& engine, const ImmediateUi* ui, const Toast* toast)
    : engine_(engine), ui_(ui), toast_(toast) {}

SceneDrawer::~SceneDrawer() = default;

DrawList SceneDrawer::Build() {
  const Device& device = engine_.device;
  Camera* camera = engine_.input().MainCamera();
  DrawList list;
  list.width = device.screenWidth;
  list.height = device.screenHeight;
  list.background = camera ? camera->background : Camera().background;

  Walk walk{CameraView::Of(camera, device), device, static_cast<float>(list.width), static_cast<float>(list.height),
            {},
            {},
            {}};
  for (const auto& [object, goal] : engine_.tweens().ScaleGoals()) {
    const Vec2 to = GrowthTo(*object, goal);
    auto [it, added] = walk.growth.try_emplace(object, to);
    // An object with several scale goals keeps the larger growth on each axis: (4, 1) and (2, 3)
    // give (4, 3).
    if (!added) it->second = {std::max(it->second.x, to.x), std::max(it->second.y, to.y)};
  }
  ForEachTree(engine_, [&](GameObject& root) {
    for (size_t i = 0; i < root.children().size(); ++i) Visit(*root.children()[i], Mat4{}, nullptr, 1, {1, 1}, walk);
  });

  // Higher sorting orders on top, then nearer the camera (smaller z), then later in the hierarchy, as presses
  // are routed.
  std::stable_sort(walk.world.begin(), walk.world.end(), [](const WorldItem& a, const WorldItem& b) {
    return a.order != b.order ? a.order < b.order : a.depth > b.depth;
  });
  // The sort is stable, so canvases of equal order stay in the order they were visited, and a
  // nested one lies over the canvas around it.
  std::stable_sort(walk.layers.begin(), walk.layers.end(),
                   [](const CanvasLayer& a, const CanvasLayer& b) { return a.order < b.order; });
  // Items are moved, not copied, so the walk is spent afterwards. The two layer loops pick
  // opposite values of overBannerStrip, so no layer is emptied twice.
  for (WorldItem& w : walk.world) list.items.push_back(std::move(w.item));
  for (CanvasLayer& layer : walk.layers)
    if (!layer.overBannerStrip)
      for (DrawItem& item : layer.items) list.items.push_back(std::move(item));
  // The banner's strip covers whatever of the game reaches below its part of the screen; the ads draw on it.
  const float gameHeight = static_cast<float>(device.GameHeight());
  if (gameHeight < static_cast<float>(list.height))
    list.items.push_back(DrawShapes::RoundedRect(
        {0, gameHeight, static_cast<float>(list.width), static_cast<float>(list.height) - gameHeight}, 0, kBannerStrip));
  for (CanvasLayer& layer : walk.layers)
    if (layer.overBannerStrip)
      for (DrawItem& item : layer.items) list.items.push_back(std::move(item));
  if (ui_) ui_->AppendTo(list);
  AddToast(list);

  // Drops the copies of masks whose surface is gone; otherwise the map would keep their cells for
  // good.
  std::erase_if(masks_, [](const auto& entry) { return entry.second.life.expired(); });
  return list;
}

// Adds the object itself before its children, which puts children on top wherever order and depth
// tie. An inactive object or one about to be destroyed takes its whole subtree with it.
void SceneDrawer::Visit(GameObject& object, const Mat4& parentWorld, CanvasLayer* layer, float uiScale, Vec2 growth,
                        Walk& walk) {
  if (!object.activeSelf() || object.IsDestroyPending()) return;
  // Growth multiplies down the tree: a child growing 2 times inside a parent growing 4 times ends
  // up 8 times as large.
  if (auto it = walk.growth.find(&object); it != walk.growth.end()) growth = growth * it->second;
  Mat4 world = parentWorld * object.transform.LocalMatrix();
  if (auto canvas = object.GetComponent<Canvas>()) {
    // A disabled canvas hides its whole UI; a nested one draws as a layer of its own.
    if (!canvas->enabled())
      layer = nullptr;
    else {
      walk.layers.push_back({canvas->sortingOrder, {}, canvas->overBannerStrip});
      layer = &walk.layers.back();
      // The UI scale starts afresh at each canvas and gathers only the scales of the objects below
      // it. AddUi brings in the canvas's own factor when it sizes text.
      uiScale = 1;
    }
  } else if (layer) {
    uiScale *= object.transform.localScale.y;
  }
  // Sprites and particles do not depend on the layer, so they are drawn under a disabled canvas
  // too.
  AddSprite(object, world, growth, walk);
  AddParticles(object, walk);
  if (layer) AddUi(object, *layer, uiScale, growth, walk);
  for (size_t i = 0; i < object.children().size(); ++i)
    Visit(*object.children()[i], world, layer, uiScale, growth, walk);
}

void SceneDrawer::AddSprite(GameObject& object, const Mat4& world, Vec2 growth, Walk& walk) {
  for (SpriteRenderer* sprite : object.GetComponents<SpriteRenderer>()) {
    if (!sprite->enabled() || sprite->image.empty() || sprite->color.a <= 0) continue;
    const std::array<Vec2, 4> corners = ShownCorners(*sprite, world, walk.view, walk.device);
    if (std::abs(DrawShapes::DoubleArea(corners)) < kMinDoubleArea || OffScreen(corners, walk.width, walk.height))
      continue;
    DrawItem item = DrawShapes::Quad(sprite->image, corners, sprite->color, sprite->flipX);
    // Growth changes only the size at which the picture is rasterised, not where it is drawn. A
    // picture popping in is thus asked for at its end size from the start rather than at a new
    // size each frame.
    item.imagePixels = item.imagePixels * growth;
    if (auto mask = object.GetComponent<EraseMaskSurface>(); mask && mask->enabled() && mask->Width() > 0) {
      item.mask = MaskOf(*mask);
      item.maskMirrored = sprite->flipX;
    }
    // Element (2, 3) of the matrix is the world z of the object's origin, so a tilted sprite is
    // sorted by that one depth.
    walk.world.push_back({sprite->sortingOrder, world.at(2, 3), std::move(item)});
  }
}

// Used for drawing and by ImagesIn alike, so a picture that covers the view is also requested at
// its enlarged size.
std::array<Vec2, 4> SceneDrawer::ShownCorners(const SpriteRenderer& sprite, const Mat4& world, const CameraView& view,
                                              const Device& device) {
  std::array<Vec2, 4> corners;
  const std::array<Vec3, 4> local = SpriteCorners(sprite);
  for (int i = 0; i < 4; ++i) corners[i] = view.WorldToScreen(world.TransformPoint(local[i]));
  if (sprite.coversView)
    CoverView(corners, static_cast<float>(device.screenWidth), static_cast<float>(device.GameHeight()));
  return corners;
}

// Grows the picture about its centre until it reaches past every edge of the game's view (a backdrop on a screen
// wider or taller than it was painted for); it never shrinks.
void SceneDrawer::CoverView(std::array<Vec2, 4>& corners, float viewWidth, float viewHeight) {
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec2& c : corners) {
    minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
  }
  const Vec2 centre{(minX + maxX) * 0.5f, (minY + maxY) * 0.5f};
  const float halfW = (maxX - minX) * 0.5f, halfH = (maxY - minY) * 0.5f;
  // An edge-on or vanished picture cannot be enlarged to cover anything, and would divide by zero
  // below.
  if (halfW <= 0 || halfH <= 0) return;
  // One factor for both axes keeps the picture's proportions. With an 800 by 1600 picture centred
  // at (550, 1000) in a 1000 by 2000 view, the axes need 550 / 400 = 1.375 and 1000 / 800 = 1.25;
  // using 1.375 it spans 0 to 1100 across and -100 to 2100 down.
  const float grow = std::max({1.0f, std::max(centre.x, viewWidth - centre.x) / halfW,
                               std::max(centre.y, viewHeight - centre.y) / halfH});
  for (Vec2& c : corners) c = {centre.x + (c.x - centre.x) * grow, centre.y + (c.y - centre.y) * grow};
}

// Particle positions are used as world positions, without the object's matrix. Each particle is an
// item with its own depth, so sprites of the same sorting order can lie between particles of one
// emitter.
void SceneDrawer::AddParticles(GameObject& object, Walk& walk) {
  for (ParticleEmitter* emitter : object.GetComponents<ParticleEmitter>()) {
    if (!emitter->enabled()) continue;
    for (const ParticleEmitter::Particle& p : emitter->Particles()) {
      if (p.size <= 0 || p.color.a <= 0) continue;
      float half = p.size * 0.5f;
      // The corners are turned about the particle's centre in world space, where y points up, so a
      // positive rotation runs counter-clockwise on the screen.
      float c = std::cos(p.rotation * kDegToRad), s = std::sin(p.rotation * kDegToRad);
      const Vec2 offsets[4] = {{-half, half}, {half, half}, {half, -half}, {-half, -half}};
      std::array<Vec2, 4> corners;
      for (int i = 0; i < 4; ++i) {
        Vec2 o = offsets[i];
        Vec3 at{p.position.x + o.x * c - o.y * s, p.position.y + o.x * s + o.y * c, p.position.z};
        corners[i] = walk.view.WorldToScreen(at);
      }
      if (OffScreen(corners, walk.width, walk.height)) continue;
      walk.world.push_back({emitter->sortingOrder, p.position.z, DrawShapes::Quad(emitter->image, corners, p.color)});
    }
  }
}

void SceneDrawer::AddUi(GameObject& object, CanvasLayer& layer, float uiScale, Vec2 growth, Walk& walk) {
  auto rt = object.GetComponent<RectTransform>();
  if (!rt) return;
  Canvas* canvas = nullptr;
  Rect rect;
  // Finds the canvas and rectangle on first need and keeps them for the object's other components,
  // so an object with nothing to show skips the layout work.
  auto place = [&] {
    if (!canvas) {
      canvas = rt->RootCanvas();
      rect = rt->ScreenRect(walk.device);
    }
  };
  // Components are drawn in the order they are held, so a text after an image on the same object
  // lies over it.
  for (auto& component : object.components()) {
    if (!component->enabled() || component->IsDestroyPending()) continue;
    if (auto* image = dynamic_cast<UIImage*>(component.get())) {
      if (image->color.a <= 0) continue;
      place();
      std::string picture = image->image;
      Color color = image->color;
      // A pressed button swaps in its pressed picture if it has one; otherwise the tint is
      // darkened to 82 percent with alpha left alone.
      if (auto button = object.GetComponent<UIButton>(); button && button->IsPressed()) {
        if (!button->pressedImage.empty())
          picture = button->pressedImage;
        else
          color = {color.r * kPressedShade, color.g * kPressedShade, color.b * kPressedShade, color.a};
      }
      if (rect.w > 0 && rect.h > 0) {
        layer.items.push_back(DrawShapes::FilledRect(picture, rect, color, image->fillMethod, image->fillAmount));
        layer.items.back().imagePixels = layer.items.back().imagePixels * growth;
      }
    } else if (auto* text = dynamic_cast<UIText*>(component.get())) {
      if (text->text.empty() || text->color.a <= 0) continue;
      place();
      float factor = canvas ? canvas->ScaleFactor(walk.device) : 1.0f;
      // Font size 40 with a canvas factor of 1.5 and a UI scale of 0.5 gives 30 pixels. The
      // absolute value keeps text under a mirrored parent from getting a negative size.
      int pixels = static_cast<int>(std::lround(text->fontSize * factor * std::abs(uiScale)));
      if (pixels < 1 || rect.w <= 0) continue;
      GameObject* parent = object.parent();
      // Text on a button, or directly below one, is drawn bold. A button further up the tree does
      // not count.
      bool onButton = object.GetComponent<UIButton>() || (parent && parent->GetComponent<UIButton>());
      layer.items.push_back(DrawShapes::Text({text->text, pixels, text->alignment, onButton, rect}, text->color));
    }
  }
}

void SceneDrawer::AddToast(DrawList& list) const {
  if (!toast_ || toast_->Text().empty()) return;
  float opacity = toast_->Opacity();
  float w = static_cast<float>(list.width), h = static_cast<float>(list.height);
  // Sized from the shorter side so that turning the screen keeps the text size: 1080 by 1920 gives
  // 48.6 pixels, and small screens stay at 12 or more.
  float pixels = std::max(12.0f, std::min(w, h) * 0.045f);
  // The font is the renderer's business, so the panel is sized from an average glyph width.
  float textWidth = static_cast<float>(toast_->Text().size()) * pixels * 0.55f;
  // For 20 characters at 48.6 pixels the text is taken as 534.6 wide and the panel as 631.8, below
  // the limit of 864 on a screen 1080 wide.
  float panelW = std::min(w * 0.8f, textWidth + pixels * 2);
  float panelH = pixels * 2.2f;
  Rect panel{(w - panelW) * 0.5f, h * 0.86f - panelH * 0.5f, panelW, panelH};
  // A radius of half the height makes the panel's ends full half circles.
  list.items.push_back(DrawShapes::RoundedRect(panel, panelH * 0.5f, Times(kToastPanel, opacity)));
  Rect box{panel.x + pixels * 0.5f, panel.y, panel.w - pixels, panel.h};
  list.items.push_back(
      DrawShapes::Text({toast_->Text(), static_cast<int>(pixels), "center", false, box}, Times(kToastText, opacity)));
}

// Gives the same image for as long as the mask's revision stands still, so DrawItem comparison can
// tell an unchanged mask without looking at its cells.
std::shared_ptr<const MaskImage> SceneDrawer::MaskOf(const EraseMaskSurface& mask) {
  MaskCopy& copy = masks_[&mask];
  // The map is keyed by address, and a new surface may be created where an old one was. The
  // expired life token reveals this, and a new source number keeps the two from comparing as
  // equal.
  if (copy.life.expired() || !copy.image) {
    copy.life = mask.LifeToken();
    copy.image = std::make_shared<MaskImage>();
    copy.image->source = nextMaskSource_++;
    copy.image->revision = mask.Revision() + 1;  // forces the first copy
  }
  if (copy.image->revision != mask.Revision()) {
    // A frame already handed out keeps its own copy; this one starts afresh.
    auto fresh = std::make_shared<MaskImage>();
    fresh->source = copy.image->source;
    fresh->revision = mask.Revision();
    fresh->width = mask.Width();
    fresh->height = mask.Height();
    fresh->cells = mask.Cells();
    copy.image = std::move(fresh);
  }
  return copy.image;
}

// Lists each picture under root once, at the largest size it is wanted. Enabled flags and alpha
// are not checked here, so pictures that are hidden for now are included.
std::vector<ImageRequest> SceneDrawer::ImagesIn(GameObject& root, const Device& device) {
  const Camera* camera = nullptr;
  root.Walk([&](GameObject& o) {
    if (!camera)
      if (auto c = o.GetComponent<Camera>()) camera = c.Get();
  });
  const CameraView view = CameraView::Of(camera, device);
  const float ppu = view.PixelsPerUnit();
  std::map<std::string, ImageRequest> largest;
  // Width and height grow separately: uses of 100 by 40 and 60 by 80 ask for 100 by 80. A single
  // use with keepPixels set holds for the whole picture.
  auto want = [&](const std::string& path, Vec2 pixels, bool keepPixels = false) {
    if (path.empty()) return;
    ImageRequest& best = largest[path];
    best.path = path;
    best.pixels = {std::max(best.pixels.x, std::abs(pixels.x)), std::max(best.pixels.y, std::abs(pixels.y))};
    best.keepPixels = best.keepPixels || keepPixels;
  };
  root.Walk([&](GameObject& o) {
    if (o.IsRoot()) return;
    Mat4 world = ShownWorld(o);
    const bool masked = o.GetComponent<EraseMaskSurface>() != nullptr;
    for (SpriteRenderer* s : o.GetComponents<SpriteRenderer>()) {
      const std::array<Vec2, 4> c = ShownCorners(*s, world, view, device);
      // Measures the top and left edges on the screen rather than the box around them, so rotation
      // does not inflate the size.
      want(s->image, {(c[1] - c[0]).Length(), (c[3] - c[0]).Length()}, masked);
    }
    for (ParticleEmitter* e : o.GetComponents<ParticleEmitter>()) want(e->image, {e->size * ppu, e->size * ppu});
    auto rt = o.GetComponent<RectTransform>();
    // Without a canvas above it there is no screen rectangle to measure, so the object's UI
    // pictures are not requested.
    if (!rt || !rt->RootCanvas()) return;
    Rect r = rt->ScreenRect(device);
    for (UIImage* image : o.GetComponents<UIImage>()) want(image->image, {r.w, r.h});
    for (UIButton* button : o.GetComponents<UIButton>()) want(button->pressedImage, {r.w, r.h});
  });
  // The map is ordered by path, so the same tree gives the requests in the same order each time.
  std::vector<ImageRequest> out;
  for (auto& [path, request] : largest) out.push_back(request);
  return out;
}

}  // namespace cakery

#include "platform/sdl/SdlRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/core/AssetRoots.h"
#include "platform/core/Log.h"
#include "platform/render/FrameDifference.h"
#include "platform/sdl/ImageCache.h"
#include "platform/sdl/MaskedTextures.h"
#include "platform/sdl/PictureDiskCache.h"
#include "platform/sdl/TextCache.h"

namespace cakery {

namespace {
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
// A vertex colour times a picture's colour, as a texture would be tinted.
SDL_Color Tinted(SDL_Color a, SDL_Color b) {
  auto times = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x * y + 127) / 255); };
  return {times(a.r, b.r), times(a.g, b.g), times(a.b, b.b), times(a.a, b.a)};
}

void PrepareRenderer(SDL_Renderer* renderer) { SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND); }

// Without a graphics chip OpenGL itself runs on the CPU (Mesa's llvmpipe), at several times the memory and the
// time of SDL's own software renderer doing the same work.
bool HasGraphicsChip() {
#if defined(__linux__) && !defined(__ANDROID__)
  std::error_code error;
  for (const auto& node : std::filesystem::directory_iterator("/dev/dri", error))
    if (node.path().filename().string().starts_with("renderD")) return true;
  return false;
#else
  return true;
#endif
}

// Where an upright, unmirrored picture in one tint meets its texture's pixels one for one (to within a pixel):
// the source and screen rectangles of a plain copy, which a software renderer does several times faster than a
// stretch.
std::optional<std::pair<SDL_Rect, SDL_Rect>> PixelForPixel(const DrawItem& item, SDL_Texture* texture) {
  constexpr float kSameLine = 0.01f;
  const auto& v = item.vertices;  // top left, top right, bottom right, bottom left
  if (v.size() != 4 || item.indices.size() != 6) return std::nullopt;
  if (!std::all_of(v.begin(), v.end(), [&](const DrawVertex& corner) { return corner.color == v[0].color; }))
    return std::nullopt;
  const bool upright = std::abs(v[0].position.y - v[1].position.y) < kSameLine &&
                       std::abs(v[1].position.x - v[2].position.x) < kSameLine &&
                       std::abs(v[2].position.y - v[3].position.y) < kSameLine &&
                       std::abs(v[3].position.x - v[0].position.x) < kSameLine;
  const bool unmirrored = v[1].position.x > v[0].position.x && v[3].position.y > v[0].position.y &&
                          v[1].uv.x > v[0].uv.x && v[3].uv.y > v[0].uv.y && v[1].uv.y == v[0].uv.y &&
                          v[3].uv.x == v[0].uv.x;
  if (!upright || !unmirrored) return std::nullopt;
  int width = 0, height = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &width, &height) != 0) return std::nullopt;
  const float u0 = v[0].uv.x * static_cast<float>(width), u1 = v[1].uv.x * static_cast<float>(width);
  const float t0 = v[0].uv.y * static_cast<float>(height), t1 = v[3].uv.y * static_cast<float>(height);
  const SDL_Rect source{static_cast<int>(std::lround(u0)), static_cast<int>(std::lround(t0)),
                        static_cast<int>(std::lround(u1 - u0)), static_cast<int>(std::lround(t1 - t0))};
  const float screenWidth = v[1].position.x - v[0].position.x, screenHeight = v[3].position.y - v[0].position.y;
  if (std::abs(screenWidth - static_cast<float>(source.w)) > 1 || std::abs(screenHeight - static_cast<float>(source.h)) > 1)
    return std::nullopt;
  const SDL_Rect screen{static_cast<int>(std::lround(v[0].position.x)), static_cast<int>(std::lround(v[0].position.y)),
                        source.w, source.h};
  return std::pair{source, screen};
}

bool DrawsInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The window's own pixel order with an alpha channel, where there is such a format; else RGBA32.
uint32_t WithAlphaLike(SDL_Window* window) {
  switch (SDL_GetWindowPixelFormat(window)) {
    case SDL_PIXELFORMAT_XRGB8888:
    case SDL_PIXELFORMAT_ARGB8888:
      return SDL_PIXELFORMAT_ARGB8888;
    case SDL_PIXELFORMAT_XBGR8888:
    case SDL_PIXELFORMAT_ABGR8888:
      return SDL_PIXELFORMAT_ABGR8888;
    default:
      return SDL_PIXELFORMAT_RGBA32;
  }
}

SDL_Rect Union(const std::optional<SDL_Rect>& a, const SDL_Rect& b) {
  if (!a) return b;
  SDL_Rect both;
  SDL_UnionRect(&*a, &b, &both);
  return both;
}
}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window, const std::string& assetsDir) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (!HasGraphicsChip()) {
    // SDL_RENDER_DRIVER in the environment still wins over these.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // The window's own pixels shared with the display, not a texture of yet another renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) {
    Log::Error(std::string("cannot draw in the window: ") + SDL_GetError());
    return nullptr;
  }
  // A frame in the window never waits for a picture, and pictures rasterised once are read back next launch.
  ImageCache::Settings pictures;
  pictures.drawsWait = false;
  pictures.diskCacheDir = PictureDiskCache::DefaultDir();
  const bool software = DrawsInSoftware(renderer);
  if (software) pictures.textureFormat = WithAlphaLike(window);
  std::unique_ptr<SdlRenderer> drawer(new SdlRenderer(renderer, nullptr, assetsDir, std::move(pictures)));
  // A software renderer draws into the window's pixels, which keep the last frame between presents.
  drawer->drawsIntoWindow_ = software;
  return drawer;
}

std::unique_ptr<SdlRenderer> SdlRenderer::Offscreen(int width, int height, const std::string& assetsDir) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  if (!renderer) {
    Log::Error(std::string("cannot draw off-screen: ") + SDL_GetError());
    if (target) SDL_FreeSurface(target);
    return nullptr;
  }
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, target, assetsDir, ImageCache::Settings{}));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, const std::string& assetsDir,
                         ImageCache::Settings pictures)
    : renderer_(renderer),
      target_(target),
      images_(std::make_unique<ImageCache>(renderer, assetsDir, std::move(pictures))),
      text_(std::make_unique<TextCache>(renderer, AssetRoots::Of(assetsDir))),
      masks_(std::make_unique<MaskedTextures>(renderer, *images_)) {
  PrepareRenderer(renderer_);
}

SdlRenderer::~SdlRenderer() {
  // Textures go before the renderer that made them.
  if (canvas_) SDL_DestroyTexture(canvas_);
  masks_.reset();
  text_.reset();
  images_.reset();
  SDL_DestroyRenderer(renderer_);
  if (target_) SDL_FreeSurface(target_);
  // The last user of SDL lets it free what it keeps for the process (hints, error texts).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool SdlRenderer::IsSoftware() const { return DrawsInSoftware(renderer_); }

void SdlRenderer::Draw(DrawList frame) {
  Render(frame);
  drewWhole_ = true;
  last_ = std::move(frame);
  drawnGeneration_ = images_->Generation();
  redraw_ = false;
  unpresented_ = true;
}

void SdlRenderer::HoldForPictures() {
  if (!last_.items.empty()) heldFrames_ = kHeldFrames;
}

bool SdlRenderer::PicturesReady(const DrawList& frame) {
  bool ready = true;
  for (const DrawItem& item : frame.items)
    if (!item.image.empty() && !images_->Texture(item.image, item.imagePixels)) ready = false;
  return ready;
}

bool SdlRenderer::DrawChanged(DrawList frame) {
  const uint64_t generation = images_->Generation();
  images_->Pump();  // pictures finished since the last frame change what is drawn
  if (heldFrames_ > 0) {
    --heldFrames_;
    // Pictures that came in this frame show in the next: a backdrop's texture and the whole screen drawn in one
    // frame would make the scene's first frame its heaviest.
    if (images_->Generation() != generation || !PicturesReady(frame)) return false;
    heldFrames_ = 0;
  }
  const bool resized = frame.width != last_.width || frame.height != last_.height;
  const bool whole = redraw_ || resized || drawnGeneration_ != images_->Generation();
  if (!whole && frame == last_) return false;
  if (!drawsIntoWindow_ && !KeepCanvas(frame.width, frame.height)) {
    Draw(std::move(frame));
    return true;
  }
  std::optional<Rect> area =
      whole ? std::nullopt
            : FrameDifference::ChangedArea(last_, frame, [this](const DrawItem& label) { return LabelArea(label); });
  if (area) area = FrameDifference::WithWholeItems(*area, frame);
  // Most of the screen changed: one pass over all of it costs less than clipping.
  if (area && area->w * area->h > kWholeScreenShare * static_cast<float>(frame.width * frame.height))
    area.reset();
  if (!drawsIntoWindow_) SDL_SetRenderTarget(renderer_, canvas_);
  const SDL_Rect clip = area ? SDL_Rect{static_cast<int>(area->x), static_cast<int>(area->y),
                                        static_cast<int>(area->w), static_cast<int>(area->h)}
                             : SDL_Rect{0, 0, frame.width, frame.height};
  SDL_RenderSetClipRect(renderer_, &clip);
  Render(frame, &clip);
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (drawsIntoWindow_) {
    shownArea_ = Union(shownArea_, clip);
  } else {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
  }
  last_ = std::move(frame);
  drawnGeneration_ = images_->Generation();
  redraw_ = false;
  unpresented_ = true;
  return true;
}

bool SdlRenderer::KeepCanvas(int width, int height) {
  if (target_ || width <= 0 || height <= 0 || !SDL_RenderTargetSupported(renderer_)) return false;
  if (canvas_ && canvasWidth_ == width && canvasHeight_ == height) return true;
  if (canvas_) SDL_DestroyTexture(canvas_);
  canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  canvasWidth_ = width;
  canvasHeight_ = height;
  redraw_ = true;
  if (canvas_) SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
  if (canvas_) SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeNearest);
  return canvas_ != nullptr;
}

void SdlRenderer::Render(const DrawList& frame, const SDL_Rect* area) {
  images_->Pump();
  SDL_Color bg = ToSdl(frame.background);
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  if (area) {
    // Clearing ignores the clip: only the area is filled afresh.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, area);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  } else {
    SDL_RenderClear(renderer_);
  }
  for (const DrawItem& item : frame.items) {
    if (item.kind == DrawItem::Kind::Text)
      DrawLabel(item);
    else
      AddTriangles(item);
  }
  Flush();
  text_->EndFrame();
  masks_->EndFrame();
}

void SdlRenderer::AddTriangles(const DrawItem& item) {
  if (item.vertices.empty() || item.indices.empty()) return;
  SDL_Texture* texture = nullptr;
  if (!item.image.empty()) {
    texture = item.mask ? masks_->Get(item) : images_->Texture(item.image, item.imagePixels);
    // Not rasterised yet: nothing rather than a flat quad, and the frame goes on.
    if (!texture) return;
  }
  // A picture of one colour is a plain fill: no texture to stretch.
  std::optional<SDL_Color> fill;
  if (texture)
    if (auto colour = images_->OnlyColour(texture)) {
      const auto* rgba = reinterpret_cast<const uint8_t*>(&*colour);
      fill = SDL_Color{rgba[0], rgba[1], rgba[2], rgba[3]};
      texture = nullptr;
    }
  // An opaque picture drawn at full strength needs no blending.
  const bool opaque = texture && images_->IsOpaque(texture) &&
                      std::all_of(item.vertices.begin(), item.vertices.end(),
                                  [](const DrawVertex& v) { return Channel(v.color.a) == 255; });
  if (texture)
    if (auto place = PixelForPixel(item, texture)) {
      Flush();
      Copy(texture, place->first, place->second, ToSdl(item.vertices[0].color), opaque);
      return;
    }
  // Neighbours that share a texture (and its blending) go to SDL in one call.
  if (texture != batchTexture_ || opaque != batchOpaque_) Flush();
  batchTexture_ = texture;
  batchOpaque_ = opaque;
  int base = static_cast<int>(batch_.size());
  for (const DrawVertex& v : item.vertices) {
    SDL_Color color = ToSdl(v.color);
    if (fill) color = Tinted(color, *fill);
    batch_.push_back({{v.position.x, v.position.y}, color, {v.uv.x, v.uv.y}});
  }
  for (int i : item.indices) batchIndices_.push_back(base + i);
}

void SdlRenderer::Flush() {
  if (!batch_.empty() && batchTexture_)
    SDL_SetTextureBlendMode(batchTexture_, batchOpaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (!batch_.empty())
    SDL_RenderGeometry(renderer_, batchTexture_, batch_.data(), static_cast<int>(batch_.size()), batchIndices_.data(),
                       static_cast<int>(batchIndices_.size()));
  batch_.clear();
  batchIndices_.clear();
  batchTexture_ = nullptr;
  batchOpaque_ = false;
}

void SdlRenderer::Copy(SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& screen, SDL_Color tint,
                       bool opaque) {
  SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  SDL_RenderCopy(renderer_, texture, &source, &screen);
  // Triangles over the same texture take their tint from their corners alone.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
}

SDL_FRect SdlRenderer::LabelPlace(const DrawItem& item, const TextCache::Label& label) {
  const Rect& box = item.text.box;
  float x = box.x + (box.w - static_cast<float>(label.width)) * 0.5f;
  if (item.text.alignment == "left") x = box.x;
  if (item.text.alignment == "right") x = box.x + box.w - static_cast<float>(label.width);
  float y = box.y + (box.h - static_cast<float>(label.height)) * 0.5f;
  return {std::round(x), std::round(y), static_cast<float>(label.width), static_cast<float>(label.height)};
}

Rect SdlRenderer::LabelArea(const DrawItem& item) {
  const SDL_FRect place = LabelPlace(item, text_->Get(item.text));
  const Rect& box = item.text.box;
  const float left = std::min(place.x, box.x), top = std::min(place.y, box.y);
  return {left, top, std::max(place.x + place.w, box.x + box.w) - left,
          std::max(place.y + place.h, box.y + box.h) - top};
}

void SdlRenderer::DrawLabel(const DrawItem& item) {
  Flush();
  TextCache::Label label = text_->Get(item.text);
  if (!label.texture) return;
  SDL_Color c = ToSdl(item.textColor);
  SDL_SetTextureColorMod(label.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(label.texture, c.a);
  const SDL_FRect dst = LabelPlace(item, label);
  SDL_RenderCopyF(renderer_, label.texture, nullptr, &dst);
}

void SdlRenderer::Present() {
  if (!std::exchange(unpresented_, false)) return;
  if (drawsIntoWindow_ && shownArea_ && !drewWhole_) {
    // Only the part that changed goes to the display.
    SDL_RenderFlush(renderer_);
    SDL_UpdateWindowSurfaceRects(SDL_RenderGetWindow(renderer_), &*shownArea_, 1);
  } else {
    SDL_RenderPresent(renderer_);
  }
  shownArea_.reset();
  drewWhole_ = false;
}

bool SdlRenderer::Screenshot(const std::string& path) {
  SDL_Surface* shot = target_;
  if (!target_) {
    // A window's back buffer is undefined once shown, so the last frame is drawn again before reading it, with
    // every picture in it.
    images_->SetDrawsWait(true);
    Render(last_);
    images_->SetDrawsWait(false);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0) {
      SDL_FreeSurface(shot);
      shot = nullptr;
    }
  }
  bool ok = shot && IMG_SavePNG(shot, path.c_str()) == 0;
  if (!ok) Log::Warning("cannot write the screenshot " + path + ": " + SDL_GetError());
  if (shot && shot != target_) SDL_FreeSurface(shot);
  return ok;
}

}  // namespace cakery

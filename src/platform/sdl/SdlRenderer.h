#pragma once

#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_pixels.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/sdl/ImageCache.h"
#include "platform/sdl/TextCache.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Vertex;

namespace cakery {

class MaskedTextures;

// Draws frames with SDL: the accelerated renderer in a window, or the pure software renderer off-screen
// (headless screenshots: no display needed). Every quad goes through SDL_RenderGeometry, so turned and
// foreshortened pictures draw as they are.
class SdlRenderer {
 public:
  // A renderer for the window (accelerated where SDL has one); nullptr, logged, when SDL cannot make one.
  static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window, const std::string& assetsDir);
  // A software renderer drawing into a width x height picture in memory; nullptr, logged, on failure.
  static std::unique_ptr<SdlRenderer> Offscreen(int width, int height, const std::string& assetsDir);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Draws the frame (not yet shown) and keeps it as the last frame.
  void Draw(DrawList frame);
  // Draws the frame only when it differs from the one on the screen (or pictures behind it changed); true when
  // it drew. An unchanged screen costs no drawing and no present.
  bool DrawChanged(DrawList frame);
  // The next DrawChanged draws whatever it gets: the window's pixels were lost (uncovered, resized).
  void RequestRedraw() { redraw_ = true; }
  // A new scene opens whole rather than picture by picture: the frames that follow leave the last one on the
  // screen until every picture they show is ready, for at most kHeldFrames. Nothing is held before a first frame.
  void HoldForPictures();
  static constexpr int kHeldFrames = 15;
  // Shows the frame drawn last in the window, when one was drawn since the last present.
  void Present();
  // Writes the last frame as a PNG; false, logged, when it cannot.
  bool Screenshot(const std::string& path);

  ImageCache& images() { return *images_; }
  TextCache& text() { return *text_; }
  MaskedTextures& masks() { return *masks_; }
  const DrawList& LastFrame() const { return last_; }
  bool IsSoftware() const;

 private:
  SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, const std::string& assetsDir,
              ImageCache::Settings pictures);
  // Whether every picture of the frame has a texture; those that have none are asked for.
  bool PicturesReady(const DrawList& frame);
  // Draws the frame on the current target; with an area, only there (the clip is already set to it).
  void Render(const DrawList& frame, const SDL_Rect* area = nullptr);
  // A texture of the screen's size that holds the last frame, so a change redraws only its own part; false where
  // the renderer cannot draw into textures (then every change draws the whole screen).
  bool KeepCanvas(int width, int height);
  void AddTriangles(const DrawItem& item);
  void DrawLabel(const DrawItem& item);
  // Where a label's pixels go, and the screen area it takes with its box.
  static SDL_FRect LabelPlace(const DrawItem& item, const TextCache::Label& label);
  Rect LabelArea(const DrawItem& item);
  void Flush();
  // One picture copied block for block onto the screen, tinted.
  void Copy(SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& screen, SDL_Color tint, bool opaque);

  SDL_Renderer* renderer_;
  SDL_Surface* target_;  // off-screen only
  std::unique_ptr<ImageCache> images_;
  std::unique_ptr<TextCache> text_;
  std::unique_ptr<MaskedTextures> masks_;
  DrawList last_;
  uint64_t drawnGeneration_ = 0;  // the pictures' generation the last frame was drawn with
  bool redraw_ = true;
  int heldFrames_ = 0;
  bool unpresented_ = false;
  // A software renderer's window keeps its pixels: changes are drawn straight into it, with no canvas.
  bool drawsIntoWindow_ = false;
  std::optional<SDL_Rect> shownArea_;  // the part drawn into the window since the last present
  bool drewWhole_ = false;
  SDL_Texture* canvas_ = nullptr;
  int canvasWidth_ = 0;
  int canvasHeight_ = 0;
  static constexpr float kWholeScreenShare = 0.6f;
  std::vector<SDL_Vertex> batch_;
  std::vector<int> batchIndices_;
  SDL_Texture* batchTexture_ = nullptr;
  bool batchOpaque_ = false;
};

}  // namespace cakery

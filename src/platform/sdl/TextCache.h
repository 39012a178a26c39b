#pragma once

#include <map>
#include <string>
#include <unordered_map>

#include "platform/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace cakery {

// Labels rendered with SDL_ttf in DejaVu Sans (bold on buttons), white so one texture serves every colour,
// cached per text, size and layout until they go unused for a while.
class TextCache {
 public:
  static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  struct Label {
    SDL_Texture* texture = nullptr;  // null when there is no font or nothing to show
    int width = 0;
    int height = 0;
  };

  explicit TextCache(SDL_Renderer* renderer);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The run's text in white, wrapped to its box's width and aligned as it says.
  Label Get(const TextRun& run);
  // Drops labels not drawn for a while; call once a frame.
  void EndFrame();
  size_t Size() const { return labels_.size(); }

 private:
  struct Cached {
    Label label;
    long lastUsed = 0;
  };
  TTF_Font* Font(bool bold, int pixelSize);

  SDL_Renderer* renderer_;
  bool ttfReady_ = false;
  bool warned_ = false;
  std::map<std::pair<bool, int>, TTF_Font*> fonts_;
  std::unordered_map<std::string, Cached> labels_;
  long frame_ = 0;
};

}  // namespace cakery

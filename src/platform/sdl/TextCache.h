#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace cakery {

// Labels rendered with SDL_ttf in DejaVu Sans (bold on buttons), white so one texture serves every colour,
// cached per text, size and layout until they go unused for a while. The font is the game's own cut-down copy
// (fonts/ under the asset roots, read through BoundedFile so a phone reads it from its package); without it the
// labels are not drawn, with one warning, so no run depends on the machine's fonts.
class TextCache {
 public:
  static constexpr const char* kRegularFont = "fonts/DejaVuSans.ttf";
  static constexpr const char* kBoldFont = "fonts/DejaVuSans-Bold.ttf";
  static constexpr std::size_t kFontFileBytes = 16u << 20;

  struct Label {
    SDL_Texture* texture = nullptr;  // null when there is no font or nothing to show
    int width = 0;
    int height = 0;
  };

  TextCache(SDL_Renderer* renderer, const std::vector<std::filesystem::path>& assetRoots);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The run's text in white, wrapped to its box's width and aligned as it says.
  Label Get(const TextRun& run);
  // Drops labels not drawn for a while; call once a frame.
  void EndFrame();
  size_t Size() const { return labels_.size(); }
  // The font files labels are drawn with; empty when the roots have none (bold labels then use the regular one).
  const std::filesystem::path& RegularFontFile() const { return regularFile_; }
  const std::filesystem::path& BoldFontFile() const { return boldFile_; }

 private:
  struct Cached {
    Label label;
    long lastUsed = 0;
  };
  TTF_Font* Font(bool bold, int pixelSize);

  SDL_Renderer* renderer_;
  std::filesystem::path regularFile_;
  std::filesystem::path boldFile_;
  // SDL_ttf reads a font's file while the font is open: its bytes stay here, read once for every size.
  std::string regularBytes_;
  std::string boldBytes_;
  bool ttfReady_ = false;
  bool warned_ = false;
  std::map<std::pair<bool, int>, TTF_Font*> fonts_;
  std::unordered_map<std::string, Cached> labels_;
  long frame_ = 0;
};

}  // namespace cakery

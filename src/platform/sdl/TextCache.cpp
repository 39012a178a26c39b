#include "platform/sdl/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/core/AssetRoots.h"
#include "platform/core/Log.h"

namespace cakery {

namespace {
// Labels unused this many frames are dropped; a label that blinks keeps its texture.
constexpr long kKeepFrames = 120;
// Sizes scale tweens pass through would each open a font; past this many the oldest go.
constexpr size_t kMaxFonts = 24;
constexpr int kLargestPixelSize = 400;

int WrapAlign(const std::string& alignment) {
  if (alignment == "left") return TTF_WRAPPED_ALIGN_LEFT;
  if (alignment == "right") return TTF_WRAPPED_ALIGN_RIGHT;
  return TTF_WRAPPED_ALIGN_CENTER;
}

std::string KeyOf(const TextRun& run, int wrap) {
  return run.text + '\x1f' + std::to_string(run.pixelSize) + (run.bold ? "b" : "r") + std::to_string(wrap) +
         run.alignment;
}

// The build's copy of a font under the roots, else the system's.
std::filesystem::path FontFile(const std::vector<std::filesystem::path>& roots, const char* relative) {
  std::filesystem::path shipped = AssetRoots::Find(roots, relative);
  if (!shipped.empty()) return shipped;
  return std::filesystem::path(TextCache::kSystemFontsDir) / std::filesystem::path(relative).filename();
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, const std::vector<std::filesystem::path>& assetRoots)
    : renderer_(renderer),
      regularFile_(FontFile(assetRoots, kRegularFont)),
      boldFile_(FontFile(assetRoots, kBoldFont)) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) Log::Warning(std::string("text is off: SDL_ttf did not start: ") + TTF_GetError());
}

TextCache::~TextCache() {
  for (auto& [key, cached] : labels_)
    if (cached.label.texture) SDL_DestroyTexture(cached.label.texture);
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::Font(bool bold, int pixelSize) {
  auto key = std::make_pair(bold, pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  if (fonts_.size() >= kMaxFonts) {
    for (auto& [k, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
  }
  TTF_Font* font = TTF_OpenFont((bold ? boldFile_ : regularFile_).string().c_str(), pixelSize);
  if (!font && bold) font = TTF_OpenFont(regularFile_.string().c_str(), pixelSize);
  if (!font) {
    if (!warned_) Log::Warning(std::string("no font for labels: ") + TTF_GetError());
    warned_ = true;
    return nullptr;
  }
  fonts_[key] = font;
  return font;
}

TextCache::Label TextCache::Get(const TextRun& run) {
  if (!ttfReady_ || run.text.empty() || run.pixelSize < 1) return {};
  int wrap = std::max(1, static_cast<int>(std::ceil(run.box.w)));
  std::string key = KeyOf(run, wrap);
  if (auto it = labels_.find(key); it != labels_.end()) {
    it->second.lastUsed = frame_;
    return it->second.label;
  }
  TTF_Font* font = Font(run.bold, std::min(run.pixelSize, kLargestPixelSize));
  Label label;
  if (font) {
    TTF_SetFontWrappedAlign(font, WrapAlign(run.alignment));
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, run.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                          static_cast<Uint32>(wrap));
    if (surface) {
      label.texture = SDL_CreateTextureFromSurface(renderer_, surface);
      label.width = surface->w;
      label.height = surface->h;
      if (label.texture) SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_BLEND);
      SDL_FreeSurface(surface);
    }
  }
  labels_[key] = {label, frame_};
  return label;
}

void TextCache::EndFrame() {
  ++frame_;
  for (auto it = labels_.begin(); it != labels_.end();) {
    if (frame_ - it->second.lastUsed <= kKeepFrames) {
      ++it;
      continue;
    }
    if (it->second.label.texture) SDL_DestroyTexture(it->second.label.texture);
    it = labels_.erase(it);
  }
}

}  // namespace cakery

/*
 * Renders text runs to white textures with SDL_ttf and keeps them for reuse. Get looks a run up by
 * its key and on a miss has Font find or open the font, then renders a surface and uploads it. It
 * stamps the label with frame_, which EndFrame advances before dropping stale labels. Textures and
 * fonts belong to the cache, so callers must not free them, and the renderer must outlive it.
 */
#include "platform/sdl/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/core/AssetRoots.h"
#include "platform/core/BoundedFile.h"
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

// The separator keeps digits ending the text apart from the size: without it, text 1 at size 23
// and text 12 at size 3 would share a key. Colour is left out because the textures are white.
std::string KeyOf(const TextRun& run, int wrap) {
  return run.text + '\x1f' + std::to_string(run.pixelSize) + (run.bold ? "b" : "r") + std::to_string(wrap) +
         run.alignment;
}

// The font file's bytes, or empty (with a warning) when it cannot be read.
std::string FontBytes(const std::filesystem::path& file) {
  if (file.empty()) return {};
  try {
    return BoundedFile::Read(file, TextCache::kFontFileBytes);
  } catch (const BoundedFileError& e) {
    Log::Warning(std::string("the labels' font cannot be read: ") + e.what());
    return {};
  }
}

std::string Listed(const std::vector<std::filesystem::path>& roots) {
  std::string out;
  for (const auto& root : roots) out += (out.empty() ? "" : ", ") + root.string();
  return out;
}

}  // namespace

// Members are initialised in the order the header declares them, so the paths must stay declared
// before the bytes read from them.
TextCache::TextCache(SDL_Renderer* renderer, const std::vector<std::filesystem::path>& assetRoots)
    : renderer_(renderer),
      regularFile_(AssetRoots::Find(assetRoots, kRegularFont)),
      boldFile_(AssetRoots::Find(assetRoots, kBoldFont)),
      regularBytes_(FontBytes(regularFile_)),
      boldBytes_(FontBytes(boldFile_)) {
  if (regularFile_.empty()) {
    // Appended piece by piece: GCC's optimiser misreads a chain of + on short strings as out of bounds.
    std::string warning = "no ";
    warning.append(kRegularFont).append(" under ").append(Listed(assetRoots));
    warning.append("; labels are not drawn (the build writes the font into assets-generated)");
    Log::Warning(warning);
  }
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) Log::Warning(std::string("text is off: SDL_ttf did not start: ") + TTF_GetError());
}

// Fonts must be closed before TTF_Quit, and while the byte strings they read from still exist.
TextCache::~TextCache() {
  for (auto& [key, cached] : labels_)
    if (cached.label.texture) SDL_DestroyTexture(cached.label.texture);
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

// Asking for a 25th distinct font closes all 24 held, so a pointer from an earlier call may
// dangle; finished labels keep their textures.
TTF_Font* TextCache::Font(bool bold, int pixelSize) {
  auto key = std::make_pair(bold, pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  if (fonts_.size() >= kMaxFonts) {
    for (auto& [k, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
  }
  auto open = [pixelSize](const std::string& bytes) -> TTF_Font* {
    if (bytes.empty()) return nullptr;
    return TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, pixelSize);
  };
  TTF_Font* font = open(bold ? boldBytes_ : regularBytes_);
  if (!font && bold) font = open(regularBytes_);
  if (!font) {
    // With no font at all the constructor has said so; this is a font that would not open.
    if (regularBytes_.empty()) return nullptr;
    if (!warned_) Log::Warning(std::string("no font for labels: ") + TTF_GetError());
    warned_ = true;
    return nullptr;
  }
  fonts_[key] = font;
  return font;
}

TextCache::Label TextCache::Get(const TextRun& run) {
  if (!ttfReady_ || run.text.empty() || run.pixelSize < 1) return {};
  // A width of 99.2 wraps at 100; the floor of 1 matters because SDL_ttf takes 0 as breaking at
  // newlines alone.
  int wrap = std::max(1, static_cast<int>(std::ceil(run.box.w)));
  std::string key = KeyOf(run, wrap);
  if (auto it = labels_.find(key); it != labels_.end()) {
    it->second.lastUsed = frame_;
    return it->second.label;
  }
  TTF_Font* font = Font(run.bold, std::min(run.pixelSize, kLargestPixelSize));
  Label label;
  if (font) {
    // The font is shared by runs of different alignment, so this must be set before each render.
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
  // A failed render is stored too, with a null texture, so it is not tried again every frame.
  labels_[key] = {label, frame_};
  return label;
}

void TextCache::EndFrame() {
  ++frame_;
  for (auto it = labels_.begin(); it != labels_.end();) {
    // A label last used at frame 10 survives while frame_ is at most 130 and goes at 131.
    if (frame_ - it->second.lastUsed <= kKeepFrames) {
      ++it;
      continue;
    }
    if (it->second.label.texture) SDL_DestroyTexture(it->second.label.texture);
    it = labels_.erase(it);
  }
}

}  // namespace cakery

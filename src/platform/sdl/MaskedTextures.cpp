/*
 * Multiplies an erase mask into a picture's alpha and keeps the result as a texture, so a masked
 * item draws like a plain picture. Get fetches the picture's pixels from the image cache, looks up
 * the entry by the mask's source and has Compose rebuild it when the picture, mask or mirroring
 * differs. EndFrame destroys the entries Get has not marked as used since the last call, so it
 * must run after the frame's items are drawn.
 */
#include "platform/sdl/MaskedTextures.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/sdl/ImageCache.h"

namespace cakery {

namespace {
// The mask's cover at a point of the picture (0..1 across), bilinear between cell centres.
float Cover(const MaskImage& m, float u, float v) {
  // The half-cell shift puts the sample points on cell centres, and the clamp repeats the edge
  // cells outwards. With 4 cells and u = 0.5, x is 1.5: an even mix of cells 1 and 2.
  float x = std::clamp(u * m.width - 0.5f, 0.0f, m.width - 1.0f);
  float y = std::clamp(v * m.height - 0.5f, 0.0f, m.height - 1.0f);
  int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
  int x1 = std::min(x0 + 1, m.width - 1), y1 = std::min(y0 + 1, m.height - 1);
  float fx = x - x0, fy = y - y0;
  auto at = [&](int cx, int cy) { return static_cast<float>(m.cells[static_cast<size_t>(cy) * m.width + cx]); };
  float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
  float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
  return (top + (bottom - top) * fy) / 255.0f;
}
}  // namespace

MaskedTextures::MaskedTextures(SDL_Renderer* renderer, ImageCache& images) : renderer_(renderer), images_(images) {}

MaskedTextures::~MaskedTextures() {
  for (auto& [source, entry] : entries_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* MaskedTextures::Get(const DrawItem& item) {
  const MaskImage& mask = *item.mask;
  SDL_Surface* picture = images_.Pixels(item.image, item.imagePixels);
  // Cover indexes the cells without a check, so an empty or too short mask is turned away here and
  // the item draws unmasked.
  bool usable = picture && mask.width > 0 && mask.height > 0 &&
                mask.cells.size() >= static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height);
  if (!usable) return images_.Texture(item.image, item.imagePixels);
  Entry& entry = entries_[mask.source];
  entry.used = true;
  // The generation is compared as well as the pointer, since a new surface can land at a freed
  // one's address.
  bool stale = !entry.texture || entry.picture != picture || entry.generation != images_.Generation() ||
               entry.revision != mask.revision || entry.mirrored != item.maskMirrored;
  if (stale) Compose(entry, *picture, mask, item.maskMirrored);
  return entry.texture ? entry.texture : images_.Texture(item.image, item.imagePixels);
}

void MaskedTextures::Compose(Entry& entry, const SDL_Surface& picture, const MaskImage& mask, bool mirrored) {
  int w = picture.w, h = picture.h;
  int tw = 0, th = 0;
  if (entry.texture) SDL_QueryTexture(entry.texture, nullptr, nullptr, &tw, &th);
  // The texture is reused while the picture keeps its size. If creation fails, the entry holds
  // null and the next Get tries again.
  if (!entry.texture || tw != w || th != h) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!entry.texture) return;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
  }
  buffer_.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const auto* row = static_cast<const uint8_t*>(picture.pixels) + static_cast<size_t>(y) * picture.pitch;
    float v = (y + 0.5f) / h;
    for (int x = 0; x < w; ++x) {
      float u = (x + 0.5f) / w;
      uint8_t px[4];
      std::memcpy(px, row + x * 4, 4);
      // Only alpha changes: 200 under a cover of 0.5 becomes 100. Mirroring flips where the mask
      // is read, not the picture.
      px[3] = static_cast<uint8_t>(std::lround(px[3] * Cover(mask, mirrored ? 1 - u : u, v)));
      std::memcpy(&buffer_[static_cast<size_t>(y) * w + x], px, 4);
    }
  }
  SDL_UpdateTexture(entry.texture, nullptr, buffer_.data(), w * 4);
  entry.picture = &picture;
  entry.generation = images_.Generation();
  entry.revision = mask.revision;
  entry.mirrored = mirrored;
  ++uploads_;
}

void MaskedTextures::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (std::exchange(it->second.used, false)) {
      ++it;
      continue;
    }
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    it = entries_.erase(it);
  }
}

}  // namespace cakery

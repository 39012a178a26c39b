/*
 * Loads a picture file through SDL_image into tightly packed RGBA bytes and reads single pixels
 * from them as floats. Load frees its surfaces on each way out, so the result owns its bytes.
 */
#include "platform/sdl/RgbaImage.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

namespace cakery {

std::optional<RgbaImage> RgbaImage::Load(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return std::nullopt;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!surface) return std::nullopt;
  RgbaImage image;
  image.width = surface->w;
  image.height = surface->h;
  image.rgba.resize(static_cast<size_t>(surface->w) * surface->h * 4);
  // Surface rows may be padded up to pitch, so they are copied one by one to give the packed
  // layout At relies on.
  for (int y = 0; y < surface->h; ++y)
    std::memcpy(image.rgba.data() + static_cast<size_t>(y) * surface->w * 4,
                static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                static_cast<size_t>(surface->w) * 4);
  SDL_FreeSurface(surface);
  return image;
}

Color RgbaImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  // In a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace cakery

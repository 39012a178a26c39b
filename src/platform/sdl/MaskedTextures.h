#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace cakery {

class ImageCache;

// Pictures under an erase mask: the picture's alpha times the mask, sampled smoothly, uploaded again only when
// the mask's revision (or the picture) changes.
class MaskedTextures {
 public:
  MaskedTextures(SDL_Renderer* renderer, ImageCache& images);
  ~MaskedTextures();
  MaskedTextures(const MaskedTextures&) = delete;
  MaskedTextures& operator=(const MaskedTextures&) = delete;

  // The masked picture for an item that has a mask; never null.
  SDL_Texture* Get(const DrawItem& item);
  // Drops the textures of masks that were not drawn this frame; call once a frame.
  void EndFrame();
  // How many times mask cells were multiplied into a picture and uploaded, for tests.
  int Uploads() const { return uploads_; }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    const SDL_Surface* picture = nullptr;
    uint64_t generation = 0;
    uint64_t revision = 0;
    bool mirrored = false;
    bool used = false;
  };
  void Compose(Entry& entry, const SDL_Surface& picture, const MaskImage& mask, bool mirrored);

  SDL_Renderer* renderer_;
  ImageCache& images_;
  std::unordered_map<uint64_t, Entry> entries_;
  std::vector<uint32_t> buffer_;
  int uploads_ = 0;
};

}  // namespace cakery

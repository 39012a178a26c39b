// Draws an SVG at one square size with the game's own rasteriser and writes it as a PNG, for the desktop icons:
//   iconraster IN.svg OUT.png SIZE
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4 || std::atoi(argv[3]) <= 0) {
    std::fprintf(stderr, "usage: iconraster IN.svg OUT.png SIZE\n");
    return 2;
  }
  const int size = std::atoi(argv[3]);
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || IMG_Init(IMG_INIT_PNG) == 0) return 1;
  SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
  SDL_Surface* icon = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
  if (in) SDL_RWclose(in);
  int ok = 0;
  if (!icon) {
    std::fprintf(stderr, "%s: %s\n", argv[1], IMG_GetError());
  } else {
    ok = IMG_SavePNG(icon, argv[2]) == 0;
    if (!ok) std::fprintf(stderr, "%s: %s\n", argv[2], IMG_GetError());
    SDL_FreeSurface(icon);
  }
  IMG_Quit();
  SDL_Quit();
  return ok ? 0 : 1;
}

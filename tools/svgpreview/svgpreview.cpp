// Renders SVG sprites with the same rasteriser the game uses and lays them out on one PNG contact sheet,
// so art can be looked at before it is committed:  svgpreview OUT.png a.svg b.svg ...
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: svgpreview OUT.png FILE.svg...\n");
    return 2;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || IMG_Init(IMG_INIT_PNG) == 0) return 1;
  std::vector<SDL_Surface*> images;
  int width = 16, height = 0;
  for (int i = 2; i < argc; ++i) {
    SDL_Surface* s = IMG_Load(argv[i]);
    if (!s) {
      std::fprintf(stderr, "%s: %s\n", argv[i], IMG_GetError());
      continue;
    }
    images.push_back(s);
    width += s->w + 16;
    if (s->h > height) height = s->h;
  }
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, width, height + 32, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 200, 200, 210, 255));
  int x = 16;
  for (SDL_Surface* s : images) {
    SDL_Rect at{x, 16, s->w, s->h};
    SDL_BlitSurface(s, nullptr, sheet, &at);
    x += s->w + 16;
    SDL_FreeSurface(s);
  }
  int ok = IMG_SavePNG(sheet, argv[1]) == 0;
  SDL_FreeSurface(sheet);
  IMG_Quit();
  SDL_Quit();
  return ok ? 0 : 1;
}

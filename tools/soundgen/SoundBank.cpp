/*
 * Ties each sound's name to its generator, loop flag and peak level, and derives from such an
 * entry the finished samples and the encoder settings. The table is built on the first call and
 * never changes, so pointers from FindRecipe stay valid until the program exits.
 */
#include "SoundBank.h"

#include <string_view>

#include "Ambience.h"
#include "Effects.h"
#include "Music.h"

namespace cakery::soundgen {

const std::vector<SoundRecipe>& SoundRecipes() {
  // Steady loops and music sit a little lower than the taps and rewards they play under.
  static const std::vector<SoundRecipe> recipes{
      {"click", false, -6, Click},         {"pop", false, -6, Pop},
      {"chop", false, -6, Chop},           {"pour", true, -8, Pour},
      {"sieve", true, -8, Sieve},          {"whisk", true, -8, Whisk},
      {"mixer", true, -11, Mixer},         {"blender", true, -10, Blender},
      {"oven_hum", true, -12, OvenHum},    {"oven_ding", false, -6, OvenDing},
      {"burner", true, -12, Burner},       {"sizzle", true, -10, Sizzle},
      {"stir", true, -9, Stir},
      {"door", false, -6, Door},           {"egg_crack", false, -6, EggCrack},
      {"egg_break", false, -6, EggBreak},  {"sparkle", false, -7, Sparkle},
      {"confetti", false, -6, Confetti},   {"success", false, -6, Success},
      {"button", false, -6, Button},       {"swoosh", false, -7, Swoosh},
      {"music_menu", true, -8, MusicMenu}, {"music_kitchen", true, -8, MusicKitchen},
  };
  return recipes;
}

const SoundRecipe* FindRecipe(std::string_view name) {
  for (const SoundRecipe& r : SoundRecipes())
    if (name == r.name) return &r;
  return nullptr;
}

Buffer Synthesize(const SoundRecipe& recipe) {
  Buffer sound = recipe.make();
  // Loops skip the fades, as a dip to silence would be heard at every seam. Fading comes before
  // levelling, so a peak softened by a fade still ends up at peakDb; -6 gives about 0.5 of full
  // scale.
  if (!recipe.loop) FadeEnds(sound, 0.002, 0.01);
  NormalizePeak(sound, recipe.peakDb);
  return sound;
}

float EncodeQuality(const SoundRecipe& recipe) {
  // The name's prefix alone decides: "music_menu" gets 0.6, "click" 0.5.
  return std::string_view(recipe.name).starts_with("music_") ? 0.6f : 0.5f;
}

uint32_t StreamSerial(const SoundRecipe& recipe) {
  uint32_t hash = 2166136261u;  // FNV-1a
  // The cast gives the same hash whether char is signed or not.
  for (const char* c = recipe.name; *c; ++c) hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
  return hash;
}

}  // namespace cakery::soundgen

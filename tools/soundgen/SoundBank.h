#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Synth.h"

namespace cakery::soundgen {

// One of the game's sounds: its file name (without ".ogg"), whether it loops, and how to make it.
struct SoundRecipe {
  const char* name;
  bool loop;
  double peakDb;  // loudest sample, in dB below full scale
  Buffer (*make)();
};

// Every sound the game plays, in a fixed order.
const std::vector<SoundRecipe>& SoundRecipes();
// The recipe of that name, or nullptr.
const SoundRecipe* FindRecipe(std::string_view name);
// The finished sound: levelled to its peak, and for one-shots faded to silence at both ends.
Buffer Synthesize(const SoundRecipe& recipe);
// The Vorbis quality it is stored at: the music, heard for minutes, a step above the short sounds.
float EncodeQuality(const SoundRecipe& recipe);
// The Ogg stream's serial number, taken from the name so every build writes the same bytes.
uint32_t StreamSerial(const SoundRecipe& recipe);

}  // namespace cakery::soundgen

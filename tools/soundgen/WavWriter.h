#pragma once

#include <filesystem>
#include <string>

#include "Synth.h"

namespace cakery::soundgen {

// Writes 16-bit mono PCM at kSampleRate, through a temporary file so a reader never sees half a sound.
// Returns false and fills error when the file cannot be written.
bool WriteWav(const std::filesystem::path& file, const Buffer& samples, std::string& error);

}  // namespace cakery::soundgen

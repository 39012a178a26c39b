#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "Synth.h"

namespace cakery::soundgen {

// Writes mono Ogg Vorbis at kSampleRate, through a temporary file so a reader never sees half a sound.
// quality is Vorbis' VBR scale (-0.1 smallest .. 1 best); serial numbers the stream, so the same sound and serial
// give the same bytes. The last page's position holds the exact sample count, so a loop decodes to its length.
// Returns false and fills error when the file cannot be written.
bool WriteOgg(const std::filesystem::path& file, const Buffer& samples, float quality, uint32_t serial,
              std::string& error);

}  // namespace cakery::soundgen

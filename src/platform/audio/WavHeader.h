#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace cakery {

// The format and length of a RIFF WAVE file, read from its chunks without decoding the samples.
class WavHeader {
 public:
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  int blockAlign = 0;   // bytes per frame (all channels)
  uint64_t frames = 0;  // samples per channel

  // The header of the file, or nothing when it is missing, not a WAVE file, or has no format or data chunk.
  static std::optional<WavHeader> Read(const std::filesystem::path& file);
  // The same for a file's bytes.
  static std::optional<WavHeader> Parse(std::string_view bytes);
  // Seconds the samples last.
  double Duration() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0; }
};

}  // namespace cakery

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace cakery {

// The format and length of an Ogg Vorbis file, read from its headers and its last page without decoding sound.
class VorbisHeader {
 public:
  int channels = 0;
  int sampleRate = 0;
  uint64_t frames = 0;  // samples per channel, as the stream's last position says

  // The header of the file, or nothing when it is missing or not an Ogg Vorbis stream.
  static std::optional<VorbisHeader> Read(const std::filesystem::path& file);
  // The same for a file's bytes.
  static std::optional<VorbisHeader> Parse(std::string_view bytes);
  // Seconds the samples last.
  double Duration() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0; }
};

}  // namespace cakery

/*
 * Walks the chunks of a RIFF WAVE file in memory, taking the format from "fmt " and the frame
 * count from the size of "data". Read loads the file for Parse, which leaves the format chunk to
 * ReadFormat. The format has to come before the data, since the frame count is the data bytes
 * divided by blockAlign.
 */
#include "platform/audio/WavHeader.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/core/BoundedFile.h"

namespace cakery {

namespace {

// Little-endian whatever the host's byte order: 44 AC 00 00 (hex) is folded from the last byte
// down to 0xAC44, 44100.
uint32_t Le(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

bool ReadFormat(std::istream& in, uint32_t size, WavHeader& header) {
  // Also keeps size - 16 below from wrapping around.
  if (size < 16) return false;
  unsigned char fmt[16];
  if (!in.read(reinterpret_cast<char*>(fmt), 16)) return false;
  header.channels = static_cast<int>(Le(fmt + 2, 2));
  header.sampleRate = static_cast<int>(Le(fmt + 4, 4));
  header.blockAlign = static_cast<int>(Le(fmt + 12, 2));
  header.bitsPerSample = static_cast<int>(Le(fmt + 14, 2));
  // Skips any extension and the pad byte that keeps chunks on even offsets: size 18 skips 2 bytes,
  // size 17 skips 1 + 1.
  in.seekg(size - 16 + (size & 1), std::ios::cur);
  return header.channels > 0 && header.sampleRate > 0 && header.blockAlign > 0;
}

}  // namespace

std::optional<WavHeader> WavHeader::Read(const std::filesystem::path& file) {
  try {
    return Parse(BoundedFile::Read(file, AudioSystem::kClipFileBytes));
  } catch (const BoundedFileError&) {
    return std::nullopt;
  }
}

std::optional<WavHeader> WavHeader::Parse(std::string_view bytes) {
  std::istringstream in(std::string(bytes), std::ios::binary);
  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), 12)) return std::nullopt;
  if (std::string(riff, riff + 4) != "RIFF" || std::string(riff + 8, riff + 12) != "WAVE") return std::nullopt;
  const uintmax_t fileSize = bytes.size();
  WavHeader header;
  bool haveFormat = false;
  unsigned char chunk[8];
  while (in.read(reinterpret_cast<char*>(chunk), 8)) {
    const std::string id(chunk, chunk + 4);
    const uint32_t size = Le(chunk + 4, 4);
    if (id == "fmt ") {
      if (!ReadFormat(in, size, header)) return std::nullopt;
      haveFormat = true;
    } else if (id == "data") {
      // Without a format blockAlign is still 0 and the division below would be by zero.
      if (!haveFormat) return std::nullopt;
      // Writers that stream sometimes leave the size unset or too big: count only the bytes present.
      uintmax_t start = static_cast<uintmax_t>(in.tellg());
      uintmax_t present = fileSize < start ? 0 : fileSize - start;
      // A claimed size of 0xFFFFFFFF with 1000 bytes present and blockAlign 4 gives 250 frames; a
      // partial last frame is dropped.
      header.frames = std::min<uintmax_t>(size, present) / static_cast<uintmax_t>(header.blockAlign);
      return header;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return std::nullopt;
}

}  // namespace cakery

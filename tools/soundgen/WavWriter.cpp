/*
 * Encodes a buffer as a WAV file in memory, then puts it on disk in two steps. Encode builds the
 * 44-byte header and the samples through Put, and WriteWav writes those bytes to a ".part" file
 * beside the target and renames it.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <system_error>

namespace cakery::soundgen {

namespace {

// RIFF is little-endian whatever the machine is.
void Put(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string Encode(const Buffer& samples) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own first 8 bytes, hence 36 rather than 44.
  Put(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);  // fmt chunk size
  Put(out, 1, 2);   // PCM
  Put(out, 1, 2);   // mono
  Put(out, kSampleRate, 4);
  Put(out, kSampleRate * 2, 4);  // bytes per second
  Put(out, 2, 2);                // bytes per frame
  Put(out, 16, 2);               // bits per sample
  out += "data";
  Put(out, dataBytes, 4);
  for (float s : samples) {
    // Clamping first keeps loud samples from wrapping round in 16 bits; 1.0 gives 32767 and -1.0
    // gives -32767.
    long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    Put(out, static_cast<uint16_t>(static_cast<int16_t>(v)), 2);
  }
  return out;
}

}  // namespace

bool WriteWav(const std::filesystem::path& file, const Buffer& samples, std::string& error) {
  std::filesystem::path partial = file;
  partial += ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    std::string bytes = Encode(samples);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      error = "cannot write " + partial.string();
      return false;
    }
  }
  std::error_code ec;
  // The block above has closed the stream by now, which Windows needs before a rename.
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    error = "cannot move " + partial.string() + " to " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace cakery::soundgen

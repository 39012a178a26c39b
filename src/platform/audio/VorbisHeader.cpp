/*
 * Gets the format and length of an Ogg Vorbis stream from memory, by giving vorbisfile callbacks
 * that treat an OggBytes cursor as a file. Read loads the file and passes its bytes to Parse,
 * which opens the stream, queries it and clears it. A file BoundedFile refuses and bytes the
 * library refuses both come back as nullopt.
 */
#include "platform/audio/VorbisHeader.h"

#include <cstring>

// The library's ready-made stdio callbacks are unused statics in every file that includes it.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "platform/audio/AudioSystem.h"
#include "platform/core/BoundedFile.h"

namespace cakery {

namespace {

// The file's bytes as the decoder reads them: from memory, wherever they were read from.
struct OggBytes {
  std::string_view bytes;
  size_t at = 0;
};

// Works like fread: with size 1, count 4096 and 100 bytes left it copies 100 and returns 100, then
// 0 at the end. The subtraction cannot wrap, because SeekOgg keeps at within the bytes.
size_t ReadOgg(void* out, size_t size, size_t count, void* source) {
  auto* in = static_cast<OggBytes*>(source);
  const size_t wanted = size * count;
  const size_t got = std::min(wanted, in->bytes.size() - in->at);
  std::memcpy(out, in->bytes.data() + in->at, got);
  in->at += got;
  return size > 0 ? got / size : 0;
}

int SeekOgg(void* source, ogg_int64_t offset, int whence) {
  auto* in = static_cast<OggBytes*>(source);
  const ogg_int64_t base = whence == SEEK_SET   ? 0
                           : whence == SEEK_CUR ? static_cast<ogg_int64_t>(in->at)
                                                : static_cast<ogg_int64_t>(in->bytes.size());
  const ogg_int64_t to = base + offset;
  // The position just past the last byte is allowed: the library seeks there to learn the stream's
  // length.
  if (to < 0 || to > static_cast<ogg_int64_t>(in->bytes.size())) return -1;
  in->at = static_cast<size_t>(to);
  return 0;
}

long TellOgg(void* source) { return static_cast<long>(static_cast<OggBytes*>(source)->at); }

}  // namespace

std::optional<VorbisHeader> VorbisHeader::Read(const std::filesystem::path& file) {
  try {
    return Parse(BoundedFile::Read(file, AudioSystem::kClipFileBytes));
  } catch (const BoundedFileError&) {
    return std::nullopt;
  }
}

std::optional<VorbisHeader> VorbisHeader::Parse(std::string_view bytes) {
  OggBytes in{bytes};
  OggVorbis_File vorbis;
  // No close callback, as the bytes belong to the caller.
  const ov_callbacks callbacks{ReadOgg, SeekOgg, nullptr, TellOgg};
  if (ov_open_callbacks(&in, &vorbis, nullptr, 0, callbacks) != 0) return std::nullopt;
  std::optional<VorbisHeader> header;
  const vorbis_info* info = ov_info(&vorbis, -1);
  // -1 asks for the whole stream's total; errors are negative and fail the check below.
  const ogg_int64_t frames = ov_pcm_total(&vorbis, -1);
  if (info && info->channels > 0 && info->rate > 0 && frames >= 0) {
    header = VorbisHeader{};
    header->channels = info->channels;
    header->sampleRate = static_cast<int>(info->rate);
    header->frames = static_cast<uint64_t>(frames);
  }
  // Comes after the copying, because info points into data that this frees.
  ov_clear(&vorbis);
  return header;
}

}  // namespace cakery

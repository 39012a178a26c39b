#include "platform/audio/VorbisHeader.h"

// The library's ready-made stdio callbacks are unused statics in every file that includes it.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace cakery {

std::optional<VorbisHeader> VorbisHeader::Read(const std::filesystem::path& file) {
  OggVorbis_File vorbis;
  if (ov_fopen(file.string().c_str(), &vorbis) != 0) return std::nullopt;
  std::optional<VorbisHeader> header;
  const vorbis_info* info = ov_info(&vorbis, -1);
  const ogg_int64_t frames = ov_pcm_total(&vorbis, -1);
  if (info && info->channels > 0 && info->rate > 0 && frames >= 0) {
    header = VorbisHeader{};
    header->channels = info->channels;
    header->sampleRate = static_cast<int>(info->rate);
    header->frames = static_cast<uint64_t>(frames);
  }
  ov_clear(&vorbis);
  return header;
}

}  // namespace cakery

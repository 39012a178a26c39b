/*
 * Encodes a mono buffer as Ogg Vorbis in memory, then puts the result on disk. WriteOgg drives one
 * VorbisStream: Start emits the headers, Feed takes the samples block by block, and Finish ends
 * the stream. Each of them appends its completed pages to one byte string. That string goes to
 * disk only once encoding is over, so a refused quality leaves no file behind.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>
#include <system_error>

namespace cakery::soundgen {

namespace {

// Feeds the encoder this many samples at a time.
constexpr size_t kOggBlockSamples = 4096;

// The encoder's state for one stream, cleared in the order libvorbis asks.
class VorbisStream {
 public:
  VorbisStream() {
    vorbis_info_init(&info_);
    vorbis_comment_init(&comment_);
  }
  ~VorbisStream() {
    // Until Start gets past the quality check these three structs are uninitialised, so clearing
    // them then would act on garbage.
    if (started_) {
      ogg_stream_clear(&stream_);
      vorbis_block_clear(&block_);
      vorbis_dsp_clear(&dsp_);
    }
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }
  // A copy would make two destructors free the same libvorbis allocations.
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  bool Start(float quality, uint32_t serial) {
    if (vorbis_encode_init_vbr(&info_, 1, kSampleRate, quality) != 0) return false;
    vorbis_comment_add_tag(&comment_, "ENCODER", "cakery soundgen");
    vorbis_analysis_init(&dsp_, &info_);
    vorbis_block_init(&dsp_, &block_);
    ogg_stream_init(&stream_, static_cast<int>(serial));
    started_ = true;
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&dsp_, &comment_, &id, &comments, &codebooks);
    // Vorbis fixes this order: identification, comments, then codebooks, all ahead of any audio
    // packet.
    ogg_stream_packetin(&stream_, &id);
    ogg_stream_packetin(&stream_, &comments);
    ogg_stream_packetin(&stream_, &codebooks);
    // The headers end on a page of their own, as decoders expect audio to start on a fresh page.
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page) != 0) Append(page);
    return true;
  }

  // Hands samples to the encoder (none marks the end) and collects the pages it finishes.
  void Feed(const float* samples, size_t count) {
    if (count > 0) {
      // The encoder owns this buffer; with one channel only buffer[0] exists.
      float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(count));
      std::copy(samples, samples + count, buffer[0]);
    }
    vorbis_analysis_wrote(&dsp_, static_cast<int>(count));
    // Blocks overlap and vary in size, so one call may yield no block or several.
    while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
      // The packet argument is null because the bitrate manager collects the block and hands out
      // its packets below.
      vorbis_analysis(&block_, nullptr);
      vorbis_bitrate_addblock(&block_);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
        ogg_stream_packetin(&stream_, &packet);
        ogg_page page;
        while (ogg_stream_pageout(&stream_, &page) != 0) Append(page);
      }
    }
  }

  void Finish() {
    Feed(nullptr, 0);
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page) != 0) Append(page);
  }

  const std::string& bytes() const { return bytes_; }

 private:
  // The page points into memory owned by stream_ that later calls reuse, so its bytes are copied
  // at once.
  void Append(const ogg_page& page) {
    bytes_.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    bytes_.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
  }

  vorbis_info info_;
  vorbis_comment comment_;
  vorbis_dsp_state dsp_;
  vorbis_block block_;
  ogg_stream_state stream_;
  bool started_ = false;
  std::string bytes_;
};

}  // namespace

bool WriteOgg(const std::filesystem::path& file, const Buffer& samples, float quality, uint32_t serial,
              std::string& error) {
  VorbisStream stream;
  if (!stream.Start(quality, serial)) {
    error = "the Vorbis encoder refused quality " + std::to_string(quality) + " for " + file.string();
    return false;
  }
  Buffer clamped(samples.size());
  std::transform(samples.begin(), samples.end(), clamped.begin(), [](float s) { return std::clamp(s, -1.0f, 1.0f); });
  // 10000 samples go in as 4096, 4096 and 1808. The count is never 0 here, which would end the
  // stream early; an empty buffer skips the loop.
  for (size_t at = 0; at < clamped.size(); at += kOggBlockSamples)
    stream.Feed(clamped.data() + at, std::min(kOggBlockSamples, clamped.size() - at));
  stream.Finish();

  std::filesystem::path partial = file;
  // "click.ogg" is written as "click.ogg.part" in the same directory, so the rename stays within
  // one file system.
  partial += ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(stream.bytes().data(), static_cast<std::streamsize>(stream.bytes().size()));
    if (!out) {
      error = "cannot write " + partial.string();
      return false;
    }
  }
  std::error_code ec;
  // Replaces an earlier file of that name.
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    error = "cannot move " + partial.string() + " to " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace cakery::soundgen

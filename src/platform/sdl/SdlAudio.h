#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioSystem.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace cakery {

// The audio system on the sound device, through SDL_mixer: one mixer channel per voice, more channels as
// one-shots pile up; a long clip (the music) plays from its file as it goes on the mixer's one music stream rather
// than held decoded. Only one can be open at a time, as the mixer is one per process.
class SdlAudio : public AudioSystem {
 public:
  // The device's audio system; when no device opens (no sound hardware, or one already open), a warning and
  // the silent system with the same search roots.
  static std::unique_ptr<AudioSystem> Open(std::vector<std::filesystem::path> searchRoots);
  ~SdlAudio() override;

  // Mixer channels allocated now.
  int ChannelCount() const { return static_cast<int>(channelVoice_.size()); }
  // The bytes of sound held decoded now (long clips are streamed and hold none until two play at once).
  size_t DecodedBytes() const;

  // Clips at least this long play from their file on the music stream.
  static constexpr double kStreamedSeconds = 8;

 protected:
  std::optional<double> Decode(const AudioClip& clip) override;
  VoiceId StartVoice(const AudioClip& clip, float volume, bool loop) override;
  void StopVoice(VoiceId voice) override;
  bool VoicePlaying(VoiceId voice) const override;
  void ApplyVoiceVolume(VoiceId voice, float volume) override;
  float AppliedVoiceVolume(VoiceId voice) const override;
  void EndVoiceLoop(VoiceId voice) override;
  int CountPlaying() const override;
  void ApplyMasterVolume(float volume) override;
  void ApplyPause(bool paused) override;
  void ReleaseIdle() override;

 private:
  struct Voice {
    int channel;         // kStreamChannel: the music stream
    uint64_t startedAt;  // on ClockMs
    double durationMs;
    float volume;
    Mix_Music* stream;  // on the music stream: what it plays
  };
  struct Stream {
    std::string bytes;  // the file, read by the mixer as it plays
    Mix_Music* music = nullptr;
    double seconds = 0;
  };
  static constexpr int kStreamChannel = -2;

  SdlAudio(std::vector<std::filesystem::path> searchRoots, int bytesPerSecond);
  // Keeps a long clip to stream; false (nothing kept) for a short one, which is decoded instead.
  bool KeepStream(const std::string& path, std::string& bytes);
  std::optional<double> DecodeChunk(const std::string& path, const std::string& bytes);
  VoiceId StartStream(Stream& stream, const AudioClip& clip, float volume, bool loop);
  bool StreamBusy() const;
  int MusicVolume(float volume) const;
  Mix_Chunk* ChunkFor(const AudioClip& clip);
  int FreeChannel();
  // Frees what the clips which(path) picks hold decoded, while no channel plays them.
  template <typename Which>
  void LetGoOfIdle(Which which);
  // Frees what a long clip holds decoded (from two playing at once) while no channel plays it; never the except one.
  void LetGoOfIdleLongClips(std::string_view except = {});
  // Whether a channel plays the chunk now (a paused one counts).
  bool Plays(const Mix_Chunk* chunk) const;
  // The channel still carrying the voice, or -1.
  int ChannelOf(VoiceId voice) const;
  // Milliseconds of unpaused device time.
  uint64_t ClockMs() const;

  int bytesPerSecond_;
  std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
  std::map<std::string, Stream, std::less<>> streams_;
  VoiceId streamVoice_ = 0;
  float masterVolume_ = 1;
  std::vector<uint8_t> silenceBytes_;
  Mix_Chunk* silence_ = nullptr;
  std::vector<VoiceId> channelVoice_;
  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId nextVoice_ = 1;
  uint64_t pausedTotalMs_ = 0;
  uint64_t pausedAtMs_ = 0;
};

}  // namespace cakery

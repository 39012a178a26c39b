#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioSystem.h"

struct Mix_Chunk;

namespace cakery {

// The audio system on the sound device, through SDL_mixer: one mixer channel per voice, more channels as
// one-shots pile up. Only one can be open at a time, as the mixer is one per process.
class SdlAudio : public AudioSystem {
 public:
  // The device's audio system; when no device opens (no sound hardware, or one already open), a warning and
  // the silent system with the same search roots.
  static std::unique_ptr<AudioSystem> Open(std::vector<std::filesystem::path> searchRoots);
  ~SdlAudio() override;

  // Mixer channels allocated now.
  int ChannelCount() const { return static_cast<int>(channelVoice_.size()); }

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

 private:
  struct Voice {
    int channel;
    uint64_t startedAt;  // on ClockMs
    double durationMs;
    float volume;
  };
  SdlAudio(std::vector<std::filesystem::path> searchRoots, int bytesPerSecond);
  Mix_Chunk* ChunkFor(const AudioClip& clip);
  int FreeChannel();
  // The channel still carrying the voice, or -1.
  int ChannelOf(VoiceId voice) const;
  // Milliseconds of unpaused device time.
  uint64_t ClockMs() const;

  int bytesPerSecond_;
  std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
  std::vector<uint8_t> silenceBytes_;
  Mix_Chunk* silence_ = nullptr;
  std::vector<VoiceId> channelVoice_;
  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId nextVoice_ = 1;
  uint64_t pausedTotalMs_ = 0;
  uint64_t pausedAtMs_ = 0;
};

}  // namespace cakery

#pragma once

#include <limits>
#include <map>

#include "platform/audio/AudioSystem.h"

namespace cakery {

// The audio system without a device: each voice lasts its clip's length in game time (read from the WAV or
// Ogg Vorbis headers), loops last until stopped, and pausing holds the clock. Time is read from the clock it
// follows, whenever it is asked anything, so every frame's time counts exactly once.
class SilentAudio : public AudioSystem {
 public:
  using AudioSystem::AudioSystem;

 protected:
  std::optional<double> Decode(const AudioClip& clip) override;
  VoiceId StartVoice(const AudioClip& clip, float volume, bool loop) override;
  void StopVoice(VoiceId voice) override;
  bool VoicePlaying(VoiceId voice) const override;
  void ApplyVoiceVolume(VoiceId voice, float volume) override;
  float AppliedVoiceVolume(VoiceId voice) const override;
  void EndVoiceLoop(VoiceId voice) override;
  int CountPlaying() const override;
  void ApplyPause(bool paused) override;
  void OnClockAttached() override;

 private:
  struct Voice {
    double startedAt;  // on the voice clock
    double duration;
    double endsAt;  // infinity while looping
    float volume;
  };
  // Brings the voice clock up to the game clock and lets finished voices go.
  void Catch() const;

  mutable std::map<VoiceId, Voice> voices_;
  mutable double voiceClock_ = 0;  // game seconds that passed while not paused
  mutable double lastSeen_ = 0;    // the game time last read
  bool clockHeld_ = false;
  VoiceId nextVoice_ = 1;
};

}  // namespace cakery

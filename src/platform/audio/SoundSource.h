#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Component.h"

namespace cakery {

template <class T>
class ClassBuilder;

// Plays sounds from its object on the engine's audio system. Its sounds stop when it is disabled, when its
// object is hidden or destroyed, and when its scene is replaced.
class SoundSource : public Component {
 public:
  std::string clip;  // asset path, e.g. "sounds/click.wav"
  float volume = 1;  // 0..1
  bool loop = false;
  bool playOnStart = false;  // plays in the first frame the source is active, and again each time it comes back

  SoundSource() = default;
  ~SoundSource() override;

  // Starts clip from the beginning on the source's own voice, cutting off what that voice was playing.
  void Play();
  // Plays a clip (the source's clip when empty) once at volume × volumeScale, over whatever the source plays.
  void PlayOneShot(const std::string& clipPath = "", float volumeScale = 1);
  // Silences the source: its voice and its one-shots.
  void Stop();
  // True while the source's own voice plays (paused counts as playing; one-shots do not count).
  bool IsPlaying() const;
  // Sets the volume, clamped to 0..1, for the voice and the one-shots still playing.
  void SetVolume(float newVolume);
  // Sets whether the next Play loops; turning it off lets a loop that is playing finish its pass and stop.
  void SetLoop(bool on);

  // The source's own voice on the engine's audio system (0 when none), and its one-shots still playing.
  VoiceId voice() const { return voice_; }
  std::vector<VoiceId> OneShotVoices() const;

  void Animate(double deltaTime) override;

  static void Describe(ClassBuilder<SoundSource>& c);

 protected:
  void OnEnabledChanged(bool nowActive) override;

 private:
  struct OneShot {
    VoiceId voice;
    float scale;
  };
  // The engine's audio system, following the engine's clock; nullptr while the source is detached.
  AudioSystem* Audio() const;
  // The system the source's voices were started on, if it still exists.
  AudioSystem* BoundAudio() const;
  void ForgetVoicesIfAudioChanged(AudioSystem& audio) const;
  void StopOn(AudioSystem& audio);

  mutable AudioSystem* bound_ = nullptr;
  mutable std::weak_ptr<char> boundLife_;
  mutable VoiceId voice_ = 0;
  mutable std::vector<OneShot> oneShots_;
  bool startHandled_ = false;
};

}  // namespace cakery

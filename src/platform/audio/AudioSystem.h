#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"

namespace cakery {

class Time;

// A sound playing on the audio system; 0 is no voice.
using VoiceId = int;

// Where sound sources play: the sound device in the window, a silent stand-in headless and in tests.
// Clips are named by asset paths ("sounds/click.wav") and looked up under the search roots in order.
class AudioSystem : public Tracked {
 public:
  static constexpr double kMissingClipSeconds = 0.5;
  // A sound file is read whole, up to this size (the longest music is far below it).
  static constexpr std::size_t kClipFileBytes = 64u << 20;

  explicit AudioSystem(std::vector<std::filesystem::path> searchRoots = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // A system that plays nothing but keeps the same state: what plays, for how long in game time, what loops.
  static std::unique_ptr<AudioSystem> Silent(std::vector<std::filesystem::path> searchRoots = {});
  // Where a run finds sounds: the assets folder, then the generated assets beside it and beside the program.
  static std::vector<std::filesystem::path> DefaultSearchRoots(const std::filesystem::path& assetsDir);

  const std::vector<std::filesystem::path>& SearchRoots() const { return searchRoots_; }
  // The file an asset path names under the first root that has it, or empty; a ".wav" name is also found as the
  // ".ogg" of the same name.
  std::filesystem::path Resolve(const std::string& clipPath) const;
  // The clip, loaded on first use and kept; a missing or unreadable file logs one warning and counts as
  // kMissingClipSeconds of silence.
  const AudioClip& Load(const std::string& clipPath);

  // Starts a clip at volume (clamped to 0..1) once or looping; returns its voice, or 0 when nothing can play.
  VoiceId Play(const AudioClip& clip, float volume = 1, bool loop = false);
  VoiceId Play(const std::string& clipPath, float volume = 1, bool loop = false) {
    return Play(Load(clipPath), volume, loop);
  }
  // Stops a voice at once; unknown or finished voices are ignored.
  void Stop(VoiceId voice);
  // True from Play until the clip ends or is stopped; a paused voice is still playing.
  bool IsPlaying(VoiceId voice) const;
  // Changes a playing voice's volume, clamped to 0..1.
  void SetVoiceVolume(VoiceId voice, float volume);
  // The voice's own volume (before the master volume), or 0 when it is not playing.
  float VoiceVolume(VoiceId voice) const;
  // Lets a looping voice finish the pass it is in, then stop.
  void EndLoop(VoiceId voice);
  // How many voices are playing now.
  int PlayingVoiceCount() const;

  // The volume every voice is scaled by, clamped to 0..1 (anything not a number counts as 0).
  void SetMasterVolume(float volume);
  float MasterVolume() const { return master_; }
  // Holds every voice where it is, and the clock of their lengths with it; voices started meanwhile wait too.
  void PauseAll();
  void ResumeAll();
  bool IsPaused() const { return paused_; }
  // Holds every voice while the engine pauses the game (GamePause), apart from PauseAll: resuming the game resumes
  // only what the pause held.
  void SetHeld(bool held);
  bool IsHeld() const { return held_; }

  // Counts voices' lengths in this game clock from now on (the engine's Time; kept by reference).
  void FollowClock(const Time& clock);
  // A scene changed: what the clips not playing hold decoded is let go, as most will not play again soon; each is
  // decoded again from its file when next played.
  void LetGoOfIdleSounds() { ReleaseIdle(); }

 protected:
  // The seconds of one pass of the file, or nothing when this backend cannot read it.
  virtual std::optional<double> Decode(const AudioClip& clip) = 0;
  virtual VoiceId StartVoice(const AudioClip& clip, float volume, bool loop) = 0;
  virtual void StopVoice(VoiceId voice) = 0;
  virtual bool VoicePlaying(VoiceId voice) const = 0;
  virtual void ApplyVoiceVolume(VoiceId voice, float volume) = 0;
  virtual float AppliedVoiceVolume(VoiceId voice) const = 0;
  virtual void EndVoiceLoop(VoiceId voice) = 0;
  virtual int CountPlaying() const = 0;
  virtual void ApplyMasterVolume(float /*volume*/) {}
  virtual void ApplyPause(bool paused) = 0;
  virtual void OnClockAttached() {}
  virtual void ReleaseIdle() {}

  const Time* clock() const { return clock_; }

 private:
  std::vector<std::filesystem::path> searchRoots_;
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
  const Time* clock_ = nullptr;
  float master_ = 1;
  bool paused_ = false;
  bool held_ = false;
};

}  // namespace cakery

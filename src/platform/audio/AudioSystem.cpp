/*
 * Clamps volumes and filters voice ids before handing work to a backend's virtual methods. A clip
 * path goes through Resolve to a file and through Decode to a length, and the resulting clip is
 * kept for later calls. Volume and loop changes ask IsPlaying first, so the backend gets them only
 * for a live voice. The backend hears of a pause only when the combination of paused_ and held_
 * changes.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "platform/audio/SilentAudio.h"
#include "platform/core/AssetRoots.h"
#include "platform/core/BoundedFile.h"
#include "platform/core/Log.h"

namespace cakery {

namespace {

float Clamp01(float v) { return v >= 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN fails v >= 0 and becomes 0

}  // namespace

AudioSystem::AudioSystem(std::vector<std::filesystem::path> searchRoots) : searchRoots_(std::move(searchRoots)) {}

AudioSystem::~AudioSystem() = default;

std::unique_ptr<AudioSystem> AudioSystem::Silent(std::vector<std::filesystem::path> searchRoots) {
  return std::make_unique<SilentAudio>(std::move(searchRoots));
}

std::vector<std::filesystem::path> AudioSystem::DefaultSearchRoots(const std::filesystem::path& assetsDir) {
  return AssetRoots::Of(assetsDir);
}

std::filesystem::path AudioSystem::Resolve(const std::string& clipPath) const {
  std::filesystem::path asked(clipPath);
  if (asked.is_absolute()) return BoundedFile::Exists(asked) ? asked : std::filesystem::path();
  // Scenes name sounds "x.wav"; the build ships them compressed as "x.ogg".
  std::filesystem::path compressed = asked;
  if (asked.extension() == ".wav") compressed.replace_extension(".ogg");
  // Root order outweighs extension: for "x.wav", an "x.ogg" in the first root wins over an "x.wav"
  // in the second.
  for (const auto& root : searchRoots_) {
    for (const std::filesystem::path& name : {asked, compressed}) {
      std::filesystem::path candidate = root / name;
      if (BoundedFile::Exists(candidate)) return candidate;
    }
  }
  return {};
}

const AudioClip& AudioSystem::Load(const std::string& clipPath) {
  if (auto it = clips_.find(clipPath); it != clips_.end()) return *it->second;
  std::filesystem::path file = Resolve(clipPath);
  std::optional<double> seconds;
  // Decode sees a temporary clip with duration 0, so a backend must not keep a reference to it.
  if (!file.empty()) seconds = Decode(AudioClip(clipPath, file, 0));
  if (!seconds) {
    char standIn[32];
    std::snprintf(standIn, sizeof standIn, "%g", kMissingClipSeconds);
    Log::Warning("sound " + clipPath + (file.empty() ? " not found" : " cannot be read") + "; it plays as " + standIn +
                 " s of silence");
    // Cleared only after the message, which needs file to tell "not found" from "cannot be read";
    // from here found() is false for both.
    file.clear();
  }
  auto clip = std::make_unique<AudioClip>(clipPath, file, seconds.value_or(kMissingClipSeconds));
  // Failed clips are kept too, so the file is not tried again. The clip lives behind a pointer in
  // the map, so returned references survive later loads.
  return *clips_.emplace(clipPath, std::move(clip)).first->second;
}

VoiceId AudioSystem::Play(const AudioClip& clip, float volume, bool loop) {
  return StartVoice(clip, Clamp01(volume), loop);
}

void AudioSystem::Stop(VoiceId voice) {
  if (voice != 0) StopVoice(voice);
}

bool AudioSystem::IsPlaying(VoiceId voice) const { return voice != 0 && VoicePlaying(voice); }

void AudioSystem::SetVoiceVolume(VoiceId voice, float volume) {
  if (IsPlaying(voice)) ApplyVoiceVolume(voice, Clamp01(volume));
}

float AudioSystem::VoiceVolume(VoiceId voice) const { return IsPlaying(voice) ? AppliedVoiceVolume(voice) : 0.0f; }

void AudioSystem::EndLoop(VoiceId voice) {
  if (IsPlaying(voice)) EndVoiceLoop(voice);
}

int AudioSystem::PlayingVoiceCount() const { return CountPlaying(); }

void AudioSystem::SetMasterVolume(float volume) {
  master_ = Clamp01(volume);
  ApplyMasterVolume(master_);
}

void AudioSystem::PauseAll() {
  if (paused_) return;
  // After PauseAll, SetHeld(true) and ResumeAll the backend is still paused; only SetHeld(false)
  // then releases it.
  if (!held_) ApplyPause(true);
  paused_ = true;
}

void AudioSystem::ResumeAll() {
  if (!paused_) return;
  if (!held_) ApplyPause(false);
  paused_ = false;
}

void AudioSystem::SetHeld(bool held) {
  if (held == held_) return;
  if (!paused_) ApplyPause(held);
  held_ = held;
}

void AudioSystem::FollowClock(const Time& clock) {
  // Attaching the same clock again must do nothing, or SilentAudio would reset lastSeen_ and lose
  // time not yet counted.
  if (clock_ == &clock) return;
  clock_ = &clock;
  OnClockAttached();
}

}  // namespace cakery

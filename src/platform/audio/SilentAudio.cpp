/*
 * Keeps a table of voices with end times on a private clock, with no update per frame. Catch moves
 * that clock on and erases finished voices; starting, querying, counting and pausing call it
 * first. The volume and loop methods use at(), which throws for an unknown id, and rely on
 * AudioSystem having just asked IsPlaying.
 */
#include "platform/audio/SilentAudio.h"

#include <cmath>

#include "platform/audio/VorbisHeader.h"
#include "platform/audio/WavHeader.h"
#include "platform/core/BoundedFile.h"
#include "platform/core/Time.h"

namespace cakery {

std::optional<double> SilentAudio::Decode(const AudioClip& clip) {
  std::string bytes;
  try {
    bytes = BoundedFile::Read(clip.file(), kClipFileBytes);
  } catch (const BoundedFileError&) {
    return std::nullopt;
  }
  // The bytes choose the parser, not the name, since a ".wav" path may have resolved to an ".ogg"
  // file.
  if (std::optional<WavHeader> wav = WavHeader::Parse(bytes)) return wav->Duration();
  if (std::optional<VorbisHeader> vorbis = VorbisHeader::Parse(bytes)) return vorbis->Duration();
  return std::nullopt;
}

void SilentAudio::OnClockAttached() { lastSeen_ = clock()->time; }

void SilentAudio::Catch() const {
  if (const Time* time = clock()) {
    double passed = time->time - lastSeen_;
    // Moves on even while held, so paused time is dropped instead of arriving in one lump on
    // resuming.
    lastSeen_ = time->time;
    if (passed > 0 && !clockHeld_) voiceClock_ += passed;
  }
  std::erase_if(voices_, [this](const auto& entry) { return voiceClock_ >= entry.second.endsAt - Time::kEpsilon; });
}

VoiceId SilentAudio::StartVoice(const AudioClip& clip, float volume, bool loop) {
  Catch();
  double forever = std::numeric_limits<double>::infinity();
  VoiceId id = nextVoice_++;
  voices_[id] = Voice{voiceClock_, clip.duration(), loop ? forever : voiceClock_ + clip.duration(), volume};
  return id;
}

void SilentAudio::StopVoice(VoiceId voice) { voices_.erase(voice); }

bool SilentAudio::VoicePlaying(VoiceId voice) const {
  Catch();
  return voices_.count(voice) != 0;
}

void SilentAudio::ApplyVoiceVolume(VoiceId voice, float volume) { voices_.at(voice).volume = volume; }

float SilentAudio::AppliedVoiceVolume(VoiceId voice) const { return voices_.at(voice).volume; }

void SilentAudio::EndVoiceLoop(VoiceId voice) {
  Voice& v = voices_.at(voice);
  if (!std::isinf(v.endsAt)) return;
  if (v.duration <= 0) {
    v.endsAt = voiceClock_;
    return;
  }
  // Started at 0 with duration 2, a loop ended at 5 gives floor(2.5) + 1 = 3 passes and stops at
  // 6.
  double passes = std::floor((voiceClock_ - v.startedAt) / v.duration + Time::kEpsilon) + 1;
  v.endsAt = v.startedAt + passes * v.duration;
}

int SilentAudio::CountPlaying() const {
  Catch();
  return static_cast<int>(voices_.size());
}

void SilentAudio::ApplyPause(bool paused) {
  // Time up to this moment must be counted under the old clockHeld_ before it changes.
  Catch();
  clockHeld_ = paused;
}

}  // namespace cakery

/*
 * Turns a component's clip settings into voices on the engine's audio system: one main voice that
 * Play restarts, and a list of one-shots that sound over it. Playing, stopping and volume changes
 * fetch the system through Audio(), which attaches the engine's clock and drops ids given out by
 * an earlier system. Animate, called once per frame, prunes ended one-shots and handles
 * playOnStart; disabling the source silences it and rearms that start.
 */
#include "platform/audio/SoundSource.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

SoundSource::~SoundSource() {
  // Destruction comes after the object has left its engine, so stop on the system the voices started on.
  if (AudioSystem* audio = BoundAudio()) StopOn(*audio);
}

// The weak token expires with the audio system, so bound_ is not handed out once its target is
// gone.
AudioSystem* SoundSource::BoundAudio() const { return boundLife_.expired() ? nullptr : bound_; }

// An id means something only on the system that gave it: a new SilentAudio counts from 1 again, so
// a stale id could stop another source's voice. The members are mutable because const queries such
// as IsPlaying come through here too.
void SoundSource::ForgetVoicesIfAudioChanged(AudioSystem& audio) const {
  if (BoundAudio() == &audio) return;
  bound_ = &audio;
  boundLife_ = audio.LifeToken();
  voice_ = 0;
  oneShots_.clear();
}

AudioSystem* SoundSource::Audio() const {
  Engine* engine = this->engine();
  if (!engine) return nullptr;
  AudioSystem& audio = engine->audio();
  audio.FollowClock(engine->time);
  ForgetVoicesIfAudioChanged(audio);
  return &audio;
}

void SoundSource::Play() {
  AudioSystem* audio = Audio();
  if (!audio || !IsActiveAndEnabled()) {
    Log::Warning("SoundSource on " + gameObject().Path() + " cannot play while inactive");
    return;
  }
  // With no earlier voice this passes 0, which AudioSystem::Stop ignores.
  audio->Stop(voice_);
  voice_ = audio->Play(clip, volume, loop);
}

void SoundSource::PlayOneShot(const std::string& clipPath, float volumeScale) {
  AudioSystem* audio = Audio();
  if (!audio || !IsActiveAndEnabled()) {
    Log::Warning("SoundSource on " + gameObject().Path() + " cannot play while inactive");
    return;
  }
  float scale = std::max(volumeScale, 0.0f);
  VoiceId id = audio->Play(clipPath.empty() ? clip : clipPath, volume * scale, false);
  // The scale is stored so that SetVolume can work out the product again: at scale 0.5, a new
  // volume of 0.8 gives the one-shot 0.4.
  if (id != 0) oneShots_.push_back({id, scale});
}

void SoundSource::Stop() {
  if (AudioSystem* audio = Audio()) StopOn(*audio);
}

void SoundSource::StopOn(AudioSystem& audio) {
  audio.Stop(std::exchange(voice_, 0));
  for (const OneShot& shot : oneShots_) audio.Stop(shot.voice);
  oneShots_.clear();
}

bool SoundSource::IsPlaying() const {
  AudioSystem* audio = Audio();
  return audio && audio->IsPlaying(voice_);
}

void SoundSource::SetVolume(float newVolume) {
  // NaN fails the comparison and becomes 0. The field is set even while detached, so the next Play
  // uses it.
  volume = newVolume >= 0 ? std::min(newVolume, 1.0f) : 0.0f;
  AudioSystem* audio = Audio();
  if (!audio) return;
  audio->SetVoiceVolume(voice_, volume);
  for (const OneShot& shot : oneShots_) audio->SetVoiceVolume(shot.voice, volume * shot.scale);
}

void SoundSource::SetLoop(bool on) {
  loop = on;
  if (AudioSystem* audio = Audio(); audio && !on) audio->EndLoop(voice_);
}

std::vector<VoiceId> SoundSource::OneShotVoices() const {
  std::vector<VoiceId> out;
  AudioSystem* audio = Audio();
  for (const OneShot& shot : oneShots_)
    if (audio && audio->IsPlaying(shot.voice)) out.push_back(shot.voice);
  return out;
}

void SoundSource::Animate(double) {
  AudioSystem* audio = Audio();
  if (!audio) return;
  std::erase_if(oneShots_, [audio](const OneShot& shot) { return !audio->IsPlaying(shot.voice); });
  if (startHandled_) return;
  // Marked as handled even when playOnStart is off, so switching it on later has no effect until
  // the source has been disabled and comes back.
  startHandled_ = true;
  if (playOnStart) Play();
}

void SoundSource::OnEnabledChanged(bool nowActive) {
  if (nowActive) return;
  Stop();
  startHandled_ = false;
}

void SoundSource::Describe(ClassBuilder<SoundSource>& c) {
  c.Field("clip", &SoundSource::clip)
      .Field("volume", &SoundSource::volume)
      .Field("loop", &SoundSource::loop)
      .Field("playOnStart", &SoundSource::playOnStart)
      .Handler("Play", &SoundSource::Play)
      .Handler("Stop", &SoundSource::Stop)
      .Handler("PlayOneShot", &SoundSource::PlayOneShot);
}

}  // namespace cakery

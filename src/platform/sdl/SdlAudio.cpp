/*
 * Plays clips through SDL_mixer, which has one music stream and a set of channels for decoded
 * chunks. Decode sorts each clip by length into kept file bytes for the stream or a decoded chunk,
 * and StartVoice later picks the stream if it is free, else a channel. A voice's record names its
 * channel, and the channel (or streamVoice_) names the voice back; both must agree before a voice
 * counts as holding it. Finished voices keep their records until they are stopped or their place
 * is reused.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "platform/core/BoundedFile.h"
#include "platform/core/Log.h"

namespace cakery {

namespace {

constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 128;
bool deviceOpen = false;

// Maps 0..1 to the mixer's 0..128, so 0.5 gives 64.
int MixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<AudioSystem> SdlAudio::Open(std::vector<std::filesystem::path> searchRoots) {
  if (deviceOpen) {
    Log::Warning("the sound device is already open; this audio system stays silent");
    return AudioSystem::Silent(std::move(searchRoots));
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("no sound device (") + SDL_GetError() + "); playing silently");
    return AudioSystem::Silent(std::move(searchRoots));
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(std::string("the sound device did not open (") + Mix_GetError() + "); playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return AudioSystem::Silent(std::move(searchRoots));
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // The device may have opened with another format than the one asked for, so the byte rate comes
  // from what it reports: 44100 Hz, 2 channels and 16 bits make 176400 bytes a second.
  Mix_QuerySpec(&frequency, &format, &channels);
  deviceOpen = true;
  int bytesPerSecond = frequency * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
  return std::unique_ptr<AudioSystem>(new SdlAudio(std::move(searchRoots), bytesPerSecond));
}

SdlAudio::SdlAudio(std::vector<std::filesystem::path> searchRoots, int bytesPerSecond)
    : AudioSystem(std::move(searchRoots)), bytesPerSecond_(bytesPerSecond) {
  Mix_AllocateChannels(kFirstChannels);
  channelVoice_.assign(kFirstChannels, 0);
  // The device format is signed 16-bit, so zero bytes are silence.
  silenceBytes_.assign(static_cast<size_t>(bytesPerSecond_ * kMissingClipSeconds) & ~size_t{3}, 0);
  // The mixer does not copy these samples: the chunk points into silenceBytes_, which must not be
  // resized while silence_ is in use.
  silence_ = Mix_QuickLoad_RAW(silenceBytes_.data(), static_cast<Uint32>(silenceBytes_.size()));
}

// Playback halts before anything it reads is freed, and chunks and music go before the mixer
// closes. The streams' file bytes are members, so they outlive the music reading them.
SdlAudio::~SdlAudio() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
  for (auto& [path, stream] : streams_) Mix_FreeMusic(stream.music);
  if (silence_) Mix_FreeChunk(silence_);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceOpen = false;
}

std::optional<double> SdlAudio::Decode(const AudioClip& clip) {
  if (auto kept = streams_.find(clip.path()); kept != streams_.end()) return kept->second.seconds;
  std::string bytes;
  try {
    bytes = BoundedFile::Read(clip.file(), kClipFileBytes);
  } catch (const BoundedFileError&) {
    return std::nullopt;
  }
  if (KeepStream(clip.path(), bytes)) return streams_.at(clip.path()).seconds;
  return DecodeChunk(clip.path(), bytes);
}

// The bytes move into their map entry before the mixer is given a pointer to them; std::map never
// relocates an entry, so that pointer holds. For a short clip they are moved back to the caller,
// ready for DecodeChunk.
bool SdlAudio::KeepStream(const std::string& path, std::string& bytes) {
  auto [it, fresh] = streams_.try_emplace(path);
  Stream& stream = it->second;
  stream.bytes = std::move(bytes);
  // The mixer reads the kept bytes as the music plays, and closes its reader with the music.
  stream.music = Mix_LoadMUS_RW(SDL_RWFromConstMem(stream.bytes.data(), static_cast<int>(stream.bytes.size())), 1);
  stream.seconds = stream.music ? Mix_MusicDuration(stream.music) : -1;
  // A duration the mixer cannot tell is negative, so such a clip is decoded like a short one.
  if (stream.seconds >= kStreamedSeconds) return true;
  // The music has to go first, as its reader still points at the bytes about to be moved away.
  if (stream.music) Mix_FreeMusic(stream.music);
  bytes = std::move(stream.bytes);
  streams_.erase(it);
  return false;
}

std::optional<double> SdlAudio::DecodeChunk(const std::string& path, const std::string& bytes) {
  // The mixer decodes the whole clip before it returns, so the bytes need not outlive the call.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!chunk) return std::nullopt;
  chunks_[path] = chunk;
  // The chunk is already in the device's format, so its length gives the time: 352800 bytes at
  // 176400 a second are 2 seconds.
  return static_cast<double>(chunk->alen) / bytesPerSecond_;
}

size_t SdlAudio::DecodedBytes() const {
  size_t bytes = 0;
  for (const auto& [path, chunk] : chunks_) bytes += chunk->alen;
  return bytes;
}

// Music that ran out by itself leaves streamVoice_ set, so the mixer is asked too. Paused music
// still counts as busy.
bool SdlAudio::StreamBusy() const { return streamVoice_ != 0 && Mix_PlayingMusic(); }

// The mixer's master volume leaves the music stream alone.
int SdlAudio::MusicVolume(float volume) const { return MixerVolume(volume * masterVolume_); }

VoiceId SdlAudio::StartStream(Stream& stream, const AudioClip& clip, float volume, bool loop) {
  Mix_VolumeMusic(MusicVolume(volume));
  if (Mix_PlayMusic(stream.music, loop ? -1 : 0) != 0) {
    Log::Warning("sound " + clip.path() + " did not start: " + Mix_GetError());
    return 0;
  }
  if (IsPaused()) Mix_PauseMusic();
  // The last voice on the stream has finished by now; its record goes, so its id no longer finds
  // anything.
  if (streamVoice_) voices_.erase(streamVoice_);
  VoiceId id = nextVoice_++;
  streamVoice_ = id;
  voices_[id] = Voice{kStreamChannel, ClockMs(), stream.seconds * 1000.0, volume, stream.music};
  return id;
}

Mix_Chunk* SdlAudio::ChunkFor(const AudioClip& clip) {
  auto it = chunks_.find(clip.path());
  // Let go at a scene change while it was idle: decoded again from its file.
  if (it == chunks_.end() && clip.found() && !streams_.count(clip.path()) && Decode(clip))
    it = chunks_.find(clip.path());
  // Missing clips play silence, and so does a long clip whose extra decoding failed: Decode would
  // only report its kept stream and add no chunk.
  return it != chunks_.end() ? it->second : silence_;
}

// Stands still during a pause: at 10000, with 2000 of earlier pauses and the current one begun at
// 9000, it gives 7000 and keeps giving it until the resume.
uint64_t SdlAudio::ClockMs() const {
  uint64_t now = SDL_GetTicks64();
  return now - pausedTotalMs_ - (IsPaused() ? now - pausedAtMs_ : 0);
}

int SdlAudio::FreeChannel() {
  int channel = Mix_GroupAvailable(-1);
  if (channel >= 0 || ChannelCount() >= kMaxChannels) return channel;
  // Channels double from 32 to 64 to 128, after which a full mixer yields -1. The first new
  // channel's index is the old count, and channelVoice_ grows first because ChannelCount reads its
  // size.
  int first = ChannelCount();
  channelVoice_.resize(static_cast<size_t>(first) * 2, 0);
  Mix_AllocateChannels(ChannelCount());
  return first;
}

bool SdlAudio::Plays(const Mix_Chunk* chunk) const {
  // A channel remembers its last chunk after it ends, so the chunk alone does not prove it is
  // playing.
  for (int channel = 0; channel < ChannelCount(); ++channel)
    if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) return true;
  return false;
}

template <typename Which>
void SdlAudio::LetGoOfIdle(Which which) {
  std::erase_if(chunks_, [&](const auto& decoded) {
    // Freeing a chunk cuts off any channel playing it, hence the check before the free.
    if (!which(decoded.first) || Plays(decoded.second)) return false;
    Mix_FreeChunk(decoded.second);
    return true;
  });
}

void SdlAudio::LetGoOfIdleLongClips(std::string_view except) {
  LetGoOfIdle([&](const std::string& path) { return path != except && streams_.count(path) > 0; });
}

void SdlAudio::ReleaseIdle() {
  LetGoOfIdle([](const std::string&) { return true; });
}

VoiceId SdlAudio::StartVoice(const AudioClip& clip, float volume, bool loop) {
  // Music decoded for a moment of two tunes at once would otherwise stay, megabytes of it.
  LetGoOfIdleLongClips(clip.path());
  if (auto kept = streams_.find(clip.path()); kept != streams_.end()) {
    if (!StreamBusy()) return StartStream(kept->second, clip, volume, loop);
    // The mixer has one music stream: a second long clip at once is decoded after all.
    if (!chunks_.count(clip.path())) DecodeChunk(clip.path(), kept->second.bytes);
  }
  Mix_Chunk* chunk = ChunkFor(clip);
  int channel = chunk ? FreeChannel() : -1;
  if (channel < 0) {
    Log::Warning("every sound channel is busy; " + clip.path() + " is dropped");
    return 0;
  }
  // Volume first, so the first few milliseconds are not mixed at the channel's old level.
  Mix_Volume(channel, MixerVolume(volume));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    Log::Warning("sound " + clip.path() + " did not start: " + Mix_GetError());
    return 0;
  }
  if (IsPaused()) Mix_Pause(channel);
  // The channel's former voice has ended; dropping its record here keeps voices_ from growing with
  // every one-shot.
  if (VoiceId previous = channelVoice_[static_cast<size_t>(channel)]) voices_.erase(previous);
  VoiceId id = nextVoice_++;
  channelVoice_[static_cast<size_t>(channel)] = id;
  voices_[id] = Voice{channel, ClockMs(), clip.duration() * 1000.0, volume, nullptr};
  return id;
}

// Returns kStreamChannel (-2) for the stream and -1 for no channel, so callers must test for the
// stream before testing for a negative number.
int SdlAudio::ChannelOf(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return -1;
  int channel = it->second.channel;
  if (channel == kStreamChannel) return streamVoice_ == voice ? channel : -1;
  return channelVoice_[static_cast<size_t>(channel)] == voice ? channel : -1;
}

void SdlAudio::StopVoice(VoiceId voice) {
  int channel = ChannelOf(voice);
  if (channel == kStreamChannel) {
    Mix_HaltMusic();
    streamVoice_ = 0;
  } else if (channel >= 0) {
    Mix_HaltChannel(channel);
    channelVoice_[static_cast<size_t>(channel)] = 0;
  }
  voices_.erase(voice);
  // Comes after the halt, since a chunk still playing would be kept.
  LetGoOfIdleLongClips();
}

bool SdlAudio::VoicePlaying(VoiceId voice) const {
  int channel = ChannelOf(voice);
  if (channel == kStreamChannel) return Mix_PlayingMusic() != 0;
  return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudio::ApplyVoiceVolume(VoiceId voice, float volume) {
  Voice& v = voices_.at(voice);
  v.volume = volume;
  if (v.channel == kStreamChannel) {
    if (ChannelOf(voice) == kStreamChannel) Mix_VolumeMusic(MusicVolume(volume));
    return;
  }
  Mix_Volume(v.channel, MixerVolume(volume));
}

float SdlAudio::AppliedVoiceVolume(VoiceId voice) const { return voices_.at(voice).volume; }

void SdlAudio::EndVoiceLoop(VoiceId voice) {
  const Voice& v = voices_.at(voice);
  // A zero duration has no pass to finish, and fmod by zero would give no usable number.
  if (v.durationMs <= 0) {
    StopVoice(voice);
    return;
  }
  if (v.channel == kStreamChannel) {
    // The stream plays on from where it is, this time without coming round again.
    if (ChannelOf(voice) != kStreamChannel) return;
    // The position is read before Mix_PlayMusic, which starts the tune from the beginning.
    const double at = Mix_GetMusicPosition(v.stream);
    if (Mix_PlayMusic(v.stream, 0) == 0 && at > 0) Mix_SetMusicPosition(at);
    if (IsPaused()) Mix_PauseMusic();
    return;
  }
  double intoPass = std::fmod(static_cast<double>(ClockMs() - v.startedAt), v.durationMs);
  // Lets the current pass finish: started at 1000, now 6500, with a 2000 ms clip, it is 1500 into
  // a pass and expires in 500. Rounding up avoids clipping the tail.
  Mix_ExpireChannel(v.channel, static_cast<int>(std::ceil(v.durationMs - intoPass)));
}

int SdlAudio::CountPlaying() const {
  int count = 0;
  for (const auto& [id, v] : voices_) count += VoicePlaying(id) ? 1 : 0;
  return count;
}

void SdlAudio::ApplyMasterVolume(float volume) {
  Mix_MasterVolume(MixerVolume(volume));
  masterVolume_ = volume;
  // The voice keeps its volume without the master's share, so the product is worked out afresh and
  // repeated changes do not pile up. Ids start at 1, so a streamVoice_ of 0 finds no record.
  if (auto it = voices_.find(streamVoice_); it != voices_.end()) Mix_VolumeMusic(MusicVolume(it->second.volume));
}

void SdlAudio::ApplyPause(bool paused) {
  uint64_t now = SDL_GetTicks64();
  if (paused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
    pausedAtMs_ = now;
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
    // Adds the finished pause to the total, so ClockMs goes on from where it stood and
    // EndVoiceLoop's sums stay in step with the sound.
    pausedTotalMs_ += now - pausedAtMs_;
  }
}

}  // namespace cakery

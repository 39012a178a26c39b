#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSource.h"
#include "support/EngineFixture.h"
#include "support/RunProgram.h"

extern char** environ;

namespace cakery::testing {

// Runs the built sound generator (no shell, its complaints silenced) and returns its exit code.
inline int RunSoundgen(const std::vector<std::string>& args) {
  std::vector<std::string> argv{CAKERY_SOUNDGEN};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  for (auto& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, CAKERY_SOUNDGEN, &actions, nullptr, raw.data(), environ) == 0) waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct WavSpec {
  int sampleRate = 44100;
  int channels = 1;
  int bits = 16;
  uint32_t frames = 0;
};

inline void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A PCM WAV file of silence; extraChunk goes between the format and the data, and declaredData, when not 0,
// replaces the data size written in the header (as streaming writers leave it).
inline void WriteWav(const std::filesystem::path& file, WavSpec spec, const std::string& extraChunk = "",
                     uint32_t declaredData = 0) {
  std::filesystem::create_directories(file.parent_path());
  uint32_t block = static_cast<uint32_t>(spec.channels * spec.bits / 8);
  uint32_t dataBytes = spec.frames * block;
  std::string out = "RIFF";
  PutLe(out, static_cast<uint32_t>(36 + extraChunk.size() + dataBytes), 4);
  out += "WAVEfmt ";
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);
  PutLe(out, static_cast<uint32_t>(spec.channels), 2);
  PutLe(out, static_cast<uint32_t>(spec.sampleRate), 4);
  PutLe(out, static_cast<uint32_t>(spec.sampleRate) * block, 4);
  PutLe(out, block, 2);
  PutLe(out, static_cast<uint32_t>(spec.bits), 2);
  out += extraChunk;
  out += "data";
  PutLe(out, declaredData ? declaredData : dataBytes, 4);
  out.append(dataBytes, spec.bits == 8 ? '\x80' : '\0');
  std::ofstream(file, std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
}

// A headless engine whose silent audio counts game time and finds clips in a temporary assets folder:
// sounds/half.wav lasts 0.5 s (30 frames) and sounds/second.wav 1 s (60 frames).
class AudioFixture : public EngineFixture {
 protected:
  AudioFixture() : dir(FreshTempDir("audio")) {
    WriteWav(dir / "sounds/half.wav", {.frames = 22050});
    WriteWav(dir / "sounds/second.wav", {.frames = 44100});
    engine.SetAudio(AudioSystem::Silent({dir}));
    engine.audio().FollowClock(engine.time);
  }
  ~AudioFixture() override { std::filesystem::remove_all(dir); }

  AudioSystem& audio() { return engine.audio(); }

  // A source on a new top-level object of the running scene (open one first).
  SoundSource& MakeSource(const std::string& name, const std::string& clip, bool loop = false) {
    SoundSource& source = engine.CreateObject(name).AddComponent<SoundSource>();
    source.clip = clip;
    source.loop = loop;
    return source;
  }

  std::filesystem::path dir;
};

}  // namespace cakery::testing

#pragma once

#include <filesystem>
#include <string>

namespace cakery {

// A sound the audio system has loaded, known by the asset path it was asked for.
class AudioClip {
 public:
  AudioClip(std::string path, std::filesystem::path file, double duration)
      : path_(std::move(path)), file_(std::move(file)), duration_(duration) {}

  // The asset path, as sources name it ("sounds/click.wav").
  const std::string& path() const { return path_; }
  // Where it was found; empty when no search root holds a readable file of that name.
  const std::filesystem::path& file() const { return file_; }
  bool found() const { return !file_.empty(); }
  // Seconds of one pass; a clip that could not be read counts as AudioSystem::kMissingClipSeconds.
  double duration() const { return duration_; }

 private:
  std::string path_;
  std::filesystem::path file_;
  double duration_;
};

}  // namespace cakery

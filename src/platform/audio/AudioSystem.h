#pragma once

#include <memory>

namespace cakery {

// Where sound sources play: the sound device in the window, a silent stand-in headless.
class AudioSystem {
 public:
  virtual ~AudioSystem() = default;
  // A system that plays nothing but keeps the same state (what is playing, what loops).
  static std::unique_ptr<AudioSystem> Silent();
};

}  // namespace cakery

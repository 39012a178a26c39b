#include "platform/audio/AudioSystem.h"

namespace cakery {

std::unique_ptr<AudioSystem> AudioSystem::Silent() { return std::make_unique<AudioSystem>(); }

}  // namespace cakery

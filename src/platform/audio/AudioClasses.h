#pragma once

#include "platform/scene/ClassRegistry.h"

namespace cakery {

// Registers SoundSource for scene files, with its fields and its Play, Stop and PlayOneShot handlers; safe to repeat.
void RegisterAudioClasses(ClassRegistry& registry);

}  // namespace cakery

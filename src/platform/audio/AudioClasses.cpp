/*
 * Makes SoundSource known to the registry under the class name "SoundSource".
 */
#include "platform/audio/AudioClasses.h"

#include "platform/audio/SoundSource.h"

namespace cakery {

void RegisterAudioClasses(ClassRegistry& registry) { registry.Register<SoundSource>("SoundSource"); }

}  // namespace cakery

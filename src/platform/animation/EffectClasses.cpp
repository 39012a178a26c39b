/*
 * Connects the animation, particle and mask components to scene files. Each registration ties the
 * names written in a scene to C++ members: fields are filled from JSON, and handlers are methods a
 * scene can name. The mask mode has its own conversion from text, which rejects unknown words with
 * a BindError.
 */
#include "platform/animation/EffectClasses.h"

#include "platform/animation/FrameAnimator.h"
#include "platform/animation/TransformAnimator.h"
#include "platform/particles/ParticleEmitter.h"

namespace cakery {

// The match is exact, so "Erase" with a capital is refused. A value that is not a string matches
// neither word and ends in the same error, and f keeps its old value whenever this throws. The
// message gives the kind of JSON value found, not its text.
void FieldTraits<EraseMaskSurface::Mode>::Bind(EraseMaskSurface::Mode& f, const nlohmann::json& v, BindContext&) {
  std::string text = v.is_string() ? v.get<std::string>() : "";
  if (text == "erase")
    f = EraseMaskSurface::Mode::Erase;
  else if (text == "restore")
    f = EraseMaskSurface::Mode::Restore;
  else
    throw BindError("expected \"erase\" or \"restore\", got " + JsonKind(v));
}

// The quoted names are what scene files depend on: changing one breaks scenes that use it, while a
// C++ member can be renamed freely as long as its string stays.
void RegisterEffectClasses(ClassRegistry& registry) {
  registry.Register<FrameAnimator>("FrameAnimator")
      .Field("frames", &FrameAnimator::frames)
      .Field("frameRate", &FrameAnimator::frameRate)
      .Field("loop", &FrameAnimator::loop)
      .Field("playOnEnable", &FrameAnimator::playOnEnable)
      .Field("OnFinished", &FrameAnimator::OnFinished)
      .Handler("Play", &FrameAnimator::Play)
      .Handler("Stop", &FrameAnimator::Stop)
      .Handler("SetFrame", &FrameAnimator::SetFrame);
  // Each entry of tracks is read by FieldTraits<TransformAnimator::Track>. Sample is not
  // registered, so a scene can start and stop a clip but cannot name a jump to a given time.
  registry.Register<TransformAnimator>("TransformAnimator")
      .Field("tracks", &TransformAnimator::tracks)
      .Field("length", &TransformAnimator::length)
      .Field("loop", &TransformAnimator::loop)
      .Field("playOnEnable", &TransformAnimator::playOnEnable)
      .Field("OnFinished", &TransformAnimator::OnFinished)
      .Handler("Play", &TransformAnimator::Play)
      .Handler("Stop", &TransformAnimator::Stop);
  // No finish event is registered here, unlike for the two animators above.
  registry.Register<ParticleEmitter>("ParticleEmitter")
      .Field("image", &ParticleEmitter::image)
      .Field("rate", &ParticleEmitter::rate)
      .Field("burst", &ParticleEmitter::burst)
      .Field("speed", &ParticleEmitter::speed)
      .Field("spread", &ParticleEmitter::spread)
      .Field("direction", &ParticleEmitter::direction)
      .Field("gravity", &ParticleEmitter::gravity)
      .Field("lifetime", &ParticleEmitter::lifetime)
      .Field("size", &ParticleEmitter::size)
      .Field("startColor", &ParticleEmitter::startColor)
      .Field("endColor", &ParticleEmitter::endColor)
      .Field("sortingOrder", &ParticleEmitter::sortingOrder)
      .Field("playOnStart", &ParticleEmitter::playOnStart)
      .Field("loop", &ParticleEmitter::loop)
      .Field("duration", &ParticleEmitter::duration)
      .Handler("Play", &ParticleEmitter::Play)
      .Handler("Stop", &ParticleEmitter::Stop);
  // The mode is offered through the SetMode handler and not as a field of that name.
  registry.Register<EraseMaskSurface>("EraseMaskSurface")
      .Field("resolution", &EraseMaskSurface::resolution)
      .Field("brushRadius", &EraseMaskSurface::brushRadius)
      .Field("brushSoftness", &EraseMaskSurface::brushSoftness)
      .Field("drawing", &EraseMaskSurface::drawing)
      .Handler("Fill", &EraseMaskSurface::Fill)
      .Handler("Clear", &EraseMaskSurface::Clear)
      .Handler("SetMode", &EraseMaskSurface::SetMode);
}

}  // namespace cakery

#pragma once

#include "platform/mask/EraseMaskSurface.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/scene/FieldTraits.h"

namespace cakery {

// Scene files write a mask's mode as "erase" or "restore".
template <>
struct FieldTraits<EraseMaskSurface::Mode> : PlainField<EraseMaskSurface::Mode> {
  static const char* Name() { return "mask mode"; }
  static void Bind(EraseMaskSurface::Mode& f, const nlohmann::json& v, BindContext&);
};

// Registers FrameAnimator, TransformAnimator, ParticleEmitter and EraseMaskSurface with their scene fields and
// handlers; safe to repeat.
void RegisterEffectClasses(ClassRegistry& registry);

}  // namespace cakery

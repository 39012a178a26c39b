#pragma once

#include "platform/core/UIImage.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/scene/FieldTraits.h"

namespace cakery {

// Scene files write a fill method as "horizontal", "vertical" or "radial".
template <>
struct FieldTraits<UIImage::FillMethod> : PlainField<UIImage::FillMethod> {
  static const char* Name() { return "fill method"; }
  static void Bind(UIImage::FillMethod& f, const nlohmann::json& v, BindContext&);
};

// Registers the engine's own components and the press relay, with the fields scene files may set; safe to repeat.
void RegisterEngineClasses(ClassRegistry& registry);

}  // namespace cakery

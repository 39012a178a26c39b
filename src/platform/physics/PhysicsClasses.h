#pragma once

#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/scene/FieldTraits.h"

namespace cakery {

// Scene files write a body type as "static", "kinematic" or "dynamic".
template <>
struct FieldTraits<BodyType> : PlainField<BodyType> {
  static const char* Name() { return "body type"; }
  static void Bind(BodyType& f, const nlohmann::json& v, BindContext&);
};

// Registers Rigidbody2D ("bodyType", "gravityScale", "mass", "angularVelocity", "velocity", "freezeRotation",
// "simulated"; handlers SetBodyType and SetSimulated); safe to repeat.
void RegisterPhysicsClasses(ClassRegistry& registry);

}  // namespace cakery

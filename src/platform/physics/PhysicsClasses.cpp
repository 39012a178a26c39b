/*
 * Turns the body type names in scene JSON into enum values and registers the rigid body component.
 */
#include "platform/physics/PhysicsClasses.h"

namespace cakery {

void FieldTraits<BodyType>::Bind(BodyType& f, const nlohmann::json& v, BindContext&) {
  // A value that is no string becomes empty text, which matches no name and so throws.
  std::string text = v.is_string() ? v.get<std::string>() : "";
  if (text == "static")
    f = BodyType::Static;
  else if (text == "kinematic")
    f = BodyType::Kinematic;
  else if (text == "dynamic")
    f = BodyType::Dynamic;
  else
    throw BindError("expected \"static\", \"kinematic\" or \"dynamic\", got " + JsonKind(v));
}

void RegisterPhysicsClasses(ClassRegistry& registry) { registry.Register<Rigidbody2D>("Rigidbody2D"); }

}  // namespace cakery

/*
 * Lowers speed by multiple each second and writes it as the z angle, with x and y held at zero.
 */
#include "feedback/Z.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace cakery {

void Z::Describe(ClassBuilder<Z>& c) { c.Field("speed", &Z::speed).Field("multiple", &Z::multiple); }

void Z::Update() {
  speed -= static_cast<float>(time().deltaTime) * multiple;
  transform().SetEulerAngles({0, 0, speed});
}

}  // namespace cakery

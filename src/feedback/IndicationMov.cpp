/*
 * Starts an endless glide and, if Rot is set, an endless turn beside it; both take Timer seconds a
 * loop, so they keep in step.
 */
#include "feedback/IndicationMov.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

void IndicationMov::Describe(ClassBuilder<IndicationMov>& c) {
  c.Field("MovementPos", &IndicationMov::MovementPos)
      .Field("Timer", &IndicationMov::Timer)
      .Field("Rot", &IndicationMov::Rot)
      .Field("Rotz", &IndicationMov::Rotz);
}

void IndicationMov::Start() {
  GameObject& hint = gameObject();
  tweens().MoveLocal(hint, MovementPos, Timer).SetLoops(-1);
  if (!Rot) return;
  // The x and y angles are carried over so that only z turns.
  const Vec3 e = hint.transform.localEulerAngles;
  tweens().RotateLocal(hint, {e.x, e.y, Rotz}, Timer).SetLoops(-1);
}

}  // namespace cakery

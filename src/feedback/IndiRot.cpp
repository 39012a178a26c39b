#include "feedback/IndiRot.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

void IndiRot::Describe(ClassBuilder<IndiRot>& c) {
  c.Field("zPos", &IndiRot::zPos).Field("Timer", &IndiRot::Timer).Field("Yoyo", &IndiRot::Yoyo);
}

void IndiRot::Start() {
  const Vec3 e = transform().localEulerAngles;
  // Yoyo picks the plain restarting loop; without it every loop turns on by the same angle.
  tweens().RotateLocal(gameObject(), {e.x, e.y, zPos}, Timer).SetLoops(-1, Yoyo ? LoopType::Restart : LoopType::Incremental);
}

}  // namespace cakery

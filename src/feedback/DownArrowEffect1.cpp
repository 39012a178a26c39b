/*
 * Tweens the object endlessly between its starting local position and height y_pos at z -1, with x
 * kept from Start.
 */
#include "feedback/DownArrowEffect1.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

void DownArrowEffect1::Describe(ClassBuilder<DownArrowEffect1>& c) { c.Field("y_pos", &DownArrowEffect1::y_pos); }

void DownArrowEffect1::Start() {
  const Vec3 at = transform().localPosition;
  tweens().MoveLocal(gameObject(), {at.x, y_pos, -1}, kSeconds).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
}

}  // namespace cakery

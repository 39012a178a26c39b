/*
 * Tweens the object endlessly between its starting world position and a point 0.2 lower at z -1.
 */
#include "feedback/DownArrowEffect.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

void DownArrowEffect::Start() {
  const Vec3 at = transform().position();
  tweens()
      .MoveWorld(gameObject(), {at.x, at.y - kDrop, -1}, kSeconds)
      .SetEase(Ease::OutSine)
      .SetLoops(-1, LoopType::Yoyo);
}

}  // namespace cakery

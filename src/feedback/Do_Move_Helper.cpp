/*
 * Waits out Delay in a sequence, then hands the object to a tween that does the moving.
 */
#include "feedback/Do_Move_Helper.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

void Do_Move_Helper::Describe(ClassBuilder<Do_Move_Helper>& c) {
  c.Field("Ping_Pong", &Do_Move_Helper::Ping_Pong)
      .Field("time", &Do_Move_Helper::time)
      .Field("Delay", &Do_Move_Helper::Delay)
      .Field("Item_Move", &Do_Move_Helper::Item_Move);
}

void Do_Move_Helper::Start() { StartSequence(MoveLater()); }

StepSequence Do_Move_Helper::MoveLater() {
  co_await Wait(Delay);
  TweenHandle move = tweens().MoveLocal(gameObject(), Item_Move, time);
  // -1 loops without end, each pass reversing the last; without Ping_Pong the tween plays once
  // with its default ease.
  if (Ping_Pong) move.SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
}

}  // namespace cakery

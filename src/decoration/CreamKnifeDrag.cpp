#include "decoration/CreamKnifeDrag.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

void CreamKnifeDrag::Describe(ClassBuilder<CreamKnifeDrag>& c) {
  c.Handler("OnEnableFalse", &CreamKnifeDrag::OnEnableFalse);
}

void CreamKnifeDrag::Start() { TakeRestingPlace(); }

void CreamKnifeDrag::TakeRestingPlace() {
  if (rested_) return;
  rested_ = true;
  GameObject& knife = gameObject();
  Pos = knife.transform.localPosition;
  Curr_Sp = knife.GetComponent<SpriteRenderer>();
  if (Curr_Sp) Sort = Curr_Sp->sortingOrder;
  if (!knife.children().empty()) Child_Sp = knife.children().front()->GetComponent<SpriteRenderer>();
}

void CreamKnifeDrag::OnPointerDown(const PointerEvent& e) {
  // A press in the frame the drag was added comes before its Start.
  TakeRestingPlace();
  // Caught on its way back: the finger takes it from where it is now.
  tweens().Kill(gameObject());
  Vec3 finger{e.world.x, e.world.y, 0};
  offset = transform().position() - finger;
  if (Curr_Sp) Curr_Sp->sortingOrder = kHeldOrder;
  if (Child_Sp) Child_Sp->sortingOrder = kHeldOrder + 1;
}

void CreamKnifeDrag::OnPointerDrag(const PointerEvent& e) {
  transform().SetPosition(Vec3{e.world.x, e.world.y, 0} + offset);
}

void CreamKnifeDrag::OnPointerUp(const PointerEvent&) {
  Ref<CreamKnifeDrag> self(this);
  tweens().JumpLocal(gameObject(), Pos, 1, 1, kReturnSeconds).OnComplete([self] {
    // The drag may have been taken off the knife while it was flying back.
    if (CreamKnifeDrag* drag = self.Get(); drag && !drag->IsDestroyPending()) drag->Landed();
  });
}

void CreamKnifeDrag::Landed() {
  transform().localPosition = Pos;
  if (Curr_Sp) Curr_Sp->sortingOrder = Sort;
  if (Child_Sp) Child_Sp->sortingOrder = Sort + 1;
}

void CreamKnifeDrag::OnEnableFalse() {
  if (Engine* running = engine()) running->Destroy(*this);
}

}  // namespace cakery

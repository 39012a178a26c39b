#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// Lets the player hold the knife: it follows the finger at the distance it was taken at, drawn above the cake, and
// hops back to its resting place when let go.
class CreamKnifeDrag : public Script {
 public:
  // The sorting orders the knife and its blade cream take while held.
  static constexpr int kHeldOrder = 50;
  static constexpr float kReturnSeconds = 0.3f;

  void Start() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

  // Takes the drag off the knife (at the end of this frame); the knife stays where it is.
  void OnEnableFalse();

  // The resting place (local position when the drag began) and the distance kept from the finger.
  Vec3 RestingPlace() const { return Pos; }
  Vec3 Offset() const { return offset; }

  static void Describe(ClassBuilder<CreamKnifeDrag>& c);

 private:
  // Notes the resting place and sorting orders, once: at Start, or at a press that comes first.
  void TakeRestingPlace();
  void Landed();

  bool rested_ = false;
  Vec3 offset;
  Vec3 Pos;
  int Sort = 0;
  Ref<SpriteRenderer> Child_Sp;
  Ref<SpriteRenderer> Curr_Sp;
};

}  // namespace cakery

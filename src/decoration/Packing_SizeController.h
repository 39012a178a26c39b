#pragma once

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// Fits the decorated cake into the packing view when the packing step opens: places and scales it, rescales the
// sprinkles and hides the decoration items that do not belong in the box.
class Packing_SizeController : public Script {
 public:
  // The size controller of the running scene, from the step's start.
  static Ref<Packing_SizeController> instance;

  Ref<GameObject> MainPbject;            // optional: the decorated cake
  Ref<GameObject> SprinkleObject;        // optional: its direct children are rescaled
  std::vector<Ref<GameObject>> AllItem;  // optional: hidden in the packing view
  Vec3 ItemScale{1, 1, 1};
  Vec3 Sprinklescale{1, 1, 1};
  Vec3 Main_ItemPos;

  // Sets instance and fits the cake into the packing view.
  void Start() override;
  // Hides the sprinkles; packing animations call it by name.
  void OnCheckPlayParticle();

  static void Describe(ClassBuilder<Packing_SizeController>& c);

 private:
  void FitMainObject();
};

}  // namespace cakery

#pragma once

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

// The cake animation of an in-scene ad panel: the cake drops in, its bone bobs, the creams and the ingredients
// grow in, and then the panel carrying AnimCom shows. The scene that showed this panel has already decided that
// an ad break is due, so the panel always shows.
class LoadingBetweenAd : public Script {
 public:
  Ref<GameObject> UpperCream;
  Ref<GameObject> LowerCream;
  Ref<GameObject> Ingre;
  Ref<GameObject> CakeBone1;
  Ref<GameObject> Cake;
  std::vector<Ref<GameObject>> AllCream;  // grown in this order
  Ref<GameObject> LoadingAdPanel;         // the panel carrying AnimCom

  void Start() override;

  static void Describe(ClassBuilder<LoadingBetweenAd>& c);

 private:
  StepSequence CakeAnimation();
};

}  // namespace cakery

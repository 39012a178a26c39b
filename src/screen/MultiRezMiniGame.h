#pragma once

#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/GameObject.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// The screen fitter of a scene with a background group, a character, a gift pack and a cake pack: the camera's
// half-height by aspect band, the background stretched on wide screens, and the packs moved in on 4:3 tablets.
class MultiRezMiniGame : public Script {
 public:
  Ref<Canvas> canvasObjScale;  // follows the height on 4:3 screens
  Ref<GameObject> BgParent;
  Ref<GameObject> charcter;
  Ref<GameObject> giftpack;
  Ref<GameObject> cakepack;

  void Awake() override;
  void Start() override;

  static void Describe(ClassBuilder<MultiRezMiniGame>& c);

 private:
  void FitFourThree();

  Ref<Camera> _cam;
};

}  // namespace cakery

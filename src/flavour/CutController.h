#pragma once

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

class KnifeHandler;
class Rigidbody2D;
class SoundSource;

// The strawberry cutting scene: each strawberry in turn jumps to the cutting spot, the knife comes in, and once
// the knife has chopped the pieces fall, the first is flung aside and the second turns into its slice. After the
// last one the tray carries the strawberries out and the scene hands off to the blending scene.
class CutController : public Script {
 public:
  static constexpr const char* kNextScene = "2.StrawberryBlend";

  Vec2 StarwberryPos;                         // world spot each strawberry jumps to
  Vec2 KnifePos;                              // world spot the knife rests at above the strawberry
  std::vector<Ref<GameObject>> Strawberries;  // cut in this order
  Ref<KnifeHandler> Knife;
  Ref<GameObject> CuttingTray;  // carries every strawberry away at the end
  Ref<SoundSource> EnterSound;  // each time the knife moves in

  // Clears the interstitial mark and starts with the first strawberry.
  void Start() override;
  // Brings the next strawberry and the knife in, or leaves the scene once every strawberry is cut.
  StepSequence Strawberry_Work();
  // The knife has chopped: the current strawberry falls apart.
  void OnKnife_Comp();

  static void Describe(ClassBuilder<CutController>& c);

 private:
  StepSequence KnifeCompWork();
  void CollectParts(GameObject& strawberry);
  void Enter(GameObject& strawberry);
  void Fling();

  std::vector<Ref<Rigidbody2D>> Parts;  // bodies among the current strawberry's children
  int Counter = 0;                      // index of the current strawberry
  Ref<GameObject> tempStawberrieChild;  // the slice shown in place of the second piece
};

}  // namespace cakery

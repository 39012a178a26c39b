#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

class BoxCollider2D;
class OnDown;
class SoundSource;
class SpriteRenderer;

// The egg step of the batter scene: the egg drops in, a first tap cracks it on the bowl rim, a second breaks it.
class EggController : public Script {
 public:
  Ref<GameObject> StartPos;  // marker: where the egg lands when it enters
  Ref<GameObject> CrackPos;  // marker: where the egg hits the rim at the first tap
  Ref<GameObject> OpenPos;   // marker: where the cracked egg waits for the second tap
  std::string CrackeSp;      // the cracked-egg picture
  Ref<GameObject> Egg;       // the egg that moves; hidden when it breaks
  Ref<SpriteRenderer> EggSp;
  Ref<GameObject> EggIndi;    // tap hint
  Ref<GameObject> EggAnim;    // the breaking animation, inactive until the second tap
  Ref<BoxCollider2D> EggCol;  // touch area, on only while a tap is expected
  Ref<SoundSource> EggClick;
  Ref<SoundSource> EggBreak;
  Ref<SoundSource> EnterSound;
  Event OnComplete;     // raised once, 0.4 s after the egg breaks
  Ref<OnDown> EggDown;  // the egg's press relay; the second-tap handler is added to it at run time

  // Runs the entry sequence the first time the object is active.
  void Awake() override;
  // First tap: the scene binds the egg's first press here.
  void EggWork();
  // Second tap: added to EggDown's press event once the egg is cracked, never bound in the scene.
  void EggClick2();

  static void Describe(ClassBuilder<EggController>& c);

 private:
  StepSequence EggEnter();
  StepSequence CrackWork();
  StepSequence BreakWork();

  bool tapped_ = false;          // the first tap was taken
  bool secondAttached_ = false;  // EggClick2 is on EggDown already
  bool broken_ = false;
};

}  // namespace cakery

#pragma once

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

class ParticleEmitter;
class SoundSource;
class UIImage;

// The flour step of the batter scene: holding the sieve shakes flour into the bowl until the heap is full.
class StainerController : public Script {
 public:
  static constexpr float kFullHeight = 0.6f;        // bowl heap height scale that counts as full
  static constexpr float kSieveShrinkRate = 0.19f;  // per second of sieving
  static constexpr float kBowlGrowRate = 0.18f;     // per second of sieving
  static constexpr float kBarSeconds = 3.3f;        // seconds of sieving that fill the bar

  Ref<GameObject> Stainer;       // the sieve, with the collider that receives the press
  Ref<GameObject> StainerFlour;  // flour in the sieve; its height scale shrinks
  Ref<GameObject> BowlFlour;     // heap in the bowl; its height scale grows
  Ref<GameObject> destPos;       // marker: where the sieve jumps to at the end
  Ref<GameObject> Indi;          // press hint
  Ref<ParticleEmitter> FlourPar;
  Event OnComplete;               // raised once, when the step finishes
  Ref<SoundSource> StainerSound;  // plays while the sieve is held
  Ref<GameObject> bar;            // progress bar, shown when the step begins
  Ref<UIImage> fillBar;           // its fill, kept within 0 to 1

  // Runs the entry sequence the first time the object is active.
  void Awake() override;
  // Sieves while the bowl is not full; finishes on a full bowl.
  void Update() override;
  // The sieve's press: starts sieving, or finishes when the bowl is full.
  void OnStainerDown();
  // The sieve's release: pauses sieving, or finishes when the bowl is full.
  void OnStainerUp();

  bool IsFlouring() const { return flouring; }
  bool IsDone() const { return done_; }

  static void Describe(ClassBuilder<StainerController>& c);

 private:
  StepSequence StainerEnter();
  bool BowlFull() const;
  void StopSieving();
  void Finish();

  bool flouring = false;  // held and the bowl not yet full
  bool done_ = false;
};

}  // namespace cakery

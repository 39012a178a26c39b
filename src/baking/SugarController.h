#pragma once

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

class BoxCollider2D;
class ParticleEmitter;
class SoundSource;

// A box of sugar tapped once to tilt and pour into a bowl; shared by the batter scene and the caramel scene.
class SugarController : public Script {
 public:
  Ref<GameObject> BowlSugar;  // the heap in the bowl; grows from the scene's scale to 1
  Ref<GameObject> SugarBox;   // the box that enters, tilts, pours, tilts back and leaves
  Ref<GameObject> SugarPos;   // marker: where the box lands
  Ref<GameObject> ExiPos;     // marker: where the box jumps to when it leaves
  Ref<ParticleEmitter> SugarPar;
  Ref<GameObject> Indi;  // tap hint
  // The box's touch area, named "_SugarBox" in scene files (a leading underscore and capital is reserved in C++).
  Ref<BoxCollider2D> SugarBoxArea;
  Event OnComplete;            // raised once at the end of the pour
  Ref<SoundSource> DropSound;  // plays while sugar falls
  Ref<SoundSource> EnterSound;

  // Runs the entry sequence the first time the object is active.
  void Awake() override;
  // The box's press: starts the pour.
  void OnSugarDown();

  static void Describe(ClassBuilder<SugarController>& c);

 private:
  StepSequence SugarEnter();
  StepSequence SugarPour();

  bool pouring_ = false;  // one pour only, whatever the collider says
};

}  // namespace cakery

#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

class BoxCollider2D;
class SoundSource;

// The caramel cone scene: the bowl of caramel hops in, a tap pours it into the piping cone, and a tap on the
// filled cone ties it; the tied cone hops away and the batter scene follows, with an interstitial due.
class CaramelCone : public Script {
 public:
  static constexpr const char* kNextScene = "BatterMake";
  static constexpr float kConeFullScale = 0.7f;  // of the caramel in the cone, filled from the tip

  Ref<GameObject> Bowl;
  Ref<GameObject> BowlCaramel;  // shrinks while pouring
  Ref<GameObject> Cone;         // swapped for ReadyCone when tapped
  Ref<GameObject> ConeCaramel;  // grows while pouring
  Ref<GameObject> BowlPos;      // marker: its local position is where the bowl lands
  Ref<GameObject> BowlIndi;
  Ref<GameObject> ConeIndi;
  Ref<BoxCollider2D> BowlCol;  // both touch areas come off in the scene
  Ref<BoxCollider2D> ConeCol;
  Ref<GameObject> PourAnim;   // the stream, left on once the bowl has poured
  Ref<GameObject> ReadyCone;  // the tied cone
  Ref<SoundSource> EnterSound;
  Ref<SoundSource> ConeClick_sound;
  Ref<SoundSource> PourSound;

  // The bowl hops in and waits for its tap.
  void Start() override;
  // The bowl: pours the caramel into the cone, once.
  void bowlClick();
  // The filled cone: ties it and leaves for the batter scene, once.
  void ConeClick();

  static void Describe(ClassBuilder<CaramelCone>& c);

 private:
  StepSequence BowlEnter();
  StepSequence BowlWork();
  StepSequence ConeWork();

  bool bowlPoured_ = false;  // each tap step runs once, however many presses reach it in one frame
  bool coneTied_ = false;
};

}  // namespace cakery

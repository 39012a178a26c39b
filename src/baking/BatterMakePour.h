#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

class BoxCollider2D;
class SoundSource;

// The pouring step of the batter scene: the mold slides in, the bowl hops over it, one tap pours the batter, and
// the scene leaves through the loading scene for SceneName (the oven).
class BatterMakePour : public Script {
 public:
  static constexpr double kEnterSeconds = 0.8;  // until the bowl takes a tap
  static constexpr double kPourSeconds = 4.6;   // from the tap to the scene change

  Ref<GameObject> MakeProcess;  // the earlier steps' objects, hidden when this step begins
  Ref<GameObject> BowlPos;      // marker: its world position is the bowl's pouring position
  Ref<GameObject> Bowl;         // top level, carries BowlCol
  Ref<GameObject> Mold;
  Ref<GameObject> Batter_InMold;  // grows to 1.1
  Ref<GameObject> Batter_InBowl;  // shrinks to 0
  Ref<GameObject> ExitPos;        // marker: its world position is where the bowl leaves to
  Ref<GameObject> PourPar;        // the batter stream, from the pour until the bowl is upright again
  std::string SceneName;          // opened after the loading scene
  Ref<SoundSource> PourSound;
  Ref<SoundSource> EnterSound;
  Ref<BoxCollider2D> BowlCol;  // off until the bowl is in place, off again from the tap

  // Runs the entry the first time the object is active.
  void Awake() override;
  // The bowl's press: tilts it and pours; later presses are ignored.
  void OnBowlClick();

  static void Describe(ClassBuilder<BatterMakePour>& c);

 private:
  StepSequence Enter();
  StepSequence Pour();
  void TiltBowl(float angle);
  void DrainStream();
  void HandOff();

  bool poured_ = false;
};

}  // namespace cakery

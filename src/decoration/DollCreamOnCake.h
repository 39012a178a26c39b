#pragma once

#include "decoration/CreamKnifeScene.h"
#include "platform/audio/SoundSource.h"

namespace cakery {

// The doll cake's creaming: the first cake layer slides in without a sound, the bowl jumps in and slides away, the
// player spreads the cream with the knife; then the knife flies off, the second layer drops onto the cream, the
// plate slides out and the cutting of the stacked cake begins.
class DollCreamOnCake : public CreamKnifeScene {
 public:
  static constexpr float kLayerLandY = 3.61f;
  static constexpr float kPlateOutX = -12;

  Ref<GameObject> CakeBake2;     // the second cake layer; inactive until the cream is done
  Ref<GameObject> CreamingMode;  // everything of the creaming
  Ref<GameObject> CuttingMode;   // everything of the cutting; inactive until the creaming is over
  Ref<SoundSource> LayerSound;   // the thud of the second layer landing; may be empty

  DollCreamOnCake() : CreamKnifeScene(BowlLeaves::Straight) {}

  static void Describe(ClassBuilder<DollCreamOnCake>& c);

 private:
  StepSequence OnNextScene() override;
};

}  // namespace cakery

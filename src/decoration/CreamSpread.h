#pragma once

#include "platform/audio/SoundSource.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

// Pipes a cream onto the cake the first time its object becomes active: the cone lands, squeezes, the two cream
// layers grow, the cone flies off and OnComp is raised, 3 s in all.
class CreamSpread : public Script {
 public:
  // Seconds from activation to OnComp.
  static constexpr double kRoutineSeconds = 3.0;

  Ref<GameObject> TopCream;      // grows to full uniform size; start it small
  Ref<GameObject> BottomCream;   // grows in height only; start its y scale small
  Ref<GameObject> Cone;          // the piping cone; inactive until the routine starts
  Ref<GameObject> ConeBone1;     // one side of the cone; moves 0.3 left while squeezing
  Ref<GameObject> ConeBone2;     // the other side; moves 0.3 right
  Vec3 ConePos;                  // the cone's landing place, in its parent's space
  Ref<ParticleEmitter> ConePar;  // the cream stream from the cone
  Event OnComp;                  // raised once, at the end of the routine
  Ref<SoundSource> SpreadCream;  // the piping sound

  // Starts the piping routine on the first activation only.
  void OnEnable() override;
  // True once the routine has started; it never runs twice.
  bool HasPiped() const { return piped_; }

  static void Describe(ClassBuilder<CreamSpread>& c);

 private:
  StepSequence Pipe();

  bool piped_ = false;
};

}  // namespace cakery

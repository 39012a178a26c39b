#pragma once

#include "platform/audio/SoundSource.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/mask/EraseMaskSurface.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

// The cream surface over the cake: starts with no cream showing, the player's strokes paint it in, and once less
// than a fifth of it is left bare the rest fills in at once and OnDone is raised.
class DrawHandler : public Script {
 public:
  // The bare fraction below which (strictly) the cream counts as done.
  static constexpr float kDoneBelow = 0.2f;

  Ref<EraseMaskSurface> _EraseMask;       // the cream surface laid over the cake; its picture is the cream
  Ref<EraseMaskSurface> EraseMask_Erase;  // the surface whose reports count; the cream surface when not set
  Event OnDone;                           // raised once, when the cream is complete
  Ref<SoundSource> CreamSound;            // the spreading sound

  // Starts RestoreTexture and listens to the surface's reports.
  void Start() override;
  void OnDestroy() override;

  // Puts the surface in restore mode and, a frame later, erases it all, so strokes paint the cream in.
  StepSequence RestoreTexture();

  bool Prepared() const { return prepared_; }
  bool Done() const { return done_; }

  static void Describe(ClassBuilder<DrawHandler>& c);

 private:
  void RMaskProgress(float progress);
  EraseMaskSurface* Reporter() const;
  void StopListening();

  int subscription_ = 0;
  Ref<EraseMaskSurface> subscribedTo_;
  bool prepared_ = false;
  bool done_ = false;
};

}  // namespace cakery

#pragma once

#include <string>
#include <vector>

#include "decoration/Packing_Controller.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

// The gift's closing moment once the cake is packed: the player first sees the finished cake in its open box,
// then the lid of the chosen box comes down with a thud, and only then does the scene complete.
class GiftLid : public Script {
 public:
  static constexpr float kDropSeconds = 0.35f;

  Ref<Packing_Controller> Packing;       // whose chosen box the lid matches
  Ref<SpriteRenderer> Lid;               // inactive until it comes down
  std::vector<std::string> LidPictures;  // per box, in the packing's box order
  Vec3 ClosedPosition;                   // the lid's local place on the box
  float DropHeight = 3;                  // how far above its place the lid starts
  double LookSeconds = 1.5;              // the finished cake, open, before the lid comes
  double ClosedSeconds = 0.6;            // the closed gift before OnClosed
  Ref<SoundSource> LidSound;
  Event OnLook;     // the look begins
  Event OnLidDown;  // the lid has landed: happy faces over the gift
  Event OnClosed;   // the gift is closed: the scene completes

  // Starts the moment; bound to the packing's completion. A second call while it runs does nothing.
  void Close();
  bool Closing() const { return closing_; }

  static void Describe(ClassBuilder<GiftLid>& c);

 private:
  StepSequence CloseSequence();
  const std::string* PictureForChosenBox() const;

  bool closing_ = false;
};

}  // namespace cakery

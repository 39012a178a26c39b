#pragma once

#include <string>

#include "platform/audio/SoundSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

class CreamKnifeDrag;

// The cream scene: the plate slides in, the bowl jumps in, the knife takes up cream four times and is handed to the
// player; once the cream is done the knife and the plate leave and the next scene opens through the loading scene.
class CreamOnCake : public Script {
 public:
  static constexpr const char* kNextScene = "4.CreamDecor";
  static constexpr int kExitVibrationMs = 10;

  Ref<GameObject> CreamBowl;   // jumps in and out
  Ref<GameObject> Knife;       // starts under another object; carries a sprite and a collider to be dragged by
  Ref<GameObject> CreamKnife;  // the cream on the knife's blade; grows while the knife takes up cream
  Ref<GameObject> Plate;       // the plate with the cake; slides in and out along its local x
  std::string sceneName = kNextScene;
  Ref<SoundSource> EnterSound;  // played when the plate slides in

  // Runs the entry sequence.
  void Start() override;
  // The cream is done: the knife stops following the finger, then the knife and plate leave and the scene hands off.
  // Only the first call counts; one that comes during the entry takes effect when the entry is over.
  void OnComplete();

  // The knife's drag while the player may move it; empty before the hand-over and after completion.
  CreamKnifeDrag* KnifeDrag() const { return knifeDrag_.Get(); }
  bool Completed() const { return completed_; }

  static void Describe(ClassBuilder<CreamOnCake>& c);

 private:
  StepSequence Entry();
  StepSequence OnNextScene();
  void HandOverKnife();

  Ref<CreamKnifeDrag> knifeDrag_;
  bool handedOver_ = false;
  bool completed_ = false;
};

}  // namespace cakery

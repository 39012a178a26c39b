#pragma once

#include <string>

#include "decoration/CreamKnifeScene.h"
#include "platform/audio/SoundSource.h"

namespace cakery {

// The cream scene: the plate slides in with a swoosh, the bowl jumps in and out again, the knife is handed to the
// player; once the cream is done the knife and the plate leave and the next scene opens through the loading scene.
class CreamOnCake : public CreamKnifeScene {
 public:
  static constexpr const char* kNextScene = "4.CreamDecor";
  static constexpr int kExitVibrationMs = 10;

  std::string sceneName = kNextScene;
  Ref<SoundSource> EnterSound;  // played when the plate slides in

  CreamOnCake() : CreamKnifeScene(BowlLeaves::ByJump) {}

  static void Describe(ClassBuilder<CreamOnCake>& c);

 private:
  void PlateComingIn() override;
  StepSequence OnNextScene() override;
};

}  // namespace cakery

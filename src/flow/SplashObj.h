#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/core/UIImage.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

// The splash screen: resets the per-launch state, fills its bar over four seconds, picks the frame rate for the
// device, asks for the banner and opens the main menu. It also holds the statics scenes hand over to each other.
class SplashObj : public Script {
 public:
  static constexpr double kBarSeconds = 4.0;
  static constexpr int kLowMemoryMb = 3000;
  static constexpr const char* kMainMenu = "Mainmenu";

  // The scene the loading scene opens next.
  static std::string LoadScene;
  // Doll-cake variant of the level being played: 0 pink, 1 yellow, 2 blue, 3 second yellow.
  static int DollCake_Num;
  // Anchored y the selection screen's cake list slides to when it opens.
  static float Cont_Pos;

  // The progress bar, filled from its scene value to 1.
  Ref<UIImage> FillBar;

  void Awake() override;

  // 30 frames per second for devices with at most 3000 MB of memory, 60 above.
  static int FrameRateFor(int memoryMb);

  static void Describe(ClassBuilder<SplashObj>& c);

 private:
  StepSequence Splash();
};

}  // namespace cakery

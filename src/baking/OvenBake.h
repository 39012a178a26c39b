#pragma once

#include <string>
#include <vector>

#include "ads/AdBreaks.h"
#include "flow/VibrationPulse.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

class BoxCollider2D;
class SoundSource;
class SpriteRenderer;

// The oven scene: the mold slides in, the player taps the door open and the mold in, the oven bakes on its own
// (with an ad break when the remote settings ask for one), then the door opens, the baked cake comes out and the
// scene hands off to the level's after-bake scene through the loading scene.
class OvenBake : public Script {
 public:
  static constexpr double kTimerSeconds = 1.2;
  static constexpr int kPulseMs = 8;
  static constexpr const char* kPlacement = "OvenScene";

  // The oven of the running scene, set when it starts; the ad panel resumes the bake through it.
  static Ref<OvenBake> instance;

  Ref<SpriteRenderer> OvenDoor;
  Ref<SpriteRenderer> CookedCake;  // starts transparent
  Ref<SpriteRenderer> OldCake;
  Ref<SpriteRenderer> TempIndi;
  std::string Open;  // door pictures: open, closed and off, closed and running
  std::string Close;
  std::string On;
  Ref<BoxCollider2D> _OvenDoor;
  Ref<BoxCollider2D> _CakeMold;
  Ref<GameObject> CakeMold;
  Ref<GameObject> Fan;
  Ref<GameObject> Cooked_Cake;
  Ref<GameObject> Knob;
  Ref<GameObject> OvenIndi;  // hint on the door
  Ref<GameObject> MoldIndi;  // hint on the mold
  Ref<GameObject> GreenLight;
  Ref<GameObject> Temp;
  std::vector<std::string> TempSp;  // the temperature display's pictures
  Ref<GameObject> Clock;
  Ref<GameObject> AdSplash;  // carries the ad panel
  Ref<SoundSource> EnterSound;
  Ref<SoundSource> CloseDoorSound;
  Ref<SoundSource> OpenDoorSound;
  Ref<SoundSource> OvenReadySound;
  Ref<SoundSource> OvenWorkSound;

  // The oven's ad break is pending: set when the bake shows the ad panel, cleared when AnimCom takes it and at
  // every oven scene start.
  static bool OvenAd;
  // Seconds the bake timer waits; every continuation sets it before starting the timer.
  static double bakeTimer;
  // The oven's ad break, as the ad panel's AnimCom takes it.
  static AdBreak AdBreakPoint();

  // Takes instance, clears OvenAd and slides the mold in.
  void Start() override;

  // Door press: opens the door and moves on to the mold.
  void OvenDoorOpen();
  // Mold press: starts the bake.
  void CakeMoldClick();
  // Hides the ad panel and starts the bake timer; the ad panel calls it after the break, the bake itself when
  // there is none.
  void AfterAdOvenContinue();
  // Starts the pulse loop, which runs until the oven stops.
  void Loopibration();

  // Whether the pulse loop is told to stop.
  bool VibrationStopped() const { return StopVibrate; }

  static void Describe(ClassBuilder<OvenBake>& c);

 private:
  StepSequence Entry();
  StepSequence OvenWork();
  StepSequence BakeTimer();
  StepSequence TempFlicker();
  void AdDecision();
  void StartOven();
  void StopOven();
  void HandOff();

  bool StopVibrate = false;
  VibrationPulse pulse_;
};

}  // namespace cakery

#pragma once

#include <string>
#include <vector>

#include "ads/AdBreaks.h"
#include "flow/VibrationPulse.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

class BoxCollider2D;
class FrameAnimator;
class SoundSource;
class SpriteRenderer;
class UIImage;

// The whisking step of the batter scene: the player picks the mixer or the whisk, then holds it in the bowl until
// the batter shows its finished frame "17"; the release after that ends the step, with an ad break when the scene
// has a splash for it.
class MixerWiskController : public Script {
 public:
  static constexpr float kToolMoveSeconds = 0.4f;
  static constexpr double kFillSeconds = 4.75;  // of holding, to fill the bar
  static constexpr int kPulseMs = 8;
  static constexpr const char* kFinishedFrame = "17";

  // The running whisking step, set when it starts; the ad panel resumes the step through it.
  static Ref<MixerWiskController> instance;
  // The whisking ad break is pending: set when the step shows its splash, cleared when AnimCom takes it.
  static bool AfterWisk;
  // The whisking ad break, as the ad panel's AnimCom takes it.
  static AdBreak AdBreakPoint();

  Ref<GameObject> Mixer;
  Ref<GameObject> Wisk;
  Ref<GameObject> Indi;          // press hint while a tool waits
  Ref<GameObject> ExitPos;       // marker: its local position is where both tools jump out to
  Ref<GameObject> Bowl;          // slides out at the end
  Ref<FrameAnimator> Batter;     // the batter's frames, enabled only while a tool is held
  Ref<FrameAnimator> MixerAnim;  // the running mixer, enabled only while the mixer is held
  Ref<SpriteRenderer> BatterSp;  // shows "17" when the batter is finished
  Ref<SpriteRenderer> MixerOnOfBtn;
  std::string OffBtn;  // switch picture, off
  std::string OnBtn;   // switch picture, on
  Ref<GameObject> GreenLight;
  Ref<BoxCollider2D> MixerCol;
  Ref<BoxCollider2D> WiskCol;
  std::vector<Ref<GameObject>> itemToFalse;  // hidden once whisking is complete
  Vec3 Whisk_Pos;
  Vec3 Blender_Pos;
  Event OnComplete;         // raised once, at the end of the bowl exit
  bool StopVibrate = true;  // while false the vibration loop pulses every frame
  Ref<SoundSource> WiskSound;
  Ref<SoundSource> MixerSound;
  Ref<GameObject> Bar;
  Ref<UIImage> fillbar;       // 0..1, grows while a tool is held
  Ref<GameObject> AdsSplash;  // optional: without it the step goes on without an ad break

  // Step start: takes instance and shows the bar.
  void Awake() override;
  // Grows the bar while a tool is held.
  void Update() override;

  // Tool choice from the tool buttons: "Mixer" or "Wisk".
  void OnBtnClick(std::string Name);
  // Press on either tool; the chosen tool reacts.
  void OnToolDown();
  // Release of that press; completes the whisking when the batter shows "17".
  void OnToolUp();
  // After the ad break (or at once without a splash): hides the splash and sends the bowl out; once, and only after
  // the finishing release.
  void AfterAdWisk();
  // Starts the pulse loop, which runs until StopVibrate is set.
  void Loopibration();

  // The tool named by the last choice, "Wisk" until one is made.
  const std::string& ChosenTool() const { return ToolName; }
  // A tool is held: the bar fills and the batter turns.
  bool IsFilling() const { return filling; }

  static void Describe(ClassBuilder<MixerWiskController>& c);

 private:
  StepSequence Ready();
  void Complete();
  StepSequence BowlExit();
  void StartToolMotion(GameObject& tool, float angle);
  void StopTools();

  std::string ToolName = "Wisk";
  bool filling = false;
  bool completed_ = false;  // the finishing release was taken; later releases do nothing
  bool exiting_ = false;    // the bowl exit has begun; AfterAdWisk runs it once
  VibrationPulse pulse_;
};

}  // namespace cakery

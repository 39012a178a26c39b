/*
 * Runs the whisking step through four states: tool chosen, tool held, finished, leaving.
 * OnBtnClick brings a tool in and Ready opens the colliders; OnToolDown and OnToolUp then switch
 * motion, sound, vibration and the batter's frames on and off together. A release on the finished
 * frame leads through Complete, the ad break and AfterAdWisk to BowlExit, which raises OnComplete.
 * The batter's picture decides when the step is finished; the bar only shows progress.
 */
#include "baking/MixerWiskController.h"

#include <algorithm>
#include <filesystem>

#include "ads/InSceneAdBreak.h"
#include "platform/animation/FrameAnimator.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Collider2D.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Time.h"
#include "platform/core/UIImage.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

bool MixerWiskController::AfterWisk = false;
Ref<MixerWiskController> MixerWiskController::instance;

namespace {

constexpr float kRockSeconds = 0.3f;
constexpr float kToolRockX = 0.55f;
constexpr float kMixerAngle = 26;
constexpr float kWiskAngle = 36;
constexpr float kSettleSeconds = 0.1f;
constexpr float kExitJumpHeight = 3;
constexpr float kExitJumpSeconds = 0.3f;

// "17" for "art/batter/17.svg".
std::string ImageName(const std::string& path) { return std::filesystem::path(path).stem().string(); }

}  // namespace

AdBreak MixerWiskController::AdBreakPoint() {
  // The callback looks instance up when it is called, so a break that ends after the step is gone
  // does nothing.
  return {"MixerWiskController", &AfterWisk, "AfterWisking", "Ad Showed Wisking", [] {
            if (MixerWiskController* whisking = instance.Get()) whisking->AfterAdWisk();
          }};
}

void MixerWiskController::Describe(ClassBuilder<MixerWiskController>& c) {
  c.Field("Mixer", &MixerWiskController::Mixer)
      .Field("Wisk", &MixerWiskController::Wisk)
      .Field("Indi", &MixerWiskController::Indi)
      .Field("ExitPos", &MixerWiskController::ExitPos)
      .Field("Bowl", &MixerWiskController::Bowl)
      .Field("Batter", &MixerWiskController::Batter)
      .Field("MixerAnim", &MixerWiskController::MixerAnim)
      .Field("BatterSp", &MixerWiskController::BatterSp)
      .Field("MixerOnOfBtn", &MixerWiskController::MixerOnOfBtn)
      .Field("OffBtn", &MixerWiskController::OffBtn)
      .Field("OnBtn", &MixerWiskController::OnBtn)
      .Field("GreenLight", &MixerWiskController::GreenLight)
      .Field("MixerCol", &MixerWiskController::MixerCol)
      .Field("WiskCol", &MixerWiskController::WiskCol)
      .Field("itemToFalse", &MixerWiskController::itemToFalse)
      .Field("Whisk_Pos", &MixerWiskController::Whisk_Pos)
      .Field("Blender_Pos", &MixerWiskController::Blender_Pos)
      .Field("OnComplete", &MixerWiskController::OnComplete)
      .Field("StopVibrate", &MixerWiskController::StopVibrate)
      .Field("WiskSound", &MixerWiskController::WiskSound)
      .Field("MixerSound", &MixerWiskController::MixerSound)
      .Field("Bar", &MixerWiskController::Bar)
      .Field("fillbar", &MixerWiskController::fillbar)
      .Field("AdsSplash", &MixerWiskController::AdsSplash)
      .Handler("OnBtnClick", &MixerWiskController::OnBtnClick)
      .Handler("OnToolDown", &MixerWiskController::OnToolDown)
      .Handler("OnToolUp", &MixerWiskController::OnToolUp)
      .Handler("AfterAdWisk", &MixerWiskController::AfterAdWisk)
      .Handler("Loopibration", &MixerWiskController::Loopibration);
}

void MixerWiskController::Awake() {
  instance = this;
  if (Bar) Bar->SetActive(true);
}

void MixerWiskController::Update() {
  if (!filling || !fillbar) return;
  // One second of holding adds 1 / 4.75, about 0.21. A release keeps the amount, so the next hold
  // continues from there, and the clamp stops it at 1.
  fillbar->fillAmount =
      std::clamp(static_cast<float>(fillbar->fillAmount + time().deltaTime / kFillSeconds), 0.0f, 1.0f);
}

void MixerWiskController::OnBtnClick(std::string Name) {
  if (completed_) return;  // the tools have flown out for good
  ToolName = std::move(Name);
  if (ToolName == "Mixer") tweens().MoveLocal(*Mixer, Blender_Pos, kToolMoveSeconds).SetEase(Ease::OutBounce);
  if (ToolName == "Wisk") tweens().MoveLocal(*Wisk, Whisk_Pos, kToolMoveSeconds).SetEase(Ease::OutBounce);
  StartSequence(Ready());
}

StepSequence MixerWiskController::Ready() {
  co_await Wait(kToolMoveSeconds);
  // Each choice starts its own Ready. With choices at 0 and 0.3 s and a press at 0.5 s, the second
  // Ready wakes at 0.7 s and must not bring the hint back over a held tool.
  if (filling || completed_) co_return;  // a press already took the tool
  if (Indi) Indi->SetActive(true);
  // Both colliders go on whichever tool was chosen; OnToolDown goes by ToolName, not by the tool
  // pressed.
  WiskCol->SetEnabled(true);
  MixerCol->SetEnabled(true);
}

void MixerWiskController::OnToolDown() {
  if (filling || completed_) return;
  filling = true;
  if (Indi) Indi->SetActive(false);
  tweens().Fade(*BatterSp, 1, 0.5f);
  // Cleared before the loop starts, because the loop pulses only while this is false.
  StopVibrate = false;
  Loopibration();
  if (ToolName == "Mixer") {
    MixerAnim->SetEnabled(true);
    GreenLight->SetActive(true);
    MixerOnOfBtn->image = OnBtn;
    StartToolMotion(*Mixer, kMixerAngle);
    MixerSound->Play();
  }
  if (ToolName == "Wisk") {
    StartToolMotion(*Wisk, kWiskAngle);
    WiskSound->Play();
  }
  Batter->SetEnabled(true);
}

void MixerWiskController::StartToolMotion(GameObject& tool, float angle) {
  // Both tweens repeat without end, so only the Kill in StopTools stops them. The swing is
  // measured from where the tool is at the press: from x = 1 it runs between 1 and 1.55.
  tweens().RotateLocal(tool, Vec3{0, 0, angle}, kRockSeconds).SetLoops(-1, LoopType::Yoyo);
  tweens().MoveLocalX(tool, tool.transform.localPosition.x + kToolRockX, kRockSeconds).SetLoops(-1, LoopType::Yoyo);
}

void MixerWiskController::Loopibration() { pulse_.Start(*this, StopVibrate, kPulseMs); }

void MixerWiskController::OnToolUp() {
  if (!filling || completed_) return;
  filling = false;
  StopTools();
  // The picture at the moment of release counts. "art/batter/17.svg" finishes the step; on another
  // frame the hint returns and the player has to hold again.
  if (ImageName(BatterSp->image) != kFinishedFrame) {
    if (Indi) Indi->SetActive(true);
    return;
  }
  // Set before Complete, which may reach AfterAdWisk at once when there is no splash; AfterAdWisk
  // returns early while this is false.
  completed_ = true;
  Vec3 out = ExitPos->transform.localPosition;
  tweens().JumpLocal(*Wisk, out, kExitJumpHeight, 1, kExitJumpSeconds);
  tweens().JumpLocal(*Mixer, out, kExitJumpHeight, 1, kExitJumpSeconds);
  Complete();
}

void MixerWiskController::StopTools() {
  // The endless tweens have to go before the angles are reset below, or they would go on turning
  // the tool. Both tools are treated alike, so it does not matter which was held.
  tweens().Kill(*Mixer);
  GreenLight->SetActive(false);
  MixerOnOfBtn->image = OffBtn;
  tweens().Kill(*Wisk);
  Batter->SetEnabled(false);
  StopVibrate = true;
  WiskSound->Stop();
  MixerSound->Stop();
  MixerAnim->SetEnabled(false);
  Mixer->transform.localEulerAngles = {};
  Wisk->transform.localEulerAngles = {};
  tweens().MoveLocal(*Wisk, Whisk_Pos, kSettleSeconds);
  tweens().MoveLocal(*Mixer, Blender_Pos, kSettleSeconds);
}

void MixerWiskController::Complete() {
  for (Ref<GameObject>& item : itemToFalse)
    if (item) item->SetActive(false);
  // The step can be resumed by this lambda or by the callback in AdBreakPoint. Both end in
  // AfterAdWisk, where exiting_ lets only the first through.
  InSceneAdBreak::Begin(AdBreakPoint(), AdsSplash.Get(), [this] { AfterAdWisk(); });
}

void MixerWiskController::AfterAdWisk() {
  // Only the finished step goes on, and only once, whoever calls.
  if (!completed_ || exiting_) return;
  exiting_ = true;
  if (AdsSplash) AdsSplash->SetActive(false);
  StartSequence(BowlExit());
}

StepSequence MixerWiskController::BowlExit() {
  co_await Wait(0.5);
  tweens().MoveLocalX(*Bowl, 10, 0.5f).SetEase(Ease::InBounce);
  // Matches the 0.5 s slide, so OnComplete is raised once the bowl is out, 1 s after AfterAdWisk.
  co_await Wait(0.5);
  OnComplete.Invoke();
}

}  // namespace cakery

/*
 * Runs the blending step as a chain in which one stage opens the next. Entry turns Generator on,
 * Update then turns hold time into spawns, and StrawInst counts them until the bar is full, when
 * it turns Generator off and starts CreamFill. CreamFill ends by enabling the button's touch area,
 * and its click starts FinalWork, which leaves for the next scene. Tweens run alongside the
 * sequences, so the waits have to cover the tweens that later steps depend on.
 */
#include "flavour/BlenderController.h"

#include <algorithm>

#include "flow/AdTimer.h"
#include "flow/SceneHandoff.h"
#include "platform/animation/TransformAnimator.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Camera.h"
#include "platform/core/Collider2D.h"
#include "platform/core/Engine.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UIImage.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

namespace {
constexpr float kMinSpawnScale = 0.5f;
constexpr float kMaxSpawnScale = 0.65f;
constexpr float kCreamBoxAwayX = 10;
constexpr float kCapRestY = 6.673f;
constexpr float kBlenderAwayX = 11;
const Vec3 kPourTilt{0, 0, 113};
const Vec3 kButtonOn{0, 0, -90};
}  // namespace

void BlenderController::Describe(ClassBuilder<BlenderController>& c) {
  c.Field("StrawberryTemplate", &BlenderController::StrawberryTemplate)
      .Field("HandIndi", &BlenderController::HandIndi)
      .Field("StrawParent", &BlenderController::StrawParent)
      .Field("Bar", &BlenderController::Bar)
      .Field("HandIndi2", &BlenderController::HandIndi2)
      .Field("_cam", &BlenderController::_cam)
      .Field("FillBar", &BlenderController::FillBar)
      .Field("CreamBox", &BlenderController::CreamBox)
      .Field("BoxPos", &BlenderController::BoxPos)
      .Field("MilkJar", &BlenderController::MilkJar)
      .Field("Cap", &BlenderController::Cap)
      .Field("Blender", &BlenderController::Blender)
      .Field("_MilkJar", &BlenderController::_MilkJar)
      .Field("CreamPar", &BlenderController::CreamPar)
      .Field("BlenderBtn", &BlenderController::BlenderBtn)
      .Field("MilkJarSp", &BlenderController::MilkJarSp)
      .Field("ShakeColor", &BlenderController::ShakeColor)
      .Field("FinalSp", &BlenderController::FinalSp)
      .Field("OffBtn", &BlenderController::OffBtn)
      .Field("OffSp", &BlenderController::OffSp)
      .Field("OnSp", &BlenderController::OnSp)
      .Field("EnterSound", &BlenderController::EnterSound)
      .Field("BlenderSound", &BlenderController::BlenderSound)
      .Field("CreamSound", &BlenderController::CreamSound)
      .Handler("BlenderBtn_Click", &BlenderController::BlenderBtn_Click);
}

void BlenderController::Start() { StartSequence(Entry()); }

StepSequence BlenderController::Entry() {
  tweens().MoveLocalX(*Blender, 0, 0.4f);
  EnterSound->Play();
  co_await Wait(0.4);
  _cam = input().MainCamera();
  delay = kSpawnInterval;
  counter = 0;
  // Opens the gate in Update, so it comes after delay and counter are set; a delay still at 0
  // would let a held pointer spawn on every frame.
  Generator = true;
  HandIndi->SetActive(true);
}

// Hold time adds up across frames and is kept over a release. At 60 frames a second 12 held frames
// give 0.2 s, short of the 0.21 s interval, and the 13th spawns.
void BlenderController::Update() {
  if (!Generator) return;
  Input& in = input();
  // The hint follows the press and release edges, so both tests come before the early return for a
  // pointer that is not held.
  if (in.PointerDown()) HandIndi->SetActive(false);
  if (in.PointerUp()) HandIndi->SetActive(true);
  if (!in.PointerHeld()) return;
  val += static_cast<float>(time().deltaTime);
  if (val < delay) return;
  // One spawn per frame however long the frame was: the rest of the hold time is dropped.
  val = 0;
  StrawInst();
}

void BlenderController::StrawInst() {
  // The main camera is the one the input layer converts through, so _cam and the pointer agree.
  float x = input().ScreenToWorld(input().PointerScreen()).x;
  GameObject& clone = engine()->Instantiate(*StrawberryTemplate, StrawParent.Get());
  clone.transform.SetPosition({x, kSpawnHeight, 0});
  tweens().ScaleTo(clone, random().Range(kMinSpawnScale, kMaxSpawnScale), 0.2f);
  // A miss ends the test before the bar is read. Comparing with 1 exactly works because counter
  // grows by whole ones and 10 / 10 is exactly 1. Clearing Generator stops Update from spawning
  // again, so CreamFill starts once.
  if (CountSpawnAt(x) && FillBar->fillAmount == 1) {
    Generator = false;
    Bar->SetActive(false);
    StartSequence(CreamFill());
  }
  // The clone starts inactive like its template. It is switched on after the count, so the
  // strawberry that fills the bar still appears.
  clone.SetActive(true);
}

bool BlenderController::CountSpawnAt(float x) {
  if (!(x > kJarLeft && x < kJarRight)) return false;
  counter += 1;
  FillBar->fillAmount = std::clamp(counter / kStrawberriesToFill, 0.0f, 1.0f);
  return true;
}

StepSequence BlenderController::CreamFill() {
  co_await Wait(0.5);
  CreamBox->SetActive(true);
  Transform* boxParent = CreamBox->transform.parent();
  // JumpLocal works in the parent's space while BoxPos is a world position, hence the conversion;
  // without a parent the two spaces are the same.
  tweens().JumpLocal(*CreamBox, boxParent ? boxParent->InverseTransformPoint(BoxPos) : BoxPos, 1.2f, 1, 0.5f);
  co_await Wait(0.6);
  tweens().RotateLocal(*CreamBox, kPourTilt, 0.5f).SetEase(Ease::InBounce);
  co_await Wait(0.5);
  CreamPar->Play();
  CreamSound->Play();
  co_await Wait(1);
  tweens().ScaleTo(*MilkJar, 1.0f, 1.5f);
  // Outlasts the 1.5 s growth of the jar's contents, so the cream runs for another 0.5 s after
  // they reach full size.
  co_await Wait(2);
  CreamPar->Stop();
  CreamSound->Stop();
  tweens().RotateLocal(*CreamBox, {0, 0, 0}, 0.5f).SetEase(Ease::InBounce);
  co_await Wait(0.5);
  // Read once the box is upright again, so that the exit changes x and keeps the current height
  // and depth.
  Vec3 box = CreamBox->transform.position();
  tweens().MoveWorld(*CreamBox, {kCreamBoxAwayX, box.y, box.z}, 0.5f);
  co_await Wait(0.5);
  Cap->SetActive(true);
  tweens().MoveLocalY(*Cap, kCapRestY, 0.3f).SetEase(Ease::OutBounce);
  // The button accepts touches from here, while the lid is still in its 0.3 s drop.
  BlenderBtn->SetEnabled(true);
  HandIndi2->SetActive(true);
}

void BlenderController::BlenderBtn_Click() {
  HandIndi2->SetActive(false);
  OffBtn->image = OnSp;
  BlenderSound->Play();
  // The clones are children of StrawParent, so this hides all the strawberries at once.
  StrawParent->SetActive(false);
  BlenderBtn->SetEnabled(false);
  tweens().RotateLocal(BlenderBtn->gameObject(), kButtonOn, 0.1f);
  _MilkJar->SetEnabled(true);
  // Done 1.5 s before FinalWork stops the shake at 5 s, so the blend ends on the full ShakeColor.
  tweens().ColorTo(*MilkJarSp, ShakeColor, 3.5f);
  StartSequence(FinalWork());
}

StepSequence BlenderController::FinalWork() {
  co_await Wait(5);
  _MilkJar->SetEnabled(false);
  BlenderSound->Stop();
  tweens().RotateLocal(BlenderBtn->gameObject(), {0, 0, 0}, 0.2f);
  co_await Wait(0.2);
  OffBtn->image = OffSp;
  MilkJarSp->image = FinalSp;
  co_await Wait(1);
  tweens().MoveLocalX(*Blender, kBlenderAwayX, 0.5f).SetEase(Ease::InBounce);
  // Slightly longer than the 0.5 s slide, so the blender is away before the scene changes.
  co_await Wait(0.51);
  // Set before the handoff, so the flag is already up when the next scene is opened.
  AdTimer::ADShow = true;
  SceneHandoff::OpenMarked(*this, kNextScene);
}

}  // namespace cakery

/*
 * Runs the cutting as a loop of sequences: Strawberry_Work brings in the strawberry at Counter and
 * enables the knife, OnKnife_Comp takes over when the chop is reported, and KnifeCompWork drops
 * the pieces, advances Counter and starts Strawberry_Work again. Parts and Counter describe the
 * current strawberry and must not change until its fling is over. Once Counter reaches the end of
 * the list, the same entry point clears the table and changes scene.
 */
#include "flavour/CutController.h"

#include "flavour/KnifeHandler.h"
#include "flow/AdTimer.h"
#include "flow/SceneHandoff.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

namespace {
constexpr float kEnterSeconds = 0.4f;
constexpr float kFlingSeconds = 0.2f;
const Vec3 kKnifeAway{10, 2, 0};
const Vec2 kFlingImpulse{7, 0.7f};
constexpr float kMaxSpin = 300;  // degrees per second either way
constexpr float kCutScale = 0.7f;
constexpr float kTrayOutX = -10;

// The local position that puts the object at a world point under its current parent.
Vec3 LocalFor(GameObject& object, Vec3 world) {
  Transform* parent = object.transform.parent();
  return parent ? parent->InverseTransformPoint(world) : world;
}
}  // namespace

void CutController::Describe(ClassBuilder<CutController>& c) {
  c.Field("StarwberryPos", &CutController::StarwberryPos)
      .Field("KnifePos", &CutController::KnifePos)
      .Field("Strawberries", &CutController::Strawberries)
      .Field("Knife", &CutController::Knife)
      .Field("CuttingTray", &CutController::CuttingTray)
      .Field("EnterSound", &CutController::EnterSound)
      .Handler("OnKnife_Comp", &CutController::OnKnife_Comp);
}

void CutController::Start() {
  AdTimer::ADShow = false;
  StartSequence(Strawberry_Work());
}

StepSequence CutController::Strawberry_Work() {
  // An empty list takes this branch at once.
  if (Counter >= static_cast<int>(Strawberries.size())) {
    GameObject& knife = Knife->gameObject();
    tweens().JumpLocal(knife, kKnifeAway, 1, 1, 0.5f);
    // With the strawberries under the tray, one tray move carries them all out.
    for (Ref<GameObject>& s : Strawberries) s->SetParent(CuttingTray.Get(), true);
    tweens().MoveLocalX(*CuttingTray, kTrayOutX, 0.5f);
    // Both exit tweens last 0.5 s, so the scene changes as they end.
    co_await Wait(0.5);
    SceneHandoff::OpenMarked(*this, kNextScene);
    co_return;
  }
  GameObject& strawberry = *Strawberries[Counter];
  CollectParts(strawberry);
  Enter(strawberry);
  // The strawberry's entry lasts 0.4 s, so the knife sets off 0.1 s before it lands.
  co_await Wait(0.3);
  GameObject& knife = Knife->gameObject();
  knife.SetActive(true);
  tweens().MoveWorld(knife, {KnifePos.x, KnifePos.y, 0}, kEnterSeconds);
  EnterSound->Play();
  tweens().RotateWorld(knife, {0, 0, 0}, kEnterSeconds);
  co_await Wait(0.4);
  // KnifeHandler records its return height when it is enabled; doing this before the 0.4 s move
  // ends would record a height partway through it.
  Knife->SetEnabled(true);
}

void CutController::CollectParts(GameObject& strawberry) {
  // Parts follows child order, which decides the piece that is flung (index 0) and the one
  // replaced by the slice (index 1).
  for (auto& child : strawberry.children())
    if (auto body = child->GetComponent<Rigidbody2D>()) Parts.push_back(body);
}

void CutController::Enter(GameObject& strawberry) {
  // JumpLocal needs a target in the parent's space, while StarwberryPos is a world point.
  Vec3 spot = LocalFor(strawberry, {StarwberryPos.x, StarwberryPos.y, 0});
  tweens().JumpLocal(strawberry, spot, 1, 1, kEnterSeconds);
  tweens().ScaleTo(strawberry, Vec3{1, 1, 1}, kEnterSeconds);
  tweens().RotateWorld(strawberry, {0, 0, 0}, kEnterSeconds);
}

void CutController::OnKnife_Comp() {
  GameObject& strawberry = *Strawberries[Counter];
  // A strawberry without its slice child or its two pieces is a scene mistake: it still falls, and play goes on.
  if (strawberry.children().size() < 3 || Parts.size() < 2)
    Log::Warning("strawberry " + strawberry.Path() + " needs a slice as its third child and two pieces with bodies");
  tempStawberrieChild = strawberry.children().size() > 2 ? strawberry.children()[2].get() : nullptr;
  StartSequence(KnifeCompWork());
}

StepSequence CutController::KnifeCompWork() {
  // Dynamic bodies are moved by physics; the 0.9 s wait lets them fall before the second piece's
  // position is read.
  for (Ref<Rigidbody2D>& part : Parts) part->SetBodyType(BodyType::Dynamic);
  co_await Wait(0.9);
  if (Parts.size() > 1 && tempStawberrieChild) {
    GameObject& second = Parts[1]->gameObject();
    tempStawberrieChild->transform.SetPosition(second.transform.position());
    second.SetActive(false);
    tempStawberrieChild->SetActive(true);
  }
  co_await Wait(0.2);
  Fling();
  co_await Wait(0.3);
  // Advances only now because Fling still reads the current strawberry; its 0.2 s tweens fit
  // inside the 0.3 s wait.
  ++Counter;
  // CollectParts appends, so bodies left here would keep indexes 0 and 1 for the next strawberry.
  Parts.clear();
  StartSequence(Strawberry_Work());
}

void CutController::Fling() {
  GameObject& knife = Knife->gameObject();
  tweens().RotateWorld(knife, {0, 0, -12}, kFlingSeconds).SetLoops(2);
  tweens().MoveLocalX(knife, knife.transform.localPosition.x + 1, kFlingSeconds).SetLoops(2);
  if (!Parts.empty()) {
    Rigidbody2D& first = *Parts[0];
    first.AddImpulse(kFlingImpulse);
    first.SetAngularVelocity(random().Range(-kMaxSpin, kMaxSpin));
  }
  tweens().ScaleTo(*Strawberries[Counter], Vec3{kCutScale, kCutScale, kCutScale}, kFlingSeconds);
}

}  // namespace cakery

/*
 * Plays the entry sound when the plate comes in and, once the cream is done, sends off the knife
 * and then the plate before opening the scene named in sceneName.
 */
#include "decoration/CreamOnCake.h"

#include "flow/SceneHandoff.h"
#include "flow/Vibration.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

namespace {
const Vec3 kCreamKnifeAway{10, 2.54f, 0};
constexpr float kCreamKnifeAwayJumpHeight = 1;
constexpr float kCreamPlateOutX = 10;
}  // namespace

void CreamOnCake::Describe(ClassBuilder<CreamOnCake>& c) {
  DescribeKnifeScene(c);
  c.Field("sceneName", &CreamOnCake::sceneName).Field("EnterSound", &CreamOnCake::EnterSound);
}

void CreamOnCake::PlateComingIn() { EnterSound->Play(); }

StepSequence CreamOnCake::OnNextScene() {
  co_await Wait(0.5);

  tweens().JumpLocal(*Knife, kCreamKnifeAway, kCreamKnifeAwayJumpHeight, 1, 0.5f);
  co_await Wait(0.5);

  tweens().MoveLocalX(*Plate, kCreamPlateOutX, 0.3f);
  Vibration::Vibrate(store(), kExitVibrationMs);
  // This wait equals the plate's 0.3 s slide, so a longer slide needs a longer wait too.
  co_await Wait(0.3);

  SceneHandoff::OpenMarked(*this, sceneName);
}

}  // namespace cakery

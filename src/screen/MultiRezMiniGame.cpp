/*
 * Fits a mini-game scene once, when it starts: the rounded aspect picks the camera size through
 * MultiRez::CameraSizeFor, then decides which scene objects are rescaled or moved. Unlike
 * MultiRez, it has no per-frame check, so a later resize does not run these rules again.
 */
#include "screen/MultiRezMiniGame.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "screen/MultiRez.h"
#include "screen/ScreenAspect.h"

namespace cakery {

namespace {
const Vec3 kCakePackFourThree{4.3f, -0.3f, 0};
const Vec3 kGiftPackFourThree{-3.59f, -1.3f, 0};
const Vec3 kBackgroundFrom16By10{1.01f, 1.05f, 1.07f};
const Vec3 kBackgroundWide{1.1f, 1.07f, 1.07f};
}  // namespace

void MultiRezMiniGame::Describe(ClassBuilder<MultiRezMiniGame>& c) {
  c.Field("canvasObjScale", &MultiRezMiniGame::canvasObjScale)
      .Field("BgParent", &MultiRezMiniGame::BgParent)
      .Field("charcter", &MultiRezMiniGame::charcter)
      .Field("giftpack", &MultiRezMiniGame::giftpack)
      .Field("cakepack", &MultiRezMiniGame::cakepack);
}

void MultiRezMiniGame::Awake() { _cam = input().MainCamera(); }

void MultiRezMiniGame::Start() {
  const float r = ScreenAspect::Of(device());
  Log::Info(ScreenAspect::LogLine(r));
  // The bands and their camera sizes are the screen fitter's.
  if (Camera* cam = _cam.Get()) cam->orthographicSize = MultiRez::CameraSizeFor(r);
  if (ScreenAspect::IsNearlyFourThree(r)) {
    FitFourThree();
  } else if (r > 1.6f && r < 1.7f) {
    // The lower edge is left out: 1280x800 gives exactly 1.6 and keeps the scene's own background
    // scale, as do shapes from 1.7 up to 1.9.
    if (BgParent) BgParent->transform.localScale = kBackgroundFrom16By10;
  } else if (r >= 1.9f) {
    if (BgParent) BgParent->transform.localScale = kBackgroundWide;
  }
}

// Each object is optional, and those present get fixed values whatever the scene gave them.
void MultiRezMiniGame::FitFourThree() {
  if (canvasObjScale) canvasObjScale->matchWidthOrHeight = 1;
  if (charcter) charcter->transform.localScale = {1, 1, 1};
  if (cakepack) cakepack->transform.SetPosition(kCakePackFourThree);
  if (giftpack) giftpack->transform.SetPosition(kGiftPackFourThree);
}

}  // namespace cakery

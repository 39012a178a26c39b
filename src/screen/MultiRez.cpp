/*
 * Lays a scene out for the current aspect by setting the camera's half-height, object scales and
 * canvas matching. Awake finds the main camera that the later steps size; OnEnable records the
 * aspect and makes a separate 4:3 fit; Start applies the rules of the aspect band and remembers
 * the pixel size it fitted. Update compares that remembered size with the device's and runs Start
 * again when either side has changed.
 */
#include "screen/MultiRez.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/tween/TweenEngine.h"
#include "screen/ScreenAspect.h"

namespace cakery {

namespace {
constexpr float kFourThreeEnabledSize = 4.8f;
constexpr float kFourThreeMatch = 0.5f;
constexpr float kVideoPopupFourThreeScale = 0.88f;
constexpr float kLoadingFourThreeScale = 0.65f;
constexpr float kWideFrom = 1.9f;
constexpr float kWideCameraSize = 3.6f;
const Vec3 kPortraitCamera{0.65f, 0, -10};
}  // namespace

void MultiRez::Describe(ClassBuilder<MultiRez>& c) {
  c.Field("canvasObjScale", &MultiRez::canvasObjScale)
      .Field("Video_Popup", &MultiRez::Video_Popup)
      .Field("canvasObj1", &MultiRez::canvasObj1)
      .Field("notstreach", &MultiRez::notstreach)
      .Field("Loading_Gameobject", &MultiRez::Loading_Gameobject)
      .Field("aspect", &MultiRez::aspect)
      .Field("sharescreen", &MultiRez::sharescreen);
}

float MultiRez::CameraSizeFor(float r) {
  if (r < 1.4f) return 4.7f;
  if (r <= 1.5f) return 4.2f;
  if (r <= 1.6f) return 4.0f;
  if (r < 1.7f) return 3.8f;
  if (r < 1.8f) return 3.6f;
  if (r < kWideFrom) return 3.5f;
  return kWideCameraSize;
}

void MultiRez::Awake() { _cam = input().MainCamera(); }

void MultiRez::OnEnable() {
  device().keepAwake = true;
  aspect = ScreenAspect::Of(device());
  Log::Info(ScreenAspect::LogLine(aspect));
  if (ScreenAspect::IsNearlyFourThree(aspect)) FitFourThreeOnEnable();
}

void MultiRez::FitFourThreeOnEnable() {
  SetCameraSize(kFourThreeEnabledSize);
  if (canvasObjScale) canvasObjScale->matchWidthOrHeight = kFourThreeMatch;
  if (Video_Popup) Video_Popup->transform.localScale = Vec3{1, 1, 1} * kVideoPopupFourThreeScale;
  if (Loading_Gameobject) Loading_Gameobject->transform.localScale = Vec3{1, 1, 1} * kLoadingFourThreeScale;
}

void MultiRez::Update() {
  if (device().screenWidth == fittedWidth_ && device().screenHeight == fittedHeight_) return;
  aspect = ScreenAspect::Of(device());
  Log::Info(ScreenAspect::LogLine(aspect));
  Start();
}

void MultiRez::Start() {
  // Recorded before the wide branch can return; otherwise Update would see a mismatch and refit on
  // every frame.
  fittedWidth_ = device().screenWidth;
  fittedHeight_ = device().screenHeight;
  const float r = ScreenAspect::Of(device());
  if (r >= kWideFrom) {
    FitWideScreen(r);
    return;
  }
  // Aspects from 1.4 to 1.6, and from 1.8 up to 1.9, match no branch below and get only this
  // camera size.
  SetCameraSize(CameraSizeFor(r));
  if (r < 1.3f) {
    // A portrait-held device: the play area's middle comes back into view.
    if (Camera* cam = _cam.Get(); cam && cam->HasOwner()) cam->gameObject().transform.SetPosition(kPortraitCamera);
  } else if (ScreenAspect::IsNearlyFourThree(r)) {
    if (sharescreen) Recentre(*sharescreen, 0.6f);
  } else if (r > 1.6f && r < 1.7f) {
    if (Loading_Gameobject) Loading_Gameobject->transform.localScale = Vec3{1, 1, 1} * 0.83f;
  } else if (r >= 1.7f && r < 1.8f) {
    if (sharescreen) Recentre(*sharescreen, 1);
    if (Loading_Gameobject) Loading_Gameobject->transform.localScale = Vec3{1, 1, 1} * 0.9f;
  }
}

void MultiRez::FitWideScreen(float r) {
  if (notstreach) {
    SetCameraSize(kWideCameraSize);
    return;
  }
  if (sharescreen) {
    Recentre(*sharescreen, 0.6f);
    // Replaces the 0.6 just set: 2340x1080 rounds to 2.17 and ends at 0.92, while 2400x1080 rounds
    // to 2.22 and keeps 0.6.
    if (r >= 2.0f && r < 2.18f) Recentre(*sharescreen, 0.92f);
  }
  SetCameraSize(kWideCameraSize);
  if (canvasObj1) canvasObj1->matchWidthOrHeight = 1;
}

void MultiRez::Recentre(GameObject& panel, float scale) {
  panel.transform.localScale = Vec3{1, 1, 1} * scale;
  // Only the local height is moved, with no duration; the panel keeps its sideways place.
  tweens().MoveLocalY(panel, 0, 0);
}

void MultiRez::SetCameraSize(float size) {
  if (Camera* cam = _cam.Get()) cam->orthographicSize = size;
}

}  // namespace cakery

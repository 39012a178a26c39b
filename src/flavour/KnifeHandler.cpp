/*
 * Plays one chop per press: OnEnable arms the knife, OnPointerDown disarms it and swings it down,
 * and Return swings it back and raises OnComplete.
 */
#include "flavour/KnifeHandler.h"

#include "platform/audio/SoundSource.h"
#include "platform/core/Collider2D.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

namespace {
constexpr float kDownSeconds = 0.4f;
constexpr float kBackSeconds = 0.2f;
const Vec3 kChopTilt{-28, 0, 0};
}  // namespace

void KnifeHandler::Describe(ClassBuilder<KnifeHandler>& c) {
  c.Field("Indi", &KnifeHandler::Indi)
      .Field("Y_Val", &KnifeHandler::Y_Val)
      .Field("_col", &KnifeHandler::_col)
      .Field("OnComplete", &KnifeHandler::OnComplete)
      .Field("KnifeSound", &KnifeHandler::KnifeSound);
}

void KnifeHandler::OnEnable() {
  _col->SetEnabled(true);
  Indi->SetActive(true);
  // Read at arming, so the knife must already be at its resting place.
  StartVal = transform().localPosition.y;
}

void KnifeHandler::OnPointerDown(const PointerEvent&) {
  Indi->SetActive(false);
  _col->SetEnabled(false);
  KnifeSound->Play();
  tweens().MoveLocalY(gameObject(), Y_Val, kDownSeconds);
  // The tween ends 0.4 s later, so its callback checks a Ref instead of using a bare this.
  Ref<KnifeHandler> self(this);
  tweens().RotateLocal(gameObject(), kChopTilt, kDownSeconds).OnComplete([self] {
    if (KnifeHandler* knife = self.Get()) knife->Return();
  });
}

void KnifeHandler::Return() {
  tweens().MoveLocalY(gameObject(), StartVal, kBackSeconds);
  tweens().RotateLocal(gameObject(), {0, 0, 0}, kBackSeconds);
  // Raised as the 0.2 s return starts, so listeners run while the knife is still moving.
  OnComplete.Invoke();
}

}  // namespace cakery

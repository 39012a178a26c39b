/*
 * Rewinds whichever of the two animator kinds the object carries, both on showing and on hiding,
 * and plays only on showing.
 */
#include "flow/play_AnimatePopup.h"

#include "platform/animation/FrameAnimator.h"
#include "platform/animation/TransformAnimator.h"
#include "platform/core/GameObject.h"

namespace cakery {

void play_AnimatePopup::OnEnable() { Rebind(true); }
void play_AnimatePopup::OnDisable() { Rebind(false); }

void play_AnimatePopup::Rebind(bool enable) {
  if (Ref<TransformAnimator> animator = gameObject().GetComponent<TransformAnimator>()) {
    animator->SetEnabled(enable);
    // The rewind also runs on hiding, so the popup is already at its first pose when it next
    // appears.
    animator->Stop();
    animator->Sample(0);  // back to the clip's first pose
    if (enable) animator->Play();
  }
  if (Ref<FrameAnimator> animator = gameObject().GetComponent<FrameAnimator>()) {
    animator->SetEnabled(enable);
    animator->Stop();
    animator->SetFrame(0);
    if (enable) animator->Play();
  }
}

}  // namespace cakery

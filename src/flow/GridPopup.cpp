/*
 * Shrinks the listed buttons to nothing, then grows them together to Scale_value.
 */
#include "flow/GridPopup.h"

#include "platform/tween/TweenEngine.h"

namespace cakery {

void GridPopup::Describe(ClassBuilder<GridPopup>& c) {
  c.Field("Scale_value", &GridPopup::Scale_value).Field("grid_Buttons", &GridPopup::grid_Buttons);
}

void GridPopup::OnEnable() {
  for (const Ref<GameObject>& button : grid_Buttons) {
    if (!button) continue;
    // Set before the delayed tween, so the buttons stay invisible during the 0.15 s delay.
    button->transform.localScale = {0, 0, 0};
    tweens().ScaleTo(*button, Scale_value, 0.3f).SetDelay(0.15f);
  }
}

}  // namespace cakery

/*
 * Starts a scene's ad break, or lets the scene continue directly when it has no panel.
 */
#include "ads/InSceneAdBreak.h"

#include "flow/AdTimer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cakery {

void InSceneAdBreak::Begin(const AdBreak& adBreak, GameObject* panel, const std::function<void()>& goOn) {
  if (!panel) {
    Log::Warning(adBreak.scene + ": no ad panel; the scene goes on without its ad break");
    goOn();
    return;
  }
  *adBreak.pending = true;
  // Set before the panel is activated, so scripts woken by it already see this.
  AdTimer::ADShow = true;
  panel->SetActive(true);
}

}  // namespace cakery

/*
 * Keeps the pause reasons as bits of one mask, so several can hold at once and Names can list
 * them.
 */
#include "platform/core/GamePause.h"

#include <utility>

namespace cakery {

// Reasons are not counted: setting one twice is undone by clearing it once. Clearing WindowAway
// from mask 3 leaves 2, so the ad still holds.
void GamePause::Set(Reason reason, bool on) {
  if (on)
    reasons_ |= static_cast<unsigned>(reason);
  else
    reasons_ &= ~static_cast<unsigned>(reason);
}

bool GamePause::BeginFrame() { return std::exchange(paused_, reasons_ != 0) != paused_; }

std::string GamePause::Names() const {
  // Table order fixes the order of the names: mask 10 gives "ad panel", whichever was set first.
  constexpr std::pair<Reason, const char*> kPauseReasonNames[] = {{Reason::WindowAway, "window"},
                                                                  {Reason::FullScreenAd, "ad"},
                                                                  {Reason::ConsentDialog, "consent"},
                                                                  {Reason::PausePanel, "panel"}};
  std::string names;
  for (auto [reason, name] : kPauseReasonNames)
    if (Holds(reason)) names += (names.empty() ? "" : " ") + std::string(name);
  return names;
}

}  // namespace cakery

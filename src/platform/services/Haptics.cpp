/*
 * Ignores non-positive durations, then emits the trace event before driving the motor; either
 * target may be absent.
 */
#include "platform/services/Haptics.h"

#include "platform/core/Engine.h"

namespace cakery {

void Haptics::Vibrate(int milliseconds) {
  if (milliseconds <= 0) return;
  if (Engine* engine = Engine::Current()) engine->trace.Emit("haptics", {{"ms", milliseconds}});
  if (rumble_) rumble_->Rumble(milliseconds);
}

}  // namespace cakery

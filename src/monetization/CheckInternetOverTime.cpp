/*
 * Polls the connection once more than a second has built up, and calls back only when the answer
 * differs from the last one.
 */
#include "monetization/CheckInternetOverTime.h"

#include "platform/core/Time.h"
#include "platform/services/Services.h"

namespace cakery {

void CheckInternetOverTime::Describe(ClassBuilder<CheckInternetOverTime>& c) {
  c.Field("timer", &CheckInternetOverTime::timer).Field("status", &CheckInternetOverTime::status);
}

void CheckInternetOverTime::Update() {
  timer += static_cast<float>(time().unscaledDeltaTime);
  if (timer <= 1) return;
  timer = 0;
  bool online = Services::Current().network.IsOnline();
  if (online == status) return;
  // Stored before the call, so a callback that reads status sees the new value.
  status = online;
  if (statusChanged) statusChanged(online);
}

}  // namespace cakery

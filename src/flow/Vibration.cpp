#include "flow/Vibration.h"

#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"

namespace cakery {

bool Vibration::Enabled(const SettingsStore& store) { return store.GetInt("Vib") != 0; }

void Vibration::Vibrate(const SettingsStore& store, int milliseconds) {
  if (!Enabled(store)) return;
  // Runs the device motor (and records a "haptics" trace event) for the given milliseconds.
  Services::Current().haptics.Vibrate(milliseconds);
}

}  // namespace cakery

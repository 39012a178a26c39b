#pragma once

namespace cakery {

class SettingsStore;

// The one place every scene vibrates through, so the player's "Vib" setting silences them all.
class Vibration {
 public:
  // Vibrates for milliseconds while "Vib" is not 0; otherwise the request is dropped.
  static void Vibrate(const SettingsStore& store, int milliseconds);
  // Whether the player's vibration setting is on ("Vib" not 0; an absent key reads as 0).
  static bool Enabled(const SettingsStore& store);
};

}  // namespace cakery

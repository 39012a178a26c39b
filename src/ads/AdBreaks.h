#pragma once

#include <functional>
#include <string>
#include <vector>

namespace cakery {

// One in-scene ad break, as the scene class that stops for it declares it.
struct AdBreak {
  std::string scene;      // the class that stops, for warnings
  bool* pending;          // the class's flag: up from showing the panel until AnimCom takes the break
  std::string placement;  // the interstitial's placement
  std::string logLine;    // logged when AnimCom takes the break
  // Carries on with the scene through its class's instance; does nothing once that scene is gone.
  std::function<void()> resume;
};

// The in-scene ad breaks the ad panel's AnimCom can take, in the order it looks at their flags.
class AdBreaks {
 public:
  // The breaks of the running game; the game's one script registry fills it.
  static AdBreaks& Global();

  // Appends a break: when several are pending, the one added first is taken first.
  void Add(AdBreak adBreak);
  void Clear();
  // The first pending break in order, its flag lowered; nullptr when none is pending.
  const AdBreak* TakeFirstPending();
  const std::vector<AdBreak>& All() const { return breaks_; }

 private:
  std::vector<AdBreak> breaks_;
};

}  // namespace cakery

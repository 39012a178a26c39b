#pragma once

#include <string>

namespace cakery {

// Why the game stands still. While any reason holds, the engine gives the game no time: game time, step
// sequences, timed calls, Start and Update, tweens, physics, animators and game sound wait, and go on where they
// stood once the last reason is gone. The unscaled clock keeps running for what must never wait for the game:
// the ad and consent stand-ins, the ad service's own scripts, scripted input, the pause panel.
// Apart from Time::timeScale, which the game itself sets and which slows only game time.
class GamePause {
 public:
  enum class Reason : unsigned {
    WindowAway = 1,     // minimised, hidden or another window in front
    FullScreenAd = 2,   // an interstitial, rewarded or app-open ad covers the game
    ConsentDialog = 4,  // the consent form is up
    PausePanel = 8,     // the player paused (the back key)
  };

  // Puts a reason on or takes it off; it takes hold of the game at the next frame.
  void Set(Reason reason, bool on);
  bool Holds(Reason reason) const { return (reasons_ & static_cast<unsigned>(reason)) != 0; }
  // Some reason holds now.
  bool Requested() const { return reasons_ != 0; }
  // Whether the running frame is paused: the reasons as they stood when it began.
  bool Paused() const { return paused_; }
  // Latches the reasons for the frame that begins; true when that paused or resumed the game.
  bool BeginFrame();
  // The reasons holding, by name ("window ad"), for the log and the trace.
  std::string Names() const;

 private:
  unsigned reasons_ = 0;
  bool paused_ = false;
};

}  // namespace cakery

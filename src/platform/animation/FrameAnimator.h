#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace cakery {

// Flip-book animation: shows a list of pictures one after another on its object's sprite or UI image.
class FrameAnimator : public Component {
 public:
  std::vector<std::string> frames;  // asset paths, e.g. "art/batter/batter_17.svg"
  float frameRate = 12;             // frames per second
  bool loop = true;                 // false: holds the last frame
  bool playOnEnable = true;         // enabling runs it, from the start the first time, else from where it was
  Event OnFinished;                 // raised once when a non-looping run reaches its last frame

  // Runs from the first frame.
  void Play();
  // Halts on the frame shown now.
  void Stop();
  // Shows frame index (clamped to the list) and goes on from there.
  void SetFrame(int index);

  bool IsPlaying() const { return playing_; }
  // A non-looping animator that has reached its last frame.
  bool IsFinished() const { return finished_; }
  // The index of the frame shown, 0 when there are none.
  int CurrentFrame() const;
  // The shown frame's asset path, empty when there are no frames.
  const std::string& CurrentImage() const;
  // The shown frame's file name without folders or extension: "17" for "art/batter/17.svg".
  std::string CurrentFrameName() const;

  void Animate(double deltaTime) override;

 protected:
  void OnEnabledChanged(bool nowActive) override;

 private:
  void ShowCurrent();
  void CheckFinished();

  double position_ = 0;  // in frames, so a change of frame rate keeps the frame shown
  bool playing_ = false;
  bool finished_ = false;
  bool everEnabled_ = false;
  std::string shown_;  // the picture last handed to the sprite, so unchanged frames cost nothing
};

}  // namespace cakery

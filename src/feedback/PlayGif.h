#pragma once

#include <string>
#include <vector>

#include "platform/core/RectTransform.h"
#include "platform/core/Script.h"
#include "platform/core/UIImage.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

// Plays a list of pictures on a UI image as a little animation: the picture grows in, the frames play, and it
// shrinks away (or loops for ever); an emoji that grows into another one removes itself.
class PlayGif : public Script {
 public:
  static constexpr float kGrowStep = 0.1f;
  static constexpr float kShrinkStep = 0.9f;

  Ref<RectTransform> rectTransform;
  std::vector<std::string> sprites;
  Ref<UIImage> image;
  int scalingSpeed = 1;      // growth waits 1 / scalingSpeed whole seconds a step; 0 s means a frame
  float animationSpeed = 10;  // frames per second
  float maxTargetScale = 1;
  float minTargetScale = 0;
  bool isDelete = false;  // removed when the animation ends
  bool isLoop = false;    // replays the frames for ever instead of shrinking
  bool canDelete = false;  // while growing: touching another emoji removes this one

  void OnEnable() override;
  // Starts the frames again from the first.
  void OnCheckLoadGif();
  void OnTriggerEnter2D(const Collision2D& other) override;

  int frame() const { return i; }
  bool playing() const { return isPlaying; }

  static void Describe(ClassBuilder<PlayGif>& c);

 private:
  StepSequence playGif();
  void ShowFrame();
  float ScaleX() const;
  void AddScale(float step);

  int i = 0;
  bool isPlaying = true;
};

}  // namespace cakery

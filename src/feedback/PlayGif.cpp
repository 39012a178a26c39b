/*
 * Drives a picture's whole life in one sequence: grow to maxTargetScale, step through the sprites,
 * then shrink, remove the object or start over. OnEnable and OnCheckLoadGif both start that
 * sequence, and the frame index i and isPlaying are members that carry its progress. A trigger
 * touch can remove the object earlier, while canDelete is set.
 */
#include "feedback/PlayGif.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace cakery {

void PlayGif::Describe(ClassBuilder<PlayGif>& c) {
  c.Field("rectTransform", &PlayGif::rectTransform)
      .Field("sprites", &PlayGif::sprites)
      .Field("image", &PlayGif::image)
      .Field("scalingSpeed", &PlayGif::scalingSpeed)
      .Field("animationSpeed", &PlayGif::animationSpeed)
      .Field("maxTargetScale", &PlayGif::maxTargetScale)
      .Field("minTargetScale", &PlayGif::minTargetScale)
      .Field("isDelete", &PlayGif::isDelete)
      .Field("isLoop", &PlayGif::isLoop)
      .Field("canDelete", &PlayGif::canDelete)
      .Handler("OnCheckLoadGif", &PlayGif::OnCheckLoadGif);
}

void PlayGif::OnEnable() { StartSequence(playGif()); }

void PlayGif::OnCheckLoadGif() {
  i = 0;
  StartSequence(playGif());
}

StepSequence PlayGif::playGif() {
  for (;;) {
    ShowFrame();
    // From scale 0 to 1 this takes ten steps, so ten seconds at scalingSpeed 1; an object already
    // at full size skips it.
    while (ScaleX() < maxTargetScale) {
      // Whole seconds: a speed of 1 waits a second a step, any other speed a frame.
      const int stepSeconds = scalingSpeed != 0 ? 1 / scalingSpeed : 0;
      if (stepSeconds > 0) {
        co_await Wait(stepSeconds);
      } else {
        co_await NextFrame();
      }
      AddScale(kGrowStep);
    }
    canDelete = false;

    while (isPlaying) {
      // Waiting before advancing gives the last frame its full time: three sprites at speed 10
      // show for 0.1 s each, and i reaching 3 ends the run.
      co_await Wait(1.0 / animationSpeed);
      ++i;
      if (i < static_cast<int>(sprites.size())) {
        ShowFrame();
      } else {
        isPlaying = false;
      }
    }

    if (!isLoop) {
      while (ScaleX() > minTargetScale) {
        Log::Info("After false");
        co_await NextFrame();
        AddScale(-kShrinkStep);
      }
    }
    // isDelete wins over isLoop: the object goes after one pass, and the sequence returns without
    // touching it again.
    if (isDelete) {
      if (Engine* e = engine()) e->Destroy(gameObject());
      co_return;
    }
    if (!isLoop) co_return;
    // Both must be reset or the next pass would show no frames; the scale is still at its maximum,
    // so growth is skipped.
    i = 0;
    isPlaying = true;
  }
}

void PlayGif::OnTriggerEnter2D(const Collision2D&) {
  Log::Info("override");
  if (canDelete) {
    if (Engine* e = engine()) e->Destroy(gameObject());
  }
}

void PlayGif::ShowFrame() {
  // An index outside the list leaves the current picture in place.
  if (image && i >= 0 && i < static_cast<int>(sprites.size())) image->image = sprites[static_cast<size_t>(i)];
}

float PlayGif::ScaleX() const {
  return rectTransform ? rectTransform->transform().localScale.x : gameObject().transform.localScale.x;
}

// x and y step together, though only x is compared with the limits; z is set to 1.
void PlayGif::AddScale(float step) {
  Transform& t = rectTransform ? rectTransform->transform() : gameObject().transform;
  t.localScale = {t.localScale.x + step, t.localScale.y + step, 1};
}

}  // namespace cakery

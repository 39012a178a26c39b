#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenTarget.h"

namespace cakery {

class Engine;
class GameObject;
class RectTransform;
class SpriteRenderer;
class UIImage;

// Runs every tween of one engine once a frame, after the step sequences; a tween dies silently with its target.
class TweenEngine {
 public:
  explicit TweenEngine(Engine& engine);
  ~TweenEngine();
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  // Moves the local position to `to`.
  TweenHandle MoveLocal(GameObject& target, Vec3 to, float duration);
  // Moves the world position to `to`.
  TweenHandle MoveWorld(GameObject& target, Vec3 to, float duration);
  // Moves one coordinate of the local position, leaving the other two free for the game.
  TweenHandle MoveLocalX(GameObject& target, float to, float duration);
  TweenHandle MoveLocalY(GameObject& target, float to, float duration);
  TweenHandle MoveLocalZ(GameObject& target, float to, float duration);
  // Hops the local position to `to` in `jumps` arcs of jumpHeight above the eased straight line.
  TweenHandle JumpLocal(GameObject& target, Vec3 to, float jumpHeight, int jumps, float duration);
  // Scales the local scale to `to` on every axis.
  TweenHandle ScaleTo(GameObject& target, float to, float duration);
  TweenHandle ScaleTo(GameObject& target, Vec3 to, float duration);
  // Turns the local Euler angles, in degrees, numerically to the given ones: 720 spins twice.
  TweenHandle RotateLocal(GameObject& target, Vec3 eulerDegrees, float duration);
  // Turns the world Euler angles, in degrees, numerically to the given ones.
  TweenHandle RotateWorld(GameObject& target, Vec3 eulerDegrees, float duration);
  // Fades the sprite's colour alpha.
  TweenHandle Fade(SpriteRenderer& target, float alpha, float duration);
  // Blends the sprite's whole colour, alpha included.
  TweenHandle ColorTo(SpriteRenderer& target, Color to, float duration);
  // Fills the UI image to the given amount.
  TweenHandle FillTo(UIImage& target, float fillAmount, float duration);
  // Slides the UI element's anchored y.
  TweenHandle AnchorYTo(RectTransform& target, float y, float duration);

  // Stops the target's tweens where they are; with complete they jump to their ends and raise OnComplete.
  void Kill(TweenTarget target, bool complete = false);
  // Holds the target's tweens still until Resume.
  void Pause(TweenTarget target);
  void Resume(TweenTarget target);
  // Stops every tween without raising any callback.
  void KillAll();
  // How many of the target's tweens are waiting, running or paused (0: none).
  int IsTweening(TweenTarget target) const;
  // Every object a scale tween is taking somewhere, with the scale it ends on (pictures are drawn sharp for it).
  std::vector<std::pair<const GameObject*, Vec3>> ScaleGoals() const;

  // Advances each tween by this frame's scaled or unscaled time; ones made by its callbacks first move next frame.
  void Update();
  // Drops the tweens whose targets are gone, without raising their callbacks.
  void KillDetached();

 private:
  TweenHandle Add(std::shared_ptr<Tween> tween);
  static bool Matches(const Tween& tween, const TweenTarget& target);
  // Calls act on each live tween present when the call began, then compacts unless a caller is mid-walk.
  template <class F>
  void ForEach(F&& act);

  Engine& engine_;
  std::vector<std::shared_ptr<Tween>> tweens_;
  int walking_ = 0;  // nesting of walks over tweens_, which must not be compacted under them
};

}  // namespace cakery

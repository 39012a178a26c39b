#pragma once

#include <array>
#include <functional>
#include <optional>
#include <utility>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"

namespace cakery {

class Component;
class GameObject;

// How a tween with several loops plays each loop after the first.
enum class LoopType {
  Restart,     // from the start value again
  Yoyo,        // every other loop played backwards, back to the start value
  Incremental  // on from where the last loop ended, by the same change
};

// One property of one target on its way to an end value. The TweenEngine owns it; handles only watch it.
class Tween {
 public:
  enum class Property {
    LocalPosition,
    WorldPosition,
    LocalAxis,  // one coordinate of the local position
    Jump,       // local position along hops
    Scale,      // local scale
    LocalRotation,
    WorldRotation,
    Opacity,      // SpriteRenderer colour alpha
    SpriteColor,  // SpriteRenderer colour
    Fill,         // UIImage fill amount
    AnchorY,      // RectTransform anchored y
  };
  // Up to four numbers: x y z, r g b a, or a single value first.
  using Values = std::array<float, 4>;
  static Values Of(Vec3 v);
  static Values Of(float v);
  static Values Of(Color c);

  // What the game asked for. Delay and speed matter only until the tween begins; the rest is read as it runs.
  struct Options {
    float duration = 0;  // seconds, or units per second when speedBased
    Ease ease = Ease::OutQuad;
    double delay = 0;
    int loops = 1;  // -1: for ever
    LoopType loopType = LoopType::Restart;
    bool speedBased = false;
    bool unscaled = false;
    std::function<void()> onComplete;
  };

  // A tween of a transform property of object; axis picks the coordinate of LocalAxis.
  Tween(Property property, GameObject& object, Values to, float duration, int axis = 0);
  // A tween of a sprite, UI image or UI rectangle property.
  Tween(Property property, Component& component, Values to, float duration);
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  Options options;
  float jumpHeight = 0;
  int jumps = 1;
  bool paused = false;

  // Moves the tween on by dt seconds; true when its last loop ended in this call, leaving the exact end value.
  bool Advance(double dt);
  // Ends the tween; with complete (and a live target) it first jumps to its end and raises OnComplete once.
  void Kill(bool complete);
  // Ended or killed: it will never touch its target again.
  bool Done() const { return done_; }
  // Whether its target still exists and is not marked for destruction.
  bool Alive() const;
  // Whether it acts on this object or on one of the object's components.
  bool Targets(const GameObject* object) const;
  bool Targets(const Component* component) const;
  // For a scale tween not yet over, its object and the scale it ends on; nothing for any other tween.
  std::optional<std::pair<const GameObject*, Vec3>> ScaleGoal() const;

 private:
  void Begin();
  bool Endless() const { return options.loops < 0; }
  Values Read() const;
  void Write(const Values& values);
  // The value part way (t in [0, 1)) through loop number loop, counting from 0.
  void WriteAt(long loop, float t);
  // The exact value a loop ends on.
  void WriteLoopEnd(long loop);

  Property property_;
  int width_;  // how many of the values the property uses
  int axis_ = 0;
  Ref<GameObject> object_;    // the target object, or the target component's owner
  Ref<Component> component_;  // set for component properties
  bool onComponent_ = false;
  bool ownedComponent_ = false;  // false for a component standing alone, which has no object to outlive
  Values from_{};
  Values to_;
  Values change_{};
  bool begun_ = false;
  bool done_ = false;
  double delayElapsed_ = 0;
  double elapsed_ = 0;  // within the current loop
  double duration_ = 0;
  long loop_ = 0;
};

}  // namespace cakery

#pragma once

#include <deque>
#include <functional>
#include <optional>

#include "platform/core/Math.h"

namespace cakery {

class Engine;

// Plays finger gestures through the input layer over frames: press, move, release, tap, hold, drag.
// Points are resolved when a gesture begins, so a target that moves is met where it is then.
class GesturePlayer {
 public:
  using PointSource = std::function<std::optional<Vec2>()>;
  enum class Kind { Press, Release, Move, Tap, Hold, Drag };
  struct Gesture {
    Kind kind = Kind::Tap;
    PointSource from;
    PointSource to;               // Drag only
    double seconds = 0;           // Hold and Drag
    std::function<bool()> until;  // Hold: release early once this holds
    std::function<void()> onSkipped;  // called instead when a point cannot be resolved
  };

  explicit GesturePlayer(Engine& engine) : engine_(engine) {}

  void Add(Gesture gesture) { queue_.push_back(std::move(gesture)); }
  // Feeds this frame's pointer events; call once a frame before the engine steps.
  void Tick();
  bool Busy() const { return active_.has_value() || !queue_.empty(); }
  void Clear();

 private:
  struct Active {
    Gesture gesture;
    Vec2 from, to;
    double startedAt = 0;
    bool pressed = false;
  };
  bool Begin(Gesture gesture);
  void Continue();

  Engine& engine_;
  std::deque<Gesture> queue_;
  std::optional<Active> active_;
};

}  // namespace cakery

#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace cakery {

class Engine;
class Camera;
class UIButton;

// Pointer and touch routing: presses go to the topmost UI button, else the topmost enabled collider;
// the release goes to whatever took the press, wherever the pointer is then.
class Input {
 public:
  enum class Phase { Press, Move, Release };
  // Sees every pointer event first; returning true swallows it (a full-screen ad takes all input).
  using Interceptor = std::function<bool(Phase, int pointerId, Vec2 screen)>;

  explicit Input(Engine& engine) : engine_(engine) {}

  // Queued by the window, an input script or the bot; handled at the start of the next frame.
  void QueuePress(Vec2 screen, int pointerId = 0) { queue_.push_back({Phase::Press, pointerId, screen}); }
  void QueueMove(Vec2 screen, int pointerId = 0) { queue_.push_back({Phase::Move, pointerId, screen}); }
  void QueueRelease(Vec2 screen, int pointerId = 0) { queue_.push_back({Phase::Release, pointerId, screen}); }
  // Keys by name ("space", "escape"), queued by the window and seen for the one frame after.
  static constexpr const char* kSpaceKey = "space";
  static constexpr const char* kEscapeKey = "escape";  // Escape, and a phone's back key
  void QueueKey(const std::string& key) { keyQueue_.push_back(key); }
  bool KeyWentDown(const std::string& key) const { return keysDown_.count(key) > 0; }
  // Delivers the queued events, then drags for pointers still held.
  void ProcessFrame();
  void SetInterceptor(Interceptor interceptor) { interceptor_ = std::move(interceptor); }

  // Whether the pointer is held now, went down this frame, or went up this frame.
  bool PointerHeld(int pointerId = 0) const { return pointers_.count(pointerId) > 0; }
  bool PointerDown() const { return downThisFrame_; }
  bool PointerUp() const { return upThisFrame_; }
  // Where the pointer last was, on the screen (pixels, y down) and in the world.
  Vec2 PointerScreen() const { return lastScreen_; }
  Vec3 PointerWorld() const { return ScreenToWorld(lastScreen_); }
  int TouchCount() const { return static_cast<int>(pointers_.size()); }

  // The camera drawing the world: the first active camera of the scene, else a default one.
  Camera* MainCamera() const;
  Vec3 ScreenToWorld(Vec2 screen) const;
  Vec2 WorldToScreen(Vec3 world) const;

  // The object a press at this screen point would reach, or nullptr.
  GameObject* HitTest(Vec2 screen) const;
  // The screen point at the centre of an object's touch area or UI rectangle.
  Vec2 TargetPoint(const GameObject& object) const;
  // Whether a press at the object's own centre would reach it now.
  bool CanTakeInput(const GameObject& object) const;
  // The held press stops counting as a button press: its release clicks nothing (a list is being dragged).
  void CancelClick(int pointerId = 0);
  // Where the pointer's current press went down, on the screen.
  Vec2 PressScreen(int pointerId = 0) const;
  // The object that took the pointer's press, if it is still held.
  GameObject* PressedObject(int pointerId = 0) const;

 private:
  struct Queued {
    Phase phase;
    int pointerId;
    Vec2 screen;
  };
  struct Held {
    Ref<GameObject> target;
    Ref<UIButton> button;
    Vec2 screen;
    Vec2 pressedAt;
  };
  void Press(int pointerId, Vec2 screen);
  void Move(int pointerId, Vec2 screen);
  void Release(int pointerId, Vec2 screen);
  GameObject* HitUi(Vec2 screen) const;
  GameObject* HitWorld(Vec2 screen) const;
  void TracePointer(const char* ev, const GameObject* target, Vec2 screen) const;

  Engine& engine_;
  std::vector<Queued> queue_;
  std::map<int, Held> pointers_;
  Interceptor interceptor_;
  Vec2 lastScreen_;
  std::vector<std::string> keyQueue_;
  std::set<std::string> keysDown_;
  bool downThisFrame_ = false;
  bool upThisFrame_ = false;
};

}  // namespace cakery

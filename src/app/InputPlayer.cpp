#include "app/InputPlayer.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace cakery {

namespace {
GesturePlayer::Kind GestureOf(InputAction::Kind kind) {
  switch (kind) {
    case InputAction::Kind::Press: return GesturePlayer::Kind::Press;
    case InputAction::Kind::Release: return GesturePlayer::Kind::Release;
    case InputAction::Kind::Move: return GesturePlayer::Kind::Move;
    case InputAction::Kind::Tap: return GesturePlayer::Kind::Tap;
    case InputAction::Kind::Hold: return GesturePlayer::Kind::Hold;
    case InputAction::Kind::Drag: return GesturePlayer::Kind::Drag;
    case InputAction::Kind::Key:
    case InputAction::Kind::FocusLost:
    case InputAction::Kind::FocusGained: break;
  }
  return GesturePlayer::Kind::Tap;
}
}  // namespace

InputPlayer::InputPlayer(Engine& engine, InputScript script)
    : engine_(engine), script_(std::move(script)), gestures_(engine) {}

void InputPlayer::SceneStarted(const std::string& name) {
  const auto& parts = script_.Scenes();
  bool first = std::exchange(firstScene_, false);
  if (nextPart_ < parts.size() && (parts[nextPart_].scene == name || (first && parts[nextPart_].scene.empty()))) {
    part_ = &parts[nextPart_++];
    nextAction_ = 0;
    gestures_.Clear();
    sceneClock_ = 0;
    clockStarted_ = false;
  } else {
    part_ = nullptr;
  }
}

bool InputPlayer::Finished() const {
  return nextPart_ >= script_.Scenes().size() && (!part_ || nextAction_ >= part_->actions.size()) &&
         !gestures_.Busy();
}

GesturePlayer::PointSource InputPlayer::PointOf(const InputTarget& target, int line) const {
  Engine* engine = &engine_;
  std::string source = script_.SourceName();
  return [engine, target, line, source]() -> std::optional<Vec2> {
    switch (target.kind) {
      case InputTarget::Kind::Screen: return Vec2{target.x, target.y};
      case InputTarget::Kind::World: return engine->input().WorldToScreen({target.x, target.y, 0});
      case InputTarget::Kind::Object:
        if (GameObject* o = engine->Find(target.path)) return engine->input().TargetPoint(*o);
        Log::Warning(source + ":" + std::to_string(line) + ": no object \"" + target.path + "\" in scene " +
                     engine->sceneName() + "; the action is skipped");
        return std::nullopt;
    }
    return std::nullopt;
  };
}

// The script's clock is the scene's game time, and real time while the game is paused: a script that pauses the
// game (focus-lost, the back key) goes on to the action that resumes it.
void InputPlayer::Tick() {
  const Time& time = engine_.time;
  if (std::exchange(clockStarted_, true)) sceneClock_ += engine_.pause.Paused() ? time.unscaledDeltaTime : time.deltaTime;
  if (part_) {
    while (nextAction_ < part_->actions.size() && part_->actions[nextAction_].at <= sceneClock_ + 1e-6) {
      const InputAction& a = part_->actions[nextAction_++];
      if (PlayAtOnce(a)) continue;
      GesturePlayer::Gesture g;
      g.kind = GestureOf(a.kind);
      g.from = PointOf(a.target, a.line);
      if (a.kind == InputAction::Kind::Drag) g.to = PointOf(a.to, a.line);
      g.seconds = a.seconds;
      gestures_.Add(std::move(g));
    }
  }
  gestures_.Tick();
}

// Keys and focus changes happen in the frame they are due; the window's own events go the same way.
bool InputPlayer::PlayAtOnce(const InputAction& a) {
  switch (a.kind) {
    case InputAction::Kind::Key: engine_.input().QueueKey(a.key); return true;
    case InputAction::Kind::FocusLost: engine_.pause.Set(GamePause::Reason::WindowAway, true); return true;
    case InputAction::Kind::FocusGained: engine_.pause.Set(GamePause::Reason::WindowAway, false); return true;
    default: return false;
  }
}

}  // namespace cakery

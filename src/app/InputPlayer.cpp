#include "app/InputPlayer.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"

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
    case InputAction::Kind::Offline:
    case InputAction::Kind::Online:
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
    partStartedAt_ = engine_.time.unscaledTime;
    gestures_.Clear();
  } else {
    part_ = nullptr;
  }
}

bool InputPlayer::Finished() const {
  // A part cut short by a scene without a matching part counts as played, since part_ is then
  // null.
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
        // Due and not there: the script does not fit this scene, and carrying on would test something else.
        throw InputScriptError(source + ":" + std::to_string(line) + ": no object \"" + target.path +
                                   "\" in scene " + engine->sceneName() + " when the action is due",
                               line);
    }
    return std::nullopt;
  };
}

// Offline wins over the device's own answer in every mode; online gives back both the device and the network.
void InputPlayer::SetNetwork(bool online) {
  Services::Current().network.ForceOffline(!online);
  if (online) engine_.device.online = true;
  Log::Info(online ? "network back (input script)" : "network taken away (input script)");
}

// Real time since the scene opened, so a script goes on to the action that resumes a paused game (the
// no-internet popup's retry, focus-gained, the back key).
void InputPlayer::Tick() {
  if (part_) {
    double now = engine_.time.unscaledTime - partStartedAt_;
    while (nextAction_ < part_->actions.size() && part_->actions[nextAction_].at <= now + 1e-6) {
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

// Keys, focus changes and the network happen in the frame they are due; the window's own events go the same way.
bool InputPlayer::PlayAtOnce(const InputAction& a) {
  switch (a.kind) {
    case InputAction::Kind::Offline: SetNetwork(false); return true;
    case InputAction::Kind::Online: SetNetwork(true); return true;
    case InputAction::Kind::Key: engine_.input().QueueKey(a.key); return true;
    case InputAction::Kind::FocusLost: engine_.pause.Set(GamePause::Reason::WindowAway, true); return true;
    case InputAction::Kind::FocusGained: engine_.pause.Set(GamePause::Reason::WindowAway, false); return true;
    default: return false;
  }
}

}  // namespace cakery

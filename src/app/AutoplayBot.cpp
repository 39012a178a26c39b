/*
 * Plays a scene's autoplay list one step at a time. SceneStarted copies and checks the list; each
 * Tick first deals with an ad or consent overlay, then, if no gesture is under way, asks Ready
 * about the current step, lets Act turn it into a gesture and moves on. step_ advances when a
 * gesture is handed over, not when it ends, so the bot is finished only when the steps have run
 * out and the gesture player is no longer busy. stepStartedAt_ is the common base for delays,
 * waits and the stuck warning.
 */
#include "app/AutoplayBot.h"

#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/AdSdks.h"

namespace cakery {

namespace {
// Seconds of engine time a step may wait before a warning is logged; the bot goes on waiting after
// it.
constexpr double kStuckAfter = 20.0;
// The order is a precedence: ActionOf takes the first name here that the step contains, so a step
// with both "tap" and "wait" is a tap and its "wait" is ignored.
const char* const kBotActions[] = {"tap", "hold", "drag", "press", "release", "wait", "waitFor"};

bool IsObjectPath(const nlohmann::json& reference) {
  // Searching backwards from position 0 can match only at the start, so this is a "starts with"
  // test.
  return reference.is_string() && reference.get<std::string>().rfind('@', 0) == 0;
}

// One path, or a list of paths of which the bot takes the first active one: a scene with one stage per doll
// names each doll's object, and only the running doll's is ever shown.
bool IsObjectReference(const nlohmann::json& reference) {
  if (IsObjectPath(reference)) return true;
  if (!reference.is_array() || reference.empty()) return false;
  for (const auto& path : reference)
    if (!IsObjectPath(path)) return false;
  return true;
}

std::string ActionOf(const nlohmann::json& step) {
  for (const char* a : kBotActions)
    if (step.contains(a)) return a;
  return "";
}
}  // namespace

// Throws at the first bad step, numbering steps from 1, so a mistake in the scene file shows when
// the scene starts and not midway through play. Ready and Act rely on this for the form of the
// action's value.
void AutoplayBot::Validate(const nlohmann::json& steps) const {
  std::string where = engine_.scene().sourceFile.empty() ? engine_.sceneName() : engine_.scene().sourceFile;
  if (!steps.is_array()) throw AutoplayError(where + ": \"autoplay\" must be a list of steps");
  for (size_t i = 0; i < steps.size(); ++i) {
    const auto& s = steps[i];
    std::string at = where + ": autoplay step " + std::to_string(i + 1) + ": ";
    if (!s.is_object()) throw AutoplayError(at + "a step is an object such as {\"tap\": \"@Egg\"}");
    std::string action = ActionOf(s);
    if (action.empty()) throw AutoplayError(at + "no action (tap, hold, drag, press, release, wait, waitFor)");
    bool needsObject = action != "wait";
    if (needsObject && !IsObjectReference(s[action]))
      throw AutoplayError(at + "\"" + action + "\" needs an \"@Object/Path\" or a list of them");
    if (action == "wait" && !s["wait"].is_number()) throw AutoplayError(at + "\"wait\" needs seconds");
    // A hold has no end of its own, so it needs either a length or a condition that ends it.
    if (action == "hold" && !s.contains("seconds") && !s.value("untilIdle", false))
      throw AutoplayError(at + "\"hold\" needs \"seconds\" or \"untilIdle\": true");
    if (action == "drag" && (!s.contains("to") || !s.contains("seconds")))
      throw AutoplayError(at + "\"drag\" needs \"to\" and \"seconds\"");
    if (s.contains("seconds") && (!s["seconds"].is_number() || s["seconds"].get<double>() <= 0))
      throw AutoplayError(at + "\"seconds\" must be a positive number");
    if (s.contains("delay") && (!s["delay"].is_number() || s["delay"].get<double>() < 0))
      throw AutoplayError(at + "\"delay\" must be a number of seconds");
  }
}

void AutoplayBot::SceneStarted() {
  // Drops gestures left from the previous scene, so none of them plays on in the new one.
  gestures_.Clear();
  steps_ = engine_.scene().autoplay;
  Validate(steps_);
  step_ = 0;
  stepStartedAt_ = engine_.time.time;
  warnedStuck_ = false;
}

// For a list, the first active object wins; if none is active, the first that exists is returned,
// and null if none does. With ["@A", "@B"], A inactive and B active give B; both inactive give A.
// Callers therefore still have to check that the result is active.
GameObject* AutoplayBot::Target(const nlohmann::json& reference) const {
  if (reference.is_array()) {
    GameObject* first = nullptr;
    for (const auto& path : reference) {
      GameObject* o = Target(path);
      if (o && o->activeInHierarchy()) return o;
      if (!first) first = o;
    }
    return first;
  }
  if (!reference.is_string()) return nullptr;
  std::string path = reference.get<std::string>();
  // The '@' is only a marker and is cut off: "@Cake/Top" is looked up as "Cake/Top".
  return engine_.Find(std::string_view(path).substr(1));
}

bool AutoplayBot::Ready(const nlohmann::json& step) {
  // A full-screen ad or a consent dialog takes all input: the player waits for it to go.
  if (AdSdks* sdks = AdSdks::Current(); sdks && (sdks->FullScreenAdShowing() || sdks->Overlay().DialogShowing()))
    return false;
  double waited = engine_.time.time - stepStartedAt_;
  // The small slack absorbs rounding in the clock, so a delay is not stretched by a frame when the
  // elapsed time falls a hair short.
  if (waited + 1e-6 < step.value("delay", 0.0)) return false;
  std::string action = ActionOf(step);
  // Delay and wait run from the same start and do not add up: "delay" 1 with "wait" 0.5 ends after
  // 1 second, not 1.5.
  if (action == "wait") return waited + 1e-6 >= step["wait"].get<double>();
  GameObject* target = Target(step[action]);
  if (action == "waitFor") return target && target->activeInHierarchy();
  // A release needs no reachable object: the finger must be able to lift even if the pressed thing
  // has gone or is covered.
  if (action == "release") return true;
  return target && engine_.input().CanTakeInput(*target);
}

void AutoplayBot::Act(const nlohmann::json& step) {
  std::string action = ActionOf(step);
  // Ready has already served these two by holding the step back, so there is nothing to play.
  if (action == "wait" || action == "waitFor") return;
  Engine* engine = &engine_;
  Ref<GameObject> target(Target(step[action]));
  // Makes a source that works out the object's point each time it is called, so movement is taken
  // into account. It holds a Ref, and gives no point once the object is gone.
  auto pointOf = [engine](Ref<GameObject> o) -> GesturePlayer::PointSource {
    return [engine, o]() -> std::optional<Vec2> {
      if (GameObject* g = o.Get()) return engine->input().TargetPoint(*g);
      return std::nullopt;
    };
  };
  GesturePlayer::Gesture g;
  g.from = pointOf(target);
  g.seconds = step.value("seconds", 0.0);
  if (action == "tap") g.kind = GesturePlayer::Kind::Tap;
  if (action == "press") g.kind = GesturePlayer::Kind::Press;
  if (action == "release") g.kind = GesturePlayer::Kind::Release;
  if (action == "hold") {
    g.kind = GesturePlayer::Kind::Hold;
    if (step.value("untilIdle", false)) {
      // Practically endless, so that the condition below ends the hold; a given "seconds" stays as
      // the length.
      if (!step.contains("seconds")) g.seconds = 1e9;
      // Let go once the held object no longer takes presses: its step is done.
      g.until = [engine, target] { return !target || !engine->input().CanTakeInput(*target); };
    }
  }
  if (action == "drag") {
    g.kind = GesturePlayer::Kind::Drag;
    g.to = pointOf(Ref<GameObject>(Target(step["to"])));
  }
  gestures_.Add(std::move(g));
}

// A stroke whose thing no longer takes touches, or has left the screen (a cream knife flown off once the cream is
// done), is over: a finger cannot move it.
bool AutoplayBot::StrokeIsOver(const nlohmann::json& step) {
  if (ActionOf(step) != "drag") return false;
  GameObject* target = Target(step["drag"]);
  // A missing or inactive object does not end the stroke: the step stays current and Ready waits
  // for the object to appear.
  if (!target || !target->activeInHierarchy()) return false;
  // Here a drag differs from the other actions: an active object that refuses input makes Tick
  // skip the step, where a tap or hold would wait.
  if (!engine_.input().CanTakeInput(*target)) return true;
  const Vec2 at = engine_.input().TargetPoint(*target);
  const Device& d = engine_.device;
  return at.x < 0 || at.y < 0 || at.x > static_cast<float>(d.screenWidth) || at.y > static_cast<float>(d.GameHeight());
}

bool AutoplayBot::AnswerOverlay() {
  AdSdks* sdks = AdSdks::Current();
  // Headless runs leave the overlay alone and go on to the scene's steps, which Ready still holds
  // back while an ad or dialog shows.
  if (!sdks || sdks->Headless()) return false;
  AdOverlay& overlay = sdks->Overlay();
  std::optional<Vec2> button;
  // The consent form gets the answer a headless run is configured to give; an ad is closed once it may be.
  if (overlay.DialogShowing())
    button = overlay.DialogButtonRect(sdks->Config().consent.headlessAnswer == "reject-all" ? 1 : 0).Center();
  else if (overlay.CardShowing() && overlay.CurrentCard()->closable)
    button = overlay.CloseButtonRect().Center();
  // One tap at a time: without the busy test another would be added on each frame the overlay
  // stays up.
  if (button && !gestures_.Busy()) {
    GesturePlayer::Gesture tap;
    tap.kind = GesturePlayer::Kind::Tap;
    tap.from = [at = *button]() -> std::optional<Vec2> { return at; };
    gestures_.Add(std::move(tap));
  }
  // True also for a card that cannot be closed yet, which keeps Tick off the scene's steps until
  // it has gone.
  return overlay.DialogShowing() || overlay.CardShowing();
}

void AutoplayBot::Tick() {
  if (AnswerOverlay()) {
    // Gestures must advance here too, or the tap on the overlay's button would not be played.
    gestures_.Tick();
    return;
  }
  if (!gestures_.Busy() && step_ < steps_.size() && StrokeIsOver(steps_[step_])) {
    ++step_;
    stepStartedAt_ = engine_.time.time;
  }
  if (!gestures_.Busy() && step_ < steps_.size()) {
    const nlohmann::json& step = steps_[step_];
    if (Ready(step)) {
      Act(step);
      // Moving on at once is fine because the busy test above holds the next step back until this
      // gesture ends. A wait adds no gesture, so the step after it is considered on the next
      // frame.
      ++step_;
      stepStartedAt_ = engine_.time.time;
      warnedStuck_ = false;
    } else if (!warnedStuck_ && engine_.time.time - stepStartedAt_ > kStuckAfter) {
      warnedStuck_ = true;
      Log::Warning("autoplay in " + engine_.sceneName() + " is still waiting at step " + std::to_string(step_ + 1) +
                   ": " + step.dump());
    }
  }
  // Runs after the step is chosen, so a gesture added above gets its first tick in the same frame.
  gestures_.Tick();
}

}  // namespace cakery

/*
 * Runs a script's step sequences and delayed calls and gives it access to the engine's services.
 * StartSequence runs a coroutine up to its first wait; RunDue later resumes those whose wait is
 * over, drops the finished ones and then fires due timed calls. The service accessors fall back to
 * a shared detached engine when the script belongs to none.
 */
#include "platform/core/Script.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/sequence/StepSequence.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

namespace {
// What a detached script sees: a still clock and an engine of its own that runs nothing.
Engine& DetachedEngine() {
  static Engine* detached = new Engine(false);  // lives for the whole process, like the stand-in objects
  return *detached;
}

Engine& ContextOf(const Script& s) {
  Engine* e = s.engine();
  return e ? *e : DetachedEngine();
}
}  // namespace

Script::Script() : Component(Role::Script) {}

// Defined here because the header only forward-declares SequenceState, and unique_ptr needs the
// complete type to delete it.
Script::~Script() {
  // Sequences may be mid-frame only if the script died inside one; never here.
  sequences_.clear();
}

void Script::StartSequence(StepSequence sequence) {
  auto state = std::make_unique<SequenceState>();
  state->owner = this;
  StepSequence::Handle handle = sequence.Release();
  if (!handle) return;
  handle.promise().state = state.get();
  state->root = handle;
  state->leaf = handle;
  // The raw pointer stays valid if the resumed step starts another sequence and the vector
  // reallocates. The running flag keeps RunDue from re-entering or erasing this one meanwhile.
  SequenceState* raw = state.get();
  sequences_.push_back(std::move(state));
  raw->running = true;
  raw->leaf.resume();
  raw->running = false;
}

void Script::StopAllSequences() {
  // Only marks them, since a sequence may call this from inside itself and its frame must outlive
  // the call; RunDue erases them later.
  for (auto& s : sequences_) s->cancelled = true;
}

int Script::RunningSequences() const {
  return static_cast<int>(
      std::count_if(sequences_.begin(), sequences_.end(), [](auto& s) { return !s->done && !s->cancelled; }));
}

void Script::Invoke(std::function<void()> action, double delay) {
  Time& t = time();
  // The frame bound makes even a zero delay wait: queued in frame 50, the call runs in frame 51 at
  // the earliest.
  timedCalls_.push_back({t.time + delay, t.frameCount + 1, std::move(action)});
}

void Script::CancelInvokes() { timedCalls_.clear(); }

void Script::RunDue() {
  const Time& t = time();
  // Index loops: a resumed step may start more sequences or timed calls.
  for (size_t i = 0; i < sequences_.size(); ++i) {
    SequenceState* s = sequences_[i].get();
    if (s->running || !s->Due(t.time, t.unscaledTime, t.frameCount)) continue;
    // Cleared before resuming, because the step may set its next wait before control returns here.
    s->wait = SequenceState::Wait::None;
    s->running = true;
    s->leaf.resume();
    s->running = false;
  }
  std::erase_if(sequences_, [](auto& s) { return (s->done || s->cancelled) && !s->running; });

  if (timedCalls_.empty()) return;
  // Due calls are moved out first, so an action may use Invoke or CancelInvokes without disturbing
  // this loop. They run in the order they were queued, not by due time.
  std::vector<TimedCall> due;
  for (auto it = timedCalls_.begin(); it != timedCalls_.end();) {
    if (t.frameCount >= it->notBeforeFrame && t.time + Time::kEpsilon >= it->due) {
      due.push_back(std::move(*it));
      it = timedCalls_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& call : due) call.action();
}

// The engine is looked up on every call, so a reference kept across attaching or detaching may
// belong to the wrong engine.
Time& Script::time() const { return ContextOf(*this).time; }
Random& Script::random() const { return ContextOf(*this).random; }
Input& Script::input() const { return ContextOf(*this).input(); }
TweenEngine& Script::tweens() const { return ContextOf(*this).tweens(); }
SettingsStore& Script::store() const { return ContextOf(*this).store(); }
Device& Script::device() const { return ContextOf(*this).device; }

}  // namespace cakery

#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

class Engine;

// The one place where other threads meet the main thread: SDK callbacks enqueue actions from any thread and
// the frame loop runs them on the main thread, once per frame, after physics and before drawing.
//
// The drain is registered as the engine's Dispatch-phase hook by the dispatcher's script when it wakes; the
// script's Update does not drain. Without a live dispatcher script nothing is drained.
class ThreadDispatcher : public Script {
 public:
  // The dispatcher script of the run (a later copy destroys its own object).
  static Ref<ThreadDispatcher> instance;

  // Once per run: a hidden object "Thread Dispatcher" carrying the dispatcher, kept across scenes, in the
  // running engine (Engine::Current()). Does nothing when a dispatcher already lives.
  static void Initialize();
  // As Initialize, in the given engine.
  static void Initialize(Engine& engine);
  // From any thread: adds action to the end of the queue under the queue's lock.
  static void Enqueue(std::function<void()> action);
  // Main thread only: runs every queued action in order, including those queued by the actions themselves.
  // An action that throws is reported (logged with "UseLogs", else sent to analytics as an error under
  // "Dispatcher") and the drain goes on. The lock is held only to take each action, never while it runs.
  static void Drain();
  // Actions queued and not yet run.
  static size_t Pending();
  // Called after each action of a drain (none: nothing). A run on the simulated clock waits there for the work an
  // action handed to another thread, so what that work queues back runs in the same drain, however fast the
  // threads are, and seeded runs repeat frame for frame.
  static void SetAfterEachAction(std::function<void()> settle);
  // Whether a dispatcher has been initialised in this run.
  static bool IsInitialized() { return isInitialized; }
  // Drops queued actions and forgets the dispatcher (tests).
  static void ResetStatics();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static void Describe(ClassBuilder<ThreadDispatcher>&) {}

 private:
  static void Report(const char* what);

  static std::mutex queueLock;
  static std::deque<std::function<void()>> adEventsQueue;
  // Read without the lock as a cheap early exit, so it is atomic; written under the lock.
  static std::atomic<bool> adEventsQueueEmpty;
  static std::function<void()> afterEachAction;
  static bool isInitialized;
};

}  // namespace cakery

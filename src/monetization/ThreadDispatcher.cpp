/*
 * Carries work from any thread to the main thread through one locked queue shared by the whole
 * process. Enqueue adds to it, and Drain, run by the hook that Awake registers, empties it one
 * action at a time. The static instance decides which script may drain, so extra or destroyed
 * dispatchers do nothing.
 */
#include "monetization/ThreadDispatcher.h"

#include <exception>
#include <string>
#include <utility>

#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cakery {

Ref<ThreadDispatcher> ThreadDispatcher::instance;
std::mutex ThreadDispatcher::queueLock;
std::deque<std::function<void()>> ThreadDispatcher::adEventsQueue;
std::atomic<bool> ThreadDispatcher::adEventsQueueEmpty{true};
bool ThreadDispatcher::isInitialized = false;
std::function<void()> ThreadDispatcher::afterEachAction;

void ThreadDispatcher::SetAfterEachAction(std::function<void()> settle) { afterEachAction = std::move(settle); }

void ThreadDispatcher::Initialize() {
  if (Engine* engine = Engine::Current()) Initialize(*engine);
}

void ThreadDispatcher::Initialize(Engine& engine) {
  if (instance) return;
  GameObject& holder = engine.CreateObject("Thread Dispatcher");
  holder.AddComponent<ThreadDispatcher>();
  engine.KeepAcrossScenes(holder);
}

void ThreadDispatcher::Enqueue(std::function<void()> action) {
  // Calling an empty function in Drain would throw std::bad_function_call.
  if (!action) return;
  std::lock_guard lock(queueLock);
  adEventsQueue.push_back(std::move(action));
  // Set under the same lock as the push. Otherwise Drain could find the queue empty, and its late
  // "empty" mark could overwrite this one and leave the new action waiting until another Enqueue.
  adEventsQueueEmpty.store(false);
}

void ThreadDispatcher::Drain() {
  // An action that arrives just after this check waits for the next frame's drain.
  if (adEventsQueueEmpty.load()) return;
  for (;;) {
    std::function<void()> action;
    {
      std::lock_guard lock(queueLock);
      if (adEventsQueue.empty()) {
        adEventsQueueEmpty.store(true);
        return;
      }
      // Moved out so that it runs after the lock is released: an action may itself call Enqueue,
      // which would deadlock on a mutex that is still held.
      action = std::move(adEventsQueue.front());
      adEventsQueue.pop_front();
    }
    try {
      action();
    } catch (const std::exception& e) {
      Report(e.what());
    } catch (...) {
      Report("unknown exception");
    }
    // Reached after a failed action too, since both handlers above swallow the exception.
    if (afterEachAction) afterEachAction();
  }
}

void ThreadDispatcher::Report(const char* what) {
  if (AdsManager::UseLogs())
    AdsManager::LogError(std::string("Dispatcher : Message = ") + what);
  else
    AnalyticsManager::ReportError("Dispatcher", what);
}

size_t ThreadDispatcher::Pending() {
  std::lock_guard lock(queueLock);
  return adEventsQueue.size();
}

void ThreadDispatcher::ResetStatics() {
  std::lock_guard lock(queueLock);
  adEventsQueue.clear();
  adEventsQueueEmpty.store(true);
  instance.Reset();
  isInitialized = false;
}

void ThreadDispatcher::Awake() {
  if (instance && instance.Get() != this) {
    engine()->Destroy(gameObject());
    return;
  }
  instance = this;
  isInitialized = true;
  Engine* e = engine();
  if (!e) return;
  // The engine runs its Dispatch hooks after physics and before drawing; a destroyed dispatcher drains no more.
  Ref<ThreadDispatcher> self(this);
  e->AddHook(Engine::Phase::Dispatch, [self] {
    // Hooks outlive their script, so each one checks that its own script still lives and is the
    // current instance; otherwise two hooks could drain in one frame.
    if (self && self.Get() == instance.Get()) Drain();
  });
}

// Kept from Start rather than Awake: Awake may run while the scene walks its top-level objects.
void ThreadDispatcher::Start() {
  if (GameObject* parent = gameObject().parent(); parent && parent->IsRoot()) engine()->KeepAcrossScenes(gameObject());
}

void ThreadDispatcher::OnDestroy() {
  // A surplus copy destroyed by Awake must not clear the reference to the live dispatcher.
  if (instance.Get() == this) instance.Reset();
}

}  // namespace cakery

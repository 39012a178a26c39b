/*
 * Keeps one process-wide count of outstanding work, guarded by a mutex, and lets threads wait
 * until it reaches zero. Begin raises the count and hands out a Token; ending that Token lowers it
 * once and wakes the waiters at zero. Track ties a Token to a task, so the count falls when the
 * task has run or its last wrapper is dropped.
 */
#include "platform/services/BackgroundWork.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace cakery {

namespace {
struct Registry {
  std::mutex mutex;
  std::condition_variable idle;
  int outstanding = 0;
};

Registry& Work() {
  static Registry registry;
  return registry;
}

void Finish() {
  Registry& r = Work();
  std::lock_guard lock(r.mutex);
  if (--r.outstanding == 0) r.idle.notify_all();
}
}  // namespace

BackgroundWork::Token& BackgroundWork::Token::operator=(Token&& other) noexcept {
  if (this != &other) {
    // Ends the work held so far first; overwriting active_ alone would leave it counted forever.
    End();
    active_ = other.active_;
    other.active_ = false;
  }
  return *this;
}

void BackgroundWork::Token::End() {
  if (!active_) return;
  active_ = false;
  Finish();
}

BackgroundWork::Token BackgroundWork::Begin() {
  Registry& r = Work();
  std::lock_guard lock(r.mutex);
  ++r.outstanding;
  return Token(true);
}

std::function<void()> BackgroundWork::Track(std::function<void()> task) {
  // Shared so copies of the wrapper agree on whether the task has run; the last copy dropped ends the count.
  struct Pending {
    std::mutex mutex;
    std::function<void()> task;
    Token token;
  };
  auto pending = std::make_shared<Pending>();
  pending->task = std::move(task);
  pending->token = Begin();
  return [pending] {
    std::unique_lock lock(pending->mutex);
    if (!pending->token.Active()) return;
    // Task and token are taken under the lock, so a second call finds the token inactive. The
    // local token ends on leaving, even if the task throws.
    std::function<void()> task = std::move(pending->task);
    Token token = std::move(pending->token);
    lock.unlock();
    if (task) task();
  };
}

void BackgroundWork::WaitForAll() {
  Registry& r = Work();
  std::unique_lock lock(r.mutex);
  r.idle.wait(lock, [&r] { return r.outstanding == 0; });
}

bool BackgroundWork::WaitForAll(std::chrono::milliseconds limit) {
  Registry& r = Work();
  std::unique_lock lock(r.mutex);
  return r.idle.wait_for(lock, limit, [&r] { return r.outstanding == 0; });
}

int BackgroundWork::Outstanding() {
  Registry& r = Work();
  std::lock_guard lock(r.mutex);
  return r.outstanding;
}

}  // namespace cakery

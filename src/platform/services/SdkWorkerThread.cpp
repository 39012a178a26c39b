#include "platform/services/SdkWorkerThread.h"

#include <exception>
#include <iostream>

#include "platform/services/BackgroundWork.h"

namespace cakery {

SdkWorkerThread::SdkWorkerThread(std::string name) : name_(std::move(name)), thread_([this] { Run(); }) {}

SdkWorkerThread::~SdkWorkerThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SdkWorkerThread::Post(std::function<void()> task) {
  // Counted from now, so a wait that starts before the thread picks the task up still waits for it.
  std::function<void()> tracked = BackgroundWork::Track(std::move(task));
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(tracked));
  }
  wake_.notify_one();
}

void SdkWorkerThread::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return tasks_.empty() && !running_; });
}

void SdkWorkerThread::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    if (tasks_.empty()) return;
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    running_ = true;
    lock.unlock();
    try {
      task();
    } catch (const std::exception& e) {
      // The diagnostic log belongs to the main thread; a failing notification is still worth a line.
      std::cerr << name_ << ": a notification threw: " << e.what() << "\n";
    } catch (...) {
      std::cerr << name_ << ": a notification threw\n";
    }
    task = nullptr;
    lock.lock();
    running_ = false;
    if (tasks_.empty()) idle_.notify_all();
  }
}

}  // namespace cakery

#pragma once

#include <memory>

#include "platform/services/Haptics.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/ReviewPrompt.h"
#include "platform/services/UrlOpener.h"

namespace cakery {

// The device services the game's scripts call, one set for the whole process:
// Services::Current().haptics.Vibrate(40), .urlOpener.Open(address), .network.IsOnline().
class Services {
 public:
  // A headless set records and never touches the machine; a window set spawns the browser and asks the kernel.
  explicit Services(bool headless = true) : urlOpener(headless), network(headless) {}

  Haptics haptics;
  UrlOpener urlOpener;
  NetworkReachability network;
  ReviewPrompt review;

  // The set installed last, else a headless set made on first use; never null.
  static Services& Current();
  // Makes services the current set until the next Install or Reset (the runner installs the run's set).
  static void Install(std::unique_ptr<Services> services);
  // Drops the current set, so the next Current() makes a fresh headless one (tests, end of a run).
  static void Reset();

 private:
  static std::unique_ptr<Services> current_;
};

}  // namespace cakery

/*
 * Answers whether the game is online. Forced offline wins; otherwise a headless run takes the
 * answer from the current engine's device, and a windowed run probes the network interfaces,
 * keeping each answer for a while.
 */
#include "platform/services/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <chrono>

#include "platform/core/Engine.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserNetwork.h"
#endif

namespace cakery {

namespace {
// Interfaces come and go rarely; asking the kernel every frame would be waste.
constexpr double kRecheckSeconds = 1.0;

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

NetworkReachability::NetworkReachability(bool headless)
    : headless_(headless), probe_(&NetworkReachability::AnyInterfaceUp), clock_(&SteadySeconds) {}

bool NetworkReachability::IsOnline() {
  if (forcedOffline_) return false;
  if (!headless_) return WindowOnline();
  Engine* engine = Engine::Current();
  return engine ? engine->device.online : true;
}

void NetworkReachability::SetProbe(Probe probe, Clock clock) {
  probe_ = std::move(probe);
  clock_ = std::move(clock);
  // Forgets the last check, so the new probe is asked at once and times from two clocks are never
  // compared.
  checkedAt_.reset();
}

bool NetworkReachability::WindowOnline() {
  double now = clock_();
  // Checked at 10.0, a call at 10.9 reuses the answer and one at 11.0 probes again.
  if (!checkedAt_ || now - *checkedAt_ >= kRecheckSeconds) {
    lastAnswer_ = probe_();
    checkedAt_ = now;
  }
  return lastAnswer_;
}

bool NetworkReachability::AnyInterfaceUp() {
#ifdef __EMSCRIPTEN__
  return BrowserNetwork::Online();
#else
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* it = list; it && !up; it = it->ifa_next) {
    unsigned flags = it->ifa_flags;
    // Loopback is left out because it is normally up even with no network.
    up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up;
#endif
}

}  // namespace cakery

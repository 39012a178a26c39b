#pragma once

#include <functional>
#include <optional>

namespace cakery {

// Whether the game can reach the network, as the device reports it.
class NetworkReachability {
 public:
  using Probe = std::function<bool()>;
  using Clock = std::function<double()>;  // seconds, only ever compared

  // Headless, the answer is the engine's device flag (--offline), so runs do not depend on the machine.
  explicit NetworkReachability(bool headless = true);

  // False while forced offline; headless, the device's online flag; in the window, whether a non-loopback
  // interface is up and running, looked at no more than once a second.
  bool IsOnline();
  // Forces the answer to offline until called with false (the window's F9 key); wins in every mode.
  void ForceOffline(bool offline) { forcedOffline_ = offline; }
  bool ForcedOffline() const { return forcedOffline_; }
  bool headless() const { return headless_; }

  // Replaces the interface check and the clock that spaces it out (tests).
  void SetProbe(Probe probe, Clock clock);
  // Whether any interface other than loopback is up and running, by getifaddrs (in a browser, its own answer).
  static bool AnyInterfaceUp();

 private:
  bool WindowOnline();

  bool headless_;
  bool forcedOffline_ = false;
  Probe probe_;
  Clock clock_;
  std::optional<double> checkedAt_;
  bool lastAnswer_ = false;
};

}  // namespace cakery

#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace cakery {

// Opens web and mail addresses in the system's own handler (xdg-open), outside the game.
class UrlOpener {
 public:
  // Headless, accepted addresses are only recorded; in the window they are handed to the handler.
  explicit UrlOpener(bool headless = true) : headless_(headless) {}
  ~UrlOpener();
  UrlOpener(const UrlOpener&) = delete;
  UrlOpener& operator=(const UrlOpener&) = delete;

  // Traces a "url" event and starts the handler without waiting for it; refuses (with a warning, returning
  // false) any address IsOpenable rejects. Also false if the handler could not be started.
  bool Open(const std::string& address);
  // True only for http:// or https:// with a host, or mailto: with a recipient, in printable ASCII
  // (no spaces or control characters), so nothing else — files, paths, options — reaches the handler.
  static bool IsOpenable(std::string_view address);

  // Every accepted address, in order.
  const std::vector<std::string>& opened() const { return opened_; }
  bool headless() const { return headless_; }
  // The program started as {program, address}; "xdg-open" unless a test points it elsewhere.
  void SetHandlerProgram(std::string program) { program_ = std::move(program); }
  // Collects handlers that have exited; never blocks.
  void Reap();
  // Handlers started and not yet collected by Reap.
  int RunningHandlers() const { return static_cast<int>(children_.size()); }

 private:
  bool Spawn(const std::string& address);

  bool headless_;
  std::string program_ = "xdg-open";
  std::vector<std::string> opened_;
  std::vector<pid_t> children_;
};

}  // namespace cakery

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cakery {

// Opens web and mail addresses outside the game, in what the system opens them with (SDL's own call: the browser
// on a desktop or a phone, a new tab in a browser build).
class UrlOpener {
 public:
  // Hands an accepted address to the system; false, with why in error, when nothing took it.
  using SystemOpener = std::function<bool(const std::string& address, std::string& error)>;

  // Headless, accepted addresses are only recorded; in the window they are handed to the system.
  explicit UrlOpener(bool headless = true);
  UrlOpener(const UrlOpener&) = delete;
  UrlOpener& operator=(const UrlOpener&) = delete;

  // Traces a "url" event and hands the address on without waiting for the page; refuses (with a warning, returning
  // false) any address IsOpenable rejects. Also false, with a warning, if the system could not open it.
  bool Open(const std::string& address);
  // True only for http:// or https:// with a host, or mailto: with a recipient, in printable ASCII
  // (no spaces or control characters), so nothing else — files, paths, options — reaches the handler.
  static bool IsOpenable(std::string_view address);

  // Every accepted address, in order.
  const std::vector<std::string>& opened() const { return opened_; }
  bool headless() const { return headless_; }
  // SDL_OpenURL unless a test stands in for the system.
  void SetSystemOpener(SystemOpener system) { system_ = std::move(system); }
  static bool OpenWithSdl(const std::string& address, std::string& error);

 private:
  bool headless_;
  SystemOpener system_;
  std::vector<std::string> opened_;
};

}  // namespace cakery

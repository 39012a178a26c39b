#include "platform/services/UrlOpener.h"

#include <SDL.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace cakery {

namespace {
// Browsers cope with longer, but nothing the game opens comes close; a huge one is a fault.
constexpr size_t kMaxAddressLength = 2048;
constexpr size_t kMaxQuotedLength = 120;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char p, char t) { return p == (t >= 'A' && t <= 'Z' ? static_cast<char>(t - 'A' + 'a') : t); });
}

bool PrintableAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7f;
  });
}

// What follows "scheme://" must start with a host, not a path or an empty authority.
bool HasHost(std::string_view rest) { return !rest.empty() && rest.find_first_of("/?#") != 0; }

// A refused address may hold anything; quote it escaped and short so the log stays one valid line.
std::string Quote(const std::string& address) {
  std::string shown = address.substr(0, kMaxQuotedLength);
  std::string quoted = nlohmann::json(shown).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
  return address.size() > kMaxQuotedLength ? quoted + "..." : quoted;
}
}  // namespace

UrlOpener::UrlOpener(bool headless) : headless_(headless), system_(&OpenWithSdl) {}

bool UrlOpener::OpenWithSdl(const std::string& address, std::string& error) {
  if (SDL_OpenURL(address.c_str()) == 0) return true;
  error = SDL_GetError();
  return false;
}

bool UrlOpener::IsOpenable(std::string_view address) {
  if (address.empty() || address.size() > kMaxAddressLength || !PrintableAscii(address)) return false;
  if (StartsWithNoCase(address, "https://")) return HasHost(address.substr(8));
  if (StartsWithNoCase(address, "http://")) return HasHost(address.substr(7));
  if (StartsWithNoCase(address, "mailto:")) return address.size() > 7;
  return false;
}

bool UrlOpener::Open(const std::string& address) {
  if (!IsOpenable(address)) {
    Log::Warning("refused to open " + Quote(address) + ": only http, https and mailto addresses are opened");
    return false;
  }
  opened_.push_back(address);
  if (Engine* engine = Engine::Current()) engine->trace.Emit("url", {{"address", address}});
  if (headless_) return true;
  std::string error;
  if (system_(address, error)) return true;
  Log::Warning("could not open " + address + ": " + (error.empty() ? "the system has no handler for it" : error));
  return false;
}

}  // namespace cakery

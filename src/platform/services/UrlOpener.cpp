#include "platform/services/UrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

extern char** environ;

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

UrlOpener::~UrlOpener() { Reap(); }

bool UrlOpener::IsOpenable(std::string_view address) {
  if (address.empty() || address.size() > kMaxAddressLength || !PrintableAscii(address)) return false;
  if (StartsWithNoCase(address, "https://")) return HasHost(address.substr(8));
  if (StartsWithNoCase(address, "http://")) return HasHost(address.substr(7));
  if (StartsWithNoCase(address, "mailto:")) return address.size() > 7;
  return false;
}

bool UrlOpener::Open(const std::string& address) {
  Reap();
  if (!IsOpenable(address)) {
    Log::Warning("refused to open " + Quote(address) + ": only http, https and mailto addresses are opened");
    return false;
  }
  opened_.push_back(address);
  if (Engine* engine = Engine::Current()) engine->trace.Emit("url", {{"address", address}});
  return headless_ || Spawn(address);
}

bool UrlOpener::Spawn(const std::string& address) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The handler must not write into a trace on standard output, nor hold the game's open files.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  std::string program = program_;
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    Log::Warning("could not start " + program + " to open " + address + ": " + std::strerror(error));
    return false;
  }
  children_.push_back(pid);
  return true;
}

void UrlOpener::Reap() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    return done == pid || (done < 0 && errno == ECHILD);
  });
}

}  // namespace cakery

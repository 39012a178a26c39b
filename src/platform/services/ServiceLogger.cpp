/*
 * Writes messages as levelled lines to one process-wide log file, with an optional echo on
 * standard error. The three log calls go through Write, which locks the single LoggerState and has
 * WriteLocked build and send the line. Configure, SetEcho and File take the same mutex, so a
 * change of file never falls in the middle of a line.
 */
#include "platform/services/ServiceLogger.h"

#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/services/CappedLogFile.h"

namespace cakery {

namespace {
struct LoggerState {
  std::mutex mutex;
  CappedLogFile file;
  std::filesystem::path path;
  bool echo = false;
};

LoggerState& State() {
  static LoggerState state;
  return state;
}

// The caller holds s.mutex, which also keeps the echo and the file in the same order.
void WriteLocked(LoggerState& s, std::string_view level, std::string_view text) {
  std::string line;
  line.reserve(level.size() + text.size() + 3);
  line.append(level).append(": ").append(text).push_back('\n');
  if (s.echo) std::cerr << "service " << line << std::flush;
  s.file.Append(line);
}

void Write(std::string_view level, std::string_view text) {
  LoggerState& s = State();
  std::lock_guard lock(s.mutex);
  WriteLocked(s, level, text);
}
}  // namespace

bool ServiceLogger::Configure(const std::filesystem::path& dir) {
  LoggerState& s = State();
  std::lock_guard lock(s.mutex);
  // Closing and clearing first means an empty dir or a failed open leaves File() empty.
  s.file.Close();
  s.path.clear();
  if (dir.empty()) return true;
  std::error_code ec;
  // The error code is not examined: a folder that could not be made shows up as a failed Open
  // below.
  std::filesystem::create_directories(dir, ec);
  std::filesystem::path path = dir / "service.log";
  if (!s.file.Open(path)) {
    // Said whatever the echo: the player should know where the log is not.
    std::cerr << "warning: cannot open " << path.string() << "; the ad service's log is not kept\n";
    return false;
  }
  s.path = std::move(path);
  return true;
}

void ServiceLogger::SetEcho(bool on) {
  LoggerState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = on;
}

void ServiceLogger::logMessage(std::string_view text) { Write("info", text); }
void ServiceLogger::logWarning(std::string_view text) { Write("warning", text); }
void ServiceLogger::logError(std::string_view text) { Write("error", text); }

std::filesystem::path ServiceLogger::File() {
  LoggerState& s = State();
  std::lock_guard lock(s.mutex);
  return s.path;
}

}  // namespace cakery

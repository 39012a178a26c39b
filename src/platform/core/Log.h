#pragma once

#include <string>
#include <string_view>

namespace cakery {

class Trace;

// The diagnostic log: warnings and errors always go to standard error and the trace; plain lines only while the
// log is switched on (the store's "UseLogs", the diagnostics overlay) or the run is verbose.
class Log {
 public:
  enum class Level { Info, Warning, Error };
  // Where echoed lines go; nullptr is standard error. The platform hands them to its own log (a phone's system log).
  using Output = void (*)(Level level, std::string_view line);
  static void SetOutput(Output output);

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);

  // Switches the plain lines on or off (the diagnostics overlay turns them on).
  static void SetEnabled(bool on);
  // --verbose: plain lines stay on whatever the game switches.
  static void SetVerbose(bool on);
  // Whether plain lines are written.
  static bool Enabled();
  // Keeps standard error quiet while still tracing (tests, benchmarks).
  static void SetEcho(bool on);
  // Sends every line to this trace as well; nullptr detaches.
  static void AttachTrace(Trace* trace);

  // Counts of warnings and errors written so far, so tests can see that a fault was reported.
  static int WarningCount();
  static int ErrorCount();
  static const std::string& LastLine();
};

}  // namespace cakery

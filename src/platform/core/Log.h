#pragma once

#include <string>
#include <string_view>

namespace cakery {

class Trace;

// The diagnostic log: plain lines, warnings and errors on standard error and in the trace.
class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);

  // Switches the whole log on or off (the diagnostics overlay turns it on).
  static void SetEnabled(bool on);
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

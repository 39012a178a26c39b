#include "platform/core/Log.h"

#include <iostream>

#include "platform/core/Trace.h"

namespace cakery {

namespace {
struct LogState {
  bool enabled = true;
  bool verbose = false;
  bool echo = true;
  Trace* trace = nullptr;
  int warnings = 0;
  int errors = 0;
  std::string last;
};

LogState& State() {
  static LogState state;
  return state;
}

void Write(std::string_view level, std::string_view text) {
  LogState& s = State();
  s.last = std::string(text);
  if (s.echo) {
    if (level == "info")
      std::cerr << text << '\n';
    else
      std::cerr << level << ": " << text << '\n';
  }
  if (s.trace) s.trace->Emit("log", {{"level", level}, {"text", text}});
}
}  // namespace

void Log::Info(std::string_view text) {
  if (Enabled()) Write("info", text);
}

void Log::Warning(std::string_view text) {
  ++State().warnings;
  Write("warning", text);
}

void Log::Error(std::string_view text) {
  ++State().errors;
  Write("error", text);
}

void Log::SetEnabled(bool on) { State().enabled = on; }
void Log::SetVerbose(bool on) { State().verbose = on; }
bool Log::Enabled() { return State().enabled || State().verbose; }
void Log::SetEcho(bool on) { State().echo = on; }
void Log::AttachTrace(Trace* trace) { State().trace = trace; }
int Log::WarningCount() { return State().warnings; }
int Log::ErrorCount() { return State().errors; }
const std::string& Log::LastLine() { return State().last; }

}  // namespace cakery

/*
 * Sends three severities of message through one Write, which remembers the text, echoes it and
 * then passes it to the trace. The switches, counters and destinations live in one process-wide
 * state that the static methods read and change.
 */
#include "platform/core/Log.h"

#include <iostream>

#include "platform/core/Trace.h"

namespace cakery {

namespace {
struct LogState {
  bool enabled = true;
  bool verbose = false;
  bool echo = true;
  Log::Output output = nullptr;
  // Not owned: detach it with AttachTrace(nullptr) before the trace is destroyed, or Write goes on
  // calling through the old pointer.
  Trace* trace = nullptr;
  int warnings = 0;
  int errors = 0;
  std::string last;
};

// Built on first use, so a message logged while other files' statics are being initialised still
// finds a constructed state.
LogState& State() {
  static LogState state;
  return state;
}

const char* NameOf(Log::Level level) {
  switch (level) {
    case Log::Level::Info: return "info";
    case Log::Level::Warning: return "warning";
    case Log::Level::Error: return "error";
  }
  return "info";
}

void Write(Log::Level level, std::string_view text) {
  LogState& s = State();
  // Stored before the echo and trace checks, and without a level prefix, so LastLine works even
  // with both outputs off.
  s.last = std::string(text);
  const std::string_view name = NameOf(level);
  if (s.echo) {
    // A warning "low memory" is echoed as "warning: low memory"; the trace gets level and text as
    // separate fields instead.
    const std::string line = level == Log::Level::Info ? std::string(text) : std::string(name) + ": " + std::string(text);
    if (s.output)
      s.output(level, line);
    else
      std::cerr << line << '\n';
  }
  if (s.trace) s.trace->Emit("log", {{"level", name}, {"text", text}});
}
}  // namespace

void Log::Info(std::string_view text) {
  // A plain line dropped here also leaves LastLine unchanged.
  if (Enabled()) Write(Level::Info, text);
}

void Log::Warning(std::string_view text) {
  ++State().warnings;
  Write(Level::Warning, text);
}

void Log::Error(std::string_view text) {
  ++State().errors;
  Write(Level::Error, text);
}

void Log::SetEnabled(bool on) { State().enabled = on; }
void Log::SetVerbose(bool on) { State().verbose = on; }
bool Log::Enabled() { return State().enabled || State().verbose; }
void Log::SetEcho(bool on) { State().echo = on; }
void Log::SetOutput(Output output) { State().output = output; }
void Log::AttachTrace(Trace* trace) { State().trace = trace; }
int Log::WarningCount() { return State().warnings; }
int Log::ErrorCount() { return State().errors; }
const std::string& Log::LastLine() { return State().last; }

}  // namespace cakery

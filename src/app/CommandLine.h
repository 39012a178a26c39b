#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace cakery {

// How the program ends; scripts and CI tell outcomes apart by these.
enum ExitCode : int {
  kExitDone = 0,
  kExitInternalError = 1,
  kExitBadUsage = 2,
  kExitBadData = 3,
  kExitStopConditionUnmet = 4,
};

// Everything the command line decides about a run, with every default already filled in.
struct RunOptions {
  bool headless = false;
  std::string dataDir;
  std::string stateDir;  // the ad service's log: the data folder when --data-dir was given, else the XDG state one
  std::string configFile;
  std::string assetsDir;
  std::string remoteConfigUrl;  // empty: no remote configuration
  std::string startScene;       // empty: the splash scene
  std::string traceFile;        // empty: no trace; "-": standard output
  std::string inputScript;      // empty: no input script
  std::optional<int> autoplayLevels;
  std::string untilScene;  // empty: no scene ends the run
  std::optional<double> maxTime;
  double fixedDt = 1.0 / 60.0;
  std::uint64_t seed = 1;
  int screenWidth = 1920;
  int screenHeight = 1080;
  bool screenGiven = false;  // --screen was typed: the window opens at that size, not the window's own default
  int dpi = 320;
  bool dpiGiven = false;  // --dpi was typed: the window keeps it rather than the display's own
  std::optional<int> memoryMb;  // empty: the machine's own (a fixed 4096 headless, so runs repeat anywhere)
  bool offline = false;
  std::string screenshotFile;  // empty: no screenshot
  std::string frameStatsFile;  // empty: no frame-time report
  bool verbose = false;        // plain log lines and the ad service's log on standard error too

  bool operator==(const RunOptions&) const = default;
};

// Either options to run with, or an exit code and the text to print before exiting.
struct CommandLineResult {
  std::optional<RunOptions> options;
  int exitCode = kExitDone;
  // Help and version text go to standard output (exit code 0); usage errors to standard error.
  std::string text;

  bool ShouldRun() const { return options.has_value(); }
};

class CommandLine {
 public:
  // exeDir is the directory holding the binary; default assets and configuration are looked up there.
  static CommandLineResult Parse(int argc, const char* const* argv, const std::string& exeDir);

  static std::string Version();
};

}  // namespace cakery

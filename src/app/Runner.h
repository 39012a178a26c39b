#pragma once

#include <utility>

#include "app/CommandLine.h"

namespace cakery {

// Sets up the engine for one run of the game as the command line asks, runs it, and says how it ended.
class Runner {
 public:
  explicit Runner(RunOptions options) : options_(std::move(options)) {}
  // The process exit code: 0 done, 1 internal error, 3 bad data, 4 a stop condition was not met.
  int Run();
  // The window's size in pixels: the --screen size when one was given, else the window's default (1280 x 720).
  static std::pair<int, int> WindowSize(const RunOptions& options);

 private:
  int RunHeadless();
  RunOptions options_;
};

}  // namespace cakery

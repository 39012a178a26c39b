#pragma once

#include "app/CommandLine.h"

namespace cakery {

// Sets up the engine for one run of the game as the command line asks, runs it, and says how it ended.
class Runner {
 public:
  explicit Runner(RunOptions options) : options_(std::move(options)) {}
  // The process exit code: 0 done, 1 internal error, 3 bad data, 4 a stop condition was not met.
  int Run();

 private:
  int RunHeadless();
  RunOptions options_;
};

}  // namespace cakery

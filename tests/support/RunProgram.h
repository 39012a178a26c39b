#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace cakery::testing {

struct ProgramResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the game binary with these arguments (no shell), with the dummy SDL drivers, and collects its output.
// The variables named in unset are left out of its environment (SDL_VIDEODRIVER too: then SDL picks).
ProgramResult RunCakery(const std::vector<std::string>& args, const std::vector<std::string>& unset = {});

// Fails the test unless every part appears in text, each after the one before.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& parts);

// The events of one kind ("scene", "analytics", "ad"...) in a trace file, in order.
std::vector<nlohmann::json> TraceEvents(const std::string& traceFile, const std::string& kind);
// The names of the scenes a trace file shows opening, in order.
std::vector<std::string> TraceScenes(const std::string& traceFile);
// The level progression events ({"Progression":{"Level_N":"Start"}} and so on) in a trace file, in order.
std::vector<std::string> TraceProgression(const std::string& traceFile);

// A fresh empty folder under the system's temporary folder.
std::string FreshTempDir(const std::string& tag);

}  // namespace cakery::testing

#pragma once

#include <string>
#include <vector>

namespace cakery::testing {

struct ProgramResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the game binary with these arguments (no shell), with the dummy SDL drivers, and collects its output.
ProgramResult RunCakery(const std::vector<std::string>& args);

// Fails the test unless every part appears in text, each after the one before.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& parts);

// A fresh empty folder under the system's temporary folder.
std::string FreshTempDir(const std::string& tag);

}  // namespace cakery::testing

/*
 * Runs the game binary as a child process, and reads trace files back as parsed events. RunCakery
 * sends the child's output to files in a folder from FreshTempDir, waits for it to exit, loads the
 * files and deletes the folder. TraceScenes and TraceProgression are both filters over
 * TraceEvents. The variables RunCakery sets stay set in the test process after it returns.
 */
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

extern char** environ;

namespace cakery::testing {

namespace {
std::string Slurp(const std::filesystem::path& file) {
  // A file that cannot be opened gives an empty string, not an error.
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

std::vector<nlohmann::json> TraceEvents(const std::string& traceFile, const std::string& kind) {
  std::ifstream in(traceFile);
  std::vector<nlohmann::json> events;
  for (std::string line; std::getline(in, line);) {
    // A malformed line parses to a discarded value and is passed over, so it does not end the
    // read.
    auto event = nlohmann::json::parse(line, nullptr, false);
    if (event.is_object() && event.value("ev", "") == kind) events.push_back(std::move(event));
  }
  return events;
}

std::vector<std::string> TraceScenes(const std::string& traceFile) {
  std::vector<std::string> scenes;
  for (const auto& event : TraceEvents(traceFile, "scene")) scenes.push_back(event.value("name", ""));
  return scenes;
}

std::vector<std::string> TraceProgression(const std::string& traceFile) {
  std::vector<std::string> progression;
  for (const auto& event : TraceEvents(traceFile, "analytics"))
    if (event.value("name", "") == "GameData") progression.push_back(event["payload"].dump());
  // The payload is kept as compact JSON text, so tests can compare whole strings.
  return progression;
}

std::string FreshTempDir(const std::string& tag) {
  static int counter = 0;
  // The process id keeps test programs running at once apart, and the counter separates calls
  // within one: tag "run" in process 4321 gives cakery-run-4321-0 if it is the first call.
  auto dir = std::filesystem::temp_directory_path() /
             ("cakery-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  // Process ids come round again, so a folder left by an earlier process may already have this
  // name.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

ProgramResult RunCakery(const std::vector<std::string>& args, const std::vector<std::string>& unset) {
  std::string dir = FreshTempDir("run");
  std::string outFile = dir + "/out", errFile = dir + "/err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptors 1 and 2 go to files, not pipes, so a child that prints a lot cannot block on a
  // full pipe while the parent sits in waitpid.
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> argv{CAKERY_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  // These pointers lead into the strings of argv, which must not change or grow until the spawn is
  // done.
  for (auto& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  // The variables are set before the loop below walks environ, as setenv may move that array and
  // the child gets only what the loop copies.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // A window run keeps its rasterised pictures in this run's own folder, never in the tester's cache.
  setenv("XDG_CACHE_HOME", (dir + "/cache").c_str(), 1);
  std::vector<char*> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    // The whole name before the equals sign is compared, so unsetting "SDL" does not drop
    // "SDL_VIDEODRIVER=dummy".
    const std::string_view name = text.substr(0, text.find('='));
    if (std::find(unset.begin(), unset.end(), name) == unset.end()) env.push_back(*entry);
  }
  env.push_back(nullptr);
  pid_t pid = 0;
  ProgramResult result;
  // If the spawn fails, the exit code keeps its initial -1.
  if (posix_spawn(&pid, CAKERY_BINARY, &actions, nullptr, raw.data(), env.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal reports 128 plus its number, as shells do: signal 11 gives 139.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = Slurp(outFile);
  result.err = Slurp(errFile);
  std::filesystem::remove_all(dir);
  return result;
}

void ExpectInOrder(const std::string& text, const std::vector<std::string>& parts) {
  size_t from = 0;
  for (const std::string& part : parts) {
    size_t at = text.find(part, from);
    // ASSERT returns from this function only, so the first missing part is the only one reported
    // and the calling test goes on.
    ASSERT_NE(at, std::string::npos) << part << " missing or out of order in:\n" << text;
    from = at;
  }
}

}  // namespace cakery::testing

/*
 * Parses the command line, then either prints the parser's text and exits with its code, or runs a
 * Runner built from the options, turning exceptions from that run into a stderr message and an
 * exit code.
 */
#include <SDL_main.h>

#include <filesystem>
#include <iostream>

#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "app/Runner.h"
#include "app/AutoplayBot.h"
#include "platform/scene/SceneError.h"

namespace {
std::string ExeDir(const char* argv0) {
  std::error_code ec;
  // This link exists on Linux; where reading it fails, argv[0] is resolved against the current
  // directory instead.
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = std::filesystem::absolute(argv0);
  return self.parent_path().string();
}
}  // namespace

// SDL's signature: on phones and in browsers SDL_main.h renames it, and SDL's own start-up calls it.
int main(int argc, char* argv[]) {
  using namespace cakery;
  CommandLineResult parsed = CommandLine::Parse(argc, argv, ExeDir(argv[0]));
  if (!parsed.ShouldRun()) {
    (parsed.exitCode == kExitDone ? std::cout : std::cerr) << parsed.text;
    return parsed.exitCode;
  }
  try {
    return Runner(*parsed.options).Run();
  } catch (const SceneError& e) {
    std::cerr << "cakery: " << e.what() << "\n";
    return kExitBadData;
  } catch (const InputScriptError& e) {
    std::cerr << "cakery: " << e.what() << "\n";
    return kExitBadData;
  } catch (const AutoplayError& e) {
    std::cerr << "cakery: " << e.what() << "\n";
    return kExitBadData;
  } catch (const std::exception& e) {
    // Handlers are tried in order, so this general one must stay last.
    std::cerr << "cakery: internal error: " << e.what() << "\n";
    return kExitInternalError;
  }
}

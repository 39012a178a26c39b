/*
 * Turns the command line into RunOptions, or into an exit code and a text to show. Parse registers
 * the options with CLI11, which writes into the RunOptions or into locals for values needing more
 * care; Validate then checks what was given, copies those locals over and finds defaults for the
 * folders and files left out. Usage errors and missing game data travel as exceptions that Parse
 * catches and maps to exit codes. Validate depends on the finished parse, because it asks the app
 * which options were typed.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/AssetRoots.h"

#ifndef CAKERY_VERSION
// Stands in when the build defines no version, so that --version still has something to print.
#define CAKERY_VERSION "0.0.0"
#endif

namespace cakery {
namespace {

namespace fs = std::filesystem;

// Plain text, not built from the exit codes or key handling, so a change to either has to be
// repeated here.
constexpr const char* kFooter =
    "Keys in the window:\n"
    "  Escape  pauses a cake (resume, or home after a question); in the menu, asks whether to quit\n"
    "  F9      pretends the network is gone, and back\n"
    "  F11     full screen, and back\n"
    "\n"
    "Exit codes:\n"
    "  0  done\n"
    "  1  internal error\n"
    "  2  bad usage\n"
    "  3  bad data (the message names the file and the place)\n"
    "  4  a stop condition (--autoplay, --until-scene) was not met within --max-time";

// Thrown for a usage error the options themselves cannot express; becomes exit code 2.
struct UsageError {
  std::string message;
};

// Thrown when the game's own data cannot be found; becomes exit code 3.
struct MissingData {
  std::string message;
};

// Accepts only a whole decimal number, so "12px" or "+3" are not quietly read as numbers.
bool ParsePositiveInt(std::string_view text, int& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The error code catches empty text and numbers too big for an int, the end test catches
  // trailing characters as in "12px", and the last test refuses 0 and "-5".
  return ec == std::errc() && ptr == end && value > 0;
}

void ParseScreen(const std::string& text, RunOptions& options) {
  const auto cross = text.find('x');
  // Splits at the first 'x': "1920x1080" gives "1920" and "1080", while "1920x1080x2" fails
  // because "1080x2" is not a whole number. The width may already be written when the height
  // fails, but the throw keeps these options from being returned.
  if (cross == std::string::npos || !ParsePositiveInt(std::string_view(text).substr(0, cross), options.screenWidth) ||
      !ParsePositiveInt(std::string_view(text).substr(cross + 1), options.screenHeight)) {
    throw UsageError{"--screen: expected WIDTHxHEIGHT with positive whole numbers, e.g. 1920x1080, got \"" + text +
                     "\""};
  }
}

void CheckRemoteUrl(const std::string& url) {
  for (std::string_view scheme : {"http://", "https://", "file://"}) {
    if (url.size() > scheme.size() && url.starts_with(scheme)) return;
  }
  throw UsageError{"--remote-config: expected an http://, https:// or file:// URL, got \"" + url + "\""};
}

// XDG_DATA_HOME counts only when absolute, as the XDG base directory rules say.
std::string DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "cakery").string();
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return (fs::path(home) / ".local" / "share" / "cakery").string();
  // A usage error and not missing data, since giving --data-dir is enough to get past it.
  throw UsageError{"--data-dir: not given, and neither XDG_DATA_HOME nor HOME is set to find a default"};
}

// Logs are state, not data: $XDG_STATE_HOME/cakery, else ~/.local/state/cakery. A --data-dir run keeps them
// with its data, so a second profile or a test leaves nothing elsewhere.
std::string StateDir(const CLI::App& app, const std::string& dataDir) {
  if (app.count("--data-dir") > 0) return dataDir;
  const char* xdg = std::getenv("XDG_STATE_HOME");
  if (xdg != nullptr && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "cakery").string();
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return (fs::path(home) / ".local" / "state" / "cakery").string();
  // Reached when HOME is no help either, for example when only XDG_DATA_HOME is set; the logs then
  // go beside the data.
  return dataDir;
}

// The configuration of the first data home holding one wins, so a build tree or an install runs from any working
// directory.
std::string DefaultConfigFile(const std::string& exeDir) {
  const fs::path relative = fs::path("config") / "game.json";
  if (!exeDir.empty()) {
    if (fs::path found = AssetRoots::Find(AssetRoots::Homes(exeDir), relative); !found.empty()) return found.string();
  }
  // With no configuration found, the relative path config/game.json is returned, which resolves
  // against the working directory. Nothing is thrown here, unlike for the assets.
  return relative.string();
}

// The assets of the first data home holding them; without any, the game cannot start and says where it looked.
std::string DefaultAssetsDir(const std::string& exeDir) {
  const std::vector<fs::path> homes = AssetRoots::Homes(exeDir);
  if (fs::path found = AssetRoots::FindFolder(homes, "assets"); !found.empty()) return found.string();
  std::string looked;
  // Joins every place tried, as in "/a/assets and /b/assets", so the message shows where the
  // folder could go.
  for (const fs::path& home : homes) looked += (looked.empty() ? "" : " and ") + (home / "assets").string();
  throw MissingData{"no game data: looked for the assets folder in " + looked +
                    "; install the game (cmake --install) or give --assets DIR"};
}

// The value as typed, so a message shows "1e-9" rather than a rounded "0.000000".
std::string Typed(const CLI::App& app, const char* name) {
  // The name must be one registered in Parse, because CLI11 throws for an unknown option. If the
  // option was repeated, the last value is quoted.
  const auto& results = app.get_option(name)->results();
  return results.empty() ? std::string() : results.back();
}

// CLI11 reads unsigned numbers with strtoull, which turns "-1" into 2^64-1; this refuses it.
void ParseSeed(const std::string& text, RunOptions& options) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, options.seed);
  // from_chars accepts no minus sign for an unsigned type and reports overflow, so both "-1" and
  // 18446744073709551616, one past the maximum, end here.
  if (ec != std::errc() || ptr != end || text.empty()) {
    throw UsageError{"--seed: expected a whole number from 0 to 18446744073709551615, got \"" + text + "\""};
  }
}

// Checks come first and default lookups last, so a mistyped option is reported before a folder
// that cannot be found. app.count tells a typed option from one left at its default, which the
// value alone cannot show.
void Validate(const CLI::App& app, RunOptions& options, const std::string& screen, const std::string& seed,
              int autoplay, double maxTime, int memoryMb, const std::string& exeDir) {
  // Catches an option typed with an empty value, such as --config "". --remote-config is not in
  // the table because CheckRemoteUrl refuses empty text itself.
  const std::pair<const char*, const std::string*> named[] = {
      {"--data-dir", &options.dataDir},       {"--config", &options.configFile},
      {"--assets", &options.assetsDir},       {"--scene", &options.startScene},
      {"--trace", &options.traceFile},        {"--input", &options.inputScript},
      {"--until-scene", &options.untilScene}, {"--screenshot", &options.screenshotFile},
      {"--frame-stats", &options.frameStatsFile}};
  for (const auto& [name, value] : named) {
    if (app.count(name) > 0 && value->empty()) throw UsageError{std::string(name) + ": the value must not be empty"};
  }
  // Written as a negated range so that NaN is refused too: its comparisons are false, which makes
  // the whole condition true. 1 passes; 0 and 1.5 do not.
  if (!(options.fixedDt > 0 && options.fixedDt <= 1)) {
    throw UsageError{"--fixed-dt: must be greater than 0 and at most 1 second, got " + Typed(app, "--fixed-dt")};
  }
  if (app.count("--max-time") > 0) {
    // Infinity passes the first test, so isfinite is needed as well; NaN already fails the first.
    if (!(maxTime > 0 && std::isfinite(maxTime))) {
      throw UsageError{"--max-time: must be a finite number greater than 0, got " + Typed(app, "--max-time")};
    }
    // Copied only when the option was typed; otherwise RunOptions keeps its own value, which
    // stands for no limit given. The same pattern serves --autoplay and --memory-mb.
    options.maxTime = maxTime;
  }
  if (app.count("--autoplay") > 0) {
    if (autoplay < 1) throw UsageError{"--autoplay: must be at least 1, got " + Typed(app, "--autoplay")};
    options.autoplayLevels = autoplay;
  }
  if (app.count("--seed") > 0) ParseSeed(seed, options);
  if (app.count("--screen") > 0) {
    ParseScreen(screen, options);
    options.screenGiven = true;
  }
  // Checked even when --dpi was not typed, so the default in RunOptions has to be positive too.
  if (options.dpi <= 0) throw UsageError{"--dpi: must be positive, got " + Typed(app, "--dpi")};
  if (app.count("--memory-mb") > 0) {
    if (memoryMb <= 0) throw UsageError{"--memory-mb: must be positive, got " + Typed(app, "--memory-mb")};
    options.memoryMb = memoryMb;
  }
  if (app.count("--remote-config") > 0) CheckRemoteUrl(options.remoteConfigUrl);

  if (app.count("--data-dir") == 0) options.dataDir = DefaultDataDir();
  // Needs the final data folder, so it must come after the line above: StateDir returns that
  // folder for a --data-dir run and as its last resort.
  options.stateDir = StateDir(app, options.dataDir);
  options.dpiGiven = app.count("--dpi") > 0;
  if (app.count("--config") == 0) options.configFile = DefaultConfigFile(exeDir);
  // The one default here that can throw MissingData. Giving --assets skips the search, and the
  // folder given is not checked at this point.
  if (app.count("--assets") == 0) options.assetsDir = DefaultAssetsDir(exeDir);
}

}  // namespace

std::string CommandLine::Version() { return CAKERY_VERSION; }

CommandLineResult CommandLine::Parse(int argc, const char* const* argv, const std::string& exeDir) {
  RunOptions options;
  // These locals take values that must not go straight into the options: screen and seed are kept
  // as text for their own strict parsing, and the three numbers are copied by Validate only if
  // they were typed.
  std::string screen;
  std::string seed;
  int autoplay = 0;
  double maxTime = 0;
  int memoryMb = 0;

  CLI::App app{"Cakery, a cake-making game.", "cakery"};
  app.footer(kFooter);
  app.set_version_flag("--version", "cakery " + Version());
  app.add_flag("--headless", options.headless,
               "No window or audio device; a simulated clock that runs as fast as the CPU allows");
  app.add_option("--data-dir", options.dataDir,
                 "Where the save store and the analytics log live, and with it service.log "
                 "(default: $XDG_DATA_HOME/cakery, else ~/.local/share/cakery; service.log in "
                 "$XDG_STATE_HOME/cakery, else ~/.local/state/cakery)")
      ->type_name("DIR");
  app.add_option("--config", options.configFile, "Game configuration (default: config/game.json beside the binary, else under ../share/cakery)")->type_name("FILE");
  app.add_option("--assets", options.assetsDir,
                 "Where scenes, art and sounds are found (default: the assets beside the binary, else under ../share/cakery)")
      ->type_name("DIR");
  app.add_option("--remote-config", options.remoteConfigUrl,
                 "The remote configuration document (http://, https:// or file://)")
      ->type_name("URL");
  app.add_option("--scene", options.startScene, "Start at NAME instead of the splash scene")->type_name("NAME");
  app.add_option("--trace", options.traceFile, "Write the trace, one JSON object a line; \"-\" is standard output")
      ->type_name("FILE");
  app.add_option("--input", options.inputScript, "Play an input script")->type_name("FILE");
  app.add_option("--autoplay", autoplay,
                 "The bot plays N levels from the current progress; exits 0 once the Nth next button has "
                 "started the following level")
      ->type_name("N");
  app.add_option("--until-scene", options.untilScene, "Exit 0 when scene NAME opens")->type_name("NAME");
  app.add_option("--max-time", maxTime,
                 "Stop after S seconds of game time, counted while the game is paused too; exit 4 if a stop condition above was not met")
      ->type_name("S");
  app.add_option("--fixed-dt", options.fixedDt, "Frame time of the simulated clock (default 1/60)")->type_name("S");
  app.add_option("--seed", seed, "Random seed, a whole number from 0 to 2^64-1 (default 1)")->type_name("N");
  app.add_option("--screen", screen,
                 "Screen size the game believes it has, and the window's (default 1920x1080; a 1280x720 window)")
      ->type_name("WxH");
  app.add_option("--dpi", options.dpi,
                 "Screen density the game believes it has (default: the window's display; 320 headless, or when "
                 "the display does not say)")
      ->type_name("N");
  app.add_option("--memory-mb", memoryMb, "Device memory the game believes it has (default: the machine's)")
      ->type_name("N");
  app.add_flag("--offline", options.offline, "The game believes the device has no network");
  app.add_option("--screenshot", options.screenshotFile, "Write a PNG of the last frame on exit (headless too)")
      ->type_name("FILE");
  app.add_option("--frame-stats", options.frameStatsFile,
                 "Write each frame's cost in ms and its scene to FILE, one frame a line, and print the median, "
                 "99th percentile and worst frame of each scene at exit")
      ->type_name("FILE");

  app.add_flag("-v,--verbose", options.verbose,
               "Also print the game's plain log lines and the ad service's log on standard error "
               "(the service log is kept in service.log either way)");

  // CLI11 reads argv[0] as the program name; with no argv at all there are simply no arguments.
  const char* const noArgs[] = {"cakery", nullptr};
  // The replacement has the shape of a real argv, with a program name and a closing null, so CLI11
  // needs no special case.
  if (argc < 1 || argv == nullptr) {
    argc = 1;
    argv = noArgs;
  }

  CommandLineResult result;
  try {
    app.parse(argc, argv);
    Validate(app, options, screen, seed, autoplay, maxTime, memoryMb, exeDir);
  } catch (const CLI::ParseError& e) {
    std::ostringstream out;
    std::ostringstream err;
    // CLI11 throws for --help and --version as well; app.exit then returns 0 and writes the text
    // to out. For real errors the text goes to err, and CLI11's various codes are folded into the
    // one for bad usage.
    const bool success = app.exit(e, out, err) == 0;
    result.exitCode = success ? kExitDone : kExitBadUsage;
    result.text = success ? out.str() : err.str();
    return result;
  } catch (const UsageError& e) {
    result.exitCode = kExitBadUsage;
    // Errors from Validate do not pass through CLI11's own formatting, so the pointer to --help is
    // added by hand.
    result.text = e.message + "\nRun with --help for more information.\n";
    return result;
  } catch (const MissingData& e) {
    result.exitCode = kExitBadData;
    // No pointer to --help here: the message itself already says what to install or which option
    // to give.
    result.text = "cakery: " + e.message + "\n";
    return result;
  }
  // The options are moved into the result only on success; after an error the result carries just
  // the exit code and the text, with its options as they were made.
  result.options = std::move(options);
  return result;
}

}  // namespace cakery

#pragma once

#include <filesystem>
#include <string_view>

namespace cakery {

// The ad service's platform-side logger: plain lines "info: ...", "warning: ..." and "error: ..." appended
// to <dir>/service.log (moved to .1 at 1 MiB); a verbose run also echoes them to standard error as "service "
// and the line. Any thread may call it;
// each line is written whole. It never touches the trace, and it writes what it is given, so never pass keys.
// The lower-case names are those of the platform class it stands for.
class ServiceLogger {
 public:
  // Appends to dir/service.log from now on (creating the folder); an empty path, or a folder that cannot be
  // opened (false, with a warning line on standard error), leaves only the echo.
  static bool Configure(const std::filesystem::path& dir);
  // Echoes every line to standard error as well (--verbose); off by default.
  static void SetEcho(bool on);

  static void logMessage(std::string_view text);
  static void logWarning(std::string_view text);
  static void logError(std::string_view text);

  // The file written now; empty when there is none.
  static std::filesystem::path File();
};

}  // namespace cakery

/*
 * Checks which addresses an opener accepts, what it logs and traces for them, and how it starts a
 * handler program. The tests look at the opener's own records, the warning count and the parsed
 * trace, or let it run a small shell script that reports what it was given. Warning counts are
 * compared as differences, because the counter is shared through static Log functions. Where a
 * real handler runs, it must be collected before its report is read.
 */
#include "platform/services/UrlOpener.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "support/EngineFixture.h"

namespace cakery {
namespace {

namespace fs = std::filesystem;

class UrlOpenerTest : public testing::EngineFixture {
 protected:
  // A line that is not valid JSON makes parse throw and fails the calling test, whatever kind was
  // asked for. Matches keep their trace order, which the index-by-index comparison with the
  // accepted list relies on.
  std::vector<nlohmann::json> Events(const std::string& kind) const {
    std::vector<nlohmann::json> events;
    for (const std::string& line : TraceLines()) {
      nlohmann::json event = nlohmann::json::parse(line);  // every line, refusals included, stays valid JSON
      if (event["ev"] == kind) events.push_back(event);
    }
    return events;
  }
};

// Files, paths, options, other schemes, and anything a shell or the handler could split or reinterpret.
const std::vector<std::string> kRefused = {
    "",
    "file:///etc/passwd",
    "FILE:///etc/passwd",
    "/etc/passwd",
    "~/.ssh/id_rsa",
    "--help",
    "-h",
    "javascript:alert(1)",
    "data:text/html,<script>alert(1)</script>",
    "ftp://example.com/cake",
    "example.com",
    "https//example.com",
    "https://",
    "https:///etc/passwd",
    "http://?q=1",
    "http://#top",
    "mailto:",
    "https://example.com ; rm -rf /",
    " https://example.com",
    "https://example.com\n--help",
    "https://example.com\t",
    std::string("https://example.com\0--help", 26),
    "https://example.com/\x7f",
    "https://caf\xc3\xa9.example/",
    "https://example.com/\xff\xfe",
    "https://example.com/" + std::string(2100, 'a'),
};

const std::vector<std::string> kAccepted = {
    "https://example.com",
    "http://example.com/recipes?cake=1&size=2#top",
    "HTTPS://Example.com/Path",
    "mailto:baker@example.com?subject=Cake",
    "https://example.com/a;b|c&d$(id)`id`'\"<>",  // one argument, never seen by a shell
    "https://user@example.com:8443/",
};

TEST_F(UrlOpenerTest, RefusesEverythingButWebAndMailAddressesWithAWarning) {
  UrlOpener opener(false);
  opener.SetHandlerProgram("/nonexistent/handler");
  for (const std::string& address : kRefused) {
    // Some entries hold bytes that are not UTF-8, on which a default dump throws; the replace
    // handler substitutes them and the ASCII-only output keeps the message printable.
    SCOPED_TRACE(nlohmann::json(address).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
    int warnings = Log::WarningCount();
    EXPECT_FALSE(UrlOpener::IsOpenable(address));
    EXPECT_FALSE(opener.Open(address));
    // The difference spans both calls above, so IsOpenable has to stay silent while Open warns
    // once.
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    // A handler that cannot start also logs one warning, so the count alone would not show that
    // the address was turned down beforehand.
    EXPECT_NE(Log::LastLine().find("refused"), std::string::npos) << Log::LastLine();
  }
  EXPECT_TRUE(opener.opened().empty());
  EXPECT_EQ(opener.RunningHandlers(), 0);
  EXPECT_TRUE(Events("url").empty());
}

TEST_F(UrlOpenerTest, HeadlessRecordsAndTracesAcceptedAddressesWithoutStartingAnything) {
  UrlOpener opener;  // headless unless told otherwise
  ASSERT_TRUE(opener.headless());
  // Were anything started, this handler would fail with a warning.
  opener.SetHandlerProgram("/nonexistent/handler");
  int warnings = Log::WarningCount();
  for (const std::string& address : kAccepted) {
    EXPECT_TRUE(UrlOpener::IsOpenable(address)) << address;
    EXPECT_TRUE(opener.Open(address)) << address;
  }
  EXPECT_EQ(Log::WarningCount(), warnings);
  EXPECT_EQ(opener.opened(), kAccepted);
  EXPECT_EQ(opener.RunningHandlers(), 0);
  std::vector<nlohmann::json> events = Events("url");
  ASSERT_EQ(events.size(), kAccepted.size());
  for (size_t i = 0; i < kAccepted.size(); ++i) EXPECT_EQ(events[i]["address"], kAccepted[i]);
}

TEST_F(UrlOpenerTest, AHandlerThatCannotStartIsReportedButTheRequestIsStillTraced) {
  UrlOpener opener(false);
  opener.SetHandlerProgram("/nonexistent/handler");
  int warnings = Log::WarningCount();
  EXPECT_FALSE(opener.Open("https://example.com"));
  EXPECT_EQ(Log::WarningCount(), warnings + 1);
  // Unlike a refused address, this one passed the check, so it leaves its event even though Open
  // returns false.
  EXPECT_EQ(Events("url").size(), 1u);
  EXPECT_EQ(opener.RunningHandlers(), 0);
}

// A stand-in handler that writes down what it was given and what it inherited.
class HandlerStandIn {
 public:
  explicit HandlerStandIn(int watchedFd) {
    std::random_device seed;
    dir_ = fs::temp_directory_path() / ("cakery-url-test-" + std::to_string(seed()) + std::to_string(seed()));
    fs::create_directories(dir_);
    program_ = dir_ / "handler";
    std::ofstream script(program_);
    // Inside $(...), $$ is still the script shell's own process id, so readlink sees the handler's
    // descriptors and not the pipe of the substitution. The report has four lines: argument count,
    // first argument, the target of standard output, and the target of the watched descriptor or
    // "closed".
    script << "#!/bin/sh\n"
           << "out=$(readlink /proc/$$/fd/1)\n"
           << "held=$(readlink /proc/$$/fd/" << watchedFd << " 2>/dev/null || echo closed)\n"
           << "{ echo \"$#\"; printf '%s\\n' \"$1\"; echo \"$out\"; echo \"$held\"; } > \"$0.out\"\n";
    // Closing writes the text out and gives up the write handle; Linux can refuse to execute a
    // file that is still open for writing.
    script.close();
    fs::permissions(program_, fs::perms::owner_all);
  }
  ~HandlerStandIn() { fs::remove_all(dir_); }
  std::string program() const { return program_.string(); }
  std::vector<std::string> Output() const {
    std::ifstream in(program_.string() + ".out");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  fs::path dir() const { return dir_; }

 private:
  fs::path dir_;
  fs::path program_;
};

TEST_F(UrlOpenerTest, WindowHandsTheAddressAsOneArgumentWithNoShellAndNoOpenFiles) {
  std::string heldPath = (fs::temp_directory_path() / "cakery-url-test-held").string();
  // Opened without O_CLOEXEC, as std::ofstream opens the trace file.
  int held = open(heldPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(held, 0);
  HandlerStandIn handler(held);
  UrlOpener opener(false);
  opener.SetHandlerProgram(handler.program());
  // If a shell expanded this, touch would leave a file called pwned in its working directory,
  // which the last two checks look for.
  const std::string address = "https://example.com/a;b|c&d$(touch${IFS}pwned)`id`";

  ASSERT_TRUE(opener.Open(address));
  // The count must be 1 even if the short script has already exited, so a finished handler has to
  // stay counted until it is reaped.
  EXPECT_EQ(opener.RunningHandlers(), 1);
  // Collect the handler the way the game does, without blocking; give up after ten seconds.
  for (int i = 0; i < 1000 && opener.RunningHandlers() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    opener.Reap();
  }
  close(held);
  fs::remove(heldPath);
  ASSERT_EQ(opener.RunningHandlers(), 0) << "the handler was never collected";

  std::vector<std::string> out = handler.Output();
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], "1");
  EXPECT_EQ(out[1], address);
  EXPECT_EQ(out[2], "/dev/null");  // nothing it prints can land in a trace on standard output
  // The check is not for "closed", because the script's shell may use the same descriptor number
  // for a file of its own. Only the file held by the test must not show up.
  EXPECT_NE(out[3], heldPath);
  EXPECT_FALSE(fs::exists(handler.dir() / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));
}

}  // namespace
}  // namespace cakery

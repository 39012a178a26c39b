#include "platform/services/UrlOpener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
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
  // Stands in for the system: records what reached it, and answers as told.
  void StandInForTheSystem(UrlOpener& opener, bool succeeds) {
    // The callback holds this and writes to handed, so an opener must not outlive the fixture; the
    // openers here are locals of the test bodies.
    opener.SetSystemOpener([this, succeeds](const std::string& address, std::string& error) {
      handed.push_back(address);
      if (!succeeds) error = "no browser here";
      return succeeds;
    });
  }
  std::vector<std::string> handed;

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

// The case of the scheme does not matter for acceptance, but the spelling is kept: later tests
// compare the results with this list exactly and in order.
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
  StandInForTheSystem(opener, true);
  for (const std::string& address : kRefused) {
    // Some addresses hold control bytes or invalid UTF-8. ASCII-only output with the replace
    // handler makes them printable, where the default handler would throw.
    SCOPED_TRACE(nlohmann::json(address).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
    int warnings = Log::WarningCount();
    EXPECT_FALSE(UrlOpener::IsOpenable(address));
    EXPECT_FALSE(opener.Open(address));
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    EXPECT_NE(Log::LastLine().find("refused"), std::string::npos) << Log::LastLine();
  }
  EXPECT_TRUE(opener.opened().empty());
  EXPECT_TRUE(handed.empty()) << "a refused address reached the system";
  EXPECT_TRUE(Events("url").empty());
}

TEST_F(UrlOpenerTest, HeadlessRecordsAndTracesAcceptedAddressesWithoutStartingAnything) {
  UrlOpener opener;  // headless unless told otherwise
  ASSERT_TRUE(opener.headless());
  // Were anything handed on, this stand-in would record it and fail with a warning.
  StandInForTheSystem(opener, false);
  int warnings = Log::WarningCount();
  for (const std::string& address : kAccepted) {
    EXPECT_TRUE(UrlOpener::IsOpenable(address)) << address;
    EXPECT_TRUE(opener.Open(address)) << address;
  }
  EXPECT_EQ(Log::WarningCount(), warnings);
  EXPECT_EQ(opener.opened(), kAccepted);
  EXPECT_TRUE(handed.empty());
  std::vector<nlohmann::json> events = Events("url");
  ASSERT_EQ(events.size(), kAccepted.size());
  for (size_t i = 0; i < kAccepted.size(); ++i) EXPECT_EQ(events[i]["address"], kAccepted[i]);
}

TEST_F(UrlOpenerTest, InTheWindowAcceptedAddressesReachTheSystemAsTheyStand) {
  UrlOpener opener(false);
  StandInForTheSystem(opener, true);
  int warnings = Log::WarningCount();
  for (const std::string& address : kAccepted) EXPECT_TRUE(opener.Open(address)) << address;
  EXPECT_EQ(handed, kAccepted);
  EXPECT_EQ(Log::WarningCount(), warnings);
  EXPECT_EQ(Events("url").size(), kAccepted.size());
}

TEST_F(UrlOpenerTest, ASystemThatCannotOpenItIsReportedButTheRequestIsStillTraced) {
  UrlOpener opener(false);
  StandInForTheSystem(opener, false);
  int warnings = Log::WarningCount();
  EXPECT_FALSE(opener.Open("https://example.com"));
  EXPECT_EQ(Log::WarningCount(), warnings + 1);
  EXPECT_NE(Log::LastLine().find("no browser here"), std::string::npos) << Log::LastLine();
  // Tracing does not depend on the outcome: the failed request leaves its event as well as the
  // warning with the system's reason.
  EXPECT_EQ(Events("url").size(), 1u);
}

// A stand-in for the desktop's xdg-open, first on PATH, that writes down what it was given.
class HandlerStandIn {
 public:
  HandlerStandIn() {
    std::random_device seed;
    dir_ = fs::temp_directory_path() / ("cakery-url-test-" + std::to_string(seed()) + std::to_string(seed()));
    fs::create_directories(dir_);
    std::ofstream script(dir_ / "xdg-open");
    // Writes the argument count and the first argument to a .part file and renames it when done,
    // so Output, which waits for the .out name, cannot read a half-written result. $0 is the
    // script's own path, which keeps both files in dir_.
    script << "#!/bin/sh\n"
           << "{ echo \"$#\"; printf '%s\\n' \"$1\"; } > \"$0.part\" && mv \"$0.part\" \"$0.out\"\n";
    // Closing flushes the script before it is made executable and run.
    script.close();
    fs::permissions(dir_ / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    // The value is copied because the setenv below may invalidate the pointer; an unset PATH
    // becomes empty.
    oldPath_ = path ? path : "";
    setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
  }
  ~HandlerStandIn() {
    setenv("PATH", oldPath_.c_str(), 1);
    fs::remove_all(dir_);
  }
  // What the handler wrote, once it has; empty after ten seconds without.
  std::vector<std::string> Output() const {
    const fs::path out = dir_ / "xdg-open.out";
    // The handler is a separate process and may still be running when Open returns, so its file is
    // polled for, with up to 1000 waits of 10 ms.
    for (int i = 0; i < 1000 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  fs::path dir() const { return dir_; }

 private:
  fs::path dir_;
  std::string oldPath_;
};

TEST_F(UrlOpenerTest, SdlHandsTheDesktopHandlerTheAddressAsOneArgumentWithNoShell) {
  HandlerStandIn handler;
  UrlOpener opener(false);  // SDL_OpenURL, which starts xdg-open on a Linux desktop
  // A shell would split this at the semicolon, pipe and ampersand and run the touch, with ${IFS}
  // as its space, leaving a file named pwned. A count of 1 and an argument equal to the address
  // show that none of this happened.
  const std::string address = "https://example.com/a;b|c&d$(touch${IFS}pwned)`id`";

  ASSERT_TRUE(opener.Open(address)) << Log::LastLine();
  std::vector<std::string> out = handler.Output();
  ASSERT_EQ(out.size(), 2u) << "the handler never ran";
  EXPECT_EQ(out[0], "1");
  EXPECT_EQ(out[1], address);
  EXPECT_FALSE(fs::exists(handler.dir() / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));
}

}  // namespace
}  // namespace cakery

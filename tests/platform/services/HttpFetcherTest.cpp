/*
 * Runs the fetcher against a small server on the loopback interface, a closed port and local
 * files, to pin which addresses and redirects it accepts, how the size and time limits end a
 * transfer, and what a failed result holds. FetchNow blocks and returns the result, while Fetch
 * works on another thread and passes the result to a callback there. Tests of Fetch wait for
 * BackgroundWork to drain before they read what the callbacks wrote. The last test puts that wait
 * at the end of engine frames, which makes the frame that handles an answer predictable.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/BackgroundWork.h"
#include "platform/services/HttpFetcher.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"

namespace cakery {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using testing::ClosedPort;
using testing::LoopbackServer;

// Extra headers are passed as finished lines, so each must bring its own "\r\n". With withLength
// false the body size is not announced to the client.
std::string Response(int code, const std::string& body, bool withLength = true, const std::string& headers = "") {
  return testing::HttpResponse(code, body, withLength, headers);
}

std::string Redirect(const std::string& location) { return Response(302, "", true, "Location: " + location + "\r\n"); }

// Owns one folder for the length of a test; files written into it, and the pipe made there, go
// when the object does.
class TempFolder {
 public:
  TempFolder() {
    std::random_device seed;
    path_ = fs::temp_directory_path() / ("cakery-fetch-test-" + std::to_string(seed()) + std::to_string(seed()));
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path Path(const std::string& name) const { return path_ / name; }
  fs::path Write(const std::string& name, const std::string& text) const {
    // The temporary stream is closed when this statement ends, so the file is complete before its
    // path is returned.
    std::ofstream(path_ / name, std::ios::binary) << text;
    return path_ / name;
  }

 private:
  fs::path path_;
};

// The error texts expected below spell this number out as "larger than 1024 bytes", so the two
// must change together.
constexpr std::size_t kSmallCap = 1024;

FetchLimits SmallCap() {
  FetchLimits limits;
  limits.maxBytes = kSmallCap;
  limits.timeout = 2s;  // a fault that hangs fails the case instead of stalling the suite
  return limits;
}

TEST(HttpFetcherTest, ServesADocumentOverLoopback) {
  LoopbackServer server([](const std::string& path) {
    return path == "/remote.json" ? Response(200, R"({"AdsSettings":"{}"})") : Response(404, "");
  });
  FetchResult result = HttpFetcher::FetchNow(server.Url("/remote.json"));
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.body, R"({"AdsSettings":"{}"})");
  EXPECT_EQ(result.httpCode, 200);
  EXPECT_TRUE(result.error.empty());
}

// One answer of the server and what the fetch must make of it. The handler also receives the
// server, because a redirect back to it has to name its address.
struct ServedCase {
  const char* name;
  std::function<std::string(const std::string& path, const LoopbackServer& server)> answer;
  bool ok;
  const char* errorPart;  // for failures, a piece of the error text
  // The status of the last answer received, which can be 200 for a failed fetch: a body over the
  // cap fails although the server said OK.
  long httpCode;
  int connections;  // a refused redirect never connects
};

// The cap is inclusive: 1024 bytes pass and 1025 fail. The body without a declared length can be
// found too large only while it is being received. In the ftp row, substr(4) drops "http" from the
// server's address so that "ftp" can take its place.
const std::vector<ServedCase> kServedCases = {
    {"not found", [](auto&, auto&) { return Response(404, "no such document"); }, false, "404", 404, 1},
    {"server error", [](auto&, auto&) { return Response(500, "oops"); }, false, "500", 500, 1},
    {"body exactly at the cap", [](auto&, auto&) { return Response(200, std::string(kSmallCap, 'a')); }, true, "", 200,
     1},
    {"declared body over the cap", [](auto&, auto&) { return Response(200, std::string(kSmallCap + 1, 'a')); }, false,
     "larger than 1024 bytes", 200, 1},
    {"undeclared body over the cap",
     [](auto&, auto&) { return Response(200, std::string(64 * kSmallCap, 'a'), /*withLength=*/false); }, false,
     "larger than 1024 bytes", 200, 1},
    {"redirect to http followed",
     [](const std::string& path, const LoopbackServer& s) {
       return path == "/doc" ? Response(200, "{}") : Redirect(s.Url("/doc"));
     },
     true, "", 200, 2},
    {"three redirects followed",
     [](const std::string& path, const LoopbackServer& s) {
       // The last character of the path is the hop number. From /hop0 the chain runs through /hop1
       // and /hop2 to /hop3, which is three redirects and four connections.
       int hop = path.back() - '0';
       return hop == 3 ? Response(200, "{}") : Redirect(s.Url("/hop" + std::to_string(hop + 1)));
     },
     true, "", 200, 4},
    {"fourth redirect refused",
     [](const std::string& path, const LoopbackServer& s) {
       // The chain is one hop longer here. The answer of /hop3 would be the fourth redirect, so
       // the fetch stops there with status 302, and /hop4 is never connected to.
       int hop = path.back() - '0';
       return hop == 4 ? Response(200, "{}") : Redirect(s.Url("/hop" + std::to_string(hop + 1)));
     },
     false, "redirect", 302, 4},
    // libcurl's own defaults would follow these two; the fetcher allows only http and https.
    {"redirect to ftp refused",
     [](auto&, const LoopbackServer& s) { return Redirect("ftp" + s.Url("/doc").substr(4)); }, false, "ftp", 302, 1},
    {"redirect to a file refused", [](auto&, auto&) { return Redirect("file:///etc/hostname"); }, false, "file", 302,
     1},
};

TEST(HttpFetcherTest, ServedAnswersGiveTheirStatus) {
  for (const ServedCase& c : kServedCases) {
    SCOPED_TRACE(c.name);
    // The handler needs the server it belongs to, which does not exist until its constructor has
    // run. The pointer is filled in before FetchNow sends the first request, so the handler does
    // not see it null.
    LoopbackServer* self = nullptr;
    LoopbackServer server([&](const std::string& path) { return c.answer(path, *self); });
    self = &server;
    FetchResult result = HttpFetcher::FetchNow(server.Url("/hop0"), SmallCap());
    EXPECT_EQ(result.ok(), c.ok) << result.error;
    EXPECT_EQ(result.httpCode, c.httpCode);
    EXPECT_EQ(server.Connections(), c.connections);
    if (c.ok) {
      EXPECT_TRUE(result.error.empty());
    } else {
      // A failure must name its cause and carry no body, even if part of one had arrived before
      // the cap was passed.
      EXPECT_NE(result.error.find(c.errorPart), std::string::npos) << result.error;
      EXPECT_TRUE(result.body.empty());
    }
  }
}

TEST(HttpFetcherTest, UnreachablePortFails) {
  FetchResult result = HttpFetcher::FetchNow("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/remote.json");
  EXPECT_FALSE(result.ok());
  // No HTTP answer was received, so there is no status to report and the code stays 0.
  EXPECT_EQ(result.httpCode, 0);
  EXPECT_FALSE(result.error.empty());
}

TEST(HttpFetcherTest, SilentServerFailsByTheTimeOut) {
  // The reply is held back, so the 200 ms limit is what has to end this call.
  LoopbackServer server([](const std::string&) { return LoopbackServer::kHold; });
  FetchLimits limits;
  limits.timeout = 200ms;
  FetchResult result = HttpFetcher::FetchNow(server.Url("/remote.json"), limits);
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error.find("timed out"), std::string::npos) << result.error;
}

TEST(HttpFetcherTest, FileAddresses) {
  TempFolder folder;
  fs::path document = folder.Write("remote.json", R"({"AdsSettings":{"OvenAd":false}})");
  // One byte over the cap, to show that the limit holds for files as it does for served bodies.
  fs::path large = folder.Write("large.json", std::string(kSmallCap + 1, ' '));

  FetchResult ok = HttpFetcher::FetchNow("file://" + document.string(), SmallCap());
  ASSERT_TRUE(ok.ok()) << ok.error;
  EXPECT_EQ(ok.body, R"({"AdsSettings":{"OvenAd":false}})");
  // A file has no HTTP status, so a fetch that worked also gives 0 here; ok() is what tells
  // success.
  EXPECT_EQ(ok.httpCode, 0);

  FetchResult missing = HttpFetcher::FetchNow("file://" + folder.Path("none.json").string());
  EXPECT_FALSE(missing.ok());
  FetchResult tooLarge = HttpFetcher::FetchNow("file://" + large.string(), SmallCap());
  EXPECT_FALSE(tooLarge.ok());
  EXPECT_NE(tooLarge.error.find("larger than"), std::string::npos) << tooLarge.error;

  // Neither a pipe with no writer nor an endless device may hold the fetch (and the headless frame) for ever.
  fs::path pipe = folder.Path("pipe.json");
  // Opening a pipe for reading normally blocks until a writer opens it, and none ever does here.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& address : {"file://" + pipe.string(), std::string("file:///dev/zero")}) {
    SCOPED_TRACE(address);
    FetchResult refused = HttpFetcher::FetchNow(address, SmallCap());
    EXPECT_FALSE(refused.ok());
    // The text names the kind of file, so the refusal came from that check and not from the cap or
    // the time-out.
    EXPECT_NE(refused.error.find("not a regular file"), std::string::npos) << refused.error;
  }
}

TEST(HttpFetcherTest, OnlyHttpsFileAndLoopbackHttpAreFetched) {
  constexpr const char* kOtherScheme = "only https, http and file";
  constexpr const char* kPlainHttp = "only over https";
  // One address and whether it may be fetched. The refusal is a piece of the expected error and
  // stays empty for allowed addresses.
  struct AddressCase {
    std::string url;
    bool allowed;
    const char* refusal = "";
  };
  const std::vector<AddressCase> cases = {
      {"https://example.com/remote.json", true},
      {"HTTPS://example.com/remote.json", true},
      {"file:///tmp/remote.json", true},
      {"http://127.0.0.1:8080/remote.json", true},
      {"HTTP://LOCALHOST/remote.json", true},
      {"http://[::1]:8080/remote.json", true},
      {"http://example.com/remote.json", false, kPlainHttp},
      {"HTTP://example.com/remote.json", false, kPlainHttp},
      {"http://localhost.example.com/remote.json", false, kPlainHttp},
      {"http://127.0.0.1.example.com/remote.json", false, kPlainHttp},
      {"http://127.0.0.1@example.com/remote.json", false, kPlainHttp},
      {"http://10.0.0.1/remote.json", false, kPlainHttp},
      {"ftp://127.0.0.1/remote.json", false, kOtherScheme},
      {"gopher://127.0.0.1/remote.json", false, kOtherScheme},
      {"dict://127.0.0.1/", false, kOtherScheme},
      {"scp://127.0.0.1/remote.json", false, kOtherScheme},
      {"ldap://127.0.0.1/", false, kOtherScheme},
      {"127.0.0.1/remote.json", false, kOtherScheme},
      {"", false, kOtherScheme},
  };
  for (const AddressCase& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(HttpFetcher::IsAllowedAddress(c.url), c.allowed);
    // Allowed addresses stop at the check, since fetching them would make the result depend on the
    // network and the machine.
    if (c.allowed) continue;
    FetchResult result = HttpFetcher::FetchNow(c.url);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find(c.refusal), std::string::npos) << result.error;
  }
}

// The loopback server is reached as localhost as well as by its number.
TEST(HttpFetcherTest, LoopbackServerIsFetchedByName) {
  LoopbackServer server([](const std::string&) { return Response(200, R"({"AdsSettings":{}})"); });
  std::string byNumber = server.Url("/doc");
  std::string byName = "http://localhost" + byNumber.substr(byNumber.find(':', 5));
  FetchResult result = HttpFetcher::FetchNow(byName);
  ASSERT_TRUE(result.ok()) << byName << ": " << result.error;
  EXPECT_EQ(result.body, R"({"AdsSettings":{}})");
}

TEST(HttpFetcherTest, FetchReportsOnItsWorkerThreadAndCountsAsBackgroundWork) {
  std::atomic<bool> answered{false};
  LoopbackServer server([&](const std::string&) {
    std::this_thread::sleep_for(100ms);  // so the wait below has something to wait for
    answered = true;
    return Response(200, "{}");
  });
  HttpFetcher fetcher;
  std::atomic<bool> called{false};
  // This and got are plain variables written on the worker thread. They may be read once
  // WaitForAll has returned, because that wait covers the callback as well.
  std::thread::id callbackThread;
  FetchResult got;
  fetcher.Fetch(server.Url("/remote.json"), [&](FetchResult result) {
    std::this_thread::sleep_for(50ms);  // a slow receiver: the wait must cover the callback too
    callbackThread = std::this_thread::get_id();
    got = std::move(result);
    // Set last, after the thread id and the result have been stored.
    called = true;
  });
  BackgroundWork::WaitForAll();
  ASSERT_TRUE(called);
  EXPECT_TRUE(answered);
  EXPECT_NE(callbackThread, std::this_thread::get_id());
  EXPECT_TRUE(got.ok()) << got.error;
  EXPECT_EQ(got.body, "{}");
  EXPECT_EQ(fetcher.Running(), 0);
  EXPECT_EQ(BackgroundWork::Outstanding(), 0);
}

TEST(HttpFetcherTest, DestroyingTheFetcherMidFetchCancelsWithoutACallback) {
  // Declared outside the inner block, as is the counter, so both outlive the fetcher whose workers
  // use them.
  LoopbackServer server([](const std::string&) { return LoopbackServer::kHold; });
  std::atomic<int> calls{0};
  {
    HttpFetcher fetcher;  // default 10 s time-out: only cancelling ends this fetch early
    fetcher.Fetch(server.Url("/a"), [&](FetchResult) { ++calls; });
    fetcher.Fetch(server.Url("/b"), [&](FetchResult) { ++calls; });
    // A fetch counts as running as soon as Fetch returns, whether or not it has reached the server
    // yet.
    EXPECT_EQ(fetcher.Running(), 2);
    while (server.Requests() == 0) std::this_thread::sleep_for(1ms);
  }
  // The loop above let at least one request arrive, so the fetcher was destroyed with a transfer
  // under way. Its destructor must leave no callback to come and no work outstanding.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(BackgroundWork::Outstanding(), 0);
}

TEST(HttpFetcherTest, EveryFetchCallsBackExactlyOnce) {
  LoopbackServer server(
      [](const std::string& path) { return path == "/ok" ? Response(200, "{}") : Response(404, ""); });
  HttpFetcher fetcher;
  std::mutex mutex;
  std::vector<std::string> outcomes;
  // The ftp address is refused by its scheme but must still be reported through the callback. The
  // first address is listed twice to show that equal fetches are not merged into one.
  const std::vector<std::string> urls = {server.Url("/ok"), server.Url("/missing"), "ftp://127.0.0.1/x",
                                         server.Url("/ok")};
  for (const std::string& url : urls)
    fetcher.Fetch(url, [&, url](FetchResult result) {
      // Callbacks of different fetches can run at the same time on their own threads, so the
      // shared list needs the lock.
      std::lock_guard lock(mutex);
      outcomes.push_back(url + (result.ok() ? " ok" : " failed"));
    });
  BackgroundWork::WaitForAll();
  // The order in which fetches finish is not fixed, so both lists are sorted before they are
  // compared.
  std::sort(outcomes.begin(), outcomes.end());
  std::vector<std::string> expected = {urls[0] + " ok", urls[0] + " ok", urls[1] + " failed", urls[2] + " failed"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(outcomes, expected);
}

// The runner's wiring: the end of each headless frame waits for background work, so a fetch started in one
// frame is always handled by the dispatcher of the next, however slow the server.
class HttpFetcherFrameTest : public testing::EngineFixture {};

TEST_F(HttpFetcherFrameTest, FetchStartedInAFrameIsHandledInTheNext) {
  LoopbackServer server([](const std::string&) {
    std::this_thread::sleep_for(150ms);
    return Response(200, R"({"OvenAd":false})");
  });
  std::mutex mutex;
  std::vector<FetchResult> queue;  // stands in for the main-thread dispatcher
  std::vector<std::pair<int, std::string>> handled;
  int frame = 0;
  HttpFetcher fetcher;
  engine.AddHook(Engine::Phase::Input, [&] {
    // Counts frames and starts a single fetch, in the second one. The dispatch hook records the
    // same counter.
    if (++frame != 2) return;
    fetcher.Fetch(server.Url("/remote.json"), [&](FetchResult result) {
      std::lock_guard lock(mutex);
      // The callback runs on the worker thread, so it just stores the result and leaves the
      // handling to the dispatch hook on the main thread.
      queue.push_back(std::move(result));
    });
  });
  engine.AddHook(Engine::Phase::Dispatch, [&] {
    std::lock_guard lock(mutex);
    for (FetchResult& result : queue) handled.emplace_back(frame, result.body);
    queue.clear();
  });
  // Holds the end of frame 2 until the callback has queued its result. Without this wait the slow
  // answer could turn up in some later frame.
  engine.AddHook(Engine::Phase::EndOfFrame, [] { BackgroundWork::WaitForAll(); });
  Frames(5);
  ASSERT_EQ(handled.size(), 1u);
  // The fetch starts in frame 2 and its answer is handled in frame 3, once, although five frames
  // were run.
  EXPECT_EQ(handled[0], std::make_pair(3, std::string(R"({"OvenAd":false})")));
}

}  // namespace
}  // namespace cakery

// The browser's fetcher: the same worker threads as the desktop's, each making its request with the browser's own
// fetch (a worker may wait for it), so the page's origin rules and the browser's TLS apply.
#include <emscripten/fetch.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>

#include "platform/services/BackgroundWork.h"
#include "platform/services/HttpFetcher.h"

namespace cakery {

struct HttpFetcher::Worker {
  Callback done;
  std::atomic<bool> finished{false};
  std::atomic<bool> stop{false};
  std::thread thread;
  ~Worker() {
    // Waits for the thread before done, finished and stop go away, since it uses all three through
    // a raw pointer.
    if (thread.joinable()) thread.join();
  }
};

namespace {

std::string Lower(std::string text) {
  // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
  // above 127 can be where char is signed.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string BrowserSchemeOf(std::string_view url) {
  size_t end = url.find("://");
  if (end == std::string_view::npos) return {};
  return Lower(std::string(url.substr(0, end)));
}

// The host of scheme://[user@]host[:port]/..., lower case; a bracketed IPv6 host keeps its brackets.
std::string HostOf(std::string_view url) {
  size_t start = url.find("://");
  if (start == std::string_view::npos) return {};
  std::string_view rest = url.substr(start + 3);
  // Cuts at the path, query or fragment first, so an '@' or ':' further on cannot be mistaken for
  // part of the host.
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
  // Without a closing bracket, npos + 1 wraps to 0 and the host comes out empty, which is no
  // loopback name.
  if (rest.starts_with("[")) return Lower(std::string(rest.substr(0, rest.find(']') + 1)));
  return Lower(std::string(rest.substr(0, rest.find(':'))));
}

bool IsLoopbackHost(const std::string& host) { return host == "127.0.0.1" || host == "localhost" || host == "[::1]"; }

FetchResult FailedFetch(std::string error, long httpCode = 0) {
  FetchResult result;
  result.error = std::move(error);
  result.httpCode = httpCode;
  return result;
}

std::string TooLargeFor(const FetchLimits& limits) {
  return "document larger than " + std::to_string(limits.maxBytes) + " bytes";
}

// file:// reads the page's own file system (the game's files and the saves).
FetchResult ReadLocal(const std::string& url, const FetchLimits& limits) {
  std::string path = url.substr(url.find("://") + 3);
  if (!path.starts_with("/")) path = path.substr(std::min(path.find('/'), path.size()));
  std::ifstream in(path, std::ios::binary);
  if (!in) return FailedFetch(path + ": cannot be read");
  std::ostringstream body;
  body << in.rdbuf();
  if (body.str().size() > limits.maxBytes) return FailedFetch(TooLargeFor(limits));
  FetchResult result;
  result.status = FetchResult::Status::Ok;
  result.body = body.str();
  return result;
}

// Waits for the browser's answer on this worker thread.
FetchResult Request(const std::string& url, const FetchLimits& limits) {
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  // Synchronous makes emscripten_fetch return only once the request has ended, so the status and
  // data can be read straight after it; the body is gathered in memory at fetch->data.
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
  attr.timeoutMSecs = static_cast<unsigned long>(limits.timeout.count());
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
  if (!fetch) return FailedFetch("the browser could not start the fetch");
  const long code = fetch->status;
  FetchResult result;
  if (code < 200 || code > 299) {
    // Status 0 means no HTTP response arrived, so it gets its own text instead of "HTTP status 0".
    result = FailedFetch(code == 0 ? "no answer (network, time-out or refused by the page's origin rules)"
                                   : "HTTP status " + std::to_string(code),
                         code);
  } else if (static_cast<std::size_t>(fetch->numBytes) > limits.maxBytes) {
    result = FailedFetch(TooLargeFor(limits), code);
  } else {
    result.status = FetchResult::Status::Ok;
    // Copies the body out, because closing the fetch below frees its data. A document of exactly
    // maxBytes is still accepted.
    result.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    result.httpCode = code;
  }
  emscripten_fetch_close(fetch);
  return result;
}

FetchResult BrowserTransfer(const std::string& url, const FetchLimits& limits) {
  if (!HttpFetcher::IsAllowedAddress(url)) {
    std::string scheme = BrowserSchemeOf(url);
    if (scheme == "http")
      return FailedFetch(
          "plain http refused for an address off this machine; the document is fetched only over https "
          "(http only from 127.0.0.1 or localhost)");
    return FailedFetch(scheme.empty() ? "not an address with a scheme; only https, http and file are fetched"
                                      : "scheme '" + scheme + "' refused; only https, http and file are fetched");
  }
  // Turns an exception such as a failed allocation into a failed result; one escaping on a worker
  // thread would end the program.
  try {
    if (BrowserSchemeOf(url) == "file") return ReadLocal(url, limits);
    return Request(url, limits);
  } catch (const std::exception& e) {
    return FailedFetch(std::string("fetch failed: ") + e.what());
  }
}

}  // namespace

HttpFetcher::HttpFetcher(FetchLimits limits) : limits_(limits) {}

HttpFetcher::~HttpFetcher() {
  // A request under way cannot be cut short: its answer is dropped once it comes.
  for (auto& worker : workers_) worker->stop = true;
  // Destroying each worker joins its thread. All the stop flags are set before the first join, so
  // a worker whose answer comes during the waiting skips its callback.
  workers_.clear();
}

void HttpFetcher::Fetch(std::string url, Callback done) {
  ReapFinished();
  auto worker = std::make_unique<Worker>();
  // The raw pointer stays good after the unique_ptr moves into workers_, as only ownership moves
  // and the Worker keeps its address.
  Worker* w = worker.get();
  w->done = std::move(done);
  // Begun before the thread exists, so the fetch counts as background work from the moment it is
  // asked for.
  BackgroundWork::Token token = BackgroundWork::Begin();
  try {
    w->thread = std::thread([w, url = std::move(url), limits = limits_, token = std::move(token)]() mutable {
      FetchResult result = BrowserTransfer(url, limits);
      // Checked after the transfer, since stop cannot interrupt it; a stopped worker still goes on
      // to mark itself finished and end its token.
      if (!w->stop && w->done) {
        try {
          w->done(std::move(result));
        } catch (const std::exception& e) {
          std::cerr << "fetch callback threw: " << e.what() << '\n';
        } catch (...) {
          std::cerr << "fetch callback threw\n";
        }
      }
      // From here ReapFinished may destroy this worker, but its join still waits for the token,
      // which lives in the thread's own closure.
      w->finished = true;
      token.End();
    });
  } catch (const std::system_error& e) {
    // No thread started, so the callback runs here on the caller's thread, before Fetch returns,
    // and the worker is dropped without joining the list.
    if (w->done) w->done(FailedFetch(std::string("could not start a fetch thread: ") + e.what()));
    return;
  }
  workers_.push_back(std::move(worker));
}

FetchResult HttpFetcher::FetchNow(const std::string& url, const FetchLimits& limits) {
  return BrowserTransfer(url, limits);
}

bool HttpFetcher::IsAllowedAddress(std::string_view url) {
  std::string scheme = BrowserSchemeOf(url);
  return scheme == "https" || scheme == "file" || (scheme == "http" && IsLoopbackHost(HostOf(url)));
}

int HttpFetcher::Running() const {
  int running = 0;
  for (const auto& worker : workers_)
    if (!worker->finished) ++running;
  return running;
}

void HttpFetcher::ReapFinished() {
  // Erasing a worker joins its thread, which is a short wait because finished is set near the
  // thread's end.
  workers_.remove_if([](const std::unique_ptr<Worker>& worker) { return worker->finished.load(); });
}

}  // namespace cakery

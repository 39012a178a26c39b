#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>

namespace cakery {

// What one fetch ended with. A failure of any kind (address, network, time-out, size, HTTP status) is Failed.
struct FetchResult {
  enum class Status { Ok, Failed };

  Status status = Status::Failed;
  std::string body;   // the document when Ok; empty otherwise
  std::string error;  // why it failed; empty when Ok
  long httpCode = 0;  // the last HTTP status seen, 0 for file:// or when no response came

  bool ok() const { return status == Status::Ok; }
};

struct FetchLimits {
  std::chrono::milliseconds timeout{10000};  // for connecting, and for the whole transfer
  std::size_t maxBytes = 256 * 1024;         // a larger document fails the fetch
  long maxRedirects = 3;                     // followed only to https:// (or http:// from a loopback start)
};

// Fetches one document per call by address (https://, file://, or http:// on this machine) with libcurl, on its own worker
// thread, verifying TLS peers and hosts. Each fetch counts as background work until its callback has returned.
class HttpFetcher {
 public:
  using Callback = std::function<void(FetchResult)>;

  explicit HttpFetcher(FetchLimits limits = {});
  // Cancels the fetches under way and waits for their threads: no callback runs once it has returned, and one
  // already running is waited for. Destroy the fetcher before anything its callbacks touch.
  ~HttpFetcher();
  HttpFetcher(const HttpFetcher&) = delete;
  HttpFetcher& operator=(const HttpFetcher&) = delete;

  // Starts fetching url and returns at once; done runs exactly once on the worker thread (unless the fetcher
  // is destroyed first), so it must only hand the result on, e.g. to the main-thread dispatcher. It must not
  // throw, nor wait for the main thread.
  void Fetch(std::string url, Callback done);

  // Fetches url on the calling thread and returns what came of it; never throws.
  static FetchResult FetchNow(const std::string& url, const FetchLimits& limits = {});
  // True for https:// and file:// addresses and http:// to 127.0.0.1, localhost or [::1] (scheme in any case), the
  // only ones fetched.
  static bool IsAllowedAddress(std::string_view url);

  const FetchLimits& limits() const { return limits_; }
  // Fetches whose threads have not finished yet.
  int Running() const;

 private:
  struct Worker;
  void ReapFinished();

  FetchLimits limits_;
  std::list<std::unique_ptr<Worker>> workers_;
};

}  // namespace cakery

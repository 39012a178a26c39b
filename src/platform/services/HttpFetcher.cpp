#include "platform/services/HttpFetcher.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <exception>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/services/BackgroundWork.h"

namespace cakery {

// A request to give up a fetch, which also wakes the transfer's wait at once rather than at its next poll.
class FetchStop {
 public:
  void Request() {
    std::lock_guard lock(mutex_);
    requested_ = true;
    if (multi_) curl_multi_wakeup(multi_);
  }
  bool Requested() const { return requested_.load(); }
  // The transfer whose wait a request wakes; nullptr once it is cleaned up.
  void Watch(CURLM* multi) {
    std::lock_guard lock(mutex_);
    multi_ = multi;
  }

 private:
  std::atomic<bool> requested_{false};
  std::mutex mutex_;
  CURLM* multi_ = nullptr;
};

struct HttpFetcher::Worker {
  Callback done;
  std::atomic<bool> finished{false};
  FetchStop stop;
  std::thread thread;
  ~Worker() {
    if (thread.joinable()) thread.join();  // before the members the thread uses go away
  }
};

namespace {

// libcurl's global set-up is not safe to race, so it runs once, on the first fetcher's thread.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string SchemeOf(std::string_view url) {
  size_t end = url.find("://");
  if (end == std::string_view::npos) return {};
  std::string scheme(url.substr(0, end));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme;
}

// Plain http is for a server on this machine (tests, development); the curl parser decides the host, as the fetch will.
bool IsLoopbackHttp(std::string_view url) {
  if (SchemeOf(url) != "http") return false;
  CURLU* parsed = curl_url();
  if (!parsed) return false;
  char* host = nullptr;
  std::string address(url);
  bool loopback = false;
  if (curl_url_set(parsed, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK && host) {
    std::string name(host);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    loopback = name == "127.0.0.1" || name == "localhost" || name == "[::1]";
  }
  curl_free(host);
  curl_url_cleanup(parsed);
  return loopback;
}

struct Sink {
  std::string body;
  std::size_t cap = 0;
  bool tooLarge = false;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
  Sink& sink = *static_cast<Sink*>(user);
  size_t bytes = size * count;
  // Checked before appending, so the body never exceeds the cap: with a cap of 262144, 260000
  // bytes held and 4096 arriving, the whole chunk is refused. This also catches a server that
  // declares no length.
  if (sink.body.size() + bytes > sink.cap) {
    sink.tooLarge = true;
    return 0;  // anything but bytes makes libcurl abort the transfer
  }
  sink.body.append(data, bytes);
  return bytes;
}

FetchResult Failed(std::string error, long httpCode = 0) {
  FetchResult result;
  result.error = std::move(error);
  result.httpCode = httpCode;
  return result;
}

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

// Sets every option of a fetch; a refused option fails the fetch rather than fetching with weaker rules.
CURLcode Configure(CURL* easy, const std::string& url, const FetchLimits& limits, Sink& sink, char* errorText) {
  long timeoutMs = static_cast<long>(limits.timeout.count());
  CURLcode rc = CURLE_OK;
  auto set = [&](CURLoption option, auto value) {
    if (rc == CURLE_OK) rc = curl_easy_setopt(easy, option, value);
  };
  set(CURLOPT_ERRORBUFFER, errorText);
  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "http,https,file");
  // Only a loopback document may send the fetch on to plain http; the landing address is checked after the transfer.
  set(CURLOPT_REDIR_PROTOCOLS_STR, IsLoopbackHttp(url) ? "http,https" : "https");
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, limits.maxRedirects);
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  set(CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  set(CURLOPT_TIMEOUT_MS, timeoutMs);
  set(CURLOPT_NOSIGNAL, 1L);  // signals would reach whichever thread; the time-outs work without them
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  set(CURLOPT_WRITEFUNCTION, &Collect);
  set(CURLOPT_WRITEDATA, &sink);
  set(CURLOPT_USERAGENT, "cakery/" CAKERY_VERSION);
  return rc;
}

// Runs the transfer on a multi handle, so a stop request wakes its wait at once instead of after a poll.
CURLcode Perform(CURL* easy, FetchStop& stop, bool& cancelled) {
  CURLM* multi = curl_multi_init();
  if (!multi) return CURLE_OUT_OF_MEMORY;
  curl_multi_add_handle(multi, easy);
  CURLcode result = CURLE_OK;
  bool done = false;
  stop.Watch(multi);
  int running = 1;
  while (!stop.Requested()) {
    if (curl_multi_perform(multi, &running) != CURLM_OK || running == 0) break;
    if (curl_multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) break;
  }
  stop.Watch(nullptr);
  cancelled = stop.Requested();
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    result = message->data.result;
    done = true;
  }
  curl_multi_remove_handle(multi, easy);
  curl_multi_cleanup(multi);
  if (!done && !cancelled) result = CURLE_RECV_ERROR;
  return result;
}

constexpr const char* kHttpRefused =
    "plain http refused for an address off this machine; the document is fetched only over https "
    "(http only from 127.0.0.1 or localhost)";

std::string TooLarge(const FetchLimits& limits) {
  return "document larger than " + std::to_string(limits.maxBytes) + " bytes";
}

// A pipe would block the read until a writer comes, and a device may never end: only regular files are fetched.
std::optional<std::string> RefusedLocalFile(const std::string& url) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
  char* path = nullptr;
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
      curl_url_get(parsed.get(), CURLUPART_PATH, &path, CURLU_URLDECODE) != CURLUE_OK)
    return "not a file address";
  std::filesystem::path file(path);
  curl_free(path);
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::nullopt;  // libcurl says it is missing
  if (!std::filesystem::is_regular_file(file, ec)) return file.string() + ": not a regular file";
  return std::nullopt;
}

FetchResult Transfer(const std::string& url, const FetchLimits& limits, FetchStop& stop) {
  if (!HttpFetcher::IsAllowedAddress(url)) {
    std::string scheme = SchemeOf(url);
    if (scheme == "http") return Failed(kHttpRefused);
    return Failed(scheme.empty() ? "not an address with a scheme; only https, http and file are fetched"
                                 : "scheme '" + scheme + "' refused; only https, http and file are fetched");
  }
  if (SchemeOf(url) == "file") {
    if (std::optional<std::string> refused = RefusedLocalFile(url)) return Failed(*refused);
  }
  EasyHandle easy(curl_easy_init());
  if (!easy) return Failed("libcurl could not start a transfer");
  Sink sink;
  sink.cap = limits.maxBytes;
  char errorText[CURL_ERROR_SIZE] = {};
  CURLcode rc = Configure(easy.get(), url, limits, sink, errorText);
  if (rc != CURLE_OK) return Failed(std::string("libcurl refused an option: ") + curl_easy_strerror(rc));

  bool cancelled = false;
  rc = Perform(easy.get(), stop, cancelled);
  long code = 0;
  curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &code);
  if (cancelled) return Failed("cancelled", code);
  if (sink.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) return Failed(TooLarge(limits), code);
  if (rc != CURLE_OK) return Failed(errorText[0] ? errorText : curl_easy_strerror(rc), code);

  const char* landed = nullptr;
  curl_easy_getinfo(easy.get(), CURLINFO_EFFECTIVE_URL, &landed);
  if (landed && !HttpFetcher::IsAllowedAddress(landed)) return Failed(kHttpRefused, code);

  const char* scheme = nullptr;
  curl_easy_getinfo(easy.get(), CURLINFO_SCHEME, &scheme);
  bool http = scheme && SchemeOf(std::string(scheme) + "://").starts_with("http");
  if (http && (code < 200 || code > 299)) return Failed("HTTP status " + std::to_string(code), code);

  FetchResult result;
  result.status = FetchResult::Status::Ok;
  result.body = std::move(sink.body);
  result.httpCode = code;
  return result;
}

// A failure inside libcurl or an exhausted allocation is one more failed fetch, never an escaped exception.
FetchResult SafeTransfer(const std::string& url, const FetchLimits& limits, FetchStop& stop) {
  try {
    return Transfer(url, limits, stop);
  } catch (const std::exception& e) {
    return Failed(std::string("fetch failed: ") + e.what());
  }
}

}  // namespace

HttpFetcher::HttpFetcher(FetchLimits limits) : limits_(limits) { InitCurlOnce(); }

HttpFetcher::~HttpFetcher() {
  for (auto& worker : workers_) worker->stop.Request();
  workers_.clear();
}

void HttpFetcher::Fetch(std::string url, Callback done) {
  ReapFinished();
  auto worker = std::make_unique<Worker>();
  Worker* w = worker.get();
  w->done = std::move(done);
  BackgroundWork::Token token = BackgroundWork::Begin();
  try {
    w->thread = std::thread([w, url = std::move(url), limits = limits_, token = std::move(token)]() mutable {
          FetchResult result = SafeTransfer(url, limits, w->stop);
          if (!w->stop.Requested() && w->done) {
            try {
              w->done(std::move(result));
            } catch (const std::exception& e) {
              std::cerr << "fetch callback threw: " << e.what() << '\n';  // a worker thread must not die of it
            } catch (...) {
              std::cerr << "fetch callback threw\n";
            }
          }
          w->finished = true;  // before the token, so a finished wait also sees Running() at zero
          token.End();
        });
  } catch (const std::system_error& e) {
    if (w->done) w->done(Failed(std::string("could not start a fetch thread: ") + e.what()));
    return;
  }
  workers_.push_back(std::move(worker));
}

FetchResult HttpFetcher::FetchNow(const std::string& url, const FetchLimits& limits) {
  InitCurlOnce();
  FetchStop never;
  return SafeTransfer(url, limits, never);
}

bool HttpFetcher::IsAllowedAddress(std::string_view url) {
  std::string scheme = SchemeOf(url);
  return scheme == "https" || scheme == "file" || IsLoopbackHttp(url);
}

int HttpFetcher::Running() const {
  int running = 0;
  for (const auto& worker : workers_)
    if (!worker->finished) ++running;
  return running;
}

void HttpFetcher::ReapFinished() {
  // Erasing a worker joins its thread, which has at most its last few steps left once finished is
  // set.
  workers_.remove_if([](const std::unique_ptr<Worker>& worker) { return worker->finished.load(); });
}

}  // namespace cakery

#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace cakery::testing {

// An HTTP server on 127.0.0.1 that answers each request, one connection at a time, with what the handler
// returns for the request's path; the answer kHold keeps the connection open, unanswered, until it stops.
class LoopbackServer {
 public:
  using Handler = std::function<std::string(const std::string& path)>;
  static inline const std::string kHold = "<hold>";

  explicit LoopbackServer(Handler handler);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int Requests() const { return requests_; }
  int Connections() const { return connections_; }

 private:
  void Serve();
  void Answer(int client);

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<int> requests_{0};
  std::atomic<int> connections_{0};
  std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;
  std::thread thread_;
};

// A whole HTTP response with the given status, extra header lines and body.
std::string HttpResponse(int code, const std::string& body, bool withLength = true, const std::string& headers = "");

// A port on loopback that nothing listens on: bound once to learn a free number, then closed.
int ClosedPort();

}  // namespace cakery::testing

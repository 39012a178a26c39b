/*
 * Serves canned HTTP answers to a test from a background thread. The constructor opens the
 * listener and starts Serve, which accepts a connection, lets Answer read the request and send the
 * handler's text, then closes it. The handler therefore runs on the server's thread, and a held
 * answer keeps later connections waiting. The mutex guards stopping_, while the counters are
 * atomic so the test can read them at any time.
 */
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace cakery::testing {

LoopbackServer::LoopbackServer(Handler handler) : handler_(std::move(handler)) {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one; getsockname then writes the chosen number back into
  // address.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    ADD_FAILURE() << "cannot listen on loopback";
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  released_.notify_all();
  shutdown(listener_, SHUT_RDWR);  // wakes the blocked accept
  // Joining before close keeps the thread from calling accept on a descriptor that is already
  // closed.
  thread_.join();
  close(listener_);
}

void LoopbackServer::Serve() {
  for (;;) {
    int client = accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    ++connections_;
    Answer(client);
    close(client);
  }
}

void LoopbackServer::Answer(int client) {
  std::string request;
  char chunk[4096];
  while (request.find("\r\n\r\n") == std::string::npos) {
    ssize_t got = recv(client, chunk, sizeof chunk, 0);
    if (got <= 0) return;
    request.append(chunk, static_cast<size_t>(got));
  }
  ++requests_;
  // For "GET /a.json HTTP/1.1" start is 4 and the next space is at 11, so the handler gets the 7
  // characters "/a.json".
  size_t start = request.find(' ') + 1;
  std::string response = handler_(request.substr(start, request.find(' ', start) - start));
  if (response == kHold) {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return stopping_; });
    return;
  }
  for (size_t sent = 0; sent < response.size();) {
    ssize_t put = send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
    if (put <= 0) return;  // the fetcher hung up, as it does when a document is too large
    sent += static_cast<size_t>(put);
  }
}

std::string HttpResponse(int code, const std::string& body, bool withLength, const std::string& headers) {
  // Each extra header must bring its own line ending. Without a length, the closing connection
  // marks the end of the body.
  std::string out = "HTTP/1.1 " + std::to_string(code) + " Canned\r\nConnection: close\r\n" + headers;
  if (withLength) out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return out + "\r\n" + body;
}

int ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), length);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

}  // namespace cakery::testing

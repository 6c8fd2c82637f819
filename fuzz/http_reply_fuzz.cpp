// HTTP replies as the client meets them: a loopback server in this process
// answers one POST with the input's bytes (status line, headers, body, as
// they come) and closes. The transfer always ends, on its own: a reply with
// a status from 100 to 999 and a body within the cap, or a failure that says
// why with no status; a redirect is never followed (one connection only).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/net/http_client.h"

namespace {

int listener = -1;
std::string url;

void NonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK); }

// The server's side of one exchange: the request read up to its blank line
// and its body, then the reply written whole, then the close.
struct Exchange {
  int fd = -1;
  std::string request;
  std::string reply;
  std::size_t sent = 0;
  bool closed = false;

  void Step() {
    if (closed || fd < 0) return;
    char buffer[4096];
    while (true) {
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    if (request.find("\r\n\r\n") == std::string::npos) return;
    while (sent < reply.size()) {
      const ssize_t n = ::send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
    closed = true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 16) != 0) {
    std::abort();
  }
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  NonBlocking(listener);
  url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/api";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::HttpClient client;
  platform::HttpTransferPtr transfer =
      client.Post({.url = url, .body = "a=1", .contentType = "application/x-www-form-urlencoded", .timeoutSeconds = 2.0});
  Exchange exchange;
  exchange.reply.assign(reinterpret_cast<const char*>(data), size);
  int connections = 0;
  while (!transfer->IsDone()) {
    pollfd wait{listener, POLLIN, 0};
    ::poll(&wait, 1, 1);
    const int accepted = ::accept(listener, nullptr, nullptr);
    if (accepted >= 0) {
      ++connections;
      if (exchange.fd >= 0) {
        ::close(accepted);  // a second connection: a followed redirect
      } else {
        NonBlocking(accepted);
        exchange.fd = accepted;
      }
    }
    exchange.Step();
    client.Poll();
  }
  if (exchange.fd >= 0 && !exchange.closed) ::close(exchange.fd);
  if (connections > 1) std::abort();
  if (transfer->Failure() == platform::HttpFailure::None) {
    if (transfer->Status() < 100 || transfer->Status() > 999) std::abort();
    if (transfer->Body().size() > platform::HttpClient::kMaxBodyBytes) std::abort();
    if (!transfer->Error().empty()) std::abort();
  } else {
    if (transfer->Status() != 0 || transfer->Error().empty()) std::abort();
  }
  return 0;
}

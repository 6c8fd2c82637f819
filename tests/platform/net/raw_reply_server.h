#pragma once
// A plain-socket HTTP server on 127.0.0.1 for tests of replies that no
// well-behaved server library sends: it reads each request whole, writes
// exactly the bytes it was given and then either closes the connection
// (a reply cut short of its Content-Length) or keeps it open without
// another byte (a stalled reply) until the server goes. It serves on its
// own thread; the code under test still runs on the test's main thread.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace test_net {

class RawReplyServer {
 public:
  enum class After { Close, Stall };

  RawReplyServer(std::string bytes, After after) : m_bytes(std::move(bytes)), m_after(after) {
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listener, 16) != 0) {
      return;
    }
    socklen_t len = sizeof addr;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { Serve(); });
  }
  ~RawReplyServer() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    for (const int fd : m_open) ::close(fd);
    if (m_listener >= 0) ::close(m_listener);
  }
  RawReplyServer(const RawReplyServer&) = delete;
  RawReplyServer& operator=(const RawReplyServer&) = delete;

  int Port() const { return m_port; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }
  // Requests read whole so far.
  int Count() const { return m_count; }

  // A reply head announcing `announced` body bytes, followed by `body`.
  static std::string Head(std::size_t announced, const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(announced) +
           "\r\nConnection: close\r\n\r\n" + body;
  }

 private:
  void Serve() {
    while (!m_stop) {
      pollfd p{m_listener, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const int fd = ::accept(m_listener, nullptr, nullptr);
      if (fd < 0) continue;
      if (!ReadRequest(fd)) {
        ::close(fd);
        continue;
      }
      ++m_count;
      std::size_t sent = 0;
      while (sent < m_bytes.size()) {
        const ssize_t n = ::send(fd, m_bytes.data() + sent, m_bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
      if (m_after == After::Close) {
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
      } else {
        m_open.push_back(fd);  // closed when the server goes
      }
    }
  }

  // The head up to the blank line, then as many body bytes as it announced.
  bool ReadRequest(int fd) {
    std::string data;
    char buffer[4096];
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::size_t headEnd = std::string::npos;
    std::size_t want = 0;
    while (!m_stop && std::chrono::steady_clock::now() < end) {
      if (headEnd != std::string::npos && data.size() >= headEnd + 4 + want) return true;
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      data.append(buffer, static_cast<std::size_t>(n));
      if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
        const std::size_t at = Lower(data.substr(0, headEnd)).find("content-length:");
        if (at != std::string::npos) want = std::strtoul(data.c_str() + at + 15, nullptr, 10);
      }
    }
    return false;
  }

  static std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
  }

  std::string m_bytes;
  After m_after;
  int m_listener = -1;
  int m_port = 0;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_count{0};
  std::vector<int> m_open;  // touched by the serving thread only until it is joined
};

}  // namespace test_net

#pragma once
// An HTTP server on 127.0.0.1 inside the test, on a port the OS picks: it
// serves the bodies the test sets and counts the requests per path.
#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class TestHttpServer {
 public:
  TestHttpServer() {
    // A POST is answered as a GET: the body set for its path, else 404.
    const auto serve = [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(m_mutex);
      ++m_hits[req.path];
      const auto it = m_bodies.find(req.path);
      if (it == m_bodies.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second, "application/octet-stream");
    };
    m_server.Get(R"(/.*)", serve);
    m_server.Post(R"(/.*)", serve);
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // Bounded: the listener is up within a few milliseconds.
    for (int i = 0; i < 2000 && !m_server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TestHttpServer() {
    m_server.stop();
    m_thread.join();
  }
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
  void Serve(const std::string& path, std::string body) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bodies[path] = std::move(body);
  }
  int Hits(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hits[path];
  }
  int TotalHits() {
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (const auto& [path, hits] : m_hits) n += hits;
    return n;
  }

 private:
  httplib::Server m_server;
  std::thread m_thread;
  std::mutex m_mutex;
  std::map<std::string, std::string> m_bodies;
  std::map<std::string, int> m_hits;
  int m_port = 0;
};

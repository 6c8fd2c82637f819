/*
 * Lets a test script an HTTP endpoint and check afterwards what was posted to it. A test may first
 * build a certificate, whose PEM paths switch the server to TLS, then queues replies and points
 * the code under test at the base URL. Each POST is form-decoded and recorded, then takes the next
 * reply for its path or the default one. Replies and records share one mutex, because the handler
 * runs off the test's thread. Stopping joins that thread, and the records stay readable
 * afterwards.
 */
#pragma once
// A scripted HTTP(S) server on 127.0.0.1 for tests: it answers every POST
// from canned replies (per path, in order, the last one repeating) and
// records each request. The port is picked by the OS. It serves on its own
// thread, so the recorded requests are guarded; the code under test still
// runs on the test's main thread only.
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_net {

struct Reply {
  int status = 200;
  std::string body = "{}";
  int delayMs = 0;
};

struct Received {
  std::string path;
  std::string contentType;
  std::string body;
  std::map<std::string, std::string> form;  // decoded url-encoded fields
};

// A percent sign with fewer than two characters after it is kept as it stands: "a%4" stays "a%4",
// while "a%41" gives "aA".
inline std::string UrlDecode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%' && i + 2 < text.size()) {
      out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Splits before decoding, so an escaped separator stays inside its value: "a=1&b=x%26y" gives a as
// "1" and b as "x&y". A piece without an equals sign is dropped, and a repeated key keeps its last
// value.
inline std::map<std::string, std::string> DecodeForm(const std::string& body) {
  std::map<std::string, std::string> out;
  std::size_t begin = 0;
  while (begin < body.size()) {
    // For the last field find returns npos, which min turns into the body's size; begin then
    // passes the end and the loop stops.
    const std::size_t end = std::min(body.find('&', begin), body.size());
    const std::string pair = body.substr(begin, end - begin);
    const std::size_t eq = pair.find('=');
    if (eq != std::string::npos) out[UrlDecode(pair.substr(0, eq))] = UrlDecode(pair.substr(eq + 1));
    begin = end + 1;
  }
  return out;
}

// A self-signed certificate for 127.0.0.1, written as PEM files in a fresh
// folder that goes with the object.
class TestCertificate {
 public:
  TestCertificate() {
    // The address tells apart objects alive together; the clock tells apart later ones built at
    // the same address.
    m_dir = std::filesystem::temp_directory_path() /
            ("pomelo_cert_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "_" +
             std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(m_dir);
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from an hour ago until a day from now, so a small clock difference does not make it
    // look not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer equal to subject is what makes it self-signed.
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    // Clients that connect to an IP address match it against this entry.
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
    X509_add_ext(cert, san, -1);
    X509_EXTENSION_free(san);
    X509_EXTENSION* bc = X509V3_EXT_conf_nid(nullptr, &ctx, NID_basic_constraints, "critical,CA:TRUE");
    X509_add_ext(cert, bc, -1);
    X509_EXTENSION_free(bc);
    // Signing comes last because the signature covers the fields and extensions set above.
    X509_sign(cert, key, EVP_sha256());
    Write(CertPath(), [&](FILE* f) { PEM_write_X509(f, cert); });
    Write(KeyPath(), [&](FILE* f) { PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr); });
    X509_free(cert);
    EVP_PKEY_free(key);
  }
  ~TestCertificate() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_dir, ec);
  }
  std::string CertPath() const { return (m_dir / "cert.pem").string(); }
  std::string KeyPath() const { return (m_dir / "key.pem").string(); }

 private:
  static void Write(const std::string& path, const std::function<void(FILE*)>& body) {
    FILE* f = std::fopen(path.c_str(), "wb");
    body(f);
    std::fclose(f);
  }
  std::filesystem::path m_dir;
};

class ScriptedServer {
 public:
  // `port` 0 lets the OS pick one.
  explicit ScriptedServer(const TestCertificate* tls = nullptr, int port = 0) {
    if (tls != nullptr) {
      m_server = std::make_unique<httplib::SSLServer>(tls->CertPath().c_str(), tls->KeyPath().c_str());
      m_scheme = "https";
    } else {
      m_server = std::make_unique<httplib::Server>();
    }
    // One request per connection, so stopping never waits for a kept-alive one.
    m_server->set_keep_alive_max_count(1);
    m_server->Post(".*", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
    if (port == 0) {
      m_port = m_server->bind_to_any_port("127.0.0.1");
    } else {
      // A fixed port that cannot be bound leaves Port() at -1 instead of throwing.
      m_port = m_server->bind_to_port("127.0.0.1", port) ? port : -1;
    }
    // Binding is done before the thread starts, so the port is known when the constructor returns;
    // listen_after_bind then blocks this thread until Stop.
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Waits for the listener to run, giving up after 2000 sleeps of a millisecond, about two
    // seconds at least.
    for (int i = 0; i < 2000 && !m_server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ScriptedServer() { Stop(); }
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  // May be called again: after the join the thread is no longer joinable, so the destructor's call
  // returns at once.
  void Stop() {
    if (!m_thread.joinable()) return;
    m_server->stop();
    m_thread.join();
  }

  int Port() const { return m_port; }
  std::string BaseUrl() const { return m_scheme + "://127.0.0.1:" + std::to_string(m_port); }

  // Replies for a path, used in order; the last one repeats.
  void On(const std::string& path, std::vector<Reply> replies) {
    std::lock_guard lock(m_mutex);
    // Replaces whatever was left of an earlier script for this path. An empty list makes the path
    // fall back to the default reply.
    m_replies[path] = std::deque<Reply>(replies.begin(), replies.end());
  }
  void On(const std::string& path, Reply reply) { On(path, std::vector<Reply>{std::move(reply)}); }
  void Default(Reply reply) {
    std::lock_guard lock(m_mutex);
    m_default = std::move(reply);
  }

  std::vector<Received> Requests() const {
    std::lock_guard lock(m_mutex);
    return m_received;
  }
  std::size_t Count() const {
    std::lock_guard lock(m_mutex);
    return m_received.size();
  }
  std::vector<Received> RequestsTo(const std::string& path) const {
    std::vector<Received> out;
    // Filters a copy taken by Requests(), which locks for itself; holding the non-recursive mutex
    // here as well would deadlock.
    for (const Received& r : Requests()) {
      if (r.path == path) out.push_back(r);
    }
    return out;
  }

 private:
  void Serve(const httplib::Request& req, httplib::Response& res) {
    Reply reply;
    {
      std::lock_guard lock(m_mutex);
      Received r{req.path, req.get_header_value("Content-Type"), req.body, DecodeForm(req.body)};
      // Recorded before any delay, so a test can see a request whose reply is still pending.
      m_received.push_back(std::move(r));
      auto it = m_replies.find(req.path);
      if (it == m_replies.end() || it->second.empty()) {
        reply = m_default;
      } else {
        reply = it->second.front();
        // The last reply is never popped: with 500 then 200 queued, the first request gets 500 and
        // all later ones 200.
        if (it->second.size() > 1) it->second.pop_front();
      }
    }
    // Sleeps outside the lock, so a slow reply holds up neither the test's reads nor other
    // requests.
    if (reply.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
    res.status = reply.status;
    res.set_content(reply.body, "application/json");
  }

  std::unique_ptr<httplib::Server> m_server;
  std::string m_scheme = "http";
  int m_port = 0;
  std::thread m_thread;
  // Guards m_replies, m_default and m_received; mutable so that the const readers can lock it.
  mutable std::mutex m_mutex;
  std::map<std::string, std::deque<Reply>> m_replies;
  Reply m_default;
  std::vector<Received> m_received;
};

}  // namespace test_net

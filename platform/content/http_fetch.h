#pragma once
// A small HTTP GET client over libcurl's multi interface, polled once a
// frame: no threads, every transfer bounded by a connect time-out, a total
// time-out and a byte limit. It keeps the transport policy of platform/net
// (`HttpClient::CheckUrl`): https with certificates checked, plain http only
// to a loopback host, no redirects, so a served catalogue can never send a
// fetch elsewhere. A refused address fails at once, nothing sent.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace platform {

struct HttpFetchOptions {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 60000;
};

struct HttpFetchResult {
  bool done = false;
  bool ok = false;        // a 2xx answer within the limits
  long status = 0;
  std::string body;
  std::string error;      // why it failed, for the log line
  std::int64_t received = 0;
};

class HttpFetcher {
 public:
  using Id = std::uint64_t;

  explicit HttpFetcher(HttpFetchOptions options = {});
  ~HttpFetcher();
  HttpFetcher(const HttpFetcher&) = delete;
  HttpFetcher& operator=(const HttpFetcher&) = delete;

  // Applies to transfers started from now on.
  void SetOptions(HttpFetchOptions options) { m_options = options; }
  // Starts a GET; a body longer than `maxBytes` fails the transfer.
  Id Get(const std::string& url, std::int64_t maxBytes);
  // Advances every transfer without blocking.
  void Poll();
  // The transfer's state; null for an unknown id.
  const HttpFetchResult* Find(Id id) const;
  void Forget(Id id);
  std::size_t Running() const { return m_running; }

 private:
  struct Transfer;
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);
  void Finish(Transfer& t, int curlCode);

  HttpFetchOptions m_options;
  void* m_multi = nullptr;
  std::map<Id, std::unique_ptr<Transfer>> m_transfers;
  Id m_next = 1;
  std::size_t m_running = 0;
};

}  // namespace platform

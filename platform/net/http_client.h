#pragma once
// HTTP POST without threads. A transfer is started by `Post` and advanced
// only by `Poll`, which the owner calls once a frame on the main thread;
// a routine can yield on the transfer itself (it is an `IAsync`).
//
//   auto t = client.Post({.url = "https://host/api", .body = form,
//                         .contentType = "application/x-www-form-urlencoded",
//                         .timeoutSeconds = 10});
//   ... client.Poll() every frame ...
//   if (t->IsDone() && t->Failure() == HttpFailure::None) use(t->Status(), t->Body());
//
// Transport policy, the same for every caller: only http and https; plain
// http only to a loopback host (127.0.0.0/8, localhost, [::1]); redirects
// are not followed; certificates are always validated.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/routine/async.h"

namespace platform {

struct HttpRequest {
  std::string url;
  std::string body;
  std::string contentType;      // sent as the Content-Type header when not empty
  double timeoutSeconds = 0.0;  // the whole transfer; 0 or less: no limit
  std::string caFile;           // extra trust anchors (PEM); empty: the system's store
};

// Why a transfer did not produce a reply. A reply with any status (500
// included) is `None`: the status says the rest.
enum class HttpFailure : std::uint8_t {
  None,
  Network,  // no connection, time-out, a reply cut short or stalled: worth retrying
  Tls,      // the peer's certificate did not validate
  Refused,  // the request broke the transport policy or was malformed; nothing was sent
  Aborted,  // `Abort` was called
  Other,    // anything else libcurl reports (a reply larger than the cap, ...)
};

const char* ToString(HttpFailure failure);

class HttpTransfer final : public IAsync {
 public:
  // Finished transfers made without a client: fakes at the platform
  // boundary, and refusals.
  static std::shared_ptr<HttpTransfer> Completed(long status, std::string body);
  static std::shared_ptr<HttpTransfer> Failed(HttpFailure failure, std::string error);

  bool IsDone() const override { return m_done; }
  bool MoveNext() override { return !m_done; }

  HttpFailure Failure() const { return m_failure; }
  bool IsNetworkError() const { return m_failure == HttpFailure::Network; }
  // A reply arrived and its status is 400 or above.
  bool IsHttpError() const { return m_failure == HttpFailure::None && m_status >= 400; }
  bool IsAborted() const { return m_failure == HttpFailure::Aborted; }
  // The reply's status; 0 for a transfer that failed, even when a reply's
  // head had arrived before it broke off.
  long Status() const { return m_status; }
  const std::string& Body() const { return m_body; }
  // libcurl's text for a failure; empty for a reply.
  const std::string& Error() const { return m_error; }

  // Ends the transfer at once; the client lets go of its connection at the
  // next poll. Nothing on a finished transfer.
  void Abort();

 private:
  friend class HttpClient;
  void Finish(HttpFailure failure, long status, std::string error);

  bool m_done = false;
  HttpFailure m_failure = HttpFailure::None;
  long m_status = 0;
  std::string m_body;
  std::string m_error;
};

using HttpTransferPtr = std::shared_ptr<HttpTransfer>;

// What the layers above post through; a test stands a fake here.
class IHttpClient {
 public:
  virtual ~IHttpClient() = default;
  virtual HttpTransferPtr Post(HttpRequest request) = 0;
  virtual void Poll() = 0;
};

class HttpClient final : public IHttpClient {
 public:
  // Replies larger than this fail (`Other`) instead of growing without end.
  static constexpr std::size_t kMaxBodyBytes = 16u << 20;

  HttpClient();
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpTransferPtr Post(HttpRequest request) override;
  // One non-blocking step of every transfer; finished ones are handed
  // their result here.
  void Poll() override;
  std::size_t InFlight() const { return m_active.size(); }

  // The transport policy: empty when the address may be used, otherwise
  // why not.
  static std::string CheckUrl(std::string_view url);
  static bool IsLoopbackHost(std::string_view host);

 private:
  struct Active;
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);
  void Release(void* easy);

  struct MultiDeleter {
    void operator()(void* multi) const;
  };
  std::unique_ptr<void, MultiDeleter> m_multi;
  std::map<void*, std::unique_ptr<Active>> m_active;
};

}  // namespace platform

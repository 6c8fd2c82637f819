#include "platform/content/http_fetch.h"

#include <curl/curl.h>

#include "platform/net/http_client.h"
#include "platform/net/transport_policy.h"

namespace platform {

struct HttpFetcher::Transfer {
  CURL* easy = nullptr;
  std::int64_t maxBytes = 0;
  bool overLimit = false;
  HttpFetchResult result;
};

namespace {
void GlobalInit() {
  static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)done;
}
}  // namespace

HttpFetcher::HttpFetcher(HttpFetchOptions options) : m_options(options) {
  GlobalInit();
  m_multi = curl_multi_init();
}

HttpFetcher::~HttpFetcher() {
  for (auto& [id, t] : m_transfers) {
    if (t->easy == nullptr) continue;
    curl_multi_remove_handle(static_cast<CURLM*>(m_multi), t->easy);
    curl_easy_cleanup(t->easy);
  }
  curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

std::size_t HttpFetcher::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (t->result.received + static_cast<std::int64_t>(bytes) > t->maxBytes) {
    t->overLimit = true;
    return 0;  // aborts the transfer
  }
  t->result.body.append(data, bytes);
  t->result.received += static_cast<std::int64_t>(bytes);
  return bytes;
}

HttpFetcher::Id HttpFetcher::Get(const std::string& url, std::int64_t maxBytes) {
  const Id id = m_next++;
  auto t = std::make_unique<Transfer>();
  t->maxBytes = maxBytes;
  // The API client's transport policy, not one of its own: a plain http
  // base to another host would let one server vouch for its own catalogue.
  if (const std::string why = HttpClient::CheckUrl(url); !why.empty()) {
    t->result.done = true;
    t->result.error = "refused, " + why;
    m_transfers.emplace(id, std::move(t));
    return id;
  }
  CURL* easy = curl_easy_init();
  if (easy == nullptr || m_multi == nullptr) {
    t->result.done = true;
    t->result.error = "cannot start a transfer";
    if (easy != nullptr) curl_easy_cleanup(easy);
    m_transfers.emplace(id, std::move(t));
    return id;
  }
  t->easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  ApplyTransportPolicy(easy);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, m_options.connectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, m_options.totalTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpFetcher::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
  curl_multi_add_handle(static_cast<CURLM*>(m_multi), easy);
  ++m_running;
  m_transfers.emplace(id, std::move(t));
  return id;
}

void HttpFetcher::Finish(Transfer& t, int curlCode) {
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  t.result.status = status;
  t.result.done = true;
  if (t.overLimit) {
    t.result.error = "answer longer than " + std::to_string(t.maxBytes) + " bytes";
  } else if (curlCode != CURLE_OK) {
    t.result.error = curl_easy_strerror(static_cast<CURLcode>(curlCode));
  } else if (status < 200 || status >= 300) {
    t.result.error = "HTTP " + std::to_string(status);
  } else {
    t.result.ok = true;
  }
  if (!t.result.ok) t.result.body.clear();
  curl_multi_remove_handle(static_cast<CURLM*>(m_multi), t.easy);
  curl_easy_cleanup(t.easy);
  t.easy = nullptr;
  --m_running;
}

void HttpFetcher::Poll() {
  if (m_running == 0) return;
  int stillRunning = 0;
  curl_multi_perform(static_cast<CURLM*>(m_multi), &stillRunning);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(static_cast<CURLM*>(m_multi), &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
    if (t != nullptr) Finish(*t, msg->data.result);
  }
}

const HttpFetchResult* HttpFetcher::Find(Id id) const {
  const auto it = m_transfers.find(id);
  return it == m_transfers.end() ? nullptr : &it->second->result;
}

void HttpFetcher::Forget(Id id) {
  const auto it = m_transfers.find(id);
  if (it == m_transfers.end()) return;
  if (it->second->easy != nullptr) {
    curl_multi_remove_handle(static_cast<CURLM*>(m_multi), it->second->easy);
    curl_easy_cleanup(it->second->easy);
    --m_running;
  }
  m_transfers.erase(it);
}

}  // namespace platform

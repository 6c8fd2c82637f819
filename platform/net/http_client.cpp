/*
 * Runs HTTP posts on one libcurl multi handle without blocking the caller. `Post` checks the
 * address, sets up an easy handle and returns a transfer the caller watches; the bytes move only
 * while `Poll` is called, which also finishes the transfers and frees their handles. A transfer is
 * shared by caller and client, so it outlives the client if the caller keeps it. Refusals and
 * set-up failures come back as transfers already done, never as null.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "platform/core/log.h"
#include "platform/net/transport_policy.h"

namespace platform {

namespace {

void EnsureGlobalInit() {
  // A function's static is initialized once even when several threads arrive together, so
  // libcurl's global set-up runs a single time.
  static const bool once = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)once;
}

HttpFailure Classify(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return HttpFailure::None;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    // A handshake that breaks off counts as a network failure; the Tls group below is for
    // certificate trouble.
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return HttpFailure::Network;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
      return HttpFailure::Tls;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return HttpFailure::Refused;
    default:
      return HttpFailure::Other;
  }
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // The parameter is unsigned char because tolower is undefined for negative values, which a plain
  // char may hold.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

struct UrlParts {
  std::string scheme;
  std::string host;
};

// libcurl's own parser, so the policy judges exactly what would be contacted.
bool ParseUrl(std::string_view url, UrlParts* out) {
  CURLU* h = curl_url();
  if (h == nullptr) return false;
  const std::string text(url);
  bool ok = curl_url_set(h, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK;
  // Both start as null because a failed step skips the later ones, and curl_free accepts null.
  char* scheme = nullptr;
  char* host = nullptr;
  ok = ok && curl_url_get(h, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK;
  ok = ok && curl_url_get(h, CURLUPART_HOST, &host, 0) == CURLUE_OK;
  if (ok) {
    out->scheme = Lower(scheme);
    out->host = Lower(host);
  }
  curl_free(scheme);
  curl_free(host);
  curl_url_cleanup(h);
  return ok;
}

bool IsIpv4Loopback(std::string_view host) {
  if (!host.starts_with("127.")) return false;
  int parts = 0;
  std::size_t begin = 0;
  while (begin <= host.size()) {
    const std::size_t end = std::min(host.find('.', begin), host.size());
    const std::string_view part = host.substr(begin, end - begin);
    // At most three digits get through, so stoi below cannot overflow or throw.
    if (part.empty() || part.size() > 3) return false;
    if (!std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    if (std::stoi(std::string(part)) > 255) return false;
    ++parts;
    begin = end + 1;
  }
  return parts == 4;
}

}  // namespace

const char* ToString(HttpFailure failure) {
  switch (failure) {
    case HttpFailure::None: return "None";
    case HttpFailure::Network: return "Network";
    case HttpFailure::Tls: return "Tls";
    case HttpFailure::Refused: return "Refused";
    case HttpFailure::Aborted: return "Aborted";
    case HttpFailure::Other: return "Other";
  }
  return "?";
}

// ---------------------------------------------------------------------------
// HttpTransfer

std::shared_ptr<HttpTransfer> HttpTransfer::Completed(long status, std::string body) {
  auto t = std::make_shared<HttpTransfer>();
  t->m_body = std::move(body);
  t->Finish(HttpFailure::None, status, {});
  return t;
}

std::shared_ptr<HttpTransfer> HttpTransfer::Failed(HttpFailure failure, std::string error) {
  auto t = std::make_shared<HttpTransfer>();
  t->Finish(failure, 0, std::move(error));
  return t;
}

// Only marks the transfer: the client keeps the libcurl handle until its next `Poll` or its
// destructor. An outcome already set is left as it is.
void HttpTransfer::Abort() {
  if (m_done) return;
  m_body.clear();
  Finish(HttpFailure::Aborted, 0, "aborted");
}

void HttpTransfer::Finish(HttpFailure failure, long status, std::string error) {
  m_done = true;
  m_failure = failure;
  m_status = status;
  m_error = std::move(error);
}

// ---------------------------------------------------------------------------
// HttpClient

struct HttpClient::Active {
  struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
  };
  struct HeaderDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
  };
  std::unique_ptr<CURL, EasyDeleter> easy;
  std::unique_ptr<curl_slist, HeaderDeleter> headers;
  HttpRequest request;  // libcurl reads the body and the addresses from here
  HttpTransferPtr transfer;
  std::string body;
  bool tooLarge = false;
  char error[CURL_ERROR_SIZE] = {};
};

std::size_t HttpClient::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* active = static_cast<Active*>(user);
  const std::size_t n = size * count;
  // Checked before appending, so the body never grows past the limit; one of exactly the limit
  // passes. The flag lets `Poll` tell this from other write errors.
  if (active->body.size() + n > HttpClient::kMaxBodyBytes) {
    active->tooLarge = true;
    return 0;  // libcurl ends the transfer with a write error
  }
  active->body.append(data, n);
  return n;
}

void HttpClient::MultiDeleter::operator()(void* multi) const { curl_multi_cleanup(static_cast<CURLM*>(multi)); }

HttpClient::HttpClient() {
  EnsureGlobalInit();
  m_multi.reset(curl_multi_init());
}

HttpClient::~HttpClient() {
  // Aborting first gives callers that still hold a transfer a final state. All handles leave the
  // multi handle here, before the member that owns it is destroyed.
  while (!m_active.empty()) {
    m_active.begin()->second->transfer->Abort();
    Release(m_active.begin()->first);
  }
}

bool HttpClient::IsLoopbackHost(std::string_view host) {
  const std::string h = Lower(host);
  // The bracketed form is what libcurl's parser returns as the host of an IPv6 address.
  return h == "localhost" || h == "[::1]" || h == "::1" || IsIpv4Loopback(h);
}

// An empty result means the address is allowed; otherwise it is the reason, used both in the log
// and as the transfer's error.
std::string HttpClient::CheckUrl(std::string_view url) {
  UrlParts parts;
  if (!ParseUrl(url, &parts)) return "malformed address";
  if (parts.scheme == "https") return {};
  if (parts.scheme != "http") return "scheme '" + parts.scheme + "' is not allowed";
  if (!IsLoopbackHost(parts.host)) return "plain http is refused for a host that is not loopback";
  return {};
}

void ApplyTransportPolicy(void* easy) {
  CURL* e = static_cast<CURL*>(easy);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect comes back as an ordinary reply with its 3xx status. Following it would contact an
  // address that `CheckUrl` has not seen.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 requires the certificate to match the host name.
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
}

HttpTransferPtr HttpClient::Post(HttpRequest request) {
  if (const std::string why = CheckUrl(request.url); !why.empty()) {
    Log::Warning("[Net] HttpClient.Post(): Refused, " + why + ".");
    return HttpTransfer::Failed(HttpFailure::Refused, why);
  }
  // On the heap because libcurl keeps pointers into it (body, error buffer, callback data); moving
  // the unique_ptr into the map leaves the object where it is.
  auto active = std::make_unique<Active>();
  active->easy.reset(curl_easy_init());
  if (!m_multi || !active->easy) return HttpTransfer::Failed(HttpFailure::Other, "libcurl could not start");
  // Moved in before any option is set: libcurl does not copy the POSTFIELDS data, so the pointer
  // must be to the string that stays.
  active->request = std::move(request);
  active->transfer = std::make_shared<HttpTransfer>();

  CURL* e = active->easy.get();
  const HttpRequest& r = active->request;
  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
  ApplyTransportPolicy(e);
  // Replaces the certificates trusted as roots; the peer and host checks stay on.
  if (!r.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, r.caFile.c_str());
  curl_easy_setopt(e, CURLOPT_POST, 1L);
  curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.c_str());
  // The explicit size lets a body contain zero bytes, at which libcurl would otherwise stop.
  curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
  if (r.timeoutSeconds > 0.0) {
    // Rounded up, because 0 means no time-out to libcurl: 0.0004 s becomes 1 ms, not 0. A request
    // with zero or less sets no limit at all.
    const long ms = std::max(1L, static_cast<long>(std::ceil(r.timeoutSeconds * 1000.0)));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
  }
  // A header name without a value removes it, so libcurl does not wait for a "100 Continue" before
  // sending a larger body.
  curl_slist* headers = curl_slist_append(nullptr, "Expect:");
  if (!r.contentType.empty()) headers = curl_slist_append(headers, ("Content-Type: " + r.contentType).c_str());
  active->headers.reset(headers);
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, active.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, active->error);

  if (curl_multi_add_handle(static_cast<CURLM*>(m_multi.get()), e) != CURLM_OK) {
    return HttpTransfer::Failed(HttpFailure::Other, "libcurl refused the transfer");
  }
  // Copied before `active` is moved away in the next statement.
  HttpTransferPtr transfer = active->transfer;
  m_active.emplace(e, std::move(active));
  return transfer;
}

void HttpClient::Release(void* easy) {
  const auto it = m_active.find(easy);
  if (it == m_active.end()) return;
  // The handle must leave the multi handle before erasing the entry cleans it up.
  curl_multi_remove_handle(static_cast<CURLM*>(m_multi.get()), static_cast<CURL*>(easy));
  m_active.erase(it);
}

void HttpClient::Poll() {
  if (!m_multi) return;
  // Collected first, since `Release` erases from the map this loop walks.
  std::vector<void*> aborted;
  for (const auto& [easy, active] : m_active) {
    if (active->transfer->IsDone()) aborted.push_back(easy);
  }
  for (void* easy : aborted) Release(easy);
  if (m_active.empty()) return;

  CURLM* multi = static_cast<CURLM*>(m_multi.get());
  int running = 0;
  // Does what can be done now and returns without waiting, so a transfer needs repeated calls to
  // finish.
  curl_multi_perform(multi, &running);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    const auto it = m_active.find(msg->easy_handle);
    if (it == m_active.end()) continue;
    Active& a = *it->second;
    const CURLcode code = msg->data.result;
    // This means a reply arrived, not that it was a success: a 404 or 500 also ends with
    // `HttpFailure::None`, and the caller judges the status.
    if (code == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(a.easy.get(), CURLINFO_RESPONSE_CODE, &status);
      if (status < 100 || status > 999) {
        // libcurl takes a status line's digits as they come ("010"): a
        // reply without a three-digit status is no reply a caller can judge.
        a.transfer->Finish(HttpFailure::Other, 0, "the reply has no valid status (" + std::to_string(status) + ")");
      } else {
        a.transfer->m_body = std::move(a.body);
        a.transfer->Finish(HttpFailure::None, status, {});
      }
    } else {
      // A head may have arrived before the transfer broke off (a body cut
      // short of its length, a stall until the time-out): its status is no
      // reply's, so a failed transfer carries none and callers judge it by
      // its failure alone.
      std::string text = a.tooLarge ? "reply larger than the limit" : (a.error[0] != '\0' ? a.error : curl_easy_strerror(code));
      a.transfer->Finish(a.tooLarge ? HttpFailure::Other : Classify(code), 0, std::move(text));
    }
    // Must come last: it destroys what `a` refers to, and libcurl's message does not survive
    // removing the handle.
    Release(msg->easy_handle);
  }
}

}  // namespace platform

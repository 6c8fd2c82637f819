/*
 * Carries one game request from parameters to outcome. Send adds the common keys, freezes them in
 * a form and starts the AttemptLoop routine, which posts, waits and either delivers the body or
 * consults RetryPost about another try. The two meet through continueFlag in the shared options:
 * RetryPost or its dialog raises it, and the loop waits for it. Final failures reach
 * CatchPostError, which logs, posts an error record and shows the system box. Awake must have run
 * before anything is sent, since it creates the HTTP client and registers the listener that polls
 * it.
 */
#include "net/protocol/api_server.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "net/protocol/api_config.h"
#include "net/protocol/protocol_dialogs.h"
#include "net/protocol/redaction.h"
#include "net/protocol/request_auth.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/runtime/runtime.h"
#include "platform/text/stamp.h"

namespace {

constexpr const char* kInvalidPatchData = "#ID_ERROR_INVALID_PATCH_DATA";
constexpr const char* kNetworkError = "#ID_ERROR_NETWORK";

// Whole seconds, rounded down, as both the request authentication and the error-log stamp work in
// seconds.
std::chrono::sys_seconds UtcNowSeconds() {
  return std::chrono::floor<std::chrono::seconds>(platform::Time::UtcNow());
}

// Copies what later steps need out of the transfer, so a failure can be reported without it. When
// the transfer has no error text the status stands in: a 404 with an empty Error() gives "HTTP
// 404".
RequestFailure Describe(const platform::HttpTransfer& t) {
  RequestFailure f;
  f.fromHttpClient = true;
  f.isNetworkError = t.IsNetworkError();
  f.isHttpError = t.IsHttpError();
  f.status = t.Status();
  f.body = t.Body();
  f.message = t.Error().empty() ? "HTTP " + std::to_string(t.Status()) : t.Error();
  return f;
}

}  // namespace

// Returns null when there is no current world, so the caller must check the result.
APIServer* APIServer::__SelfSpawn(const char* name) {
  if (APIServer* existing = m__instance.Get()) {
    platform::Log::Warning(std::string("[Opal] APIServer.__SelfSpawn(") + name + "): Already exists.");
    return existing;
  }
  platform::World* world = platform::World::Current();
  if (world == nullptr) return nullptr;
  platform::GameObject& object = world->CreateObject(name);
  world->DontDestroyOnLoad(object);
  return &world->AddComponent<APIServer>(object);
}

// Logs and returns null when no instance is registered; it does not create one.
APIServer* APIServer::DInst() {
  APIServer* inst = m__instance.Get();
  if (inst == nullptr) platform::Log::Error("[Opal] APIServer.DInst: No instance.");
  return inst;
}

// Clears the static state only; the component itself is not destroyed here.
void APIServer::__Reset() {
  m__instance = nullptr;
  S_KEY.clear();
}

void APIServer::Awake() {
  // A duplicate leaves before it gets a client or a listener, and the instance check in OnDestroy
  // makes its destruction harmless to the registered one.
  if (m__instance) {
    platform::Log::Warning("[Opal] APIServer.Awake(): Reject, duplicated.");
    return;
  }
  m__instance = this;
  m_http = std::make_unique<platform::HttpClient>();
  if (!APIConfig::DevPassword().empty()) DEV_ACCESS(APIConfig::DevPassword());
  if (platform::Runtime* rt = platform::Runtime::Current()) {
    // The listener reads m_http on each input event, so a client put in by SetHttpClient is the
    // one polled from then on.
    m_pollListener = rt->OnInput().Add([this] {
      if (m_http) m_http->Poll();
    });
  }
}

void APIServer::OnDestroy() {
  if (m__instance.Get() != this) return;
  // The listener captures this, so it has to be removed before the object goes away.
  if (platform::Runtime* rt = platform::Runtime::Current()) rt->OnInput().Remove(m_pollListener);
  m__instance = nullptr;
}

void APIServer::SetHttpClient(std::unique_ptr<platform::IHttpClient> client) { m_http = std::move(client); }

void APIServer::DEV_ACCESS(std::string password) {
  is_dev_access = true;
  dev_pw = std::move(password);
}

// Empty values are left out, so the redactor is only given texts that can really be found in a
// message.
std::vector<std::string> APIServer::Secrets() const {
  std::vector<std::string> out;
  if (!S_KEY.empty()) out.push_back(S_KEY);
  if (!dev_pw.empty()) out.push_back(dev_pw);
  return out;
}

RequestParams APIServer::Keyed() {
  RequestParams p;
  p.Add("s_key", S_KEY);
  return p;
}

void APIServer::AppendCommonKeys(RequestParams& params) const {
  // One call makes both r_key and answer from the same key and the same second, so the pair always
  // belongs together.
  const RequestAuthValues auth = RequestAuth::Make(S_KEY, UtcNowSeconds());
  params.Add("os", std::int32_t{1});
  params.Add("r_key", auth.r_key);
  params.Add("answer", auth.answer);
  params.Add("is_dev_access", std::int32_t{is_dev_access ? 1 : 0});
  params.Add("dev_pw", dev_pw);
}

// The form is built once, here. Each retry posts the same text, including the r_key and answer
// made at this moment; a later change of S_KEY affects only new requests.
void APIServer::Send(std::string_view path, RequestParams params, double timeOut, Delivery onDone) {
  AppendCommonKeys(params);
  // Gives the new request one silent retry before RetryPost starts asking the player.
  isRetryFirstTime = true;
  auto options = std::make_shared<HttpRequestOptions>();
  options->address = APIConfig::GetAddr() + kPathPrefix + std::string(path);
  options->form = params.ToForm();
  options->timeout = timeOut;
  options->retries = kRetries;
  options->retryDelay = kRetryDelay;
  // Turns the interval into a point on the unscaled clock, the same clock AttemptLoop compares it
  // with.
  options->retryDeadline = platform::Time::UnscaledTime() + kRetryDeadline;
  options->requestTime = platform::Time::RealtimeSinceStartup();
  options->caFile = m_caFile;
  currentRequest = options;
  platform::Log::Info("[Pomelo] APIServer.ServerHTTP(): " + std::string(path));
  platform::StartRoutine(*this, AttemptLoop(std::move(options), std::move(onDone)));
}

// Posts until there is an outcome; each exit calls onDone once and then ends the routine. With
// retries at 100, a steady network failure is posted 101 times: the last attempt sees count 100,
// which is not below 100, and is delivered as a failure.
platform::Routine APIServer::AttemptLoop(HttpRequestOptionsPtr options, Delivery onDone) {
  int count = 0;
  for (;;) {
    platform::HttpTransferPtr transfer = m_http->Post({.url = options->address,
                                                       .body = options->form,
                                                       .contentType = "application/x-www-form-urlencoded",
                                                       .timeoutSeconds = options->timeout,
                                                       .caFile = options->caFile});
    co_yield platform::AsyncPtr(transfer);
    RequestFailure failure = Describe(*transfer);
    // Below 400 counts as valid here, so 302 passes this test and is sorted out as a redirect
    // further down, while 404 goes straight to the failure delivery.
    const bool valid = transfer->Failure() == platform::HttpFailure::None && transfer->Status() < 400;
    // Status 0 or 102 on a transfer without failure means there is no final reply yet, so it is
    // tried again instead of being delivered.
    const bool statusRetry = valid && (transfer->Status() == 0 || transfer->Status() == 102);
    const bool networkRetry = !transfer->IsAborted() && count < options->retries && transfer->IsNetworkError();
    if (!statusRetry && !networkRetry) {
      const long status = transfer->Status();
      if (valid && status >= 300) {
        // Redirects are not followed (the transport policy allows no other
        // host): its empty body is no reply, and the cause is named.
        failure.fromHttpClient = false;
        failure.message = "reply: HTTP " + std::to_string(status) + ", a redirect, which is not followed";
        onDone(&failure, {});
      } else if (valid) {
        onDone(nullptr, transfer->Body());
      } else {
        onDone(&failure, {});
      }
      co_return;
    }
    ++count;
    // Must come before RetryPost, which may raise the flag at once; clearing it afterwards would
    // lose that answer and leave the loop waiting.
    options->continueFlag = false;
    RetryPost(options, failure);
    // Named first: a temporary holding a lambda inside a yield expression
    // is not safe with every compiler.
    platform::WaitUntil decided{[options] { return options->continueFlag; }};
    co_yield std::move(decided);
    // The delay starts after the decision, so time spent in the dialog does not shorten it. The
    // deadline is checked after both waits and therefore counts that time.
    co_yield platform::WaitForSecondsRealtime{options->retryDelay};
    if (platform::Time::UnscaledTime() > options->retryDeadline) {
      failure.message = "retry deadline passed: " + failure.message;
      onDone(&failure, {});
      co_return;
    }
    // A status that keeps asking to wait ends like a network failure that
    // keeps failing, instead of leaving the operation waiting for ever.
    if (count > options->retries) {
      failure.message = "more than " + std::to_string(options->retries) + " retries: " + failure.message;
      failure.fromHttpClient = false;
      onDone(&failure, {});
      co_return;
    }
  }
}

// Decides how the waiting AttemptLoop goes on: the first retry of a request is granted silently,
// later ones wait for the dialog.
void APIServer::RetryPost(const HttpRequestOptionsPtr& options, const RequestFailure& failure) {
  // A transfer that broke off is a network failure whatever status its
  // head carried; only a completed reply's status can end the request here.
  if (!failure.isNetworkError && failure.status != 0 && failure.status != 102) {
    ErrorLog("RetryPost", failure.message);
    ProtocolDialogs::SystemErrorMsg(kInvalidPatchData);
    return;
  }
  // A transfer that broke off (a body cut short, a stall, a refused
  // connection) is retried: its cause is still one line.
  platform::Log::Warning("[Pomelo] APIServer: the transfer broke off (" +
                         Redaction::Cap(Redaction::Redact(failure.message, Secrets()), kErrorLogMaxBytes) +
                         "); trying again");
  if (!currentRequest) return;
  if (isRetryFirstTime) {
    isRetryFirstTime = false;
    options->continueFlag = true;
    return;
  }
  // The callback holds the options of its own request, so it releases the right loop even if
  // currentRequest has been replaced meanwhile.
  ProtocolDialogs::RetryPostMsgBox(kNetworkError, [options] { options->continueFlag = true; });
}

// For a failed attempt the record carries the server's body, often more telling than the status;
// reader, handler, redirect and retry-limit failures carry their message. The local log line shows
// the message in either case.
void APIServer::CatchPostError(const RequestFailure& failure) {
  const std::string text = failure.fromHttpClient ? failure.body : failure.message;
  platform::Log::Error("[Pomelo] APIServer.CatchPostError(): " +
                       Redaction::Cap(Redaction::Redact(failure.message, Secrets()), kErrorLogMaxBytes));
  ErrorLog("CatchPostError", text);
  ProtocolDialogs::SystemErrorMsg(kInvalidPatchData);
}

// Static, so it also works without an instance; it then has no secrets to hide and only writes the
// local line.
void APIServer::ErrorLog(const std::string& eKey, const std::string& eLog) {
  APIServer* inst = m__instance.Get();
  const std::vector<std::string> secrets = inst != nullptr ? inst->Secrets() : std::vector<std::string>{};
  ErrorLogObject record;
  record.eKey = eKey;
  // Redaction comes before the cap: cutting first could leave part of a secret at the end, which
  // would no longer match.
  record.eLog = Redaction::Cap(Redaction::Redact(eLog, secrets), kErrorLogMaxBytes);
  const auto now = UtcNowSeconds() + std::chrono::hours(8);
  record.dt = platform::ToEnUsStamp(now) + " +00:00";
  platform::Log::Warning("[Pomelo] APIServer.ErrorLog(): " + record.eKey + " " + record.eLog);
  if (inst == nullptr || APIConfig::ErrorLogAddr().empty()) return;
  inst->PostErrorLog(record);
}

// Goes straight to the client instead of through Send, so a failing log post cannot start retries,
// dialogs or further log posts. The ordered JSON keeps the keys in the order written.
void APIServer::PostErrorLog(const ErrorLogObject& record) {
  const nlohmann::ordered_json body{{"eKey", record.eKey}, {"eLog", record.eLog}, {"dt", record.dt}};
  // Posted once; the result is ignored.
  (void)m_http->Post({.url = APIConfig::ErrorLogAddr(),
                      .body = body.dump(),
                      .contentType = "application/json",
                      .timeoutSeconds = kErrorLogTimeOut,
                      .caFile = m_caFile});
}

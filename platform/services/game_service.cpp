/*
 * Stands in for the SDK with one process-wide state holding settings, chosen answers and call
 * counters. Requests count themselves first, then copy the chosen answer and deliver it on a later
 * frame, so a test sets the answer before making the request. Push registration hooks the
 * runtime's input listeners directly, while notices, terms and token queries go through
 * AnswerNextFrame. The clipboard shares the state but survives a reset, and the version text is
 * stored apart from it.
 */
#include "platform/services/game_service.h"

#include <memory>
#include <utility>

#include "platform/runtime/runtime.h"
#include "platform/services/service_answers.h"

namespace platform {
namespace {

struct GameServiceState {
  GameServiceSettings settings;
  GameServicePushConfiguration push;
  // The copy RegisterPush took, separate from `push`, which callers edit in place.
  GameServicePushConfiguration lastRegistered;
  GameServiceError localResult;
  int registrations = 0;
  std::string clipboard;
  std::string displayLanguage = "en";
  GameServiceManager::EventHandler events;
  GameServiceError termsError;
  GameServiceTermsResult terms;
  // Code 1 makes token queries fail until SetLocalTokenInfo replaces it. The terms and push
  // results start with code 0, so they succeed by default.
  GameServiceError tokenError{1, "no push service on this platform", {}};
  GameServicePushTokenInfo token;
  int noticeShows = 0;
  int termsShows = 0;
  int tokenQueries = 0;
};

GameServiceState& State() {
  static GameServiceState state;
  return state;
}

}  // namespace

void GameServiceManager::SetAppID(std::string appId) { State().settings.appId = std::move(appId); }
void GameServiceManager::SetAppVersion(std::string version) { State().settings.appVersion = std::move(version); }
void GameServiceManager::SetEnablePopup(bool enable) { State().settings.enablePopup = enable; }
void GameServiceManager::SetEnableLaunchingStatusPopup(bool enable) {
  State().settings.enableLaunchingStatusPopup = enable;
}
void GameServiceManager::SetEnableBanPopup(bool enable) { State().settings.enableBanPopup = enable; }
void GameServiceManager::SetStoreCode(std::string code) { State().settings.storeCode = std::move(code); }
void GameServiceManager::SetUseWebViewLogin(bool use) { State().settings.useWebViewLogin = use; }
void GameServiceManager::SetDebugMode(bool on) { State().settings.debugMode = on; }
const GameServiceSettings& GameServiceManager::Settings() { return State().settings; }

// Hands out the shared record itself, so edits through the reference take effect without a setter.
// They reach LastRegistered only when the record is passed to RegisterPush.
GameServicePushConfiguration& GameServiceManager::PushConfiguration() { return State().push; }

void GameServiceManager::RegisterPush(const GameServicePushConfiguration& config,
                                      std::function<void(const GameServiceError&)> answer) {
  // Counted and recorded before the early return, so a registration without a runtime or a
  // callback still shows in the counters, though no answer follows.
  ++State().registrations;
  State().lastRegistered = config;
  Runtime* runtime = Runtime::Current();
  if (runtime == nullptr || !answer) return;
  // Add gives the id only once the listener exists, so the listener holds a shared cell that is
  // filled in afterwards. It needs the id to remove itself; otherwise the answer would come again
  // in later input phases.
  auto id = std::make_shared<ListenerList<>::Id>(0);
  // Copied now, so a later SetLocalPushResult or Reset does not change an answer already on its
  // way.
  const GameServiceError result = State().localResult;
  *id = runtime->OnInput().Add([runtime, id, result, answer = std::move(answer)] {
    runtime->OnInput().Remove(*id);
    answer(result);
  });
}

void GameServiceManager::SetDisplayLanguageCode(std::string code) { State().displayLanguage = std::move(code); }
const std::string& GameServiceManager::DisplayLanguageCode() { return State().displayLanguage; }
void GameServiceManager::SetEventHandler(EventHandler handler) { State().events = std::move(handler); }
void GameServiceManager::RaiseEvent(const GameServiceEvent& event) {
  // A copy: the handler may replace itself.
  const EventHandler handler = State().events;
  if (handler) handler(event);
}

void GameServiceManager::ShowImageNotices(std::function<void()> closed, std::function<void(const std::string&)>) {
  ++State().noticeShows;
  // The show is counted even without a `closed` callback. The notice event callback is unnamed
  // because no notice here raises one.
  if (closed) services_detail::AnswerNextFrame(std::move(closed));
}

void GameServiceManager::ShowTerms(std::function<void(const GameServiceError&, const GameServiceTermsResult&)> answer) {
  ++State().termsShows;
  if (!answer) return;
  // Both values are copied at the call, so SetLocalTerms affects later calls and not one that is
  // waiting for its frame.
  const GameServiceError error = State().termsError;
  const GameServiceTermsResult result = State().terms;
  services_detail::AnswerNextFrame([answer = std::move(answer), error, result] { answer(error, result); });
}

void GameServiceManager::QueryTokenInfo(
    std::function<void(const GameServiceError&, const GameServicePushTokenInfo&)> answer) {
  ++State().tokenQueries;
  if (!answer) return;
  const GameServiceError error = State().tokenError;
  const GameServicePushTokenInfo info = State().token;
  services_detail::AnswerNextFrame([answer = std::move(answer), error, info] { answer(error, info); });
}

void GameServiceManager::SetLocalTerms(GameServiceError error, GameServiceTermsResult result) {
  State().termsError = std::move(error);
  State().terms = std::move(result);
}

void GameServiceManager::SetLocalTokenInfo(GameServiceError error, GameServicePushTokenInfo info) {
  State().tokenError = std::move(error);
  State().token = std::move(info);
}

int GameServiceManager::ImageNoticeShows() { return State().noticeShows; }
int GameServiceManager::TermsShows() { return State().termsShows; }
int GameServiceManager::TokenQueries() { return State().tokenQueries; }

void GameServiceManager::SetLocalPushResult(GameServiceError result) { State().localResult = std::move(result); }
int GameServiceManager::PushRegistrations() { return State().registrations; }
const GameServicePushConfiguration& GameServiceManager::LastRegistered() { return State().lastRegistered; }
void GameServiceManager::Reset() {
  // The clipboard text lives in the state that is about to be replaced, so it is carried across by
  // hand. The rest returns to its defaults, including the event handler, the counters and the
  // failing token answer.
  const std::string clip = State().clipboard;
  State() = GameServiceState{};
  State().clipboard = clip;
}

namespace {
// Kept outside GameServiceState, so GameServiceManager::Reset does not clear the version.
std::string& VersionText() {
  static std::string s_version;
  return s_version;
}
}  // namespace

void AppInfo::SetVersion(std::string version) { VersionText() = std::move(version); }
const std::string& AppInfo::Version() { return VersionText(); }

void Clipboard::SetText(std::string text) { State().clipboard = std::move(text); }
const std::string& Clipboard::GetText() { return State().clipboard; }

}  // namespace platform

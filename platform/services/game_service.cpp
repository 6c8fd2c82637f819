#include "platform/services/game_service.h"

#include <memory>

#include "platform/runtime/runtime.h"

namespace platform {
namespace {

struct GameServiceState {
  GameServicePushConfiguration push;
  GameServicePushConfiguration lastRegistered;
  GameServiceError localResult;
  int registrations = 0;
  std::string clipboard;
  std::string displayLanguage = "en";
  GameServiceManager::EventHandler events;
};

GameServiceState& State() {
  static GameServiceState state;
  return state;
}

}  // namespace

GameServicePushConfiguration& GameServiceManager::PushConfiguration() { return State().push; }

void GameServiceManager::RegisterPush(const GameServicePushConfiguration& config,
                                      std::function<void(const GameServiceError&)> answer) {
  ++State().registrations;
  State().lastRegistered = config;
  Runtime* runtime = Runtime::Current();
  if (runtime == nullptr || !answer) return;
  auto id = std::make_shared<ListenerList<>::Id>(0);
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

void GameServiceManager::SetLocalPushResult(GameServiceError result) { State().localResult = std::move(result); }
int GameServiceManager::PushRegistrations() { return State().registrations; }
const GameServicePushConfiguration& GameServiceManager::LastRegistered() { return State().lastRegistered; }
void GameServiceManager::Reset() {
  const std::string clip = State().clipboard;
  State() = GameServiceState{};
  State().clipboard = clip;
}

namespace {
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

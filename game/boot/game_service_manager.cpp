/*
 * Hands the deployment's settings to the SDK and keeps two links to it and the game: a static
 * event handler and a language listener. Both are made in initialize and taken back in cleanup.
 * The language goes to the SDK once in setup and again at each change, both times through
 * ApplyLanguage. Events come to OnGameServiceEvent, which uses no instance and acts through the
 * runtime, the attribution service and the account calls.
 */
#include "game/boot/game_service_manager.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/services/game_service_auth.h"

#include "framework/foundation/opal_log.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/runtime/runtime.h"
#include "platform/services/attribution.h"

std::optional<std::string> GameServiceManager::LanguageCodeOf(platform::SystemLanguage language) {
  switch (language) {
    case platform::SystemLanguage::English:
      return "en";
    case platform::SystemLanguage::Japanese:
      return "ja";
    case platform::SystemLanguage::Korean:
      return "ko";
    case platform::SystemLanguage::ChineseTraditional:
      return "zh-TW";
    default:
      // No value means the SDK has no code for this language, and ApplyLanguage then makes no
      // call.
      return std::nullopt;
  }
}

namespace {

void ApplyLanguage(platform::SystemLanguage language) {
  if (const auto code = GameServiceManager::LanguageCodeOf(language)) {
    platform::GameServiceManager::SetDisplayLanguageCode(*code);
  }
}

}  // namespace

void GameServiceManager::__ResetDisplayLanguage() { ApplyLanguage(LocalizationSystemCore::Language()); }

void GameServiceManager::initialize() {
  platform::GameServiceManager::SetAppID(m_appID);
  platform::GameServiceManager::SetAppVersion(platform::AppInfo::Version());
  platform::GameServiceManager::SetEnablePopup(m_enablePopup);
  platform::GameServiceManager::SetEnableLaunchingStatusPopup(m_enableLaunchingStatusPopup);
  platform::GameServiceManager::SetEnableBanPopup(m_enableBanPopup);
  // Works on a copy, so the serialized field keeps its own spelling while the SDK gets upper case.
  std::string store = m_storeCodeAndroid;
  // The unsigned char parameter matters: std::toupper is undefined for negative values, which a
  // plain char can hold.
  std::transform(store.begin(), store.end(), store.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  platform::GameServiceManager::SetStoreCode(std::move(store));
  platform::GameServiceManager::SetUseWebViewLogin(m_useWebViewLogin);
  platform::GameServiceManager::SetEventHandler(&GameServiceManager::OnGameServiceEvent);
  // The localization system may be absent; the SDK then gets no later language changes.
  if (LocalizationSystemCore::__IsExist()) LocalizationSystemCore::FW()->RegisterListener(this);
}

bool GameServiceManager::setup() {
  platform::GameServiceManager::SetDebugMode(false);
  __ResetDisplayLanguage();
  return true;
}

void GameServiceManager::cleanup() {
  // Taken back first, so no event reaches the handler after the component is gone.
  platform::GameServiceManager::SetEventHandler(nullptr);
  if (LocalizationSystemCore::__IsExist()) LocalizationSystemCore::FW()->UnregisterListener(this);
}

// Uses the language passed in and does not ask the localization system for the current one.
void GameServiceManager::onChangedLanguage(platform::SystemLanguage language) { ApplyLanguage(language); }

void GameServiceManager::OnGameServiceEvent(const platform::GameServiceEvent& event) {
  // The categories are told apart by exact text, and one that matches none of them is ignored.
  if (event.category == "serverPushAppKickout") {
    if (platform::Runtime* runtime = platform::Runtime::Current()) runtime->Quit();
    return;
  }
  if (event.category == "pushClickMessage" || event.category == "pushClickAction") {
    platform::Attribution::SendEvent(platform::Attribution::kOpenedFromPushNotification);
    return;
  }
  // From here on the event is about a revoked identity provider, and its code decides what is
  // done.
  if (event.category != "idPRevoked") return;
  switch (event.code) {
    case 600:
      // The account was deleted on the platform: said before its data goes.
      OpalLog::Warning("[Pomelo] GameServiceManager: the account was deleted on the platform (600); its data goes");
      // The empty callback means that the result of the withdrawal is not looked at.
      if (IAuthProtocol* auth = PomeloRPC::AUTH()) auth->RequestWithdrawal({});
      return;
    case 601: {
      // Logged in again before the revoked provider's mapping goes. No
      // screen lets the player choose the provider: the last one when it is
      // not the revoked one, else the guest account.
      OpalLog::Log("[Pomelo] GameServiceManager: the provider " + event.provider + " was revoked (601)");
      const std::string last = platform::GameServiceAuth::LastLoggedInProvider();
      // If the last login was "a" and "a" is revoked, the guest account is used; if the last was
      // "b", "b" is used. An empty last provider also gives the guest account.
      const std::string provider =
          !last.empty() && last != event.provider ? last : std::string(platform::GameServiceAuth::kGuest);
      // Copied because the login answers through a callback, which may run when the event no
      // longer exists.
      const std::string revoked = event.provider;
      platform::GameServiceAuth::Login(provider, {{"ignore_already_logged_in", "true"}},
                                       [revoked](const platform::GameServiceError& error,
                                                 const platform::GameServiceAuth::MemberInfo&) {
                                         // The mapping goes only once the new login has succeeded;
                                         // after a failed login it stays as it was.
                                         if (error.IsSuccess()) platform::GameServiceAuth::RemoveMapping(revoked, {});
                                       });
      return;
    }
    case 602:
      OpalLog::Log("[Pomelo] GameServiceManager: the provider " + event.provider + " was revoked (602)");
      // Unlike 601, this code needs no new login first, so the mapping is removed directly.
      platform::GameServiceAuth::RemoveMapping(event.provider, {});
      return;
    default:
      return;
  }
}

#pragma once
// The framework component that keeps the game service in step with the
// game: the SDK's display language follows the game's language, and the
// SDK's events are answered (a kick-out quits, a push the player opened is
// an attribution event, a revoked identity provider is cleaned up).
#include <optional>
#include <string>

#include "framework/app/core/opal_framework.h"
#include "framework/foundation/localization/localization_system.h"
#include "platform/input/system_language.h"
#include "platform/services/game_service.h"

class GameServiceManager : public OpalFWComponent, public IChangedLanguageEventListener {
 public:
  // The SDK's code of a language it speaks ("en", "ja", "ko", "zh-TW").
  static std::optional<std::string> LanguageCodeOf(platform::SystemLanguage language);
  // The current language's code; a language the SDK does not speak leaves
  // its code as it is.
  static void __ResetDisplayLanguage();
  static void OnGameServiceEvent(const platform::GameServiceEvent& event);

  void onChangedLanguage(platform::SystemLanguage language) override;

  // The SDK's settings; their values belong to the deployment (the boot
  // scene). The store code is the Android one: this build's store.
  std::string m_appID;
  bool m_isDebugMode = false;  // not read: the SDK's debug mode is always off
  bool m_enablePopup = false;
  bool m_enableLaunchingStatusPopup = true;
  bool m_enableBanPopup = true;
  std::string m_storeCodeIOS;
  std::string m_storeCodeAndroid;
  std::string m_storeCodeWebGL;
  std::string m_storeCodeStandalone;
  bool m_useWebViewLogin = false;
  FIELDS(m_appID, m_isDebugMode, m_enablePopup, m_enableLaunchingStatusPopup, m_enableBanPopup, m_storeCodeIOS,
         m_storeCodeAndroid, m_storeCodeWebGL, m_storeCodeStandalone, m_useWebViewLogin)

 protected:
  FWComponentType FWType() const override { return FWComponentType::SYSTEM; }
  void initialize() override;
  bool setup() override;
  void cleanup() override;
};

#pragma once
// The game-service SDK's push registration and the system clipboard. There
// is no push backend on this platform: the local registration takes the
// shared configuration and answers, one frame later on the main thread as
// an SDK would, with the result tests choose (success by default). The
// clipboard keeps its text in memory.
#include <functional>
#include <optional>
#include <string>

namespace platform {

// The push settings the SDK registers; one record shared by the game.
struct GameServicePushConfiguration {
  bool pushEnabled = false;
  bool adAgreement = false;
  bool adAgreementNight = false;
  // The language the notifications speak ("en", "ja", ...).
  std::string displayLanguageCode;
  // How a notification shows while the game is in front, and its priority
  // (1: the SDK's high priority).
  bool showInForeground = false;
  int priority = 0;
};

// What the terms view answers: the player's push consent, when it asked.
struct GameServiceTermsResult {
  std::optional<GameServicePushConfiguration> pushConfiguration;
};

// The push token's information: the player's ad agreements and language.
struct GameServicePushTokenInfo {
  bool adAgreement = false;
  bool adAgreementNight = false;
  std::string languageCode;
};

// An SDK answer: a code of 0 is success.
struct GameServiceError {
  int code = 0;
  std::string message;
  // With a mapping refused because the provider's account belongs to
  // another member: the ticket that switches the login to that member.
  std::string forcingMappingTicket;
  bool IsSuccess() const { return code == 0; }
  // "message (code)", the form the game shows.
  std::string ToString() const;
};

// One SDK event: its category text, and for a revoked identity provider
// the revocation code and the provider's name.
struct GameServiceEvent {
  std::string category;
  int code = 0;
  std::string provider;
};

// How the game configured the SDK before first use. The local stand-in
// keeps the settings so the configuration can be checked; its own screens
// (notices, terms) do not read them.
struct GameServiceSettings {
  std::string appId;
  std::string appVersion;
  bool enablePopup = false;
  bool enableLaunchingStatusPopup = false;
  bool enableBanPopup = false;
  // The store the purchases go through, in the SDK's upper-case code.
  std::string storeCode;
  bool useWebViewLogin = false;
  bool debugMode = false;
};

class GameServiceManager {
 public:
  static void SetAppID(std::string appId);
  static void SetAppVersion(std::string version);
  static void SetEnablePopup(bool enable);
  static void SetEnableLaunchingStatusPopup(bool enable);
  static void SetEnableBanPopup(bool enable);
  static void SetStoreCode(std::string code);
  static void SetUseWebViewLogin(bool use);
  static void SetDebugMode(bool on);
  static const GameServiceSettings& Settings();

  static GameServicePushConfiguration& PushConfiguration();
  // Registers push with `config` (copied now); the answer comes in the
  // next frame's input phase.
  static void RegisterPush(const GameServicePushConfiguration& config,
                           std::function<void(const GameServiceError&)> answer);

  // What the local registration answers, and what it has been asked (tests).
  static void SetLocalPushResult(GameServiceError result);

  // The language the SDK's own screens speak ("en", "ja", ...).
  static void SetDisplayLanguageCode(std::string code);
  static const std::string& DisplayLanguageCode();

  // The SDK's events: the game registers one handler; the platform (here:
  // tests and the local stand-in) raises them on the main thread.
  using EventHandler = std::function<void(const GameServiceEvent&)>;
  static void SetEventHandler(EventHandler handler);
  static void RaiseEvent(const GameServiceEvent& event);
  // The platform's image notices: `closed` when the player closes them,
  // `noticeEvent` for an event a notice raises (its name). There are none
  // on this platform: they close on the next frame.
  static void ShowImageNotices(std::function<void()> closed, std::function<void(const std::string&)> noticeEvent);
  // The terms view, answered once the player has agreed. Here there is no
  // terms text: it agrees on the next frame without push consent, unless a
  // test set another answer.
  static void ShowTerms(std::function<void(const GameServiceError&, const GameServiceTermsResult&)> answer);
  // The push token's information. There is no push service here: it fails
  // on the next frame unless a test set an answer.
  static void QueryTokenInfo(std::function<void(const GameServiceError&, const GameServicePushTokenInfo&)> answer);
  static void SetLocalTerms(GameServiceError error, GameServiceTermsResult result);
  static void SetLocalTokenInfo(GameServiceError error, GameServicePushTokenInfo info);
  static int ImageNoticeShows();
  static int TermsShows();
  static int TokenQueries();
  static int PushRegistrations();
  static const GameServicePushConfiguration& LastRegistered();
  static void Reset();
};

// The application's version text, as the build names it; the app sets it
// at start.
class AppInfo {
 public:
  static void SetVersion(std::string version);
  static const std::string& Version();
};

class Clipboard {
 public:
  static void SetText(std::string text);
  static const std::string& GetText();
};

}  // namespace platform

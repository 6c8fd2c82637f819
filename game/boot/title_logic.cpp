/*
 * Plays the title's opening in the player's language, then carries a touch through sign-in, terms,
 * push registration, the account check and login to the town. The end of loading starts
 * co_opening, which finally enables the touch button; from there control passes through co_touch,
 * co_signIn and co_login, with the sign-in panel between the first two when nobody is signed in
 * yet. The button is the gate: it goes off when the opening or a touch begins, and comes back on
 * where the player may start over. Platform services answer into shared flags, polled with a time
 * limit, so a silent service cannot hold the flow forever.
 */
#include "game/boot/title_logic.h"

#include <memory>
#include <utility>
#include <optional>

#include "framework/app/core/opal_app.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "framework/app/ui/opal_screen_system.h"
#include "framework/foundation/localization/localization_system.h"
#include "game/boot/boot_scene_loaders.h"
#include "game/boot/boot_texts.h"
#include "game/boot/quit_box.h"
#include "platform/core/clock.h"
#include "ui/common/account_panels.h"
#include "ui/common/msg_box_extensions.h"
#include "ui/common/screen_ops.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_notification.h"
#include "net/protocol/in_app_purchase.h"
#include "net/protocol/pomelo_rpc.h"
#include "framework/foundation/opal_log.h"
#include "platform/routine/scheduler.h"
#include "platform/services/attribution.h"
#include "platform/services/game_service.h"

void TitleLogic::setTouchable(bool on) {
  if (platform::Button* btn = m_touchBtn.Get()) btn->SetInteractable(on);
}

// The opening is not started here but when the scene system reports its jobs done. The listeners
// resolve a Ref on each call, so one that fires after this component is gone does nothing.
void TitleLogic::initialize() {
  const platform::Ref<TitleLogic> self(this);
  OpalSceneSYS::PushJobDone([self](SysJobStatus status) {
    if (TitleLogic* title = self.Get()) title->onFinishedLoad(status);
  });
  if (platform::Button* btn = m_touchBtn.Get()) btn->OnClick().AddListener([self] {
      if (TitleLogic* title = self.Get()) title->onTouch();
    });
  if (OpalEventESC* esc = GetGameObject().GetComponent<OpalEventESC>()) {
    esc->AddEventListener([self] {
      if (TitleLogic* title = self.Get()) title->OnEscape();
    });
  }
}

// Evaluating at time 0 puts each title at its first frame without playing it; co_opening later
// plays just the chosen one.
void TitleLogic::setup() {
  for (TitleDirectorData& data : m_directorDatas) {
    if (platform::PlayableDirector* pd = data.director.Get()) {
      pd->SetTime(0.0);
      pd->Evaluate();
    }
  }
}

// Until this runs, OnEscape ignores the back key. The job status is not looked at: the opening
// starts whatever it says.
void TitleLogic::onFinishedLoad(SysJobStatus) {
  m_isExit = true;
  platform::StartRoutine(*this, co_opening());
}

void TitleLogic::OnEscape() {
  if (!m_isExit) return;
  PomeloMsgBoxExtensions::ShowQuitApplication(VoidDelegate<>());
}

// Null when nothing was chosen or the index lies past the list. The pointer goes into
// m_directorDatas and holds only while that vector is unchanged.
const TitleLogic::TitleDirectorData* TitleLogic::CurrentDirectorData() const {
  if (!m_currentDirectorData || *m_currentDirectorData >= m_directorDatas.size()) return nullptr;
  return &m_directorDatas[*m_currentDirectorData];
}

// Does more than search: it switches matching title objects on and all others off. With entries
// for Korean and English, asking for Japanese turns both off and answers nothing; asking for
// English then turns the second on and answers 1. If a language is listed twice, both objects go
// on and the last index is answered.
std::optional<std::size_t> TitleLogic::chooseTitle(platform::SystemLanguage language) {
  std::optional<std::size_t> chosen;
  for (std::size_t i = 0; i < m_directorDatas.size(); ++i) {
    const bool match = m_directorDatas[i].language == language;
    if (match) chosen = i;
    if (platform::GameObject* obj = m_directorDatas[i].titleObj.Get()) obj->SetActive(match);
  }
  return chosen;
}

platform::Routine TitleLogic::co_opening() {
  setTouchable(false);
  m_currentDirectorData = chooseTitle(LocalizationSystemCore::Language());
  // Without an English entry either, no title object stays on, and the flow goes straight on to
  // the image notices.
  if (!m_currentDirectorData) m_currentDirectorData = chooseTitle(platform::SystemLanguage::English);
  const TitleDirectorData* chosen = CurrentDirectorData();
  if (chosen != nullptr && chosen->director.Get() != nullptr) {
    // A Ref of its own, since the wait below runs over many frames. A director destroyed meanwhile
    // ends the wait instead of blocking the title.
    const platform::Ref<platform::PlayableDirector> director = chosen->director;
    director->Play();
    platform::WaitUntil ended{[director] {
      const platform::PlayableDirector* p = director.Get();
      return p == nullptr || !p->IsPlaying();
    }};
    co_yield std::move(ended);
  }
  // Either answer of the platform's image notices lets the player touch.
  const platform::Ref<TitleLogic> self(this);
  const auto touchable = [self] {
    if (TitleLogic* title = self.Get()) title->setTouchable(true);
  };
  platform::GameServiceManager::ShowImageNotices(touchable, [touchable](const std::string&) { touchable(); });
}

// The button goes off before the routine starts, so a second click cannot start another sign-in
// beside the first. The retry box in co_touch comes back in here too.
void TitleLogic::onTouch() {
  setTouchable(false);
  platform::StartRoutine(*this, co_touch());
}

platform::Routine TitleLogic::co_touch() {
  IAuthProtocol* auth = PomeloRPC::AUTH();
  if (auth == nullptr) {
    OpalLog::Log("[Pomelo] TitleLogic: no sign-in");
    setTouchable(true);
    co_return;
  }
  // Taken down right after the wait, before the outcome is looked at, so an answer and a time-out
  // both clear it. An exit added between the two calls would leave it up.
  pomelo_screen::ShowBusy();
  auto answered = std::make_shared<bool>(false);
  // Only the fact of an answer is kept; whether somebody is signed in is read from the auth handle
  // afterwards.
  auth->SignInForLastLoggedInProvider([answered](bool) { *answered = true; });
  const double asked = platform::Time::RealtimeSinceStartup();
  platform::WaitUntil wait1{[answered, asked] {
    return *answered || platform::Time::RealtimeSinceStartup() - asked > kServiceAnswerSeconds;
  }};
  co_yield std::move(wait1);
  pomelo_screen::HideBusy();
  if (!*answered) {
    // The busy indicator is down; the player may touch again.
    const platform::Ref<TitleLogic> self(this);
    ShowRetryOrQuitBox("#ID_BOOT_NOT_READY", [self] {
      if (TitleLogic* title = self.Get()) title->onTouch();
    });
    co_return;
  }
  const IAuthHandle* handle = PomeloRPC::HAuth();
  if (handle != nullptr && handle->IsSignedIn()) {
    platform::StartRoutine(*this, co_signIn());
    co_return;
  }
  const platform::Ref<TitleLogic> self(this);
  // The listener is attached before Show, so it is in place before the player can use the panel.
  // This routine ends once the panel is spawned, and the flow continues from the panel's event
  // through onSignIn.
  platform::Routine spawn = pomelo_screen::SpawnBehindLock<PomeloAuth_UICtrl>(
      kAuthPanel, VoidDelegate<PomeloAuth_UICtrl*>([self](PomeloAuth_UICtrl* panel) {
        panel->OnSignIn += VoidDelegate<bool, std::string>([self](bool ok, std::string) {
          if (TitleLogic* title = self.Get()) title->onSignIn(ok);
        });
        panel->Show();
      }));
  co_yield std::move(spawn);
}

// On success the button stays off, as co_signIn takes over; a failure turns it on so that the next
// touch runs the whole sign-in again.
void TitleLogic::onSignIn(bool succeeded) {
  if (!succeeded) {
    setTouchable(true);
    return;
  }
  platform::StartRoutine(*this, co_signIn());
}

platform::Routine TitleLogic::co_signIn() {
  const IAuthHandle* auth = PomeloRPC::HAuth();
  const AuthUser* user = auth != nullptr ? auth->CurrentUser() : nullptr;
  if (user == nullptr) {
    OpalLog::Log("[Pomelo] TitleLogic: signed in without a user");
    setTouchable(true);
    co_return;
  }

  // The terms, then the push consent they carry, else the push token's.
  // Failures are absorbed: without consent every agreement is off. An
  // answer that never comes is given up after a while.
  auto consent = std::make_shared<std::optional<platform::GameServicePushConfiguration>>();
  // Kept apart from the consent because a failed reply is an answer that leaves the consent empty.
  // Waiting for the consent alone would turn every failure into a full 30-second wait.
  auto termsDone = std::make_shared<bool>(false);
  platform::GameServiceManager::ShowTerms(
      [consent, termsDone](const platform::GameServiceError& error, const platform::GameServiceTermsResult& result) {
        if (error.IsSuccess()) *consent = result.pushConfiguration;
        *termsDone = true;
      });
  const double termsAsked = platform::Time::RealtimeSinceStartup();
  platform::WaitUntil waitTerms{[termsDone, termsAsked] {
    return *termsDone || platform::Time::RealtimeSinceStartup() - termsAsked > kServiceAnswerSeconds;
  }};
  co_yield std::move(waitTerms);
  // Reached when the terms failed or stayed unanswered; the token query gets a time limit of its
  // own, counted from its own start.
  if (!consent->has_value()) {
    OpalLog::Log("[Pomelo] TitleLogic.co_procSignIn() - call QueryTokenInfo()");
    auto tokenDone = std::make_shared<bool>(false);
    platform::GameServiceManager::QueryTokenInfo(
        [consent, tokenDone](const platform::GameServiceError& error, const platform::GameServicePushTokenInfo& token) {
          if (error.IsSuccess()) {
            platform::GameServicePushConfiguration fromToken;
            // A successful token answer counts as push being enabled; the two ad agreements and
            // the language are taken from the token.
            fromToken.pushEnabled = true;
            fromToken.adAgreement = token.adAgreement;
            fromToken.adAgreementNight = token.adAgreementNight;
            fromToken.displayLanguageCode = token.languageCode;
            *consent = fromToken;
          }
          *tokenDone = true;
        });
    const double tokenAsked = platform::Time::RealtimeSinceStartup();
    platform::WaitUntil waitToken{[tokenDone, tokenAsked] {
      return *tokenDone || platform::Time::RealtimeSinceStartup() - tokenAsked > kServiceAnswerSeconds;
    }};
    co_yield std::move(waitToken);
  }
  // The consent may still be empty here. The result is a copy, so a terms or token answer that
  // arrives later no longer changes what is registered and stored below.
  const platform::GameServicePushConfiguration push =
      PushRegistrationOf(*consent, platform::GameServiceManager::DisplayLanguageCode());
  auto registered = std::make_shared<bool>(false);
  // The callback's error is ignored: a failed or unanswered registration does not stop the login,
  // and the settings asked for are stored either way.
  platform::GameServiceManager::RegisterPush(push, [registered](const platform::GameServiceError&) { *registered = true; });
  const double asked = platform::Time::RealtimeSinceStartup();
  platform::WaitUntil wait2{[registered, asked] {
    return *registered || platform::Time::RealtimeSinceStartup() - asked > kServiceAnswerSeconds;
  }};
  co_yield std::move(wait2);
  platform::GameServiceManager::PushConfiguration() = push;
  if (PomeloNotification::IsExist()) PomeloNotification::DInst()->SetEnablePush(push.pushEnabled);

  PomeloGame::FW()->SetupSaveGame(user->AuthID);

  auto answer = std::make_shared<std::optional<PomeloREQError>>();
  platform::Routine wait3 = PomeloRPC::REQ()->HasAccount([answer](PomeloREQError e) { *answer = e; });
  co_yield std::move(wait3);
  // A request that ended without an answer becomes Unknown, which takes the quit box path below
  // instead of passing for success.
  const PomeloREQError result = answer->value_or(PomeloREQError::Unknown);
  // Not a failure: the user is signed in but has no account data yet, so the flow moves to the
  // user creation scene and skips Login.
  if (result == PomeloREQError::USER_DATA_EMPTY) {
    CCreateUserSceneLoader::Load();
    co_return;
  }
  if (result != PomeloREQError::NONE) {
    ShowQuitBox("Failed Login 2 - ErrorCode[" + ToString(result) + "]");
    co_return;
  }
  auto loggedIn = std::make_shared<std::optional<bool>>();
  platform::Routine wait4 = PomeloRPC::REQ()->Login([loggedIn](bool ok) { *loggedIn = ok; });
  co_yield std::move(wait4);
  // An unanswered login is treated like a refused one, so the login event below is sent only after
  // a confirmed login.
  if (!loggedIn->value_or(false)) {
    ShowQuitBox("Failed Login 10");
    co_return;
  }
  platform::Attribution::SendEvent(platform::Attribution::kLogin);
  platform::Routine wait5 = co_login();
  co_yield std::move(wait5);
}

platform::Routine TitleLogic::co_login() {
  // Asked once and kept, so that the lock and the unlock are either both called or both skipped.
  // The input stays locked across both set-ups; an early exit added between them would have to
  // unlock it first.
  const bool screen = OpalScreenSystemCore::__IsExist();
  if (screen) OpalScreenSystemCore::FW()->LockInputArea();
  platform::Routine wait6 = PomeloGame::FW()->Co_SetupDataAfterLogin();
  co_yield std::move(wait6);
  // The store's products, and any purchase left unsettled by the last run.
  if (PomeloIAP::__IsExist()) {
    platform::Routine store = PomeloIAP::FW()->Co_Setup();
    co_yield std::move(store);
  }
  if (screen) OpalScreenSystemCore::FW()->UnlockInputArea();
  // Comes last, so the town does not start loading until the account data and the store set-up
  // have finished.
  CTownSceneLoader::__Load();
}

/*
 * Connects the settings popup's buttons to handlers that change sound, push, language and account
 * state. initialize() and setup() bind the listeners and fill in first values, enable() and
 * disable() pair up what is held only while the popup is active, and the popup stack drives
 * PreOpenImpl(), OpenImpl() and CloseImpl(). Callbacks keep a reference and ask Live() again when
 * they run, because an answer can arrive after the popup is gone. Sign-out, withdrawal and push
 * registration therefore run on the application, and wait by polling shared flags once a frame.
 */
#include "ui/common/options_screen.h"

#include <memory>
#include <optional>

#include "framework/app/core/opal_app.h"
#include "framework/app/spawn/opal_auto_async.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/localization/localization_system.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/title_scene_loader.h"
#include "game/shell/town_events.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/services/game_service.h"
#include "ui/common/account_panels.h"
#include "ui/common/screen_ops.h"

using namespace pomelo_screen;
using platform::Routine;

namespace {

// An unset reference is skipped, so a layout may leave a slot empty.
void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
  if (platform::GameObject* o = object.Get()) o->SetActive(active);
}

// Switches the whole object the component sits on, not just the component.
template <class T>
void SetActiveOf(const platform::Ref<T>& comp, bool active) {
  if (T* c = Live(comp)) c->GetGameObject().SetActive(active);
}

// Nothing here removes an earlier listener, so each button is meant to be bound once.
template <class F>
void Bind(const platform::Ref<platform::Button>& button, PomeloOption_UICtrl& popup, F handler) {
  platform::Button* b = button.Get();
  if (b == nullptr) return;
  // The listener keeps this reference instead of the popup's address; a click that finds no live
  // popup is dropped.
  const platform::Ref<PomeloOption_UICtrl> self(&popup);
  b->OnClick().AddListener([self, handler] {
    if (PomeloOption_UICtrl* p = Live(self)) (p->*handler)();
  });
}

// Existence is asked before FW(), and callers take null to mean there is nothing to read or store.
PomeloGame* Game() { return PomeloGame::__IsExist() ? PomeloGame::FW() : nullptr; }

// Signs out behind the busy indicator (already shown); a signed-out player
// leaves for the title, a refusal leaves the player where they were.
Routine co_signOutAndLeave() {
  IAuthProtocol* auth = PomeloRPC::AUTH();
  if (auth == nullptr) {
    // The caller has already shown the indicator, so this early exit has to hide it too.
    HideBusy();
    co_return;
  }
  // Two flags tell waiting from refusal: false/false is no answer yet, true/false a refusal,
  // true/true a sign-out. The callback shares ownership, so the flags stay valid however late it
  // runs.
  auto answered = std::make_shared<bool>(false);
  auto signedOut = std::make_shared<bool>(false);
  auth->SignOut([answered, signedOut](bool ok) {
    *answered = true;
    *signedOut = ok;
  });
  while (!*answered) co_yield platform::WaitNextFrame{};
  // Hidden for both outcomes, before the title starts loading.
  HideBusy();
  if (*signedOut) CTitleSceneLoader::__Load();
}

// The SDK's temporary withdrawal, then the server's deletion, then the
// sign-out. A refusal shows the error and leaves the player signed in.
Routine co_withdrawAccount() {
  IAuthProtocol* auth = PomeloRPC::AUTH();
  if (auth == nullptr) co_return;
  // Stays up through the server request. After an acceptance nothing here hides it, because
  // co_signOutAndLeave() expects it shown and hides it on each of its paths.
  ShowBusy();
  auto answered = std::make_shared<bool>(false);
  auto accepted = std::make_shared<bool>(false);
  auth->RequestWithdrawal([answered, accepted](bool ok) {
    *answered = true;
    *accepted = ok;
  });
  while (!*answered) co_yield platform::WaitNextFrame{};
  // Stopping here keeps the server's deletion from being requested for an account the SDK still
  // holds.
  if (!*accepted) {
    HideBusy();
    SystemErrorBox(PomeloREQError::Unknown);
    co_return;
  }
  if (IPomeloProtocol* req = PomeloRPC::REQ()) co_yield req->WithdrawAccount();
  // Comes last, so that the deletion request goes out before the player is signed out.
  co_yield co_signOutAndLeave();
}

}  // namespace

// --- toggle ------------------------------------------------------------------

void PomeloOptionButton_UICtrl::SetToggle(bool isToogle) {
  // Only the look and the remembered state change here; storing the setting is left to the caller.
  m_toogle = isToogle;
  for (const auto& o : ActiveUIs) SetActive(o, isToogle);
  for (const auto& o : DisableUIs) SetActive(o, !isToogle);
}

// A click does not flip the toggle by itself. The listener has to call SetToggle(), which lets the
// push button wait for the SDK's answer first.
void PomeloOptionButton_UICtrl::BindOnClicked(std::function<void()> call) {
  if (platform::Button* b = SelectBtn.Get()) b->OnClick().AddListener(std::move(call));
}

// Zero and negative counts both hide the dot.
void PomeloOptionButton_UICtrl::OnRedDot(int count) { SetActive(RedDotImg, count > 0); }

// --- popup ---------------------------------------------------------------------

void PomeloOption_UICtrl::initialize() {
  // Looked up once for co_play(), which also copes with a popup that has no canvas group.
  m_canvasGroup = GetGameObject().GetComponent<platform::CanvasGroup>();
  // Stays hidden until onClickedCoupon() shows it.
  SetActiveOf(m_couponUI, false);
  Bind(m_logoutBtn, *this, &PomeloOption_UICtrl::onClickedLogout);
  Bind(m_withdrawBtn, *this, &PomeloOption_UICtrl::onClickedWithdraw);
  Bind(m_copyAuthIDBtn, *this, &PomeloOption_UICtrl::onClickedCopyAuthID);
  Bind(m_couponBtn, *this, &PomeloOption_UICtrl::onClickedCoupon);
  Bind(m_loginBtn, *this, &PomeloOption_UICtrl::onClickedLogin);
  Bind(m_addMappingBtn, *this, &PomeloOption_UICtrl::onClickedAddMapping);
  Bind(StaffRollBtn, *this, &PomeloOption_UICtrl::onClickedStaffRoll);
  initProfile();
  SetActive(switchLanguage, true);
}

void PomeloOption_UICtrl::setup() {
  setupProfile();
  Bind(CloseBtn, *this, &PomeloOption_UICtrl::onClickedClose);
  const platform::Ref<PomeloOption_UICtrl> self(this);
  // Toggles take a std::function, so Bind() does not fit them. The inner lambda copies the
  // reference and the handler because it outlives setup().
  auto bindToggle = [&](const platform::Ref<PomeloOptionButton_UICtrl>& toggle, void (PomeloOption_UICtrl::*handler)()) {
    if (PomeloOptionButton_UICtrl* t = Live(toggle)) t->BindOnClicked([self, handler] {
        if (PomeloOption_UICtrl* p = Live(self)) (p->*handler)();
      });
  };
  bindToggle(SFXUIBtn, &PomeloOption_UICtrl::onClickedSFX);
  bindToggle(MusicUIBtn, &PomeloOption_UICtrl::onClickedMusic);
  bindToggle(PushUIBtn, &PomeloOption_UICtrl::onClickedPush);

  if (platform::Text* version = VersionText.Get()) version->SetText(platform::AppInfo::Version());
  fillAccount();
  // Any volume above zero shows as on, so 0.4 and 1.0 look the same. Without a game root both
  // toggles keep their present look.
  if (PomeloGame* game = Game()) {
    if (PomeloOptionButton_UICtrl* t = Live(SFXUIBtn)) t->SetToggle(game->SFXVolume() > 0.0f);
    if (PomeloOptionButton_UICtrl* t = Live(MusicUIBtn)) t->SetToggle(game->MusicVolume() > 0.0f);
  }
  // Read from the SDK's shared record, the same one co_pushSetting() changes and, on failure,
  // restores.
  if (PomeloOptionButton_UICtrl* t = Live(PushUIBtn)) {
    t->SetToggle(platform::GameServiceManager::PushConfiguration().pushEnabled);
  }

  // Leaves setup() altogether, so steps that do not concern languages belong above this line.
  if (LanguageBtns.empty()) return;
  const platform::SystemLanguage current = LocalizationSystemCore::Language();
  for (std::size_t i = 0; i < LanguageBtns.size(); ++i) {
    PomeloOptionButton_UICtrl* button = Live(LanguageBtns[i]);
    // An empty slot is passed over but keeps its index, so the buttons after it still match the
    // language table.
    if (button == nullptr) continue;
    const int idx = static_cast<int>(i);
    button->BindOnClicked([self, idx] {
      if (PomeloOption_UICtrl* p = Live(self)) p->onClickedLanguage(idx);
    });
    // The bounds test covers layouts with more buttons than languages: with four entries, a button
    // at index 4 stays off and onClickedLanguage(4) returns without effect. A current language
    // outside the table leaves all buttons off.
    button->SetToggle(i < OPTION_SYSTEM_LANGUAGE_BY_LANGUAGE.size() && OPTION_SYSTEM_LANGUAGE_BY_LANGUAGE[i] == current);
  }
}

void PomeloOption_UICtrl::fillAccount() {
  const IAuthHandle* auth = PomeloRPC::HAuth();
  const AuthUser* user = auth != nullptr ? auth->CurrentUser() : nullptr;
  // Written before the anonymous check, so an anonymous user's id appears as well. Without a user
  // the text is cleared.
  if (platform::Text* uid = UIDNameText.Get()) uid->SetText(user != nullptr ? user->AuthID : std::string());
  fillProviders();
  // A missing handle counts as anonymous: everything that needs a linked account is hidden and the
  // login button is left alone. onSignIn() swaps the buttons if the player signs in later.
  if (auth == nullptr || auth->IsAnonymous()) {
    SetActiveOf(m_logoutBtn, false);
    SetActiveOf(m_withdrawBtn, false);
    SetActiveOf(m_addMappingBtn, false);
    return;
  }
  SetActiveOf(m_loginBtn, false);
}

// The provider text and marks, and the add-mapping button while fewer than
// two providers are linked.
void PomeloOption_UICtrl::fillProviders() {
  // Cleared first because this runs again after a sign-in, when marks from the earlier call may
  // still be showing.
  SetActive(m_providerGoogle, false);
  SetActive(m_providerGameCenter, false);
  SetActive(m_providerFacebook, false);
  const IAuthHandle* auth = PomeloRPC::HAuth();
  const AuthUser* user = auth != nullptr ? auth->CurrentUser() : nullptr;
  // The text names the first linked provider only, while the marks below cover every recognised
  // one.
  if (platform::Text* provider = m_providerText.Get()) {
    provider->SetText(user != nullptr && !user->ProviderData.empty() ? user->ProviderData.front().ProviderID
                                                                      : std::string());
  }
  // The add-mapping button is not touched on this path; fillAccount() hides it for such players.
  if (auth == nullptr || auth->IsAnonymous()) return;
  const std::size_t linked = user != nullptr ? user->ProviderData.size() : 0;
  if (user != nullptr) {
    for (const AuthProviderData& p : user->ProviderData) {
      if (p.ProviderID == "google") SetActive(m_providerGoogle, true);
      if (p.ProviderID == "iosgamecenter") SetActive(m_providerGameCenter, true);
      if (p.ProviderID == "facebook") SetActive(m_providerFacebook, true);
    }
  }
  // Google alone gives 1 and keeps the button; Google with Facebook gives 2 and hides it. A
  // provider without a mark of its own still counts.
  SetActiveOf(m_addMappingBtn, linked < 2);
}

void PomeloOption_UICtrl::enable() {
  const platform::Ref<PomeloOption_UICtrl> self(this);
  // The returned id is kept so that disable() can remove exactly this listener.
  m_dateListener = CTownEvents::OnPreChangeDate().Add([self] {
    if (PomeloOption_UICtrl* p = Live(self)) p->onChangedDate();
  });
  // Each activation starts on the settings page, even if the profile page was showing at the last
  // close.
  SetActive(SettingPanel, true);
  SetActive(EmblemPanel, false);
  if (platform::Text* club = ClubNameText.Get(); club != nullptr && PomeloGame::__IsExist()) {
    club->SetText(PomeloGame::MyClubInfo().Name);
  }
  bindProfileRedDots(true);
  // Poses the popup at the start of its opening timeline. The stack may wait a frame between
  // activation and OpenImpl(), and the layout's own pose would show in that gap.
  if (platform::PlayableDirector* pd = Live(m_openPD)) {
    pd->SetTime(0.0);
    pd->Evaluate();
  }
}

void PomeloOption_UICtrl::disable() {
  clearProfile();
  // Zero means no listener is registered. Resetting the id afterwards keeps a repeated call from
  // removing it twice.
  if (m_dateListener != 0) CTownEvents::OnPreChangeDate().Remove(m_dateListener);
  m_dateListener = 0;
  bindProfileRedDots(false);
  // Returns every lock still counted: a count of 2 calls UnlockInput() twice and ends at 0.
  // Otherwise input would stay blocked after the popup has gone.
  for (; m_inputLocks > 0; --m_inputLocks) UnlockInput();
}

// Unlike the base version, which activates at once, the profile is prepared while the popup is
// still hidden. A close requested during this step is put off by the stack until the popup has
// opened.
Routine PomeloOption_UICtrl::PreOpenImpl() {
  co_yield co_prepareProfile();
  GetGameObject().SetActive(true);
}

Routine PomeloOption_UICtrl::co_play(platform::PlayableDirector* director) {
  // A popup without a timeline opens or closes at once, and returning here leaves the canvas group
  // untouched.
  if (director == nullptr) co_return;
  // Held as a reference because the director may be destroyed while the routine waits between
  // frames.
  const platform::Ref<platform::PlayableDirector> ref(director);
  director->Play();
  // Buttons ignore input while the timeline plays, and are released below even if the director
  // vanished midway.
  if (platform::CanvasGroup* group = Live(m_canvasGroup)) group->SetInteractable(false);
  while (Live(ref) != nullptr && ref->IsPlaying()) co_yield platform::WaitNextFrame{};
  if (platform::CanvasGroup* group = Live(m_canvasGroup)) group->SetInteractable(true);
}

Routine PomeloOption_UICtrl::OpenImpl() { return co_play(Live(m_openPD)); }
Routine PomeloOption_UICtrl::CloseImpl() { return co_play(Live(m_closePD)); }

// --- handlers --------------------------------------------------------------------

void PomeloOption_UICtrl::onClickedClose() {
  // Only an unapplied profile choice needs the question; the other settings take effect when
  // clicked.
  if (!hasPendingSelection()) {
    CloseUI();
    return;
  }
  const platform::Ref<PomeloOption_UICtrl> self(this);
  // The second action is empty, so declining keeps both the popup and the selection. Accepting
  // calls CloseUI() directly, which avoids asking again.
  MsgBox::Builder()
      .SetMessage("#ID_OPTION_MSG")
      .SetActions({[self] {
                     PomeloOption_UICtrl* p = Live(self);
                     if (p == nullptr) return;
                     // The pending selection is dropped: the applied one stands.
                     if (p->m_curProfileInfo != nullptr) p->m_curProfileInfo->selectIdx = p->m_curProfileInfo->applyIdx;
                     p->CloseUI();
                   },
                   VoidDelegate<>{}})
      .Build();
}
// Goes straight to CloseUI(), without the question onClickedClose() may ask.
void PomeloOption_UICtrl::onChangedDate() { CloseUI(); }

void PomeloOption_UICtrl::onClickedSFX() {
  PomeloOptionButton_UICtrl* toggle = Live(SFXUIBtn);
  PomeloGame* game = Game();
  if (toggle == nullptr || game == nullptr) return;
  // Flipped before it is read, so the volume follows the new state. Only 0 and 1 are written: a
  // stored 0.4 becomes 0 on the first click and 1 on the second.
  toggle->SetToggle(!toggle->GetToogle());
  game->SetSFXVolume(toggle->GetToogle() ? 1.0f : 0.0f);
}

void PomeloOption_UICtrl::onClickedMusic() {
  PomeloOptionButton_UICtrl* toggle = Live(MusicUIBtn);
  PomeloGame* game = Game();
  if (toggle == nullptr || game == nullptr) return;
  // Same order as for the sound effects: flip first, then store the new state.
  toggle->SetToggle(!toggle->GetToogle());
  game->SetMusicVolume(toggle->GetToogle() ? 1.0f : 0.0f);
}

void PomeloOption_UICtrl::onClickedPush() {
  PomeloOptionButton_UICtrl* toggle = Live(PushUIBtn);
  // A second registration must not overlap the first, as its saved copy would hold values the SDK
  // has not yet accepted.
  if (toggle == nullptr || IsPushRunning()) return;
  // On the application agent: closing the popup must not strand the busy
  // indicator the routine shows.
  m_pushCO = OpalApp::StartCo(co_pushSetting(platform::Ref<PomeloOption_UICtrl>(this), !toggle->GetToogle()));
}

// Static and given a reference, because the popup may close while the SDK is still working.
Routine PomeloOption_UICtrl::co_pushSetting(platform::Ref<PomeloOption_UICtrl> self, bool enable) {
  platform::GameServicePushConfiguration& config = platform::GameServiceManager::PushConfiguration();
  // A copy, unlike the reference above, so it keeps the old values while the shared record is
  // edited.
  const platform::GameServicePushConfiguration before = config;
  // One toggle drives all three consents, so they are switched together.
  config.pushEnabled = enable;
  config.adAgreement = enable;
  config.adAgreementNight = enable;
  ShowBusy();
  // An empty optional means no answer yet, which keeps waiting apart from an answer that carries
  // an error.
  auto answer = std::make_shared<std::optional<platform::GameServiceError>>();
  platform::GameServiceManager::RegisterPush(config, [answer](const platform::GameServiceError& e) { *answer = e; });
  while (!answer->has_value()) co_yield platform::WaitNextFrame{};
  HideBusy();
  if (!(*answer)->IsSuccess()) {
    // The SDK did not take the settings: the shared record goes back to
    // what is registered, as the toggle and the device setting stay.
    platform::GameServiceManager::PushConfiguration() = before;
    co_return;
  }
  // The toggle moves only after success and only if the popup is still there; the device setting
  // below is stored either way.
  if (PomeloOption_UICtrl* p = Live(self)) {
    if (PomeloOptionButton_UICtrl* toggle = Live(p->PushUIBtn)) toggle->SetToggle(enable);
  }
  if (PomeloGame* game = Game()) game->SetEnablePush(enable);
}

void PomeloOption_UICtrl::onClickedLanguage(int idx) {
  // Checked before anything changes, so a button without a language leaves toggles and settings as
  // they were.
  if (idx < 0 || static_cast<std::size_t>(idx) >= OPTION_SYSTEM_LANGUAGE_BY_LANGUAGE.size()) return;
  // Rewrites every toggle so that the buttons act as one group with only the chosen one on.
  for (std::size_t i = 0; i < LanguageBtns.size(); ++i) {
    if (PomeloOptionButton_UICtrl* b = Live(LanguageBtns[i])) b->SetToggle(static_cast<int>(i) == idx);
  }
  const platform::SystemLanguage language = OPTION_SYSTEM_LANGUAGE_BY_LANGUAGE[static_cast<std::size_t>(idx)];
  // Saves the platform enum's value, not the button index: button 2 stores the number of
  // SystemLanguage::English. Code reading it back must cast to the same enum.
  if (PomeloGame* game = Game()) game->SetSavedLanguage(static_cast<int>(language));
  if (LocalizationSystemCore::__IsExist()) LocalizationSystemCore::FW()->ChangeLanguage(language);
}

void PomeloOption_UICtrl::onClickedLogout() {
  // The indicator goes up before the routine starts because co_signOutAndLeave() expects it shown.
  // Nothing of the popup is captured, so the sign-out does not depend on it staying open.
  MsgBox::Builder()
      .SetMessage("#ID_ACCOUNT_LOGOUT_CHECK")
      .SetActions({[] {
                     ShowBusy();
                     OpalApp::RunCo(co_signOutAndLeave());
                   },
                   VoidDelegate<>{}})
      .Build();
}

void PomeloOption_UICtrl::onClickedWithdraw() {
  // No indicator is shown here, since co_withdrawAccount() raises its own.
  MsgBox::Builder()
      .SetMessage("#ID_ACCOUNT_DELETE_MSG")
      .SetActions({[] { OpalApp::RunCo(co_withdrawAccount()); }, VoidDelegate<>{}})
      .Build();
}

void PomeloOption_UICtrl::onClickedCopyAuthID() {
  const IAuthHandle* auth = PomeloRPC::HAuth();
  const AuthUser* user = auth != nullptr ? auth->CurrentUser() : nullptr;
  // Without a user the clipboard keeps its content.
  if (user != nullptr) platform::Clipboard::SetText(user->AuthID);
}

void PomeloOption_UICtrl::onClickedCoupon() { SetActiveOf(m_couponUI, true); }

// --- linking and credits ------------------------------------------------------------

void PomeloOption_UICtrl::onClickedLogin() { openAuthPanel(false); }
void PomeloOption_UICtrl::onClickedAddMapping() { openAuthPanel(true); }

// Serves both signing in and adding a provider; the two differ only in the SetAddMapping() call.
void PomeloOption_UICtrl::openAuthPanel(bool addMapping) {
  const platform::Ref<PomeloOption_UICtrl> self(this);
  OpalApp::RunCo(SpawnBehindLock<PomeloAuth_UICtrl>(
      kAuthPanel, VoidDelegate<PomeloAuth_UICtrl*>([self, addMapping](PomeloAuth_UICtrl* panel) {
        // Attached before Show(), as the mapping mode is, so no result can come in before someone
        // listens.
        panel->OnSignIn += VoidDelegate<bool, std::string>([self](bool ok, std::string error) {
          if (PomeloOption_UICtrl* p = Live(self)) p->onSignIn(ok, error);
        });
        if (addMapping) panel->SetAddMapping();
        panel->Show();
        panel->SetActiveCloseBtn(true);
      })));
}

void PomeloOption_UICtrl::onSignIn(bool succeeded, const std::string& error) {
  // Turns the anonymous layout into the signed-in one without reopening the popup; fillProviders()
  // decides on the add-mapping button.
  if (succeeded) {
    SetActiveOf(m_loginBtn, false);
    SetActiveOf(m_logoutBtn, true);
    SetActiveOf(m_withdrawBtn, true);
    fillProviders();
    return;
  }
  // An account already linked elsewhere sends the player to the title. Other failures leave the
  // popup unchanged.
  if (error == PomeloAuth_UICtrl::kAlreadyMapped) CTitleSceneLoader::__Load();
}

void PomeloOption_UICtrl::onClickedStaffRoll() {
  // Taken before the spawn begins, so the news is already held back while the credits load. The
  // function is empty until the town installs it.
  if (s_townNewsLock) s_townNewsLock();
  OpalApp::RunCo(SpawnBehindLock<TownStaffRoll_UICtrl>(kStaffRoll, VoidDelegate<TownStaffRoll_UICtrl*>([](TownStaffRoll_UICtrl* roll) {
    // Releases the lock when the credits close. It uses only static state, so the settings popup
    // may be gone by then.
    roll->m_onClose += VoidDelegate<>([] {
      if (s_townNewsUnlock) s_townNewsUnlock();
    });
  })));
}

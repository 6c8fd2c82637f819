/*
 * Runs two panels that open over another popup: one offers sign-in providers and reports the
 * outcome, the other plays the credits. A provider tap goes through OnClickedProvider to the auth
 * protocol, and the answer comes back to Finish, which closes the panel or shows a retry text.
 * Both panels copy their listener, destroy their object and only then call the listener. Button
 * and answer callbacks hold a Ref and check it with Live, so one that arrives after the panel has
 * gone leaves it alone.
 */
#include "ui/common/account_panels.h"

#include "net/protocol/pomelo_rpc.h"
#include "ui/common/screen_ops.h"

using pomelo_screen::Live;

void PomeloAuth_UICtrl::initialize() {
  const platform::Ref<PomeloAuth_UICtrl> self(this);
  auto bind = [self](platform::Button* button, AuthProviderType type) {
    if (button == nullptr) return;
    button->OnClick().AddListener([self, type] {
      if (PomeloAuth_UICtrl* p = Live(self)) p->OnClickedProvider(type);
    });
  };
  bind(m_gpgsBtn.Get(), AuthProviderType::APT_GPGS);
  bind(m_facebookBtn.Get(), AuthProviderType::APT_FACEBOOK);
  if (platform::Button* center = m_gameCenterBtn.Get()) center->GetGameObject().SetActive(false);
  const IAuthHandle* auth = PomeloRPC::HAuth();
  if (platform::GameObject* guest = m_guestBtn.Get()) {
    // A player already signed in as a guest gets no guest button; anyone else gets it bound like
    // the other providers.
    if (auth != nullptr && auth->IsSignedIn() && auth->IsAnonymous()) {
      guest->SetActive(false);
    } else {
      bind(guest->GetComponent<platform::Button>(), AuthProviderType::APT_ANONYMOUS);
    }
  }
  // The button is hidden in this step, so a caller's SetActiveCloseBtn(true) must come after
  // initialize or it is undone.
  platform::Button* close = m_closeBtn.Get();
  if (close == nullptr) return;
  // Only a caller that lets the player back out shows it.
  close->GetGameObject().SetActive(false);
  close->OnClick().AddListener([self] {
    if (PomeloAuth_UICtrl* p = Live(self)) p->close(false, std::string());
  });
}

void PomeloAuth_UICtrl::OnClickedProvider(AuthProviderType type) {
  IAuthProtocol* auth = PomeloRPC::AUTH();
  if (auth == nullptr || m_closed) return;
  const platform::Ref<PomeloAuth_UICtrl> self(this);
  VoidDelegate<bool, std::string> answer([self](bool ok, std::string error) {
    // Stands outside the Live check: the busy display must come down even when the panel was
    // destroyed during the request.
    pomelo_screen::HideBusy();
    if (PomeloAuth_UICtrl* p = Live(self)) p->Finish(ok, error);
  });
  pomelo_screen::ShowBusy();
  if (m_addMapping) {
    auth->AddMapping(type, std::move(answer));
  } else {
    auth->SignIn(SignInParam::Builder().setProvider(type).setCallback(std::move(answer)).Build());
  }
}

void PomeloAuth_UICtrl::SetAddMapping() {
  m_addMapping = true;
  if (platform::GameObject* guest = m_guestBtn.Get()) guest->SetActive(false);
}

void PomeloAuth_UICtrl::Show() { GetGameObject().SetActive(true); }

void PomeloAuth_UICtrl::SetActiveCloseBtn(bool active) {
  if (platform::Button* close = m_closeBtn.Get()) close->GetGameObject().SetActive(active);
}

void PomeloAuth_UICtrl::Finish(bool succeeded, const std::string& error) {
  if (succeeded || error == kAlreadyMapped) {
    close(succeeded, error);
    return;
  }
  pomelo_screen::SetLabel(m_errorText.Get(), "#ID_ERROR_LOGIN_RETRY");
}

void PomeloAuth_UICtrl::close(bool succeeded, const std::string& error) {
  // The first close wins, so a provider answer that follows a tap on the close button cannot
  // report a second time.
  if (m_closed) return;
  m_closed = true;
  // Heard after the panel has gone, so a listener that leaves the scene
  // finds nothing of it.
  const VoidDelegate<bool, std::string> report = OnSignIn;
  platform::World::Current()->Destroy(GetGameObject());
  if (report) report(succeeded, error);
}

void TownStaffRoll_UICtrl::initialize() {
  platform::Button* close = m_closeBtn.Get();
  if (close == nullptr) return;
  const platform::Ref<TownStaffRoll_UICtrl> self(this);
  close->OnClick().AddListener([self] {
    if (TownStaffRoll_UICtrl* p = Live(self)) p->Close();
  });
}

void TownStaffRoll_UICtrl::setup() { platform::StartRoutine(*this, co_play()); }

platform::Routine TownStaffRoll_UICtrl::co_play() {
  platform::PlayableDirector* pd = Live(m_playPD);
  if (pd == nullptr) co_return;
  const platform::Ref<platform::PlayableDirector> ref(pd);
  m_playing = true;
  pd->SetTime(0.0);
  // Applies time 0 at once, so the timeline starts from its first pose.
  pd->Evaluate();
  pd->Play();
  while (Live(ref) != nullptr && ref->IsPlaying()) co_yield platform::WaitNextFrame{};
  m_playing = false;
}

void TownStaffRoll_UICtrl::Close() {
  if (IsDestroyed()) return;
  const VoidDelegate<> onClose = m_onClose;
  platform::World::Current()->Destroy(GetGameObject());
  if (onClose) onClose();
}

/*
 * Takes a nickname from the input field, checks it locally, asks the server for the account and
 * then leads the player on to the opening or the town. Start wires the field and the button; each
 * edit is stored in m_nickname, which onCreate checks and co_create sends. m_creating keeps a
 * second request from starting while one is under way. A refused name leads back to the message
 * line, and other errors open a message box.
 */
#include "game/boot/create_user_logic.h"

#include <map>
#include <memory>
#include <utility>
#include <optional>

#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/localization/localization_system.h"
#include "game/boot/boot_scene_loaders.h"
#include "game/boot/boot_texts.h"
#include "platform/object/world.h"
#include "game/shell/cut_scene_contract.h"
#include "net/protocol/in_app_purchase.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/routine/scheduler.h"
#include "platform/services/attribution.h"

void CreateUserLogic::Start() {
  if (platform::InputField* input = m_input.Get()) {
    input->SetCharacterLimit(NicknameLen);
    input->OnValueChanged().AddListener([this](const std::string& text) { onValueChanged(text); });
  }
  if (platform::Button* btn = m_createBtn.Get()) btn->OnClick().AddListener([this] { onCreate(); });
  if (platform::Text* msg = m_msgText.Get()) {
    // The line starts switched on but empty, so Message() gives "" until showMessage runs.
    msg->SetText("");
    msg->GetGameObject().SetActive(true);
  }
}

void CreateUserLogic::onValueChanged(const std::string& text) {
  // An edit hides the last complaint, since it was about the earlier text.
  if (platform::Text* msg = m_msgText.Get()) msg->GetGameObject().SetActive(false);
  m_nickname = text;
}

std::string CreateUserLogic::Message() const {
  const platform::Text* msg = m_msgText.Get();
  return msg != nullptr && msg->GetGameObject().ActiveSelf() ? msg->GetText() : std::string();
}

void CreateUserLogic::showMessage(const std::string& key) {
  if (platform::Text* msg = m_msgText.Get()) {
    // The message is a "#key": the line shows its words, not the key.
    ILocalizationSystem* loc = LocalizationSystemCore::FW();
    // Only a text starting with '#' is looked up, without the '#'. Other text, or a key while
    // there is no localization system, is shown as it stands.
    const bool isKey = !key.empty() && key.front() == '#';
    msg->SetText(isKey && loc != nullptr ? loc->GetLocalizedText(key.substr(1)) : key);
    msg->GetGameObject().SetActive(true);
  }
  // Puts the cursor back in the field so the player can correct the name at once.
  if (platform::InputField* input = m_input.Get()) input->ActivateInputField();
}

void CreateUserLogic::onCreate() {
  // Taps on the button while a request is running are dropped here.
  if (m_creating) return;
  const PomeloGame* game = PomeloGame::FW();
  switch (CheckNickname(m_nickname, game != nullptr ? &game->WordFilter() : nullptr)) {
    case NicknameCheck::TooShort:
      showMessage("#ID_CREATE_USER_INVALID_WORD");
      return;
    case NicknameCheck::Forbidden:
      // The field is emptied without its change event, so onValueChanged does not run and the
      // stored nickname has to be cleared by hand.
      if (platform::InputField* input = m_input.Get()) input->SetTextWithoutNotify("");
      m_nickname.clear();
      showMessage("#ID_CREATE_USER_INVALID_WORD");
      return;
    case NicknameCheck::Ok:
      break;
  }
  m_creating = true;
  platform::StartRoutine(*this, co_create());
}

platform::Routine CreateUserLogic::co_create() {
  // Shared by the callback and this routine, so the slot lives as long as either needs it. If the
  // wait ends without an answer it is still empty and counts as Unknown, which takes the failure
  // path.
  auto answer = std::make_shared<std::optional<PomeloREQError>>();
  platform::Routine wait1 = PomeloRPC::REQ()->CreateUser(m_nickname, [answer](PomeloREQError e) { *answer = e; });
  co_yield std::move(wait1);
  const PomeloREQError result = answer->value_or(PomeloREQError::Unknown);
  if (result == PomeloREQError::NONE) {
    std::map<std::string, std::string> params;
    const IAuthHandle* auth = PomeloRPC::HAuth();
    const AuthUser* user = auth != nullptr ? auth->CurrentUser() : nullptr;
    // The first provider linked to the account, or an empty string when no user or no provider is
    // known.
    params[platform::Attribution::kRegistrationMethod] =
        user != nullptr && !user->ProviderData.empty() ? user->ProviderData.front().ProviderID : std::string();
    platform::Attribution::SendEvent(platform::Attribution::kCompleteRegistration, std::move(params));
    // The local save is reset before the login data is set up, so the setup works on the fresh
    // save.
    PomeloGame::FW()->ResetSaveGame();
    platform::Routine wait2 = PomeloGame::FW()->Co_SetupDataAfterLogin();
    co_yield std::move(wait2);
    // The store's products, before the opening.
    if (PomeloIAP::__IsExist()) {
      platform::Routine store = PomeloIAP::FW()->Co_Setup();
      co_yield std::move(store);
    }
    // The opening's logic loads the town when the cut scene closes.
    if (auto* opening = dynamic_cast<ICutSceneTrigger*>(m_postCutSceneCtrl.Get())) {
      if (platform::GameObject* ui = m_postCutSceneUI.Get()) platform::World::Current()->SetActive(*ui, true);
      opening->PlayCutScene();
    } else {
      CTownSceneLoader::__Load();
    }
    co_return;
  }
  // Reached only on failure: the button works again. After a success the flag stays set, so no
  // second account can be asked for while the next scene comes.
  m_creating = false;
  if (result == PomeloREQError::DUP_NICKNAME) {
    showMessage("#ID_CREATE_USER_DUPLICATE");
    co_return;
  }
  MsgBox::Builder().SetMessage("#ID_CREATE_USER_FAILED").SetActions({[] {}}).Build();
}

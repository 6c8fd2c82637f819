/*
 * Gives screens their shared steps: the busy indicator, the input lock, label text, row placement,
 * and coroutines that wait for a spawn, a text asset, a timeline or an operation. The busy and
 * lock calls do nothing while the system behind them does not exist. RunBehindLock pairs one lock
 * with one unlock around its wait, and ReplayAndWait is PlayAndWait after a rewind.
 */
#include "ui/common/screen_ops.h"

#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/app/ui/opal_screen_system.h"
#include "framework/foundation/localization/localization_system.h"
#include "framework/foundation/localization/localized_text.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/ui/rect_transform.h"

namespace pomelo_screen {

void ShowBusy() {
  if (ModalSystem::__IsExist()) ModalSystem::FW()->showING();
}
void HideBusy() {
  if (ModalSystem::__IsExist()) ModalSystem::FW()->hideING();
}
void LockInput() {
  if (OpalScreenSystemCore::__IsExist()) OpalScreenSystemCore::FW()->LockInputArea();
}
void UnlockInput() {
  if (OpalScreenSystemCore::__IsExist()) OpalScreenSystemCore::FW()->UnlockInputArea();
}

void SystemErrorBox(PomeloREQError error) {
  MsgBox::Builder().SetMessage("#ID_MSG_SYSTEM_ERR", LocArgs{ToString(error)}).SetActions({VoidDelegate<>{}}).Build();
}

void SetLabel(platform::Text* label, const std::string& text, LocArgs args) {
  if (label == nullptr) return;
  if (label->GetGameObject().GetComponent<LocalizedTextCore>() != nullptr) {
    if (args.empty()) {
      LocalizedText_Helper::SetText(*label, text);
    } else {
      LocalizedText_Helper::SetText(*label, text, std::move(args));
    }
    return;
  }
  // A plain label shows the text of the language in use now.
  const bool isKey = !text.empty() && text.front() == '#';
  ILocalizationSystem* loc = LocalizationSystemCore::__IsExist() ? LocalizationSystemCore::FW() : nullptr;
  if (isKey && loc != nullptr) {
    // The leading '#' only marks a key and is cut off: "#ID_OK" is looked up as "ID_OK".
    const std::string key = text.substr(1);
    label->SetText(args.empty() ? loc->GetLocalizedText(key) : loc->GetLocalizedText(key, &args));
    return;
  }
  // Literal text comes here, and so does a "#key" while no localization system exists, shown with
  // its '#'. When formatting with the arguments fails, the unformatted text is shown and the error
  // is dropped.
  std::string error;
  label->SetText(args.empty() ? text : TryCompositeFormat(text, args, &error).value_or(text));
}

bool IsPassiveItem(std::uint32_t itemUID) {
  if (!PomeloGame::__IsExist() || !PomeloGame::ItemTBL()) return false;
  const auto& table = *PomeloGame::ItemTBL();
  const auto it = table.find(itemUID);
  return it != table.end() && it->second.Kind == ItemKind::PASSIVE;
}

// `answered` must not be null: it is read before the first wait, and a flag that is already set
// ends the wait without a frame passing.
platform::Routine AwaitOperation(platform::Routine operation, std::shared_ptr<bool> answered) {
  const platform::RoutineHandle running = CPomeloRPCHelper::CallFor(std::move(operation));
  while (!*answered && !running.IsDone()) co_yield platform::WaitNextFrame{};
}

platform::Routine RunBehindLock(std::function<IOpalAsyncPtr()> spawn, std::function<void()> after) {
  LockInput();
  IOpalAsyncPtr running = spawn ? spawn() : nullptr;
  if (running != nullptr) co_yield running;
  // Released before `after` runs, so a follow-up that takes the lock itself starts with this one
  // given back.
  UnlockInput();
  if (after) after();
}

platform::Routine LoadTextThen(const char* address, std::function<void(const std::string&)> read) {
  const auto handle = OpalRes::GetAssetT<platform::TextAsset>(address);
  if (!handle) co_return;
  co_yield handle;
  if (const platform::TextAsset* text = handle->AssetT()) {
    if (read) read(text->Text());
  }
  // Disposed only once `read` has returned, and also when the handle brought no asset.
  handle->Dispose();
}

platform::Routine PlayAndWait(platform::Ref<platform::PlayableDirector> director) {
  // Play comes before the loop, which tests IsPlaying at once and would end on a timeline not yet
  // started.
  if (platform::PlayableDirector* pd = Live(director)) pd->Play();
  while (Live(director) != nullptr && director->IsPlaying()) co_yield platform::WaitNextFrame{};
}

platform::Routine ReplayAndWait(platform::Ref<platform::PlayableDirector> director) {
  if (platform::PlayableDirector* pd = Live(director)) pd->SetTime(0.0);
  co_yield PlayAndWait(std::move(director));
}

// The offset is taken from where the row stands now, so a second call moves it again. With a
// height of 84 the step is 84 + 16 = 100, and index 3 lands 300 lower; index 0 stays in place.
void StackBelow(platform::Component& row, std::size_t index) {
  constexpr float kGap = 16.0f;
  platform::RectTransform* rect = platform::FindRectTransform(row.GetGameObject());
  if (rect == nullptr) return;
  const float step = rect->SizeDelta().y + kGap;
  rect->SetAnchoredPosition(rect->AnchoredPosition() - glm::vec2(0.0f, step * static_cast<float>(index)));
}

}  // namespace pomelo_screen

#include "collections/inventory/town_inventory_assistant.h"

#include <vector>

#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/routine/scheduler.h"
#include "town/world/inventory_manager.h"
#include "ui/common/screen_ops.h"

namespace {

constexpr const char* kAssistInfoAddress = "Assets/Contents/Remote/ScriptDatas/MatchAssistInfo";

void ShowBusy() {
  if (ModalSystem::__IsExist()) ModalSystem::FW()->showING();
}
void HideBusy() {
  if (ModalSystem::__IsExist()) ModalSystem::FW()->hideING();
}
void OneButtonBox(const char* text) { MsgBox::Builder().SetMessage(text).SetActions({VoidDelegate<>{}}).Build(); }

}  // namespace

void TownInventoryAssistant_UICtrl::initialize() {
  const platform::Ref<TownInventoryAssistant_UICtrl> self(this);
  if (platform::Button* apply = ApplyBtn.Get()) {
    apply->OnClick().AddListener([self] {
      if (auto* ui = self.Get()) ui->OnClickedApply();
    });
  }
  if (platform::Button* close = CloseBtn.Get()) {
    close->OnClick().AddListener([self] {
      if (auto* ui = self.Get()) ui->OnClickedClose();
    });
  }
}

void TownInventoryAssistant_UICtrl::Init() {
  m_ready = false;
  platform::StartRoutine(*this, co_setup());
}

platform::Routine TownInventoryAssistant_UICtrl::co_setup() {
  auto parsed = std::make_shared<std::optional<MatchAssistInfoData>>();
  {
    auto step = pomelo_screen::LoadTable<MatchAssistInfoData>(kAssistInfoAddress, parsed);
    co_yield std::move(step);
  }
  std::vector<PersistentAssistantSkinItem> skins;
  if (const auto& table = PomeloGame::AssistantSkinTBL()) {
    for (const auto& [uid, row] : *table) skins.push_back(row);
  }
  std::set<std::uint32_t> owned;
  for (const auto& [uid, info] : PomeloGame::MyUserInfo().Items) owned.insert(uid);
  const auto& items = PomeloGame::ItemTBL();
  m_skins.Build(skins, items ? *items : std::map<std::uint32_t, PersistentItem>{},
                *parsed ? (*parsed)->list : std::vector<PersistentMatchAssist>{}, PomeloGame::MyUserInfo().Loadout,
                std::move(owned));
  if (!m_skins.HasCurrent()) OpalLog::Error(kNoAssistantLog);
  m_skins.SetTab(m_skins.SelectedTab());
  m_ready = true;
}

void TownInventoryAssistant_UICtrl::OnClickedTab(MatchAssistant assistant) {
  if (!m_ready || m_requesting || !m_skins.IsUnlocked(assistant)) return;
  m_skins.ChangeTab(assistant);
}

void TownInventoryAssistant_UICtrl::OnEndOfMoveEvent(int index) {
  if (m_ready) m_skins.EndOfMove(index);
}

void TownInventoryAssistant_UICtrl::OnClickedApply() {
  if (!m_ready || m_requesting || m_skins.IsFocusApplied()) return;
  const CAssistantSkins::Cell* cell = m_skins.Focused();
  if (cell == nullptr) return;
  if (!m_skins.Owns(cell->ItemUID)) {
    OneButtonBox("#ID_INVENTORY_APPLY_DONT_HAS_MSG");
    return;
  }
  const platform::Ref<TownInventoryAssistant_UICtrl> self(this);
  MsgBox::Builder()
      .SetMessage("#ID_INVENTORY_APPLY_ASSISTANT_QUESTION")
      .SetActions({VoidDelegate<>([self] {
                     if (auto* ui = self.Get()) ui->requestApply();
                   }),
                   VoidDelegate<>{}})
      .Build();
}

void TownInventoryAssistant_UICtrl::requestApply() {
  IPomeloProtocol* req = PomeloRPC::REQ();
  const auto items = m_skins.ApplyItems();
  if (req == nullptr || m_requesting || !items || m_skins.IsFocusApplied()) return;
  m_requesting = true;
  ShowBusy();
  const platform::Ref<TownInventoryAssistant_UICtrl> self(this);
  const MatchAssistant assistant = m_skins.SelectedTab();
  const std::uint32_t skin = (*items)[0];
  CPomeloRPCHelper::Call(req->EquipItems({(*items)[0], (*items)[1]}, [self, assistant, skin](bool ok) {
    HideBusy();
    auto* ui = self.Get();
    if (ui == nullptr) return;
    ui->m_requesting = false;
    if (!ok) return;
    ui->m_skins.Applied();
    if (InventoryManager::IsExist()) InventoryManager::Inst()->NotifyApplied(assistant, skin);
  }));
}

void TownInventoryAssistant_UICtrl::OnClickedClose() {
  if (!m_ready || m_requesting) return;
  auto close = [] {
    if (InventoryManager::IsExist()) InventoryManager::Inst()->NotifyClosed();
  };
  if (m_skins.IsFocusApplied()) {
    close();
    return;
  }
  MsgBox::Builder()
      .SetMessage("#ID_INVENTORY_APPLY_QUE_MSG")
      .SetActions({VoidDelegate<>(close), VoidDelegate<>{}})
      .Build();
}

#include "collections/inventory/town_inventory_avatar.h"

#include <string>

#include "framework/app/resources/opal_res.h"
#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/red_dot.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/routine/scheduler.h"
#include "town/world/inventory_manager.h"
#include "town/world/town_manager.h"
#include "town/world/town_player.h"

namespace {

void ShowBusy() {
  if (ModalSystem::__IsExist()) ModalSystem::FW()->showING();
}
void HideBusy() {
  if (ModalSystem::__IsExist()) ModalSystem::FW()->hideING();
}

}  // namespace

void CPlayerAvatarDress::EquipItem(std::uint32_t itemUID) {
  if (PlayerAvatar* avatar = m_avatar.Get()) avatar->EquipItem(itemUID);
}

void CPlayerAvatarDress::UnequipItem(LoadoutType type) {
  if (PlayerAvatar* avatar = m_avatar.Get()) avatar->UnequipItem(type);
}

void TownInventoryAvatar_UICtrl::Init() {
  m_dressUp.BuildOwned(PomeloGame::MyUserInfo().Items, PomeloGame::PlayerItemTBL());
  if (platform::Text* name = UserName.Get()) name->SetText(PomeloGame::MyUserInfo().Nickname);
  const platform::Ref<TownInventoryAvatar_UICtrl> self(this);
  auto bind = [&self](const platform::Ref<platform::Button>& button, auto action) {
    if (platform::Button* b = button.Get()) {
      b->OnClick().AddListener([self, action] {
        if (TownInventoryAvatar_UICtrl* panel = self.Get()) action(*panel);
      });
    }
  };
  bind(ResetBtn, [](TownInventoryAvatar_UICtrl& p) { p.OnClickedReset(); });
  bind(ApplyBtn, [](TownInventoryAvatar_UICtrl& p) { p.OnClickedApply(); });
  bind(CloseBtn, [](TownInventoryAvatar_UICtrl& p) { p.OnClickedClose(); });
  for (std::size_t i = 0; i < TabUIs.size() && i < static_cast<std::size_t>(InventoryTabTypeLayout::COUNT); ++i) {
    const auto tab = static_cast<InventoryTabType>(i);
    bind(TabUIs[i], [tab](TownInventoryAvatar_UICtrl& p) { p.OnClickedTab(tab); });
  }
  for (std::size_t i = 0; i < SlotUIs.size() && i < CAvatarDressUp::SLOT_POS_LEN; ++i) {
    const int slot = static_cast<int>(i);
    bind(SlotUIs[i], [slot](TownInventoryAvatar_UICtrl& p) { p.OnClickedSlot(slot); });
  }
  std::unique_ptr<IDressUpAvatar> preview;
  if (PreviewAvatar) preview = std::make_unique<CPlayerAvatarDress>(PreviewAvatar);
  m_dressUp.Setup(PomeloGame::MyUserInfo().Loadout, std::move(preview));
  m_dressUp.SetTab(InventoryTabType::ALL);
  refreshEmptyList();
}

void TownInventoryAvatar_UICtrl::refreshEmptyList() {
  if (platform::GameObject* panel = EmptyListPanel.Get()) panel->SetActive(m_dressUp.IsEmptyList());
}

void TownInventoryAvatar_UICtrl::OnClickedTab(InventoryTabType tab) {
  if (m_dressUp.SetTab(tab)) refreshEmptyList();
}

void TownInventoryAvatar_UICtrl::OnClickedSlot(int slot) {
  if (slot < 0 || slot >= CAvatarDressUp::SLOT_POS_LEN) return;
  OnClickedTab(CAvatarDressUp::TAB_BY_SLOT[static_cast<std::size_t>(slot)]);
}

void TownInventoryAvatar_UICtrl::OnClickedPiece(int index) {
  if (IsBusy() || !m_dressUp.Pick(index)) return;
  const std::uint32_t uid = m_dressUp.Pieces()[static_cast<std::size_t>(index)].ItemUID;
  m_loading = true;
  platform::StartRoutine(*this, co_equip(index, uid));
}

platform::Routine TownInventoryAvatar_UICtrl::co_equip(int index, std::uint32_t itemUID) {
  const std::string model = m_dressUp.Pieces()[static_cast<std::size_t>(index)].Model;
  m_load = OpalRes::GetPrefabT<SMREquipment>(std::string(PlayerAvatar::kEquipmentPath) + model);
  while (m_load && !m_load->IsDone()) co_yield platform::WaitNextFrame{};
  const bool loaded = m_load && m_load->CompT() != nullptr;
  if (m_load) m_load->Dispose();
  m_load.reset();
  m_loading = false;
  // A tab change meanwhile moved the cells: the pick goes only to the cell
  // that still shows the item.
  const auto& pieces = m_dressUp.Pieces();
  if (!loaded || index >= static_cast<int>(pieces.size()) || pieces[static_cast<std::size_t>(index)].ItemUID != itemUID) {
    co_return;
  }
  m_dressUp.Wear(index);
  CRedDotGameItem& dots = CPomeloRedDot::__GameItem();
  if (dots.Has(itemUID, RedDotPos::Menu_Inventory)) dots.Remove(itemUID, RedDotPos::Menu_Inventory);
}

void TownInventoryAvatar_UICtrl::OnClickedReset() {
  if (!IsBusy()) m_dressUp.Reset();
}

void TownInventoryAvatar_UICtrl::OnClickedApply() {
  if (IsBusy() || !m_dressUp.HasChanges()) return;
  const platform::Ref<TownInventoryAvatar_UICtrl> self(this);
  MsgBox::Builder()
      .SetMessage("#ID_INVENTORY_APPLY_QUESTION")
      .SetActions({VoidDelegate<>([self] {
                     if (TownInventoryAvatar_UICtrl* panel = self.Get()) panel->requestApply();
                   }),
                   VoidDelegate<>{}})
      .Build();
}

void TownInventoryAvatar_UICtrl::requestApply() {
  IPomeloProtocol* req = PomeloRPC::REQ();
  // The question stood open meanwhile: a second one answered first, or the
  // picks were reset.
  if (req == nullptr || IsBusy() || !m_dressUp.HasChanges()) return;
  std::vector<CChangedPlayerItemInfo> sent = m_dressUp.ChangedItems();
  m_requesting = true;
  ShowBusy();
  const platform::Ref<TownInventoryAvatar_UICtrl> self(this);
  CPomeloRPCHelper::Call(req->EquipPlayerItems(sent, [self, sent](bool ok) {
    HideBusy();
    TownInventoryAvatar_UICtrl* panel = self.Get();
    if (panel == nullptr) return;
    panel->m_requesting = false;
    if (!ok) {
      OpalLog::Error(kApplyFailedLog);
      return;
    }
    panel->m_dressUp.Applied(sent);
    panel->setTownAvatar();
  }));
}

void TownInventoryAvatar_UICtrl::setTownAvatar() {
  if (!TownManager::IsExist()) return;
  TownPlayer* player = TownManager::Inst()->GetPlayer();
  PlayerAvatar* avatar = player != nullptr ? player->Avatar() : nullptr;
  if (avatar == nullptr) return;
  CPlayerAvatarDress dress{platform::Ref<PlayerAvatar>(avatar)};
  m_dressUp.DressAvatar(dress);
}

void TownInventoryAvatar_UICtrl::OnClickedClose() {
  if (IsBusy()) return;
  if (InventoryManager::IsExist()) InventoryManager::Inst()->NotifyClosed();
}

void TownInventoryAvatar_UICtrl::onDestroy() {
  if (m_load) m_load->Dispose();
  m_load.reset();
}

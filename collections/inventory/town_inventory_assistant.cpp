#include "collections/inventory/town_inventory_assistant.h"

#include <vector>

#include "framework/app/spawn/opal_auto_async.h"
#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "match/logic/match_assistant_helper.h"
#include "platform/object/world.h"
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
  if (platform::Button* detail = DetailBtn.Get()) {
    detail->OnClick().AddListener([self] {
      if (auto* ui = self.Get()) ui->OnClickedDetail();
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
  buildPieces();
  spawnAssistant();
}

void TownInventoryAssistant_UICtrl::buildPieces() {
  for (const auto& ref : m_pieces) {
    if (TownInventoryAssistantPiece_UICtrl* cell = ref.Get()) m_piecePool.Release(cell);
  }
  m_pieces.clear();
  TownInventoryAssistantPiece_UICtrl* prefab = PiecePrefab.Get();
  platform::RectTransform* content = ListContent.Get();
  if (prefab == nullptr || content == nullptr) return;
  if (m_piecePool.Count() == 0 && m_pieces.empty()) {
    m_piecePool.SetOwner(&GetGameObject());
    m_piecePool.SetPrefab(prefab);
  }
  platform::World& world = *platform::World::Current();
  const platform::Ref<TownInventoryAssistant_UICtrl> self(this);
  const MatchAssistant assistant = m_skins.SelectedTab();
  const auto& cells = m_skins.Cells();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    TownInventoryAssistantPiece_UICtrl* cell = m_piecePool.AssignByFixScale();
    if (cell == nullptr) break;
    world.SetParent(cell->GetGameObject(), &content->GetGameObject(), false);
    world.SetActive(cell->GetGameObject(), true);
    cell->Setup(static_cast<int>(i), cells[i].ItemUID, assistant, cells[i].SkinType);
    cell->SetApplied(cells[i].Applied);
    cell->SetHasItem(m_skins.Owns(cells[i].ItemUID));
    cell->UpdateRedDot();
    cell->AddListener(
        [self](int index) {
          if (auto* ui = self.Get()) ui->OnClickedPiece(index);
        },
        [self](int index) {
          auto* ui = self.Get();
          const CAssistantSkins::Cell* focused = ui != nullptr ? ui->m_skins.Focused() : nullptr;
          if (focused == nullptr || index != ui->m_skins.SelectedIdx() || !InventoryManager::IsExist()) return;
          InventoryManager::Inst()->LoadAppearsScene(
              {static_cast<int>(ui->m_skins.SelectedTab()), static_cast<int>(focused->SkinType), focused->ItemUID});
        });
    m_pieces.emplace_back(cell);
  }
  if (PomeloScrollSnapCtrl* snap = SnapCtrl.Get()) {
    snap->OnEndOfMoveEvent = [self](int index) {
      if (auto* ui = self.Get()) ui->OnEndOfMoveEvent(index);
    };
    snap->StopMovement();
    snap->Init(m_skins.SelectedIdx());
    for (std::size_t i = 0; i < snap->OnFoucsValueChanged.size() && i < m_pieces.size(); ++i) {
      const platform::Ref<TownInventoryAssistantPiece_UICtrl> cell = m_pieces[i];
      snap->OnFoucsValueChanged[i] = [cell](float value) {
        if (auto* c = cell.Get()) c->OnFoucsValueChanged(value);
      };
    }
  }
}

void TownInventoryAssistant_UICtrl::refreshApplied() {
  const auto& cells = m_skins.Cells();
  for (std::size_t i = 0; i < m_pieces.size() && i < cells.size(); ++i) {
    if (auto* cell = m_pieces[i].Get()) cell->SetApplied(cells[i].Applied);
  }
}

void TownInventoryAssistant_UICtrl::OnClickedPiece(int index) {
  if (!m_ready) return;
  if (PomeloScrollSnapCtrl* snap = SnapCtrl.Get()) {
    snap->GoToItem(index);
    return;
  }
  OnEndOfMoveEvent(index);
}

void TownInventoryAssistant_UICtrl::OnClickedTab(MatchAssistant assistant) {
  if (!m_ready || m_requesting || !m_skins.IsUnlocked(assistant)) return;
  if (!m_skins.ChangeTab(assistant)) return;
  buildPieces();
  focusChanged();
}

void TownInventoryAssistant_UICtrl::OnEndOfMoveEvent(int index) {
  if (m_ready && m_skins.EndOfMove(index)) focusChanged();
}

void TownInventoryAssistant_UICtrl::focusChanged() {
  refreshDetail();
  spawnAssistant();
}

void TownInventoryAssistant_UICtrl::spawnAssistant() {
  platform::StopRoutine(m_coSpawn);
  const CAssistantSkins::Cell* cell = m_skins.Focused();
  if (cell == nullptr) return;
  m_coSpawn = platform::StartRoutine(*this, co_spawnAssistant(m_skins.SelectedTab(), cell->SkinType, ++m_spawnSerial));
}

platform::Routine TownInventoryAssistant_UICtrl::co_spawnAssistant(MatchAssistant assistant, MatchAssistantSkin skin,
                                                                  std::uint32_t serial) {
  if (platform::GameObject* old = m_assistantModel.Get()) AutoDestroyInstance(*old);
  m_assistantModel = {};
  CharacterViewCtrl* view = CharView.Get();
  platform::GameObject* parent = view != nullptr ? view->TargetParent() : nullptr;
  const std::string address = CMatchAssistantHelper::ToInventoryPrefabPath(assistant, skin);
  if (parent == nullptr || address.empty()) co_return;
  const platform::Ref<TownInventoryAssistant_UICtrl> self(this);
  auto made = std::make_shared<platform::Ref<platform::GameObject>>();
  IOpalAsyncPtr spawn = OpalAutoAsync::SpawnAsync(address, *parent, false, [self, made, serial](platform::GameObject* o) {
    if (o == nullptr) return;
    // A copy that arrives after a newer model was asked for is not kept.
    TownInventoryAssistant_UICtrl* ui = self.Get();
    if (ui == nullptr || ui->m_spawnSerial != serial) {
      AutoDestroyInstance(*o);
      return;
    }
    *made = platform::Ref<platform::GameObject>(o);
  });
  if (spawn != nullptr) co_yield spawn;
  platform::GameObject* model = made->Get();
  if (model == nullptr) co_return;
  m_assistantModel = *made;
  platform::World::Current()->SetActive(*model, false);
  if (CharViewRotate_UICtrl* rotate = CharRotate.Get()) rotate->SetChar(model);
  co_yield platform::WaitNextFrame{};
  if (platform::GameObject* shown = m_assistantModel.Get()) platform::World::Current()->SetActive(*shown, true);
}

void TownInventoryAssistant_UICtrl::OnClickedDetail() {
  AssistantInfo_UICtrl* info = AssistantInfoUI.Get();
  if (!m_ready || info == nullptr || info->IsShow()) return;
  info->Show();
  refreshDetail();
}

void TownInventoryAssistant_UICtrl::refreshDetail() {
  AssistantInfo_UICtrl* info = AssistantInfoUI.Get();
  const CAssistantSkins::Cell* cell = m_skins.Focused();
  const PersistentMatchAssist* row = m_skins.Row(m_skins.SelectedTab());
  if (info == nullptr || !info->IsShow() || cell == nullptr || row == nullptr) return;
  info->SetCharUI(*row, cell->ItemUID);
  info->SetPartsUI(cell->ItemUID);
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
    ui->refreshApplied();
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

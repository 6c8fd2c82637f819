/*
 * Drives a dress-up panel: m_dressUp holds the picks, and the code here draws them and loads what
 * they need. Init fills m_dressUp and starts co_setup, which waits for the assets, makes the
 * preview and draws the cells. A pick loads its model in co_equip before it is worn; an apply
 * passes through a question box and a request, then reaches the town's avatar. The flags joined in
 * IsBusy keep picks, reset, apply and close from overlapping, so a path that sets one has to clear
 * it again. Listeners hold a Ref and look the panel up when they run.
 */
#include "collections/inventory/town_inventory_avatar.h"

#include <algorithm>
#include <string>

#include "framework/app/resources/opal_res.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/red_dot.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/ui/layout_group.h"
#include "town/world/inventory_manager.h"
#include "town/world/town_manager.h"
#include "ui/common/loading_screens.h"
#include "ui/common/screen_ops.h"

namespace {

using pomelo_screen::Live;

void ShowBusy() {
  if (ModalSystem::__IsExist()) ModalSystem::FW()->showING();
}
void HideBusy() {
  if (ModalSystem::__IsExist()) ModalSystem::FW()->hideING();
}
void SetActive(platform::GameObject* o, bool on) {
  if (o != nullptr) platform::World::Current()->SetActive(*o, on);
}

// A handle that was never requested counts as not pending, so co_setup can wait on both of its
// loads even when it started just one.
template <class T>
bool Pending(const std::shared_ptr<T>& handle) {
  return handle && !handle->IsDone();
}

}  // namespace

void CPlayerAvatarDress::EquipItem(std::uint32_t itemUID) {
  if (PlayerAvatar* avatar = m_avatar.Get()) avatar->EquipItem(itemUID);
}

void CPlayerAvatarDress::UnequipItem(LoadoutType type) {
  if (PlayerAvatar* avatar = m_avatar.Get()) avatar->UnequipItem(type);
}

void TownInventoryAvatar_UICtrl::Init() {
  // Makes IsBusy true again, so clicks are refused until co_setup has drawn the first tab.
  m_ready = false;
  m_dressUp.BuildOwned(PomeloGame::MyUserInfo().Items, PomeloGame::PlayerItemTBL());
  if (platform::Text* name = UserName.Get()) name->SetText(PomeloGame::MyUserInfo().Nickname);
  // Init can run again on the same panel; the flag keeps the listeners from being added a second
  // time.
  if (!m_bound) bindButtons();
  if (PreviewAvatar) m_preview = PreviewAvatar;
  // Without a preview yet, m_dressUp is set up with null and gets one from spawnPreview once the
  // player template has loaded. A copy made by an earlier Init is still in m_preview and is used
  // at once.
  std::unique_ptr<IDressUpAvatar> preview;
  if (m_preview) preview = std::make_unique<CPlayerAvatarDress>(m_preview);
  m_dressUp.Setup(PomeloGame::MyUserInfo().Loadout, std::move(preview));
  m_dressUp.SetTab(InventoryTabType::ALL);
  for (const auto& tab : TabUIs) {
    if (TownInventoryTab_UICtrl* t = tab.Get()) t->SetSelected(false);
  }
  platform::StartRoutine(*this, co_setup());
}

void TownInventoryAvatar_UICtrl::bindButtons() {
  m_bound = true;
  const platform::Ref<TownInventoryAvatar_UICtrl> self(this);
  auto bind = [&self](const platform::Ref<platform::Button>& button, auto action) {
    if (platform::Button* b = button.Get()) {
      b->OnClick().AddListener([self, action] {
        if (TownInventoryAvatar_UICtrl* panel = Live(self)) action(*panel);
      });
    }
  };
  bind(ResetBtn, [](TownInventoryAvatar_UICtrl& p) { p.OnClickedReset(); });
  bind(ApplyBtn, [](TownInventoryAvatar_UICtrl& p) { p.OnClickedApply(); });
  bind(CloseBtn, [](TownInventoryAvatar_UICtrl& p) { p.OnClickedClose(); });
  // The position in TabUIs is the tab's enum value, so the order of that list matters; entries
  // past COUNT get no listener.
  for (std::size_t i = 0; i < TabUIs.size() && i < static_cast<std::size_t>(InventoryTabTypeLayout::COUNT); ++i) {
    const auto tab = static_cast<InventoryTabType>(i);
    if (TownInventoryTab_UICtrl* t = TabUIs[i].Get()) {
      t->AddListener([self, tab] {
        if (TownInventoryAvatar_UICtrl* panel = Live(self)) panel->OnClickedTab(tab);
      });
    }
  }
  for (std::size_t i = 0; i < SlotUIs.size() && i < CAvatarDressUp::SLOT_POS_LEN; ++i) {
    const int slot = static_cast<int>(i);
    if (TownInventoryAvatarItemSlot_UICtrl* s = SlotUIs[i].Get()) {
      s->AddListener([self, slot] {
        if (TownInventoryAvatar_UICtrl* panel = Live(self)) panel->OnClickedSlot(slot);
      });
    }
  }
  if (TownInventoryAvatarItemPiece_UICtrl* prefab = PiecePrefab.Get()) {
    m_piecePool.SetOwner(&GetGameObject());
    m_piecePool.SetPrefab(prefab);
  }
}

platform::Routine TownInventoryAvatar_UICtrl::co_setup() {
  if (!m_atlas) m_atlas = OpalRes::GetAssetT<platform::SpriteAtlas>(kItemIconAtlas);
  // The player template is needed just to copy its avatar, so it is not loaded when a preview
  // exists or when there is no view to put the copy in.
  if (!m_preview && !m_playerPrefab && CharView) m_playerPrefab = OpalRes::GetPrefabT<TownPlayer>(TownPlayer::kPrefab);
  while (Pending(m_atlas) || Pending(m_playerPrefab)) co_yield platform::WaitNextFrame{};
  spawnPreview();
  if (!TabUIs.empty()) {
    if (TownInventoryTab_UICtrl* t = Live(TabUIs[0])) t->SetSelected(true);
  }
  rebuildPieces();
  if (platform::PlayableDirector* open = Live(OpenPD)) {
    m_closing = true;  // no touch while the opening plays
    // Ready turns true before the opening ends, so during it IsBusy rests on m_closing alone,
    // which is cleared when the timeline is over.
    m_ready = true;
    co_yield pomelo_screen::PlayAndWait(platform::Ref<platform::PlayableDirector>(open));
    m_closing = false;
  }
  m_ready = true;
  if (PomeloInformationUI::IsOnce(PomeloInformationType::InventoryAvatar)) {
    PomeloInformationUI::Open(PomeloInformationType::InventoryAvatar);
  }
}

void TownInventoryAvatar_UICtrl::spawnPreview() {
  if (!m_preview && m_playerPrefab) {
    const TownPlayer* player = m_playerPrefab->CompT();
    const PlayerAvatar* origin = player != nullptr ? player->m_avatar.Get() : nullptr;
    CharacterViewCtrl* view = Live(CharView);
    platform::GameObject* parent = view != nullptr ? view->TargetParent() : nullptr;
    if (origin == nullptr || parent == nullptr) {
      _WARN(origin == nullptr ? "the player template carries no avatar" : "the view has no target parent");
    } else if (PlayerAvatar* copy = COpalAutoCore::Inst().InstantiateT<PlayerAvatar>(origin, *parent, false)) {
      m_preview = platform::Ref<PlayerAvatar>(copy);
      SetActive(&copy->GetGameObject(), true);
      // Setup ran in Init without this preview, so it is handed over now for later picks to show
      // on it.
      m_dressUp.SetPreview(std::make_unique<CPlayerAvatarDress>(m_preview));
    }
  }
  // Runs on both paths, so the mannequin also stands in when the copy could not be made, and goes
  // away when a preview was there from the start.
  SetActive(Mannequin.Get(), !m_preview);
  if (CharViewRotate_UICtrl* rotate = Live(CharRotate); rotate != nullptr && m_preview) {
    rotate->SetChar(&m_preview->GetGameObject());
  }
}

const platform::SpriteAtlas* TownInventoryAvatar_UICtrl::atlas() const {
  // Gives null until the load is done; co_setup waits for the atlas before it draws the first
  // cells.
  return m_atlas && m_atlas->IsDone() ? m_atlas->AssetT() : nullptr;
}

// Returns the old cells to the pool, scrolls back to the top and draws one cell per item of the
// current tab. With no content or no template the list stays empty, but the marks, slots and
// empty-list panel are still refreshed.
void TownInventoryAvatar_UICtrl::rebuildPieces() {
  for (const auto& ref : m_pieces) {
    if (TownInventoryAvatarItemPiece_UICtrl* cell = Live(ref)) m_piecePool.Release(cell);
  }
  m_pieces.clear();
  platform::RectTransform* content = Live(ScrollContent);
  if (content != nullptr) {
    const glm::vec2 at = content->AnchoredPosition();
    content->SetAnchoredPosition({at.x, 0.0f});
  }
  if (content != nullptr && PiecePrefab) {
    platform::World& world = *platform::World::Current();
    const platform::Ref<TownInventoryAvatar_UICtrl> self(this);
    const CRedDotGameItem& dots = CPomeloRedDot::__GameItem();
    const auto& items = m_dressUp.Pieces();
    for (std::size_t i = 0; i < items.size(); ++i) {
      TownInventoryAvatarItemPiece_UICtrl* cell = m_piecePool.Assign();
      // Stops instead of skipping, so that m_pieces[i] keeps standing for item i of m_dressUp;
      // refreshMarks and the click index both rely on that match.
      if (cell == nullptr) break;
      world.SetParent(cell->GetGameObject(), &content->GetGameObject(), false);
      // A cell from the pool may still carry the look of the item it showed before, so its icon
      // and marks are cleared before it becomes visible.
      cell->SetItemIcon(false);
      cell->SetApplied(false);
      cell->SetSelected(false);
      cell->AddListener([self](int index, const PersistentPlayerItem&) {
        if (TownInventoryAvatar_UICtrl* panel = Live(self)) panel->OnClickedPiece(index);
      });
      world.SetActive(cell->GetGameObject(), true);
      cell->Setup(static_cast<int>(i), items[i], atlas());
      cell->SetRedDot(dots.Has(items[i].ItemUID, RedDotPos::Menu_Inventory));
      m_pieces.emplace_back(cell);
    }
    // The content's grid places the cells in rows; the content grows to the
    // last row so the list scrolls to it.
    if (auto* grid = content->GetGameObject().GetComponent<platform::GridLayoutGroup>()) {
      grid->SetLayout();
      // At least one column, so the division below cannot be by zero.
      const int columns = std::max(1, grid->ColumnCount());
      // Rounds up to whole rows: 10 cells in 4 columns give (10 + 3) / 4 = 3 rows, and no cells
      // give 0.
      const int rows = (static_cast<int>(m_pieces.size()) + columns - 1) / columns;
      const platform::RectOffset& pad = grid->Padding();
      // Spacing lies between rows, so 3 rows add 2 gaps; the max keeps an empty list from
      // subtracting one.
      const float height = pad.top + pad.bottom + static_cast<float>(rows) * grid->CellSize().y +
                           static_cast<float>(std::max(0, rows - 1)) * grid->Spacing().y;
      content->SetSizeDelta({content->SizeDelta().x, height});
    }
  }
  refreshMarks();
}

// Redraws marks and slot icons on the cells already there, which keeps the scroll position that
// rebuildPieces would reset. It is the step that follows a change to m_dressUp's picks.
void TownInventoryAvatar_UICtrl::refreshMarks() {
  const CRedDotGameItem& dots = CPomeloRedDot::__GameItem();
  for (std::size_t i = 0; i < m_pieces.size(); ++i) {
    TownInventoryAvatarItemPiece_UICtrl* cell = Live(m_pieces[i]);
    if (cell == nullptr) continue;
    cell->SetApplied(m_dressUp.IsApplied(static_cast<int>(i)));
    cell->SetSelected(m_dressUp.IsSelected(static_cast<int>(i)));
    cell->SetRedDot(dots.Has(cell->Info().ItemUID, RedDotPos::Menu_Inventory));
  }
  for (std::size_t s = 0; s < SlotUIs.size() && s < CAvatarDressUp::SLOT_POS_LEN; ++s) {
    if (TownInventoryAvatarItemSlot_UICtrl* slot = Live(SlotUIs[s])) {
      slot->SetIcon(m_dressUp.SlotIcon(static_cast<int>(s)), atlas());
    }
  }
  SetActive(EmptyListPanel.Get(), m_dressUp.IsEmptyList());
}

void TownInventoryAvatar_UICtrl::showTab(InventoryTabType tab) {
  // Read before SetTab replaces it, because the old tab's button still has to be unselected.
  const InventoryTabType before = m_dressUp.Tab();
  // When SetTab returns false, the buttons, the cells and the scroll position stay as they are.
  if (!m_dressUp.SetTab(tab)) return;
  const auto at = [this](InventoryTabType t) -> TownInventoryTab_UICtrl* {
    const auto i = static_cast<std::size_t>(t);
    return i < TabUIs.size() ? Live(TabUIs[i]) : nullptr;
  };
  if (static_cast<std::int32_t>(before) != InventoryTabTypeLayout::NONE) {
    if (TownInventoryTab_UICtrl* old = at(before)) old->SetSelected(false);
  }
  if (TownInventoryTab_UICtrl* now = at(tab)) now->SetSelected(true);
  rebuildPieces();
}

void TownInventoryAvatar_UICtrl::OnClickedTab(InventoryTabType tab) {
  // Tabs check just m_ready, not IsBusy, so the list can change while a model loads; co_equip
  // checks its item again after the wait for that reason.
  if (!m_ready) return;
  showTab(tab);
}

void TownInventoryAvatar_UICtrl::OnClickedSlot(int slot) {
  // Guards the table lookup below; a valid slot opens the tab that the table gives for it.
  if (slot < 0 || slot >= CAvatarDressUp::SLOT_POS_LEN) return;
  OnClickedTab(CAvatarDressUp::TAB_BY_SLOT[static_cast<std::size_t>(slot)]);
}

void TownInventoryAvatar_UICtrl::OnClickedPiece(int index) {
  if (IsBusy()) return;
  // When Pick returns false there is no model to load, and redrawing the marks is enough.
  if (!m_dressUp.Pick(index)) {
    refreshMarks();
    return;
  }
  const std::uint32_t uid = m_dressUp.Pieces()[static_cast<std::size_t>(index)].ItemUID;
  // Set before the routine starts, so a second click cannot start another load that would
  // overwrite m_load.
  m_loading = true;
  platform::StartRoutine(*this, co_equip(index, uid));
}

// Loads the item's equipment model first and wears the item only when that worked. The uid is
// passed along with the index because the index alone may point to another item after the wait.
platform::Routine TownInventoryAvatar_UICtrl::co_equip(int index, std::uint32_t itemUID) {
  const std::string model = m_dressUp.Pieces()[static_cast<std::size_t>(index)].Model;
  m_load = OpalRes::GetPrefabT<SMREquipment>(std::string(PlayerAvatar::kEquipmentPath) + model);
  while (m_load && !m_load->IsDone()) co_yield platform::WaitNextFrame{};
  // The outcome is kept in a flag because the handle is disposed and dropped right after.
  const bool loaded = m_load && m_load->CompT() != nullptr;
  if (m_load) m_load->Dispose();
  m_load.reset();
  // Cleared before the early exit below, so a failed load or a changed tab does not leave the
  // panel busy.
  m_loading = false;
  // A tab change meanwhile moved the cells: the pick goes only to the cell
  // that still shows the item.
  const auto& pieces = m_dressUp.Pieces();
  // For example, a pick at index 7 is dropped if the new tab has 5 items, or if its item 7 has
  // another uid.
  if (!loaded || index >= static_cast<int>(pieces.size()) || pieces[static_cast<std::size_t>(index)].ItemUID != itemUID) {
    co_return;
  }
  m_dressUp.Wear(index);
  CRedDotGameItem& dots = CPomeloRedDot::__GameItem();
  // Wearing an item counts as having seen it; the dot goes before refreshMarks, which reads it
  // again for each cell.
  if (dots.Has(itemUID, RedDotPos::Menu_Inventory)) dots.Remove(itemUID, RedDotPos::Menu_Inventory);
  refreshMarks();
}

void TownInventoryAvatar_UICtrl::OnClickedReset() {
  if (IsBusy()) return;
  m_dressUp.Reset();
  refreshMarks();
}

void TownInventoryAvatar_UICtrl::OnClickedApply() {
  // With nothing changed there is nothing to save, so no question is asked. The second action of
  // the box is empty: declining leaves the picks as they are.
  if (IsBusy() || !m_dressUp.HasChanges()) return;
  const platform::Ref<TownInventoryAvatar_UICtrl> self(this);
  MsgBox::Builder()
      .SetMessage("#ID_INVENTORY_APPLY_QUESTION")
      .SetActions({VoidDelegate<>([self] {
                     if (TownInventoryAvatar_UICtrl* panel = Live(self)) panel->requestApply();
                   }),
                   VoidDelegate<>{}})
      .Build();
}

void TownInventoryAvatar_UICtrl::requestApply() {
  IPomeloProtocol* req = PomeloRPC::REQ();
  // The question stood open meanwhile: a second one answered first, or the
  // picks were reset.
  if (req == nullptr || IsBusy() || !m_dressUp.HasChanges()) return;
  // One copy of the changes serves both the request and the callback, so what is marked as applied
  // is exactly what was sent.
  std::vector<CChangedPlayerItemInfo> sent = m_dressUp.ChangedItems();
  m_requesting = true;
  ShowBusy();
  const platform::Ref<TownInventoryAvatar_UICtrl> self(this);
  CPomeloRPCHelper::Call(req->EquipPlayerItems(sent, [self, sent](bool ok) {
    // Comes before the panel is looked up, so the busy display also goes away when the panel was
    // destroyed during the request.
    HideBusy();
    TownInventoryAvatar_UICtrl* panel = Live(self);
    if (panel == nullptr) return;
    panel->m_requesting = false;
    // On a refusal m_dressUp is not touched, so the same picks stay and can be applied again.
    if (!ok) {
      OpalLog::Error(kApplyFailedLog);
      return;
    }
    panel->m_dressUp.Applied(sent);
    panel->refreshMarks();
    panel->setTownAvatar();
  }));
}

void TownInventoryAvatar_UICtrl::setTownAvatar() {
  if (!TownManager::IsExist()) return;
  TownPlayer* player = TownManager::Inst()->GetPlayer();
  PlayerAvatar* avatar = player != nullptr ? player->Avatar() : nullptr;
  if (avatar == nullptr) return;
  // The adapter used for the preview also wraps the town's avatar, so m_dressUp dresses both
  // through the same interface. It is needed just for this call.
  CPlayerAvatarDress dress{platform::Ref<PlayerAvatar>(avatar)};
  m_dressUp.DressAvatar(dress);
}

void TownInventoryAvatar_UICtrl::OnClickedClose() {
  if (IsBusy()) return;
  // Set before the routine starts, so a second click on close finds the panel busy and the manager
  // is not told twice.
  m_closing = true;
  platform::StartRoutine(*this, co_close());
}

platform::Routine TownInventoryAvatar_UICtrl::co_close() {
  if (platform::PlayableDirector* close = Live(ClosePD)) {
    co_yield pomelo_screen::ReplayAndWait(platform::Ref<platform::PlayableDirector>(close));
  }
  // The panel stops being busy before the manager hears of the close. Without a closing timeline
  // both happen without a wait.
  m_closing = false;
  if (InventoryManager::IsExist()) InventoryManager::Inst()->NotifyClosed();
}

void TownInventoryAvatar_UICtrl::onDestroy() {
  // co_equip drops m_load itself when a load ends, so it is set here just when the panel goes away
  // during one. The other two handles are kept from co_setup until now.
  for (auto* handle : {static_cast<IOpalResource*>(m_load.get()), static_cast<IOpalResource*>(m_playerPrefab.get()),
                       static_cast<IOpalResource*>(m_atlas.get())}) {
    if (handle != nullptr) handle->Dispose();
  }
  m_load.reset();
  m_playerPrefab.reset();
  m_atlas.reset();
}

/*
 * Lists the furniture the player owns for one place in the room, previews a tapped item there, and
 * sends the equip request when Apply is pressed. m_pieces holds the data, m_cells the views, and
 * m_selectedIdx and m_appliedIdx point into the list: the first is the item being tried, the
 * second the one equipped. buildList fills all of these for m_curKind and clearList takes the
 * preview back and empties the list, so a change of place must clear under the old kind and build
 * under the new one. While a request is out, m_requesting blocks taps, reopening and closing,
 * which keeps the sent index pointing at the same item.
 */
#include "collections/indoor/town_indoor.h"

#include "framework/app/resources/opal_res.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/modal/msg_box.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/red_dot.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/object/world.h"
#include "town/world/town_furniture_area.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

namespace {

void ShowBusy() {
  if (ModalSystem::__IsExist()) ModalSystem::FW()->showING();
}
void HideBusy() {
  if (ModalSystem::__IsExist()) ModalSystem::FW()->hideING();
}
void OneButtonBox(const char* text) { MsgBox::Builder().SetMessage(text).SetActions({VoidDelegate<>{}}).Build(); }

// Both ends count as valid. equippedAt relies on this check before it turns a kind into an array
// index.
bool ValidKind(std::int32_t kind) { return kind >= TownIndoor_UICtrl::kFirstKind && kind <= TownIndoor_UICtrl::kLastKind; }

}  // namespace

void TownIndoor_UICtrl::initialize() {
  // Captured in place of a bare pointer, so a click that comes after the screen is destroyed finds
  // null and does nothing.
  const platform::Ref<TownIndoor_UICtrl> self(this);
  if (platform::Button* apply = ApplyBtn.Get()) {
    apply->OnClick().AddListener([self] {
      if (TownIndoor_UICtrl* ui = self.Get()) ui->OnClickedApply();
    });
  }
  if (platform::Button* close = CloseBtn.Get()) {
    close->OnClick().AddListener([self] {
      if (TownIndoor_UICtrl* ui = self.Get()) ui->CloseUI();
    });
  }
}

// Without the room's manager (another district, or a town still loading)
// the screen lists and applies but places nothing.
TownIndoorFurnitureArea* TownIndoor_UICtrl::area(std::int32_t kind) {
  if (!TownIndoorFurnitureAreaMgr::IsExist()) return nullptr;
  return TownIndoorFurnitureAreaMgr::Inst()->GetFurnitureArea(kind);
}

// Kinds start at kFirstKind and the array at 0, so kFirstKind reads entry 0 and the next kind
// entry 1. An invalid kind gives 0 and never touches the array.
std::uint32_t TownIndoor_UICtrl::equippedAt(std::int32_t kind) {
  if (!ValidKind(kind)) return 0;
  return PomeloGame::MyUserInfo().Loadout.Furniture[static_cast<std::size_t>(kind - kFirstKind)][0];
}

bool TownIndoor_UICtrl::Open(platform::GameObject* parent, std::int32_t kind, std::function<void()> onClosed) {
  if (!ValidKind(kind)) return false;
  pomelo_screen::SpawnScreen<TownIndoor_UICtrl>(kTemplate, parent, "[Pomelo] the furniture screen could not be made",
                                                 onClosed, [kind, onClosed](TownIndoor_UICtrl* ui) {
                                                   ui->m_onClosed = onClosed;
                                                   // Must come before OpenUI, which builds the list for
                                                   // whatever kind is set by then.
                                                   ui->SetData(kind);
                                                   ui->OpenUI();
                                                 });
  return true;
}

// ---- cells ------------------------------------------------------------------------------

void TownIndoorPanelPiece_UICtrl::initialize() {
  const platform::Ref<TownIndoorPanelPiece_UICtrl> self(this);
  if (platform::Button* b = SelectBtn.Get()) b->OnClick().AddListener([self] {
      TownIndoorPanelPiece_UICtrl* piece = self.Get();
      if (piece == nullptr) return;
      // Called through a local copy, because the handler may lead to this cell's destruction, and
      // the member would then go while it is still running.
      const VoidDelegate<int> clicked = piece->m_onClicked;
      if (clicked) clicked(piece->m_index);
    });
}

void TownIndoorPanelPiece_UICtrl::SetData(int index, std::uint32_t itemUID, VoidDelegate<int> onClicked) {
  m_index = index;
  m_itemUID = itemUID;
  m_onClicked = std::move(onClicked);
}

void TownIndoorPanelPiece_UICtrl::SetApplied(bool on) {
  if (platform::GameObject* o = AppliedPanel.Get()) o->SetActive(on);
}

// The new mark gives way to the selection: a cell shows it only when it is not selected and its
// item still has a red dot.
void TownIndoorPanelPiece_UICtrl::SetSelected(bool on, bool isNew) {
  if (platform::GameObject* o = SelectedPanel.Get()) o->SetActive(on);
  if (platform::GameObject* o = NewMarkPanel.Get()) o->SetActive(!on && isNew);
}

void TownIndoorPanelPiece_UICtrl::SetIcon(platform::Sprite* sprite) {
  if (platform::Image* img = ItemImg.Get()) img->SetSprite(sprite);
}

void TownIndoor_UICtrl::onDestroy() {
  // The completion callback set in OpenUI goes through a Ref, so an atlas that arrives after this
  // point finds no screen to draw on.
  if (m_atlasAsset) m_atlasAsset->Dispose();
  m_atlasAsset.reset();
}

// The cells follow the list: one per listed item, the place's box kept
// but hidden, so a cell's index is its item's.
void TownIndoor_UICtrl::buildCells() {
  TownIndoorPanelPiece_UICtrl* prefab = PiecePrefab.Get();
  platform::GameObject* content = ContentPanel.Get();
  if (prefab == nullptr || content == nullptr) return;
  const platform::Ref<TownIndoor_UICtrl> self(this);
  for (std::size_t i = 0; i < m_pieces.size(); ++i) {
    TownIndoorPanelPiece_UICtrl* cell = OpalAuto::SpawnT(prefab, *content);
    if (cell == nullptr) continue;
    cell->SetData(static_cast<int>(i), m_pieces[i].ItemUID, VoidDelegate<int>([self](int index) {
      if (TownIndoor_UICtrl* ui = self.Get()) ui->OnClickedPiece(index);
    }));
    cell->GetGameObject().SetActive(m_pieces[i].Visible);
    m_cells.emplace_back(cell);
    // Has to follow the emplace_back: refreshCell ignores an index past the end of m_cells, so a
    // call made earlier would leave the cell undrawn.
    refreshCell(static_cast<int>(i));
  }
  // Covers an atlas that is already loaded, as when the place is switched. If it is still loading,
  // this call does nothing and the completion callback in OpenUI sets the icons.
  showIcons();
}

// Takes any index, -1 included, so callers can pass the former applied index without checking that
// there was one.
void TownIndoor_UICtrl::refreshCell(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_cells.size()) return;
  TownIndoorPanelPiece_UICtrl* cell = m_cells[static_cast<std::size_t>(index)].Get();
  if (cell == nullptr) return;
  const Piece& piece = m_pieces[static_cast<std::size_t>(index)];
  // The red dot's place is derived from m_curKind, so that must already match the listed items.
  const RedDotPos place = CRedDotGameItem::FurnitureToPos(static_cast<ItemKind>(m_curKind));
  cell->SetApplied(piece.Applied);
  cell->SetSelected(piece.Selected, CPomeloRedDot::__GameItem().Has(piece.ItemUID, place));
}

void TownIndoor_UICtrl::showIcons() {
  const platform::SpriteAtlas* atlas = m_atlasAsset ? m_atlasAsset->AssetT() : nullptr;
  if (atlas == nullptr) return;
  for (const auto& ref : m_cells) {
    if (TownIndoorPanelPiece_UICtrl* cell = ref.Get()) cell->SetIcon(CPomeloUIHelper::GetItemSpriteAtlas(*atlas, cell->GetItemUID()));
  }
}

void TownIndoor_UICtrl::SetData(std::int32_t kind) {
  if (ValidKind(kind)) m_curKind = kind;
}

void TownIndoor_UICtrl::OpenUI() {
  if (m_open) return;
  m_open = true;
  // Asked for once and kept until onDestroy, so closing and reopening the same screen doesn't load
  // it again. Without a cell prefab there is nothing to put icons on, and the load is skipped.
  if (!m_atlasAsset && PiecePrefab.Get() != nullptr) {
    m_atlasAsset = OpalRes::GetAssetT<platform::SpriteAtlas>(kFurnitureAtlas);
    const platform::Ref<TownIndoor_UICtrl> self(this);
    if (m_atlasAsset) m_atlasAsset->SetCompleted(VoidDelegate<>([self] {
        if (TownIndoor_UICtrl* ui = self.Get()) ui->showIcons();
      }));
  }
  buildList();
  if (TownIndoorFurnitureArea* a = area(m_curKind)) a->SelectFromUI();
}

void TownIndoor_UICtrl::ReopenUI(std::int32_t kind) {
  // Refused during a request as well: the answer writes into m_pieces by index, and a new list
  // would put another item there.
  if (!m_open || kind == m_curKind || !ValidKind(kind) || m_requesting) return;
  // This and the unselect below act on m_curKind, so both must run before it changes; otherwise
  // the new place would be restored and the old one left with its preview.
  clearList();
  if (TownIndoorFurnitureArea* a = area(m_curKind)) a->UnselectFromUI();
  m_curKind = kind;
  buildList();
  if (TownIndoorFurnitureArea* a = area(m_curKind)) a->SelectFromUI();
}

void TownIndoor_UICtrl::CloseUI() {
  if (!m_open || m_requesting) return;
  clearList();
  if (TownIndoorFurnitureArea* a = area(m_curKind)) a->HideSelectFromUI();
  m_open = false;
  // A screen without a callback stays alive after closing and can be opened again through OpenUI.
  if (!m_onClosed) return;
  // A screen of its own goes with its closing; its opener's callback last,
  // as it may open the next screen.
  std::function<void()> closed = std::move(m_onClosed);
  // A moved-from std::function has no guaranteed content, so it is emptied explicitly. The
  // callback now lives in a local and doesn't depend on this object while it runs.
  m_onClosed = nullptr;
  platform::World::Current()->Destroy(GetGameObject());
  closed();
}

void TownIndoor_UICtrl::buildList() {
  // The indices of the place shown before would name items of this one.
  m_pieces.clear();
  // -1 means none. Both stay so when the equipped item is not among the listed ones.
  m_selectedIdx = -1;
  m_appliedIdx = -1;
  const std::uint32_t equipped = equippedAt(m_curKind);
  const auto& items = PomeloGame::ItemTBL();
  if (!items) return;
  for (const auto& [uid, info] : PomeloGame::MyUserInfo().Items) {
    const auto row = items->find(uid);
    // Owned items without a table row are skipped, as are those of another kind.
    if (row == items->end() || static_cast<std::int32_t>(row->second.Kind) != m_curKind) continue;
    // The box is listed too but not visible, so it takes an index like the others. Selected starts
    // false and is set below for the equipped item.
    m_pieces.push_back({uid, !TownIndoorFurnitureArea::IsBox(uid), uid == equipped, false});
    // The item just pushed is the last one, so the third entry gives index 2.
    if (uid == equipped) m_appliedIdx = static_cast<int>(m_pieces.size()) - 1;
  }
  if (m_appliedIdx >= 0) {
    m_selectedIdx = m_appliedIdx;
    // No cells exist yet, so the refresh inside has no effect here. What counts is the Selected
    // flag, which buildCells draws afterwards, and the removal of the item's red dot.
    setSelected(m_selectedIdx, true);
  }
  buildCells();
}

// Does no range check of its own; callers pass an index they have already checked against
// m_pieces.
void TownIndoor_UICtrl::setSelected(int index, bool on) {
  Piece& piece = m_pieces[static_cast<std::size_t>(index)];
  piece.Selected = on;
  if (!on) {
    refreshCell(index);
    return;
  }
  CRedDotGameItem& dots = CPomeloRedDot::__GameItem();
  const RedDotPos place = CRedDotGameItem::FurnitureToPos(static_cast<ItemKind>(m_curKind));
  // Selecting an item counts as having seen it. Its dot goes from this place and, if present, from
  // the furniture menu, before the cell is redrawn; deselecting later doesn't bring the mark back.
  if (dots.Has(piece.ItemUID, place)) {
    dots.Remove(piece.ItemUID, place);
    if (dots.Has(piece.ItemUID, RedDotPos::Menu_Furniture)) dots.Remove(piece.ItemUID, RedDotPos::Menu_Furniture);
  }
  refreshCell(index);
}

void TownIndoor_UICtrl::clearList() {
  // Undoes a preview that was not applied. With item 0 applied and item 2 selected, the room goes
  // back to the equipped item; with both at 0 there is nothing to undo.
  if (m_selectedIdx >= 0 && m_selectedIdx != m_appliedIdx) {
    // What the server holds, also when no listed item is the equipped one.
    if (TownIndoorFurnitureAreaMgr::IsExist()) TownIndoorFurnitureAreaMgr::Inst()->SetFurniture(m_curKind, equippedAt(m_curKind));
  }
  // Comes after the restore, so the room has been given its final furniture before unused prefabs
  // are disposed of.
  if (TownIndoorFurnitureAreaMgr::IsExist()) TownIndoorFurnitureAreaMgr::Inst()->DisposeUnusedPrefabs(m_curKind);
  for (const auto& ref : m_cells) {
    if (TownIndoorPanelPiece_UICtrl* cell = ref.Get()) platform::World::Current()->Destroy(cell->GetGameObject());
  }
  // The two indices are not reset here. buildList does that, and until then m_open keeps the click
  // handlers from using them.
  m_cells.clear();
  m_pieces.clear();
}

void TownIndoor_UICtrl::OnClickedPiece(int index) {
  if (!m_open || m_requesting || index < 0 || index >= static_cast<int>(m_pieces.size()) || index == m_selectedIdx) {
    return;
  }
  if (!m_pieces[static_cast<std::size_t>(index)].Visible) return;
  // The old cell is unmarked while m_selectedIdx still names it; on a first selection there is
  // none.
  if (m_selectedIdx >= 0) setSelected(m_selectedIdx, false);
  m_selectedIdx = index;
  setSelected(index, true);
  if (TownIndoorFurnitureAreaMgr::IsExist()) {
    // Only a preview: m_appliedIdx stays as it is, which is how clearList later knows that there
    // is something to put back.
    TownIndoorFurnitureAreaMgr::Inst()->ChangeFurniture(m_curKind, m_pieces[static_cast<std::size_t>(index)].ItemUID);
  }
}

void TownIndoor_UICtrl::OnClickedApply() {
  // Applying the item already equipped sends nothing.
  if (!m_open || m_requesting || m_selectedIdx < 0 || m_selectedIdx == m_appliedIdx) return;
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr) return;
  // Set before the call, so that a second press can't send another request, and an answer that
  // comes at once still finds the flag to clear.
  m_requesting = true;
  ShowBusy();
  const platform::Ref<TownIndoor_UICtrl> self(this);
  const int sent = m_selectedIdx;
  CPomeloRPCHelper::Call(req->EquipItem(m_pieces[static_cast<std::size_t>(sent)].ItemUID, [self, sent](bool ok) {
    // Done before the check for the screen, so the busy sign goes away even when the screen was
    // destroyed in the meantime.
    HideBusy();
    TownIndoor_UICtrl* ui = self.Get();
    if (ui == nullptr) return;
    // Cleared on failure too. The selection and the applied mark are then unchanged, so the player
    // can press Apply again.
    ui->m_requesting = false;
    if (!ok || sent >= static_cast<int>(ui->m_pieces.size())) {
      OneButtonBox("#ID_ERROR_FAILED_DATA_SAVE");
      return;
    }
    // Kept because m_appliedIdx is overwritten before the cells are redrawn. Going from 0 to 2,
    // both cells need a refresh; if nothing was applied, this is -1 and its refresh does nothing.
    const int before = ui->m_appliedIdx;
    if (before >= 0) ui->m_pieces[static_cast<std::size_t>(before)].Applied = false;
    ui->m_appliedIdx = sent;
    ui->m_pieces[static_cast<std::size_t>(sent)].Applied = true;
    ui->refreshCell(before);
    ui->refreshCell(sent);
    OneButtonBox("#ID_Furniture_Change");
  }));
}

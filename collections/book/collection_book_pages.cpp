/*
 * Runs the clothes and furniture pages of the collection book, plus the panel that lists the total
 * abilities. A shared base page spawns one row per set and one per item of the chosen set, and the
 * two pages supply the table, the atlas, the preview of a selected item and the request that
 * applies a whole set. Set rows must exist before item rows, because the chosen set is found
 * through its row, and the state of the theme buttons is read from that same row. Clicks come back
 * as row indices, which are checked against the current lists before use. Animations, previews and
 * requests run as routines whose handles or flags live on the page, so that closing it can stop
 * them or a second start can be held off.
 */
#include "collections/book/collection_book_pages.h"

#include <algorithm>
#include <memory>

#include "collections/book/collection_book_ui.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/object/component_registry.h"
#include "platform/object/world.h"
#include "platform/ui/rect_transform.h"
#include "game/shell/full_set_manager.h"
#include "town/world/character_view_picture.h"
#include "town/world/player_avatar.h"
#include "town/world/town_contracts.h"
#include "town/world/town_manager.h"
#include "town/world/town_player.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

using namespace pomelo_screen;
using platform::Routine;

namespace {

// A reference that is empty or whose object has been destroyed is passed over, so callers needn't
// check optional parts of the layout.
void Show(const platform::Ref<platform::GameObject>& object, bool active) {
  if (platform::GameObject* o = Live(object)) o->SetActive(active);
}

void Tell(const std::string& message) { MsgBox::Builder().SetMessage(message).SetActions({VoidDelegate<>{}}).Build(); }

// Turns a table that isn't loaded into null, which the page takes as no list to build. The pointer
// leads into the table itself, so it is fetched again for each use and not stored.
const std::map<std::uint32_t, PersistentCollectionBookFullSet>* Entries(
    const TableDic<std::uint32_t, PersistentCollectionBookFullSet>& table) {
  return table ? &*table : nullptr;
}

// Waits for a request whose callback reports a bool; none when it ended
// without answering.
Routine AwaitBool(Routine op, std::shared_ptr<bool> answered) {
  // The flag is shared with the request's callback, so the caller can read it after the wait and
  // tell a reply from a request that just ended.
  Routine waiting = AwaitOperation(std::move(op), std::move(answered));
  co_yield std::move(waiting);
}

}  // namespace

// ---- shared page logic ------------------------------------------------------------------

void TownCollectionPage_UICtrl::initialize() {
  // Listeners hold a checked reference instead of a bare this, so a click that arrives after the
  // page is destroyed finds nothing and does nothing. The row callbacks further down follow the
  // same pattern.
  const platform::Ref<TownCollectionPage_UICtrl> self(this);
  if (platform::Button* b = m_applyThemeActiveBtn.Get()) b->OnClick().AddListener([self] {
      if (TownCollectionPage_UICtrl* p = Live(self)) p->onClickedApplyTheme();
    });
  // The templates stay hidden; rows are copies.
  if (CollectionBookFullSetPiece_UICtrl* t = m_fullSetPiecePF.Get()) t->GetGameObject().SetActive(false);
  if (CollectionBookItemPiece_UICtrl* t = m_itemPiecePF.Get()) t->GetGameObject().SetActive(false);
}

void TownCollectionPage_UICtrl::enable() {
  // Stale indices from an earlier opening never point past the new rows.
  m_fullSetPieceIdx = 0;
  // The order from here on matters: the set rows come first, then the item rows of set 0, then the
  // buttons that read the state of set 0, and last the preview, which reads an item row.
  m_selectedInfo = CSelectedInfo{};
  resetScroll(m_fullSetScrollRect);
  resetScroll(m_itemScrollRect);
  updateFullSetUI();
  updateItemUI();
  updateStateUI();
  selectedItem();
}

void TownCollectionPage_UICtrl::disable() {
  // The stored handle is dropped along with the routine, so the next opening doesn't try to stop
  // one that is long gone.
  if (m_completeCO) platform::StopRoutine(*m_completeCO);
  m_completeCO.reset();
  destroyRows();
}

void TownCollectionPage_UICtrl::resetScroll(const platform::Ref<platform::ScrollRect>& scroll) {
  platform::ScrollRect* s = Live(scroll);
  if (s == nullptr) return;
  // Stopped before the content is moved back, or a scroll still gliding could carry the list away
  // from the top again.
  s->StopMovement();
  if (platform::RectTransform* content = s->Content()) content->SetAnchoredPosition({0.0f, 0.0f});
}

// Rows that are already gone are skipped, but both lists are emptied either way. updateFullSetUI
// only appends, so without this a second opening would list the sets twice.
void TownCollectionPage_UICtrl::destroyRows() {
  platform::World& world = *platform::World::Current();
  for (auto& row : m_fullSetPieces) {
    if (CollectionBookFullSetPiece_UICtrl* r = Live(row)) world.Destroy(r->GetGameObject());
  }
  for (auto& row : m_itemPieces) {
    if (CollectionBookItemPiece_UICtrl* r = Live(row)) world.Destroy(r->GetGameObject());
  }
  m_fullSetPieces.clear();
  m_itemPieces.clear();
}

// Goes from index to row to set ID to the manager's info, so it follows the rows on screen and not
// the order of the table. Null means no such row, a row already destroyed, or no manager; callers
// treat it as nothing chosen.
const CFullSetInfo* TownCollectionPage_UICtrl::selectedSet() const {
  if (!validSet(m_fullSetPieceIdx) || !FullSetManager::__IsExist()) return nullptr;
  const CollectionBookFullSetPiece_UICtrl* row = Live(m_fullSetPieces[static_cast<std::size_t>(m_fullSetPieceIdx)]);
  return row != nullptr ? FullSetManager::FW()->GetInfo(row->GetPullSetID()) : nullptr;
}

// Empty when no info can be made for the item. A missing atlas doesn't drop the item; it just gets
// no sprite from here.
std::optional<CCollectionBookItemPieceInfo> TownCollectionPage_UICtrl::itemInfo(std::uint32_t itemUID) const {
  auto info = collection_book::MakeItemPieceInfo(itemUID, CollectionBookSource::Game(pagePos()));
  if (info) {
    if (const platform::SpriteAtlas* a = atlas()) info->m_sprite = CPomeloUIHelper::GetItemSpriteAtlas(*a, itemUID);
  }
  return info;
}

// Appends to m_fullSetPieces and expects it to be empty, which disable() sees to. When the table,
// the template or the parent is missing, the list stays empty and the index checks turn later
// clicks away.
void TownCollectionPage_UICtrl::updateFullSetUI() {
  const auto* table = entries();
  CollectionBookFullSetPiece_UICtrl* prefab = m_fullSetPiecePF.Get();
  platform::GameObject* root = Live(m_fullSetRoot);
  if (table == nullptr || prefab == nullptr || root == nullptr) return;
  const std::vector<CCollectionBookFullSetPieceInfo> sets =
      collection_book::BuildFullSetList(*table, CollectionBookSource::Game(pagePos()));
  const platform::Ref<TownCollectionPage_UICtrl> self(this);
  for (std::size_t i = 0; i < sets.size(); ++i) {
    CollectionBookFullSetPiece_UICtrl* row = OpalAuto::SpawnT(prefab, *root);
    if (row == nullptr) continue;
    row->GetGameObject().SetActive(true);
    StackBelow(*row, i);
    row->OnClick += VoidDelegate<int>([self](int index) {
      if (TownCollectionPage_UICtrl* p = Live(self)) p->OnClickedFullSet(index);
    });
    // The index is the place in m_fullSetPieces and not i, because a failed spawn is skipped. If
    // the second of three spawns fails, the third set gets index 1, which is where its row is
    // stored.
    const int index = static_cast<int>(m_fullSetPieces.size());
    row->SetUI(index, sets[i]);
    row->SetSelect(index == m_fullSetPieceIdx);
    m_fullSetPieces.emplace_back(row);
  }
}

void TownCollectionPage_UICtrl::updateItemUI() {
  platform::World& world = *platform::World::Current();
  const auto clear = [&] {
    for (auto& row : m_itemPieces) {
      if (CollectionBookItemPiece_UICtrl* r = Live(row)) world.Destroy(r->GetGameObject());
    }
    m_itemPieces.clear();
  };
  const CFullSetInfo* set = selectedSet();
  std::vector<CCollectionBookItemPieceInfo> items;
  if (set != nullptr) {
    // Items without info are left out, so a row's index can differ from the item's place in the
    // set. That is why later code asks the row for its item UID instead of indexing m_items.
    for (const std::uint32_t uid : set->m_persistentData.m_items) {
      if (auto info = itemInfo(uid)) items.push_back(std::move(*info));
    }
  }
  // A set without listed items shows an empty list rather than the rows
  // of the set shown before.
  clear();
  CollectionBookItemPiece_UICtrl* prefab = m_itemPiecePF.Get();
  platform::GameObject* root = Live(m_itemRoot);
  if (items.empty() || prefab == nullptr || root == nullptr) return;
  const platform::Ref<TownCollectionPage_UICtrl> self(this);
  for (std::size_t i = 0; i < items.size(); ++i) {
    CollectionBookItemPiece_UICtrl* row = OpalAuto::SpawnT(prefab, *root);
    if (row == nullptr) continue;
    row->GetGameObject().SetActive(true);
    StackBelow(*row, i);
    row->OnClick += VoidDelegate<int>([self](int index) {
      if (TownCollectionPage_UICtrl* p = Live(self)) p->OnClickedItem(index);
    });
    row->OnPurchased += VoidDelegate<int>([self](int index) {
      if (TownCollectionPage_UICtrl* p = Live(self)) p->OnPurchasedItem(index);
    });
    // Taken from the list size for the same reason as in the set list: the index a click reports
    // must find this row even after a skipped spawn.
    const int index = static_cast<int>(m_itemPieces.size());
    row->SetUI(index, items[i]);
    m_itemPieces.emplace_back(row);
  }
}

void TownCollectionPage_UICtrl::updateStateUI() {
  // With no valid row the set counts as incomplete, so an empty page shows the inactive button.
  const CollectionBookFullSetPiece_UICtrl* row =
      validSet(m_fullSetPieceIdx) ? Live(m_fullSetPieces[static_cast<std::size_t>(m_fullSetPieceIdx)]) : nullptr;
  const bool complete = row != nullptr && row->IsComplete();
  Show(m_completeImg, complete);
  if (platform::Button* b = Live(m_applyThemeActiveBtn)) b->GetGameObject().SetActive(complete);
  Show(m_applyThemeInactiveBtn, !complete);
  // The earlier run is stopped before a new one starts, so two routines never drive the same
  // director. An incomplete set stops it as well.
  if (m_completeCO) platform::StopRoutine(*m_completeCO);
  m_completeCO.reset();
  if (complete && GetGameObject().ActiveInHierarchy()) m_completeCO = platform::StartRoutine(*this, co_complete());
}

Routine TownCollectionPage_UICtrl::co_complete() {
  if (platform::PlayableDirector* pd = Live(m_completePD)) {
    // The director can be destroyed between frames, so the loop tests this reference again after
    // each wait instead of trusting pd.
    const platform::Ref<platform::PlayableDirector> ref(pd);
    pd->SetTime(0.0);
    pd->Play();
    while (Live(ref) != nullptr && ref->IsPlaying()) co_yield platform::WaitNextFrame{};
  }
  m_completeCO.reset();
}

void TownCollectionPage_UICtrl::OnClickedFullSet(int index) {
  // A click on the set already open is ignored, which keeps its item rows and scroll position as
  // they are.
  if (index == m_fullSetPieceIdx || !validSet(index)) return;
  if (CollectionBookFullSetPiece_UICtrl* old = validSet(m_fullSetPieceIdx)
                                                   ? Live(m_fullSetPieces[static_cast<std::size_t>(m_fullSetPieceIdx)])
                                                   : nullptr) {
    old->SetSelect(false);
  }
  // Must change before the updates below, since both look up the chosen set through this index.
  // The item selection is left alone, so the preview keeps showing the last item picked until
  // another is clicked.
  m_fullSetPieceIdx = index;
  if (CollectionBookFullSetPiece_UICtrl* row = Live(m_fullSetPieces[static_cast<std::size_t>(index)])) row->SetSelect(true);
  resetScroll(m_itemScrollRect);
  updateItemUI();
  updateStateUI();
}

void TownCollectionPage_UICtrl::OnClickedItem(int index) {
  if (!validItem(index)) return;
  // The selection is a pair of set and item. With item 3 of set 0 selected, a click on item 3 of
  // set 1 is a new choice although the item index is the same.
  if (!m_selectedInfo.IsSelect(m_fullSetPieceIdx, index)) {
    if (m_selectedInfo.m_fullSetIdx != m_fullSetPieceIdx) m_selectedInfo.m_fullSetIdx = m_fullSetPieceIdx;
    m_selectedInfo.m_itemIdx = index;
    selectedItem();
  }
  CollectionBookItemPiece_UICtrl* row = Live(m_itemPieces[static_cast<std::size_t>(index)]);
  // Reached for an item that was already selected too, so a click clears its dot even when the
  // preview doesn't change.
  if (row == nullptr || !row->IsRedDot()) return;
  CRedDotGameItem& dots = CPomeloRedDot::__GameItem();
  // The dot is held under this page's position and under the book's menu entry. Both have to go,
  // or the menu would stay lit for an item already seen.
  dots.Remove(row->GetItemUID(), pagePos());
  dots.Remove(row->GetItemUID(), RedDotPos::Menu_CollectionBook);
  row->DisableRedDot();
  // Past the block above, the selected set is the open one, so the count goes down on the set that
  // owns the clicked item.
  if (validSet(m_selectedInfo.m_fullSetIdx)) {
    if (CollectionBookFullSetPiece_UICtrl* set = Live(m_fullSetPieces[static_cast<std::size_t>(m_selectedInfo.m_fullSetIdx)])) {
      set->DecRedDotCount();
    }
  }
}

// Refreshes the set row and the item row in place from newly made infos. Nothing is respawned, so
// indices, selection and scroll position hold. The buttons come last because the purchase may have
// completed the set, which they read from the refreshed set row.
void TownCollectionPage_UICtrl::OnPurchasedItem(int index) {
  if (!validSet(m_fullSetPieceIdx) || !validItem(index)) return;
  CollectionBookFullSetPiece_UICtrl* setRow = Live(m_fullSetPieces[static_cast<std::size_t>(m_fullSetPieceIdx)]);
  const auto* table = entries();
  if (setRow != nullptr && table != nullptr) {
    const auto it = table->find(setRow->GetPullSetID());
    if (it != table->end()) {
      if (auto info = collection_book::MakeFullSetPieceInfo(it->second, CollectionBookSource::Game(pagePos()))) {
        setRow->UpdateUI(std::move(*info));
      }
    }
  }
  if (CollectionBookItemPiece_UICtrl* row = Live(m_itemPieces[static_cast<std::size_t>(index)])) {
    if (auto info = itemInfo(row->GetItemUID())) row->UpdateUI(std::move(*info));
  }
  updateStateUI();
}

void TownCollectionPage_UICtrl::onClickedApplyTheme() {
  // Holds off a second request while one is running. The flag is lowered by the Done guard inside
  // each page's co_applyTheme, so an override without such a guard would block the button after
  // one use.
  if (m_applying) return;
  const CFullSetInfo* set = selectedSet();
  if (set == nullptr || set->m_persistentData.m_items.empty()) return;
  m_applying = true;
  // The routine takes its own copy of the list, so it doesn't depend on the set info staying in
  // place during the wait for the server.
  platform::StartRoutine(*this, co_applyTheme(set->m_persistentData.m_items));
}

// ---- clothes page -----------------------------------------------------------------------

const std::map<std::uint32_t, PersistentCollectionBookFullSet>* TownCollectionChar_UICtrl::entries() const {
  return PomeloGame::__IsExist() ? Entries(PomeloGame::CollectionBookCharByFullSetID()) : nullptr;
}

platform::SpriteAtlas* TownCollectionChar_UICtrl::atlas() const { return TownCollectionBook_UICtrl::ItemAtlasAsset(); }

void TownCollectionChar_UICtrl::initialize() {
  TownCollectionPage_UICtrl::initialize();
  const platform::Ref<TownCollectionChar_UICtrl> self(this);
  if (platform::Button* b = m_abilitieBtn.Get()) b->OnClick().AddListener([self] {
      if (TownCollectionChar_UICtrl* p = Live(self)) p->onClickedAbilitie();
    });
}

void TownCollectionChar_UICtrl::enable() {
  // Comes before the shared enable, which ends by selecting an item and may start a preview that
  // turns the view on. Switched off afterwards, that preview could be lost.
  if (CharacterViewCtrl* view = Live(m_modelView)) view->Off();
  TownCollectionPage_UICtrl::enable();
}

void TownCollectionChar_UICtrl::disable() {
  // A stored handle means the preview is still waiting and holds the input lock. Once stopped it
  // can't reach its own unlock, so the lock is released here; otherwise input would stay blocked
  // after the page closes.
  if (m_changeAvatarCO) {
    platform::StopRoutine(*m_changeAvatarCO);
    m_changeAvatarCO.reset();
    UnlockInput();
  }
  // The copy is destroyed before the handle of the template it was made from is disposed. Both are
  // then cleared, so the next opening loads and builds them anew.
  if (PlayerAvatar* avatar = Live(m_avatar)) platform::World::Current()->Destroy(avatar->GetGameObject());
  m_avatar = {};
  if (m_avatarPrefab) m_avatarPrefab->Dispose();
  m_avatarPrefab.reset();
  if (CharacterViewCtrl* view = Live(m_modelView)) {
    view->Off();
    view->UpdateRender();
  }
  TownCollectionPage_UICtrl::disable();
  if (TownCollectionAbilitie_UICtrl* panel = Live(m_abilitieUI); panel != nullptr && panel->IsActive()) {
    panel->CloseUI();
  }
}

// The selected piece worn alone by the small avatar. A running preview is
// not stopped: the input lock it holds keeps a touch from starting another.
void TownCollectionChar_UICtrl::selectedItem() {
  if (!validItem(m_selectedInfo.m_itemIdx)) return;
  const CollectionBookItemPiece_UICtrl* row = Live(m_itemPieces[static_cast<std::size_t>(m_selectedInfo.m_itemIdx)]);
  if (row == nullptr) return;
  // A preview with nothing to wait for ends inside the start.
  const platform::RoutineHandle preview = platform::StartRoutine(*this, co_changeAvatar(row->GetItemUID()));
  // A preview that ended at once has already released the lock and cleared the handle. Storing it
  // anyway would make disable() unlock input a second time.
  if (!preview.IsDone()) m_changeAvatarCO = preview;
}

// Builds the avatar on the first preview after opening, then reuses it and only changes what it
// wears. Every lookup is repeated after a wait, since the view or the avatar may be gone by then.
Routine TownCollectionChar_UICtrl::co_changeAvatar(std::uint32_t itemUID) {
  // Paired with the unlock after the clothes have loaded, or with the one in disable() when the
  // page closes during a wait.
  LockInput();
  if (!m_avatar) {
    if (!m_avatarPrefab) m_avatarPrefab = OpalRes::GetPrefabT<TownPlayer>(TownPlayer::kPrefab);
    while (m_avatarPrefab && !m_avatarPrefab->IsDone()) co_yield platform::WaitNextFrame{};
    const TownPlayer* player = m_avatarPrefab ? m_avatarPrefab->CompT() : nullptr;
    const PlayerAvatar* origin = player != nullptr ? player->m_avatar.Get() : nullptr;
    CharacterViewCtrl* view = Live(m_modelView);
    platform::GameObject* parent = view != nullptr ? view->TargetParent() : nullptr;
    // If either part is missing, a warning is logged and the routine carries on without an avatar,
    // so the lock is still released and the next selection tries again.
    if (origin != nullptr && parent != nullptr) {
      if (PlayerAvatar* copy = COpalAutoCore::Inst().InstantiateT<PlayerAvatar>(origin, *parent, false)) {
        m_avatar = platform::Ref<PlayerAvatar>(copy);
        copy->GetGameObject().SetActive(true);
        if (CharViewRotate_UICtrl* rotate = Live(m_charViewRotate)) rotate->SetChar(&copy->GetGameObject());
      }
    } else {
      _WARN(origin == nullptr ? "the player template carries no avatar" : "the view has no target parent");
    }
  }
  // The view stays off while the clothes change, so a half-dressed avatar isn't shown; it goes on
  // again once loading is over.
  if (CharacterViewCtrl* view = Live(m_modelView)) view->Off();
  if (PlayerAvatar* avatar = Live(m_avatar)) {
    avatar->UnequipAllItem();
    avatar->EquipItem(itemUID);
    while (Live(m_avatar) != nullptr && m_avatar->IsLoad()) co_yield platform::WaitNextFrame{};
  }
  UnlockInput();
  if (CharacterViewCtrl* view = Live(m_modelView)) {
    character_view::ConnectPicture(*view, Live(m_modelPicture));
    view->On();
  }
  // There is no wait between the unlock and this line, so a page closing later can't find a handle
  // whose lock was already given back.
  m_changeAvatarCO.reset();
}

void TownCollectionChar_UICtrl::onClickedAbilitie() {
  if (TownCollectionAbilitie_UICtrl* panel = Live(m_abilitieUI); panel != nullptr && !panel->IsActive()) {
    panel->OpenUI();
  }
}

// ---- abilities panel ----------------------------------------------------------------------

void TownCollectionAbilitie_UICtrl::initialize() {
  const platform::Ref<TownCollectionAbilitie_UICtrl> self(this);
  if (platform::Button* b = m_closeBtn.Get()) b->OnClick().AddListener([self] {
      if (TownCollectionAbilitie_UICtrl* p = Live(self)) p->close();
    });
}

void TownCollectionAbilitie_UICtrl::enable() {
  // Ends a closing animation that is still running; left alone, it would hide the panel just after
  // it was opened again.
  stopAnimation();
  play(m_openPD, false);
  if (platform::Text* desc = Live(m_descText)) {
    desc->SetText(FullSetManager::__IsExist() ? FullSetManager::FW()->TotalAbilitiesToString() : std::string());
  }
}

// The panel stays active until the closing animation is over, because co_play hides it as its last
// step. With no director the wait is skipped and it hides at once.
void TownCollectionAbilitie_UICtrl::close() {
  stopAnimation();
  play(m_closePD, true);
}

void TownCollectionAbilitie_UICtrl::play(platform::Ref<platform::PlayableDirector> director, bool thenHide) {
  const platform::RoutineHandle running = platform::StartRoutine(*this, co_play(std::move(director), thenHide));
  // A run that finishes inside the start has already cleared m_pdCO, so keeping its handle would
  // leave a finished routine marked as running.
  if (!running.IsDone()) m_pdCO = running;
}

Routine TownCollectionAbilitie_UICtrl::co_play(platform::Ref<platform::PlayableDirector> director, bool thenHide) {
  if (platform::PlayableDirector* pd = Live(director)) pd->Play();
  while (Live(director) != nullptr && director->IsPlaying()) co_yield platform::WaitNextFrame{};
  if (platform::PlayableDirector* pd = Live(director)) pd->Stop();
  // Cleared before the panel is hidden, so nothing that hiding sets off finds this routine still
  // registered.
  m_pdCO.reset();
  if (thenHide) GetGameObject().SetActive(false);
}

void TownCollectionAbilitie_UICtrl::stopAnimation() {
  if (m_pdCO) platform::StopRoutine(*m_pdCO);
  m_pdCO.reset();
}

Routine TownCollectionChar_UICtrl::co_applyTheme(std::vector<std::uint32_t> items) {
  // The destructor lowers m_applying on every way out, the early returns and a frame destroyed
  // during a wait included. It goes through a reference because the page may be gone by then.
  struct Done {
    platform::Ref<TownCollectionChar_UICtrl> page;
    ~Done() {
      if (TownCollectionChar_UICtrl* p = Live(page)) p->m_applying = false;
    }
  } done{platform::Ref<TownCollectionChar_UICtrl>(this)};
  const auto& table = PomeloGame::PlayerItemTBL();
  // Gives null for an unloaded table or an unknown item, and leaves it to ThemeChanges to decide
  // what that means for the set.
  const auto changes = collection_book::ThemeChanges(items, [&table](std::uint32_t uid) -> const PersistentPlayerItem* {
    if (!table) return nullptr;
    const auto it = table->find(uid);
    return it != table->end() ? &it->second : nullptr;
  });
  // Ends before the busy display is shown or a request is made, so there is nothing to undo here.
  if (!changes) co_return;
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr) co_return;
  // Two flags, because a missing answer and a refusal are handled differently: the first ends
  // quietly, the second tells the player. They are shared so that a late callback still has
  // somewhere to write after this routine has ended.
  auto answered = std::make_shared<bool>(false);
  auto ok = std::make_shared<bool>(false);
  ShowBusy();
  {
    Routine op = req->EquipPlayerItems(*changes, [answered, ok](bool result) {
      *answered = true;
      *ok = result;
    });
    Routine waiting = AwaitBool(std::move(op), answered);
    co_yield std::move(waiting);
  }
  HideBusy();
  if (!*answered) co_return;
  if (!*ok) {
    // The saved loadout is unchanged: the set was not worn.
    OpalLog::Error("[Pomelo] the collection book's clothes set was refused; nothing is worn");
    Tell("#ID_ERROR_FAILED_DATA_SAVE");
    co_return;
  }
  // Input is held while the town avatar changes its clothes. The hooks may be unset, in which case
  // the redress and the wait are skipped and the message follows directly.
  LockInput();
  if (CollectionBookHooks::__RedressTownAvatar) CollectionBookHooks::__RedressTownAvatar();
  while (CollectionBookHooks::__TownAvatarLoading && CollectionBookHooks::__TownAvatarLoading()) {
    co_yield platform::WaitNextFrame{};
  }
  UnlockInput();
  Tell("#ID_COLLECTION_BOOK_UI_THEME");
}

// ---- furniture page ---------------------------------------------------------------------

const std::map<std::uint32_t, PersistentCollectionBookFullSet>* TownCollectionFurniture_UICtrl::entries() const {
  return PomeloGame::__IsExist() ? Entries(PomeloGame::CollectionBookFurnitureByFullSetID()) : nullptr;
}

platform::SpriteAtlas* TownCollectionFurniture_UICtrl::atlas() const {
  return TownCollectionBook_UICtrl::FurnitureAtlasAsset();
}

void TownCollectionFurniture_UICtrl::enable() {
  // The tutorial routine searches the set rows, so they have to be built first.
  TownCollectionPage_UICtrl::enable();
  if (TownContracts::Tutorial().GetState(TownTutorialID::APLLY_TOWN_COLLECTION_THEME) == TownTutorialState::PLAYING) {
    platform::StartRoutine(*this, co_tutorial());
  }
}

// Opens the first complete set in place of the one selected on opening. With sets 2 and 4 complete
// and set 0 open, it moves to set 2; with none complete, or the first one already open, it changes
// nothing.
Routine TownCollectionFurniture_UICtrl::co_tutorial() {
  int found = -1;
  for (std::size_t i = 0; i < m_fullSetPieces.size() && found < 0; ++i) {
    const CollectionBookFullSetPiece_UICtrl* row = Live(m_fullSetPieces[i]);
    if (row != nullptr && row->IsComplete()) found = static_cast<int>(i);
  }
  if (found < 0 || found == m_fullSetPieceIdx) co_return;
  if (validSet(m_fullSetPieceIdx)) {
    if (CollectionBookFullSetPiece_UICtrl* old = Live(m_fullSetPieces[static_cast<std::size_t>(m_fullSetPieceIdx)])) {
      old->SetSelect(false);
    }
  }
  CollectionBookFullSetPiece_UICtrl* row = Live(m_fullSetPieces[static_cast<std::size_t>(found)]);
  if (row != nullptr) row->SetSelect(true);
  // Set before the two updates for the same reason as in OnClickedFullSet: they read the chosen
  // set from this index.
  m_fullSetPieceIdx = found;
  updateItemUI();
  updateStateUI();
  co_yield platform::WaitNextFrame{};
  platform::ScrollRect* scroll = Live(m_fullSetScrollRect);
  platform::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
  const platform::RectTransform* rowRect = row != nullptr ? row->GetGameObject().GetComponent<platform::RectTransform>() : nullptr;
  if (content == nullptr || rowRect == nullptr) co_return;
  scroll->StopMovement();
  const platform::RectTransform* viewport = scroll->Viewport();
  const float viewportHeight = viewport != nullptr ? viewport->SizeDelta().y : 0.0f;
  const float y = std::max(rowRect->AnchoredPosition().y, content->SizeDelta().y - viewportHeight);
  content->SetAnchoredPosition({content->AnchoredPosition().x, y});
}

void TownCollectionFurniture_UICtrl::selectedItem() {
  if (!validItem(m_selectedInfo.m_itemIdx)) return;
  const CollectionBookItemPiece_UICtrl* row = Live(m_itemPieces[static_cast<std::size_t>(m_selectedInfo.m_itemIdx)]);
  // A row that is gone clears the icon, so the sprite of an earlier item doesn't linger.
  if (platform::Image* icon = Live(m_iconImg)) icon->SetSprite(row != nullptr ? row->GetSprite() : nullptr);
}

Routine TownCollectionFurniture_UICtrl::co_applyTheme(std::vector<std::uint32_t> items) {
  // Same guard as on the clothes page: however the routine ends, the apply button works again.
  struct Done {
    platform::Ref<TownCollectionFurniture_UICtrl> page;
    ~Done() {
      if (TownCollectionFurniture_UICtrl* p = Live(page)) p->m_applying = false;
    }
  } done{platform::Ref<TownCollectionFurniture_UICtrl>(this)};
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr) co_return;
  auto answered = std::make_shared<bool>(false);
  auto ok = std::make_shared<bool>(false);
  ShowBusy();
  {
    // The item UIDs go out as they are, without the conversion into changes that the clothes page
    // needs. The list is used again after the reply to place the furniture.
    Routine op = req->EquipItems(items, [answered, ok](bool result) {
      *answered = true;
      *ok = result;
    });
    Routine waiting = AwaitBool(std::move(op), answered);
    co_yield std::move(waiting);
  }
  HideBusy();
  if (!*answered) co_return;
  if (!*ok) {
    // Nothing was saved, so nothing is placed: the room keeps showing what
    // the saved loadout holds.
    Tell("#ID_ERROR_FAILED_DATA_SAVE");
    co_return;
  }
  const auto& table = PomeloGame::ItemTBL();
  if (CollectionBookHooks::__PlaceFurniture && table) {
    // The table supplies the kind that the hook needs along with the UID. Items without a table
    // row are skipped and the rest are still placed.
    for (const std::uint32_t uid : items) {
      const auto it = table->find(uid);
      if (it != table->end()) CollectionBookHooks::__PlaceFurniture(it->second.Kind, uid);
    }
  }
  Tell("#ID_COLLECTION_BOOK_UI_THEME");
}

// Registers the two concrete pages and the abilities panel by name. The shared base page is left
// out, as it serves only as their common part.
void RegisterCollectionBookPageTypes() {
  platform::ComponentRegistry::Register<TownCollectionChar_UICtrl>("TownCollectionChar_UICtrl");
  platform::ComponentRegistry::Register<TownCollectionAbilitie_UICtrl>("TownCollectionAbilitie_UICtrl");
  platform::ComponentRegistry::Register<TownCollectionFurniture_UICtrl>("TownCollectionFurniture_UICtrl");
}

/*
 * Opens the craft workshop, fills its list and detail, and answers their events. Open() spawns the
 * popup hidden; PreOpenImpl waits for the icon atlases and then activates it, which leads through
 * enable() to co_refresh(), where the rows are built, sorted and handed to the list. From then on
 * the list owns the row data, and this class keeps just a row index and a slot index into it,
 * checked by validSelection() before use. Row and detail events come back through handlers wired
 * in initialize() and onCreatedPiece(). The two atlas leases are static, so they belong to the
 * class and not to one popup.
 */
#include "collections/craft/town_craft_screen.h"

#include "collections/craft/craft_screen_model.h"
#include "framework/app/spawn/opal_auto_async.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/opal_async.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "platform/core/clock.h"
#include "platform/object/component_registry.h"
#include "platform/routine/scheduler.h"
#include "town/world/town_menu.h"
#include "ui/common/loading_screens.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

using namespace pomelo_screen;
using platform::Routine;

namespace {

// An atlas that never arrives must not keep the workshop locked: after this
// long the screen shows without its icons.
constexpr double kAtlasWaitSeconds = 5.0;

}  // namespace

// A true result means that the spawn was requested, not that the popup exists: the callback runs
// with null when it could not be made, and then brings the town menu back if that is still there.
bool TownCraft_UICtrl::Open() {
  if (!PomeloPopupUIManager::IsExist()) return false;
  OpalAutoAsync::SpawnAsyncT<TownCraft_UICtrl>(kTemplate, VoidDelegate<TownCraft_UICtrl*>([](TownCraft_UICtrl* popup) {
    if (popup == nullptr) {
      OpalLog::Error("[Pomelo] the craft workshop could not be made; the town menu comes back");
      if (TownMainUI::IsExist()) TownMainUI::Ext()->OpenMenuUI();
      return;
    }
    // Hidden before OpenUI so that the SetActive(true) at the end of PreOpenImpl is a real
    // activation. enable() then builds the rows after the atlas wait, not before it.
    popup->GetGameObject().SetActive(false);
    popup->OpenUI();
  }));
  return true;
}

// Null while no lease is held, that is before PreOpenImpl takes one and after releaseAtlases().
const platform::SpriteAtlas* TownCraft_UICtrl::PointAtlas() { return s_pointAtlas ? s_pointAtlas->Atlas() : nullptr; }
const platform::SpriteAtlas* TownCraft_UICtrl::ItemAtlas() { return s_itemAtlas ? s_itemAtlas->Atlas() : nullptr; }

// Reached from both PostCloseImpl and onDestroy. Resetting an empty pointer does nothing, so
// either may come first and both may run.
void TownCraft_UICtrl::releaseAtlases() {
  s_itemAtlas.reset();
  s_pointAtlas.reset();
}

const std::vector<CCraftPieceInfo>* TownCraft_UICtrl::Rows() const {
  const CraftScrollControl* list = Live(m_scrollCtrl);
  return list != nullptr ? &list->Data() : nullptr;
}

void TownCraft_UICtrl::initialize() {
  // The listeners hold this Ref and not a bare pointer, and look it up with Live at each call, so
  // an event that arrives after the popup is gone does nothing.
  const platform::Ref<TownCraft_UICtrl> self(this);
  if (platform::Button* close = Live(m_closeBtn)) close->OnClick().AddListener([self] {
      if (TownCraft_UICtrl* p = Live(self)) p->CloseUI();
    });
  if (CraftSlotDetail_UICtrl* detail = Live(m_slotDetailUI)) {
    // Turns a member function into a delegate with the same Live check, so the four detail events
    // share one form. The handlers must keep the signature void(std::uint32_t) to fit.
    const auto bind = [self](VoidDelegate<std::uint32_t>& event, void (TownCraft_UICtrl::*handler)(std::uint32_t)) {
      event = [self, handler](std::uint32_t slotUID) {
        if (TownCraft_UICtrl* p = Live(self)) (p->*handler)(slotUID);
      };
    };
    bind(detail->OnStartCraft, &TownCraft_UICtrl::onStartCraft);
    bind(detail->OnRewardCraft, &TownCraft_UICtrl::onRewardCraft);
    bind(detail->OnImmediateCraft, &TownCraft_UICtrl::onImmediateCraft);
    bind(detail->OnProbabilityDesc, &TownCraft_UICtrl::onProbabilityDesc);
  }
  if (CraftScrollControl* list = Live(m_scrollCtrl)) {
    // Rows are made by the list, not here, so their events can't be wired in advance; this hook
    // wires each row as the list reports it.
    list->OnCreatedPiece = [self](CraftScrollPieceCtrl* piece) {
      if (TownCraft_UICtrl* p = Live(self)) p->onCreatedPiece(piece);
    };
  }
  if (TownCraftLockMsg_UICtrl* lock = Live(m_LockMsgUI)) lock->GetGameObject().SetActive(false);
  if (TownCraftProbabilityInfo_UICtrl* info = Live(m_probabilityInfoUI)) info->GetGameObject().SetActive(false);
}

void TownCraft_UICtrl::onCreatedPiece(CraftScrollPieceCtrl* piece) {
  if (piece == nullptr) return;
  const platform::Ref<TownCraft_UICtrl> self(this);
  piece->OnSelectedLockPiece = [self](int index, CraftScrollPieceCtrl* row) {
    if (TownCraft_UICtrl* p = Live(self)) p->onSelectedLockPiece(index, row);
  };
  piece->OnSelectedSlot = [self](int index, int slot) {
    if (TownCraft_UICtrl* p = Live(self)) p->onSelectedSlot(index, slot);
  };
  piece->OnReleasePiece = [self] {
    if (TownCraft_UICtrl* p = Live(self)) p->onReleasePiece();
  };
}

// Runs before the popup is visible. Input is locked for the whole wait, and since the loop ends by
// completion or by deadline, UnlockInput is reached in both cases.
Routine TownCraft_UICtrl::PreOpenImpl() {
  LockInput();
  const std::shared_ptr<IAsyncChain> chain = OpalAsync::MakeChain();
  s_itemAtlas = CRewardAtlasLease::Take(CPomeloUIHelper::_ITEM_SPRITE_ATLAS);
  chain->SetAsync(s_itemAtlas->Load());
  s_pointAtlas = CRewardAtlasLease::Take(CPomeloUIHelper::_POINT_SPRITE_ATLAS);
  chain->SetAsync(s_pointAtlas->Load());
  // Unscaled time keeps the deadline moving even when the game's time scale is zero. A wait begun
  // at 100.0 gives up at 105.0.
  const double until = platform::Time::UnscaledTime() + kAtlasWaitSeconds;
  while (!chain->IsDone() && platform::Time::UnscaledTime() < until) {
    // The chain is advanced by hand, one step a frame; without this call the loop would just wait
    // for the deadline.
    chain->MoveNext();
    co_yield platform::WaitNextFrame{};
  }
  if (!chain->IsDone()) OpalLog::Warning("[Pomelo] the craft workshop's icons did not arrive; it opens without them");
  UnlockInput();
  GetGameObject().SetActive(true);
}

void TownCraft_UICtrl::enable() {
  // Puts the opening timeline back to its first pose at once, so a popup shown again doesn't flash
  // the pose in which the last play ended.
  if (platform::PlayableDirector* pd = Live(m_openPD)) {
    pd->SetTime(0.0);
    pd->Evaluate();
  }
  // Cleared before the routine starts, because the rows come at least a frame later and IsBuilt()
  // must not answer for the former set meanwhile.
  m_built = false;
  platform::StartRoutine(*this, co_refresh());
}

Routine TownCraft_UICtrl::co_refresh() {
  co_yield platform::WaitNextFrame{};
  std::vector<CCraftPieceInfo> rows = CraftScreenModel::BuildPieceInfos(PointAtlas(), ItemAtlas());
  // Must come before ProcSelect: the indices that it returns are positions in the vector, and
  // sorting afterwards would make them point at other recipes.
  CraftScreenModel::Sort(rows);
  const auto [piece, slot] = CraftScreenModel::ProcSelect(rows);
  m_selectedPieceIdx = piece;
  m_selectedSlotIdx = slot;
  // Either index may be negative when there is nothing to select. The list is then filled without
  // a marked slot and the detail is left as it was.
  const bool chosen = piece >= 0 && slot >= 0;
  if (chosen) rows[piece].m_slotInfos[slot].m_selected = true;
  // Copied after m_selected is set and before the rows are moved into the list, since the vector
  // can't be read after the move.
  const CCraftSlotInfo shown = chosen ? rows[piece].m_slotInfos[slot] : CCraftSlotInfo{};
  if (CraftScrollControl* list = Live(m_scrollCtrl)) {
    list->Reset(std::move(rows), piece);
    list->UpdateContent();
  }
  if (CraftSlotDetail_UICtrl* detail = Live(m_slotDetailUI); detail != nullptr && chosen) detail->UpdateUI(shown);
  m_built = true;
}

// Guards the indexing done with the stored pair. With three rows, a row index of 2 passes and 3
// fails, as does -1, the value before a first selection; the slot index is then checked against
// that row's own slots.
bool TownCraft_UICtrl::validSelection() const {
  const std::vector<CCraftPieceInfo>* rows = Rows();
  return rows != nullptr && m_selectedPieceIdx >= 0 && m_selectedPieceIdx < static_cast<int>(rows->size()) &&
         m_selectedSlotIdx >= 0 &&
         m_selectedSlotIdx < static_cast<int>((*rows)[m_selectedPieceIdx].m_slotInfos.size());
}

void TownCraft_UICtrl::resetSelectedRow() {
  CraftScrollControl* list = Live(m_scrollCtrl);
  if (list == nullptr || !validSelection() || list->IsSelecting()) return;
  // Nothing in the row changes here; writing it back through ModifyAt makes the list take it as
  // modified. The copy avoids handing the list a reference into its own data.
  const CCraftPieceInfo row = list->Data()[m_selectedPieceIdx];
  list->ModifyAt(m_selectedPieceIdx, row);
  list->UpdateContent();
}

void TownCraft_UICtrl::showSelectedSlot() {
  CraftSlotDetail_UICtrl* detail = Live(m_slotDetailUI);
  if (detail == nullptr || !validSelection()) return;
  detail->UpdateUI((*Rows())[m_selectedPieceIdx].m_slotInfos[m_selectedSlotIdx]);
}

// The message is placed at a socket on the pressed row, so the row's view is needed along with its
// index; the unlock stage comes from the data.
void TownCraft_UICtrl::onSelectedLockPiece(int pieceIdx, CraftScrollPieceCtrl* piece) {
  const std::vector<CCraftPieceInfo>* rows = Rows();
  TownCraftLockMsg_UICtrl* lock = Live(m_LockMsgUI);
  if (rows == nullptr || lock == nullptr || piece == nullptr || pieceIdx < 0 ||
      pieceIdx >= static_cast<int>(rows->size())) {
    return;
  }
  lock->ShowUI((*rows)[pieceIdx].m_unlockStage, piece->GetLockMsgSocketRT());
}

void TownCraft_UICtrl::onReleasePiece() {
  if (TownCraftLockMsg_UICtrl* lock = Live(m_LockMsgUI); lock != nullptr && lock->IsActive()) lock->HideUI();
}

void TownCraft_UICtrl::onSelectedSlot(int pieceIdx, int slotIdx) {
  // A second tap on the selected slot ends here, before any row is rewritten.
  if (pieceIdx == m_selectedPieceIdx && slotIdx == m_selectedSlotIdx) return;
  CraftScrollControl* list = Live(m_scrollCtrl);
  // While the list is still selecting, the tap is dropped whole, so the stored pair and the marks
  // in the rows stay in step.
  if (list == nullptr || list->IsSelecting()) return;
  // Each call copies the row afresh from the list, which matters when both slots share a row.
  // Going from (2, 0) to (2, 1), the first call clears slot 0 in row 2, and the second must start
  // from that result, or it would write slot 0 back as selected. An index of -1 returns early, so
  // a first selection has nothing to clear.
  const auto reset = [&](int piece, int slot, bool selected) {
    const std::vector<CCraftPieceInfo>& rows = list->Data();
    if (piece < 0 || piece >= static_cast<int>(rows.size())) return;
    CCraftPieceInfo row = rows[piece];
    if (slot < 0 || slot >= static_cast<int>(row.m_slotInfos.size())) return;
    row.m_slotInfos[slot].m_selected = selected;
    list->ModifyAt(piece, row);
    list->UpdateContent();
  };
  reset(m_selectedPieceIdx, m_selectedSlotIdx, false);
  reset(pieceIdx, slotIdx, true);
  m_selectedPieceIdx = pieceIdx;
  m_selectedSlotIdx = slotIdx;
  // Comes after the two indices are stored, because it reads the slot through them.
  showSelectedSlot();
}

void TownCraft_UICtrl::onStartCraft(std::uint32_t slotUID) {
  if (!TownCraftManager::IsExist()) return;
  const platform::Ref<TownCraft_UICtrl> self(this);
  // A refused or failed start leaves the row and the detail untouched.
  TownCraftManager::Ext()->StartCraft(slotUID, [self](bool ok) {
    TownCraft_UICtrl* p = Live(self);
    if (!ok || p == nullptr) return;
    p->resetSelectedRow();
    p->showSelectedSlot();
  });
}

void TownCraft_UICtrl::onRewardCraft(std::uint32_t slotUID) {
  if (!TownCraftManager::IsExist()) return;
  const platform::Ref<TownCraft_UICtrl> self(this);
  // The row is changed through the stored selection, not looked up by slotUID, and is skipped when
  // there is no valid selection or the list is busy. The reward popup below doesn't depend on that
  // step.
  TownCraftManager::Ext()->CraftReward(slotUID, [self](CRewardInfo reward, bool ok) {
    TownCraft_UICtrl* p = Live(self);
    if (!ok || p == nullptr) return;
    CraftScrollControl* list = Live(p->m_scrollCtrl);
    if (list != nullptr && p->validSelection() && !list->IsSelecting()) {
      CCraftPieceInfo row = list->Data()[p->m_selectedPieceIdx];
      CCraftSlotInfo& slot = row.m_slotInfos[p->m_selectedSlotIdx];
      // A point craft yields no item to own, so its slot is marked as not held. For other crafts
      // the slot turns to held only if its own item is among the rewards.
      if (row.m_craftType == static_cast<int>(CraftType::Point)) {
        slot.m_hasItem = false;
      } else if (!slot.m_hasItem) {
        for (const RewardItemInfo& item : reward.m_items) {
          if (item.UID != slot.m_itemUID) continue;
          slot.m_hasItem = true;
          // Counted once per slot: the outer test skips slots already held and the break stops at
          // the first match, so two copies of the same item add one.
          ++row.m_hasItemCount;
          break;
        }
      }
      list->ModifyAt(p->m_selectedPieceIdx, row);
      list->UpdateContent();
      p->showSelectedSlot();
    }
    // A success may carry nothing to show, and then no popup is spawned.
    if (!reward.HasReward()) return;
    if (PomeloMultiReward_UICtrl* popup = PomeloRewardUI::Spawn()) {
      popup->AddReward(reward.m_items);
      popup->AddReward(reward.m_points);
      if (reward.m_freeRuby != 0) popup->AddReward(reward.m_freeRuby);
      popup->OpenUI();
    }
  });
}

void TownCraft_UICtrl::onImmediateCraft(std::uint32_t slotUID) {
  if (!TownCraftManager::IsExist() || !PomeloGame::__IsExist()) return;
  const std::uint32_t price = CraftScreenModel::ImmediatePrice();
  // Checked here so that a player short of gold gets the message and no request is sent. Equal is
  // enough: at a price of 500, 500 gold goes on and 499 stops.
  if (PomeloGame::MyPoints().Get(PointKind::GOLD) < price) {
    MsgBox::Builder()
        .SetMessage("#ID_MESSAGE_LACK_GAME_POINT")
        .SetActions({[] {
                       if (TownShopHooks::__OpenGoldShop) TownShopHooks::__OpenGoldShop();
                     },
                     VoidDelegate<>{}})
        .Build();
    return;
  }
  const platform::Ref<TownCraft_UICtrl> self(this);
  TownCraftManager::Ext()->CraftImmediate(slotUID, [self](bool ok) {
    TownCraft_UICtrl* p = Live(self);
    if (!ok || p == nullptr) return;
    p->resetSelectedRow();
    p->showSelectedSlot();
  });
}

// Follows two tables: the slot's row names a SlotRewardUID, and that reward row holds the
// probabilities. A missing table or row leaves the panel closed. The panel gets the address of the
// table's own data, not a copy.
void TownCraft_UICtrl::onProbabilityDesc(std::uint32_t slotUID) {
  if (!PomeloGame::__IsExist()) return;
  const auto& slots = PomeloGame::CraftSlotTBL();
  const auto& rewards = PomeloGame::CraftSlotRewardTBL();
  if (!slots || !rewards) return;
  const auto slot = slots->find(slotUID);
  if (slot == slots->end()) return;
  const auto reward = rewards->find(slot->second.SlotRewardUID);
  if (reward == rewards->end()) return;
  if (TownCraftProbabilityInfo_UICtrl* info = Live(m_probabilityInfoUI)) info->OpenUI(&reward->second.ProbabilityInfos);
}

Routine TownCraft_UICtrl::OpenImpl() {
  return PomeloInformationUI::PlayThenGuide(Live(m_openPD), PomeloInformationType::Craft, true);
}
Routine TownCraft_UICtrl::CloseImpl() {
  return PomeloInformationUI::PlayThenGuide(Live(m_closePD), PomeloInformationType::Craft, false);
}

// The list is cleared before the leases are dropped, since its rows were built from those atlases.
// The selected indices keep their values; co_refresh sets them again at the next showing.
void TownCraft_UICtrl::PostCloseImpl() {
  PomeloPopupUIOpalComponent::PostCloseImpl();
  if (CraftScrollControl* list = Live(m_scrollCtrl)) list->Clear();
  m_built = false;
  releaseAtlases();
}

void RegisterCraftScreenTypes() {
  platform::ComponentRegistry::Register<TownCraft_UICtrl>("TownCraft_UICtrl");
  RegisterCraftRecipeListTypes();
  RegisterCraftSlotTypes();
  RegisterCraftOverlayTypes();
}

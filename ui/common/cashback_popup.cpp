/*
 * Drives the cashback event popup from its daily opening to its removal. __Co_OpenOnce spawns it
 * and waits until it is gone; PreOpenImpl loads the step table and icon atlases, then builds one
 * piece per table row, while a later opening only refreshes the pieces. Each piece picks its
 * button from the user's accumulated amount and the list of taken steps, and can request its own
 * reward. Closing goes through closeSelf, whose m_vanish flag lets DestroyImpl really destroy the
 * object and raise onVanished, which ends the wait.
 */
#include "ui/common/cashback_popup.h"

#include <algorithm>

#include "framework/app/spawn/opal_auto_async.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "framework/app/ui/modal/modal_system.h"
#include "framework/foundation/localization/localized_text.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/red_dot.h"
#include "game/shell/shop_entry.h"
#include "net/protocol/pomelo_rpc.h"
#include "ui/common/event_rules.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

using namespace pomelo_screen;
using platform::Routine;

namespace {

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
  if (platform::GameObject* o = object.Get()) o->SetActive(active);
}

template <class T>
void SetActiveOf(const platform::Ref<T>& comp, bool active) {
  if (T* c = Live(comp)) c->GetGameObject().SetActive(active);
}

// The user's list holds step uids, which count from 1, not table indices.
bool Taken(int uid) {
  const std::vector<int>& recv = PomeloGame::MyUserInfo().RecvCashbackIndex;
  return std::find(recv.begin(), recv.end(), uid) != recv.end();
}

// Plays from the director's current time, without rewinding, and ends early if the director is
// destroyed. A null director finishes at once.
Routine Play(platform::PlayableDirector* director) {
  if (director == nullptr) co_return;
  const platform::Ref<platform::PlayableDirector> ref(director);
  director->Play();
  while (Live(ref) != nullptr && ref->IsPlaying()) co_yield platform::WaitNextFrame{};
}

}  // namespace

// --- reward icon ------------------------------------------------------------------

void PomeloCashbackReward_UICtrl::SetItem(const RewardItemInfo& item, const platform::SpriteAtlas* itemAtlas) {
  // Only passive items show a text beside their icon. Without an atlas the icon data is empty, so
  // an old sprite is replaced rather than kept.
  const bool passive = IsPassiveItem(item.UID);
  const IconData icon = itemAtlas != nullptr ? CPomeloUIHelper::__GetIconData(*itemAtlas, item) : IconData{};
  if (platform::Image* image = m_image.Get()) image->SetSprite(icon.first);
  if (platform::Text* text = m_text.Get()) {
    text->GetGameObject().SetActive(passive);
    if (passive) text->SetText(icon.second);
  }
}

void PomeloCashbackReward_UICtrl::SetPoint(const PointInfo& point, const platform::SpriteAtlas* pointAtlas) {
  if (platform::Image* image = m_image.Get()) {
    image->SetSprite(pointAtlas != nullptr ? CPomeloUIHelper::GetPointIconSprite(*pointAtlas, point.Kind) : nullptr);
  }
  if (platform::Text* text = m_text.Get()) {
    text->GetGameObject().SetActive(true);
    text->SetText(CPomeloUIHelper::PointCountText(point.Count));
  }
}

// --- step -------------------------------------------------------------------------

void PomeloCashbackPiece_UICtrl::initialize() {
  const platform::Ref<PomeloCashbackPiece_UICtrl> self(this);
  if (platform::Button* shop = m_shopBtn.Get()) shop->OnClick().AddListener([self] {
      if (PomeloCashbackPiece_UICtrl* p = Live(self)) p->onClickedShop();
    });
  if (platform::Button* reward = m_rewardBtn.Get()) reward->OnClick().AddListener([self] {
      if (PomeloCashbackPiece_UICtrl* p = Live(self)) p->onClickedReward();
    });
}

void PomeloCashbackPiece_UICtrl::SetData(int uid, const CPersistentCashbackData& step, bool isCompleted,
                                         const PomeloCashback_UICtrl& popup) {
  m_uid = uid;
  // The step is kept as a copy because the buttons and the reward display need its price and
  // contents long after this call.
  m_data = step;
  SetLabel(m_text.Get(), "#ID_CASH_BACK_EVENT_ACCUMULATED_AMOUNT", LocArgs{step.m_accPrice});
  // Slots are matched to icons by index and the rest are switched off: with 3 slots and 2 icons,
  // slots 0 and 1 are filled and slot 2 is hidden. An icon entry may carry an item or a point, and
  // each takes its sprite from a different atlas, so the popup's atlases must be loaded before
  // this runs.
  const std::vector<CCashbackRules::Icon> icons = CCashbackRules::StepIcons(step, m_rewardUI.size());
  for (std::size_t i = 0; i < m_rewardUI.size(); ++i) {
    PomeloCashbackReward_UICtrl* icon = Live(m_rewardUI[i]);
    if (icon == nullptr) continue;
    icon->GetGameObject().SetActive(i < icons.size());
    if (i >= icons.size()) continue;
    if (icons[i].item) icon->SetItem(*icons[i].item, popup.ItemAtlasFor(icons[i].item->UID));
    if (icons[i].point) icon->SetPoint(*icons[i].point, popup.PointAtlas());
  }
  updateButtons(isCompleted);
}

// One state is computed and compared three times, so the shop button, the reward button and the
// completed mark never show together.
void PomeloCashbackPiece_UICtrl::updateButtons(bool isCompleted) {
  const CCashbackRules::StepButtons buttons =
      CCashbackRules::Buttons(isCompleted, PomeloGame::MyUserInfo().AccCashback, m_data.m_accPrice);
  SetActiveOf(m_shopBtn, buttons == CCashbackRules::StepButtons::Shop);
  SetActiveOf(m_rewardBtn, buttons == CCashbackRules::StepButtons::Reward);
  SetActive(m_completedObj, buttons == CCashbackRules::StepButtons::Completed);
}

void PomeloCashbackPiece_UICtrl::onClickedShop() { CShopEntry::OpenRubyShop(); }

void PomeloCashbackPiece_UICtrl::onClickedReward() { platform::StartRoutine(*this, co_takeReward()); }

// Takes down the busy display if the piece is switched off while its request is pending. The flag
// keeps it from hiding a display this piece did not raise.
void PomeloCashbackPiece_UICtrl::disable() {
  if (m_busyShown) HideBusy();
  m_busyShown = false;
}

Routine PomeloCashbackPiece_UICtrl::co_takeReward() {
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr) co_return;
  // Shared with the callback rather than held as plain locals, so an answer that comes after this
  // routine has ended still writes to live memory. The error starts as Unknown, so nothing counts
  // as success before an answer.
  auto answered = std::make_shared<bool>(false);
  auto error = std::make_shared<PomeloREQError>(PomeloREQError::Unknown);
  ShowBusy();
  m_busyShown = true;
  {
    platform::Routine op = req->TakeCashbackReward(m_uid,
                                                  [answered, error](PomeloREQError e) {
                                                    *answered = true;
                                                    *error = e;
                                                  });
    platform::Routine waiting = AwaitOperation(std::move(op), answered);
    co_yield std::move(waiting);
  }
  HideBusy();
  m_busyShown = false;
  // Errors are the protocol layer's to show; the step stays as it was.
  if (!*answered || *error != PomeloREQError::NONE) co_return;
  // Marks the step completed straight from the successful answer, without looking at the user's
  // list of taken steps again.
  updateButtons(true);
  if (PomeloMultiReward_UICtrl* reward = PomeloRewardUI::Spawn()) {
    reward->AddReward(m_data.m_items);
    reward->AddReward(m_data.m_points);
    reward->OpenUI();
  }
}

// --- popup --------------------------------------------------------------------------

Routine PomeloCashback_UICtrl::__Co_OpenOnce() {
  if (!PomeloGame::__IsExist()) co_return;
  PomeloGame& game = *PomeloGame::FW();
  const CMyUserInfo& user = PomeloGame::MyUserInfo();
  const CCashbackScheduleInfo& schedule = PomeloGame::CashbackScheduleInfo();
  if (!CCashbackRules::ShouldAutoOpen(user.MatchStage, CPomeloHelper::UtcNow(),
                                      game.TodayStamp(PomeloGame::DailyStamp::Cashback), schedule.m_startStamp,
                                      schedule.m_endStamp)) {
    co_return;
  }
  // Popups open through the scene's popup stack; a scene without one (the
  // town before its interface has a stack) shows no popup, and the entry
  // that asked goes on instead of waiting for a popup nobody can see.
  if (!PomeloPopupUIManager::IsExist()) co_return;
  // The spawn callback and the waiting loop share these two: vanished is set by the popup's own
  // removal, popupRef tells whether a popup was made and is still there.
  auto vanished = std::make_shared<bool>(false);
  auto popupRef = std::make_shared<platform::Ref<PomeloCashback_UICtrl>>();
  const platform::Ref<PomeloGame> gameRef(&game);
  const IOpalAsyncPtr spawn = OpalAutoAsync::SpawnAsyncT<PomeloCashback_UICtrl>(
      kTemplate, VoidDelegate<PomeloCashback_UICtrl*>([vanished, popupRef, gameRef](PomeloCashback_UICtrl* popup) {
        if (popup == nullptr) return;
        *popupRef = popup;
        // Set before OpenUI, so the popup stack sees the value for this automatic opening from the
        // start.
        popup->m_isLastClosed = false;
        // Shown by its preparation, once the table is in.
        popup->GetGameObject().SetActive(false);
        popup->onVanished += VoidDelegate<>([vanished] { *vanished = true; });
        popup->OpenUI();
        if (PomeloGame* g = gameRef.Get()) {
          // The day is stamped only once a popup exists; a failed spawn returns above and leaves
          // the stamp as it was.
          g->SetTodayStamp(PomeloGame::DailyStamp::Cashback, PomeloGame::MyUserInfo().ChangeDateStamp);
        }
      }));
  // The day change goes on once the popup is gone: closed by the player, or
  // never made, or taken by some other path.
  auto gone = [vanished, popupRef, spawn] {
    // Checked in this order: the popup's own report, then a popup that was destroyed without
    // reporting, then a spawn that never began or has finished with no popup to show. Without the
    // last case a failed spawn would keep the caller waiting forever.
    if (*vanished) return true;
    if (popupRef->Get() != nullptr) return popupRef->Get()->IsDestroyed();
    return spawn == nullptr || spawn->IsDone();
  };
  while (!gone()) co_yield platform::WaitNextFrame{};
}

void PomeloCashback_UICtrl::initialize() {
  const platform::Ref<PomeloCashback_UICtrl> self(this);
  if (platform::Button* close = m_closeBtn.Get()) close->OnClick().AddListener([self] {
      if (PomeloCashback_UICtrl* p = Live(self)) p->onClickedClose();
    });
}

void PomeloCashback_UICtrl::enable() {
  // Puts the opening timeline back on its first frame at each activation, since Play does not
  // rewind.
  if (platform::PlayableDirector* pd = Live(m_openPD)) {
    pd->SetTime(0.0);
    pd->Evaluate();
  }
}

void PomeloCashback_UICtrl::onCleanup() {
  m_itemAtlases.clear();
  m_pointAtlas.reset();
}

// Finds the atlas by the address derived from the item, among those the table listed. The result
// is null when no lease matches, and SetItem copes with that.
const platform::SpriteAtlas* PomeloCashback_UICtrl::ItemAtlasFor(std::uint32_t itemUID) const {
  const std::string address = CPomeloUIHelper::GetItemSpriteAtlas(itemUID);
  for (const auto& lease : m_itemAtlases) {
    if (lease->Address() == address) return lease->Atlas();
  }
  return nullptr;
}

// The end is exclusive: at the very second of m_endStamp the event is already over.
bool PomeloCashback_UICtrl::eventOver() const { return m_endStamp <= CPomeloHelper::UtcNow(); }

void PomeloCashback_UICtrl::closeSelf() {
  // Must be set before CloseUI, because DestroyImpl returns early without it and the popup would
  // stay alive.
  m_vanish = true;
  CloseUI();
}

Routine PomeloCashback_UICtrl::PreOpenImpl() {
  if (!PomeloGame::__IsExist()) co_return;
  if (!m_init) {
    m_init = true;
    auto table = std::make_shared<std::optional<PersistentCashbackTable>>();
    // The point atlas starts loading before the table is awaited, so the two overlap. The item
    // atlases join the same chain once the table names them, and a single wait further down covers
    // them all.
    const std::shared_ptr<IAsyncChain> chain = OpalAsync::MakeChain();
    m_pointAtlas = CRewardAtlasLease::Take(CPomeloUIHelper::_POINT_SPRITE_ATLAS);
    chain->SetAsync(m_pointAtlas->Load());
    platform::Routine load = LoadTable<PersistentCashbackTable>(PersistentCashbackTable::_TABLE_ASSET, table);
    co_yield std::move(load);
    if (!*table) {
      closeSelf();
      co_return;
    }
    m_table = (*table)->m_table;
    for (const std::string& address : (*table)->m_itemAtlases) {
      auto lease = CRewardAtlasLease::Take(address);
      chain->SetAsync(lease->Load());
      m_itemAtlases.push_back(std::move(lease));
    }
    co_yield std::static_pointer_cast<IOpalAsync>(chain);
    const CCashbackScheduleInfo& schedule = PomeloGame::CashbackScheduleInfo();
    m_endStamp = schedule.m_endStamp;
    // Tested after the loads, because the event can run out while they are in progress.
    if (eventOver()) {
      closeSelf();
      co_return;
    }
    const PomeloCashbackPiece_UICtrl* prefab = m_pfPiece.Get();
    platform::GameObject* content = m_contentRect.Get();
    for (std::size_t i = 0; i < m_table.size() && prefab != nullptr && content != nullptr; ++i) {
      PomeloCashbackPiece_UICtrl* piece = OpalAuto::SpawnT(prefab, *content);
      if (piece == nullptr) continue;
      piece->GetGameObject().SetActive(true);
      StackBelow(*piece, i);
      // The uid follows the table row, not the number of pieces made: row 0 is uid 1, and if row 1
      // fails to spawn, row 2 is still uid 3.
      const int uid = static_cast<int>(i) + 1;
      piece->SetData(uid, m_table[i], Taken(uid), *this);
      m_pieces.emplace_back(piece);
    }
    SetLabel(m_scheduleText.Get(), "#ID_CASH_BACK_EVENT_TIME",
             LocArgs{LocalStampText(schedule.m_startStamp), LocalStampText(schedule.m_endStamp)});
  } else {
    if (eventOver()) {
      closeSelf();
      co_return;
    }
    // A kept popup reuses its pieces and atlases; only the button states can have changed since
    // the last opening.
    for (const auto& piece : m_pieces) {
      if (PomeloCashbackPiece_UICtrl* p = Live(piece)) p->Refresh(Taken(p->UID()));
    }
  }
  SetLabel(m_accPointText.Get(), "#ID_CASH_BACK_EVENT_TOTAL_AMOUNT", LocArgs{PomeloGame::MyUserInfo().AccCashback});
  // The popup was spawned inactive, so it first appears here, with its steps and amounts already
  // filled in.
  GetGameObject().SetActive(true);
  if (ModalPanel* modal = GetGameObject().GetComponent<ModalPanel>()) modal->Show();
}

Routine PomeloCashback_UICtrl::co_play(platform::PlayableDirector* director) {
  if (director == nullptr) co_return;
  LockInput();
  ++m_inputLocks;
  co_yield Play(director);
  // Releases every lock counted, not just this run's. If an earlier run was cut short and left 1,
  // this one raises the count to 2 and gives both back.
  for (; m_inputLocks > 0; --m_inputLocks) UnlockInput();
}

Routine PomeloCashback_UICtrl::OpenImpl() { return co_play(Live(m_openPD)); }
Routine PomeloCashback_UICtrl::CloseImpl() { return co_play(Live(m_closePD)); }

void PomeloCashback_UICtrl::onClickedClose() { closeSelf(); }

void PomeloCashback_UICtrl::DestroyImpl() {
  if (!m_vanish) return;
  // The red dot goes only when the loaded table shows no reached step still untaken. An empty
  // table proves nothing, so the dot then stays.
  if (PomeloGame::__IsExist() && !m_table.empty()) {
    const CMyUserInfo& user = PomeloGame::MyUserInfo();
    if (!CCashbackRules::RewardWaiting(m_table, user.RecvCashbackIndex, user.AccCashback)) {
      CPomeloRedDot::__Simple().Remove(RedDotSimplePos::Cashback);
    }
  }
  // Copied first, since the member belongs to the object being destroyed.
  const VoidDelegate<> vanished = onVanished;
  platform::World::Current()->Destroy(GetGameObject());
  if (vanished) vanished();
}

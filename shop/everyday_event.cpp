/*
 * Runs the everyday event's popup: its rows, their timed state changes, and the taking or buying
 * of a reward. OpenImpl loads the event table, gives the rows that the schedule record also holds
 * to the pieces in order, and plays the opening. A piece looks its event up in that record
 * whenever it updates and keeps a timer for its next change. A press goes by index to the popup,
 * whose co_take sends the request, shows the reward and updates the piece. The popup may be gone
 * after a wait, so its routines test it with Live before touching it again.
 */
#include "shop/everyday_event.h"

#include <algorithm>
#include <string>

#include "framework/app/spawn/opal_auto_async.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/localization/localization_system.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/text/format.h"
#include "shop/event_entries.h"
#include "shop/shared_atlases.h"
#include "shop/shop_requests.h"
#include "shop/shop_popup.h"
#include "town/world/town_manager.h"
#include "shop/screen_steps.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

using namespace pomelo_screen;
using namespace shop_screen;
using platform::Routine;
using State = event_rules::EverydayState;

namespace {

constexpr const char* kTableAddress = "Assets/Contents/Remote/ScriptDatas/EverydayEventTable";

// The pointer leads into the game's own record, so look it up again after a wait instead of
// keeping it. Null when the game or the event's entry is missing.
const CEverydayEventInfo* EventOf(std::uint32_t uid) {
  if (!PomeloGame::__IsExist()) return nullptr;
  const auto& events = PomeloGame::GetEverydayEventScheduleInfo().m_events;
  const auto it = events.find(uid);
  return it != events.end() ? &it->second : nullptr;
}

}  // namespace

Routine PomeloEverydayEventUI::OpenUI(VoidDelegate<> onClose) {
  return SpawnBehindLock<PomeloEverydayEvent_UICtrl>(
      PomeloEverydayEvent_UICtrl::kTemplate,
      VoidDelegate<PomeloEverydayEvent_UICtrl*>([onClose](PomeloEverydayEvent_UICtrl* popup) {
        popup->OpenUI();
        popup->AddOnCloseListener(onClose);
      }));
}

// --- row ---------------------------------------------------------------------------------

void PomeloEverydayEventPiece_UICtrl::initialize() {
  const platform::Ref<PomeloEverydayEventPiece_UICtrl> self(this);
  if (platform::Button* b = m_rewardBtn.Get()) b->OnClick().AddListener([self] {
      PomeloEverydayEventPiece_UICtrl* row = Live(self);
      if (row != nullptr && row->m_onReward) row->m_onReward(row->m_index);
    });
  if (platform::Button* b = m_purchaseBtn.Get()) b->OnClick().AddListener([self] {
      PomeloEverydayEventPiece_UICtrl* row = Live(self);
      if (row != nullptr && row->m_onPurchase) row->m_onPurchase(row->m_index);
    });
}

void PomeloEverydayEventPiece_UICtrl::SetData(int index, const PersistentEverydayEvent& row) {
  m_info = row;
  m_index = index;
  if (platform::Text* price = Live(m_purchaseText)) price->SetText(platform::Format("{0:#,##0}", row.m_freeRubyPrice));
  if (const CEverydayEventInfo* info = EventOf(row.m_uid)) {
    // The device's offset from UTC, as its clock reads midnight UTC.
    const std::chrono::seconds offset = CPomeloHelper::ToLocalHHMM(std::chrono::seconds(0));
    if (platform::Text* time = Live(m_timeText)) time->SetText(event_rules::EverydayWindowLabel(*info, offset));
  }
  // The state comes before the icon, because a missing atlas or a row without goods returns early
  // below and must still show the right button.
  UpdateState();
  IconData icon;
  // Only one reward is shown: the first item, or the first point when the row has no items.
  if (!row.m_items.empty()) {
    const platform::SpriteAtlas* atlas = shop_atlases::ForItem(row.m_items.front().UID);
    if (atlas == nullptr) return;
    icon = CPomeloUIHelper::__GetIconData(*atlas, row.m_items.front());
  } else if (!row.m_points.empty()) {
    const platform::SpriteAtlas* atlas = shop_atlases::Point();
    if (atlas == nullptr) return;
    icon = CPomeloUIHelper::__GetIconData(*atlas, row.m_points.front());
  } else {
    return;
  }
  if (platform::Image* image = Live(m_iconImg)) image->SetSprite(icon.first);
  if (platform::Text* text = Live(m_iconText)) text->SetText(icon.second);
}

void PomeloEverydayEventPiece_UICtrl::UpdateState() {
  if (!m_info) return;
  const CEverydayEventInfo* info = EventOf(m_info->m_uid);
  if (info == nullptr) return;
  const platform::UtcStamp now = CPomeloHelper::UtcNow();
  const event_rules::EverydayRow row = event_rules::EverydayRowState(*info, now);
  m_state = row.state;
  Show(m_rewardBtn, m_state == State::Reward);
  Show(m_purchaseBtn, m_state == State::Purchase);
  ShowObject(m_ingObj, m_state == State::Ing);
  ShowObject(m_completeObj, m_state == State::Complete);
  // Only Ing and Reward rows have a next change. The old timer is stopped first so that a row does
  // not run two. An Ing row waits for its window's start, then as Reward for its end, and rests at
  // Purchase if not taken.
  if (row.next != platform::kMinStamp && now <= row.next) {
    StopCO();
    m_nextUpdateCO = platform::StartRoutine(*this, co_next(row.next));
  }
}

void PomeloEverydayEventPiece_UICtrl::StopCO() { StopAndForget(m_nextUpdateCO); }

Routine PomeloEverydayEventPiece_UICtrl::co_next(platform::UtcStamp next) {
  while (CPomeloHelper::UtcNow() < next) co_yield platform::WaitForSeconds{1.0f};
  // The handle is forgotten before the update: UpdateState calls StopCO when it sets the next
  // timer, which would otherwise act on this very routine.
  m_nextUpdateCO.reset();
  UpdateState();
}

// --- popup -------------------------------------------------------------------------------

void PomeloEverydayEvent_UICtrl::initialize() {
  m_modal = GetGameObject().GetComponent<ModalPanel>();
  const platform::Ref<PomeloEverydayEvent_UICtrl> self(this);
  if (platform::Button* close = m_closeBtn.Get()) close->OnClick().AddListener([self] {
      if (PomeloEverydayEvent_UICtrl* p = Live(self)) p->onClickedClose();
    });
  // Kept as a member because disable must remove the same delegate that enable added.
  m_onPreChangeDate = VoidDelegate<>([self] {
    if (PomeloEverydayEvent_UICtrl* p = Live(self)) p->CloseUI();
  });
  if (platform::Text* dates = Live(m_dateTimeText)) dates->SetText("");
}

void PomeloEverydayEvent_UICtrl::enable() {
  if (TownManager::IsExist() && !m_subscribed) {
    TownManager::Inst()->AddOnPreChangeDate(m_onPreChangeDate);
    m_subscribed = true;
  }
  // Sampling the opening timeline at time 0 puts the popup in its first pose before OpenImpl plays
  // it.
  if (platform::PlayableDirector* pd = Live(m_openPD)) {
    pd->SetTime(0.0);
    pd->Evaluate();
  }
}

void PomeloEverydayEvent_UICtrl::disable() {
  if (m_subscribed && TownManager::IsExist()) TownManager::Inst()->RemoveOnPreChangeDate(m_onPreChangeDate);
  m_subscribed = false;
  m_leases.clear();
}

void PomeloEverydayEvent_UICtrl::DestroyImpl() {
  if (ModalPanel* modal = Live(m_modal)) {
    modal->Close();
  } else {
    platform::World::Current()->Destroy(GetGameObject());
  }
}

Routine PomeloEverydayEvent_UICtrl::OpenImpl() {
  const platform::Ref<PomeloEverydayEvent_UICtrl> self(this);
  LockInput();
  auto opened = std::make_shared<shop_atlases::EventRows<PersistentEverydayEvent>>();
  {
    auto step = shop_atlases::LoadEventRows<PersistentEverydayEventData, PersistentEverydayEvent>(
        kTableAddress,
        [](const PersistentEverydayEventData& table) {
          return table.GetEverydayEventTbl(PomeloGame::GetEverydayEventScheduleInfo().m_groupID);
        },
        [self] { return Live(self) != nullptr; }, opened);
    co_yield std::move(step);
  }
  if (Live(self) == nullptr) {
    // The popup went away during the load, but the input lock taken above must still be released.
    UnlockInput();
    co_return;
  }
  // The popup takes its own copies, as `opened` is local to this routine; disable drops them.
  m_leases.insert(m_leases.end(), opened->leases.begin(), opened->leases.end());
  const CEverydayEventScheduleInfo& schedule = PomeloGame::GetEverydayEventScheduleInfo();
  const std::vector<PersistentEverydayEvent>& rows = opened->rows;
  const auto onReward = VoidDelegate<int>([self](int i) {
    if (PomeloEverydayEvent_UICtrl* p = Live(self)) p->onClickedReward(i);
  });
  const auto onPurchase = VoidDelegate<int>([self](int i) {
    if (PomeloEverydayEvent_UICtrl* p = Live(self)) p->onClickedPurchase(i);
  });
  // Counts pieces, not table rows: if the second of three rows has no entry in the schedule, the
  // first and third go to pieces 0 and 1. A piece that is gone still uses up its number, so the
  // index stays the position in m_pieceUIs.
  std::size_t index = 0;
  for (const auto& row : rows) {
    if (index >= m_pieceUIs.size()) break;
    if (!schedule.m_events.contains(row.m_uid)) continue;
    if (PomeloEverydayEventPiece_UICtrl* piece = Live(m_pieceUIs[index])) {
      piece->SetData(static_cast<int>(index), row);
      piece->AddListenerReward(onReward);
      piece->AddListenerPurchase(onPurchase);
    }
    ++index;
  }
  SetLabel(Live(m_dateTimeText), "#ID_EVENT_FATHERS_DAY_SHOP_DATETIME",
           LocArgs{LocalStampText(schedule.m_startStamp), LocalStampText(schedule.m_endStamp)});
  {
    auto step = PlayAndWait(m_openPD);
    co_yield std::move(step);
  }
  UnlockInput();
}

// A running request is waited out first, so its result still finds the popup. The day change
// relies on this, as it calls CloseUI without the busy test of onClickedClose.
Routine PomeloEverydayEvent_UICtrl::CloseImpl() {
  const platform::Ref<PomeloEverydayEvent_UICtrl> self(this);
  while (Live(self) != nullptr && IsBusy()) co_yield platform::WaitNextFrame{};
  if (Live(self) == nullptr) co_return;
  LockInput();
  for (const auto& ref : m_pieceUIs) {
    if (PomeloEverydayEventPiece_UICtrl* piece = Live(ref)) piece->StopCO();
  }
  {
    auto step = PlayAndWait(m_closePD);
    co_yield std::move(step);
  }
  UnlockInput();
  if (Live(self) != nullptr && m_onClose) m_onClose();
}

void PomeloEverydayEvent_UICtrl::onClickedClose() {
  if (!IsBusy()) CloseUI();
}

void PomeloEverydayEvent_UICtrl::onClickedReward(int index) {
  // The range test lets co_take index m_pieceUIs without its own check, and the busy test keeps a
  // second press from starting another request.
  if (IsBusy() || index < 0 || static_cast<std::size_t>(index) >= m_pieceUIs.size()) return;
  m_hasCO = platform::StartRoutine(*this, co_take(index, false));
}

void PomeloEverydayEvent_UICtrl::onClickedPurchase(int index) {
  if (IsBusy() || index < 0 || static_cast<std::size_t>(index) >= m_pieceUIs.size()) return;
  m_hasCO = platform::StartRoutine(*this, co_take(index, true));
}

Routine PomeloEverydayEvent_UICtrl::co_take(int index, bool purchase) {
  const platform::Ref<PomeloEverydayEvent_UICtrl> self(this);
  const platform::Ref<PomeloEverydayEventPiece_UICtrl> piece = m_pieceUIs[static_cast<std::size_t>(index)];
  if (Live(piece) == nullptr || !piece->GetInfo() || PomeloRPC::REQ() == nullptr) co_return;
  // Copied, since the row is still needed after the request's wait, when the piece may be gone.
  const PersistentEverydayEvent row = *piece->GetInfo();
  // For purchases only, before anything is sent: a price of 50 with 49 rubies offers the ruby shop
  // instead, while exactly 50 goes on.
  if (purchase && PomeloGame::MyTotalRuby() < row.m_freeRubyPrice) {
    MsgBox::Builder()
        .SetMessage("#ID_RUBY_BUY_QUESTIONS")
        .SetActions({[] { PomeloShopUI::OpenRubyShop(); }, VoidDelegate<>{}})
        .Build();
    co_return;
  }
  // Starts as Unknown so that a request ending without an answer is handled as failed. Both values
  // are shared with the callback, so they stay valid as long as it does.
  auto error = std::make_shared<PomeloREQError>(PomeloREQError::Unknown);
  auto answered = std::make_shared<bool>(false);
  ShowBusy();
  {
    const auto cb = [error, answered](PomeloREQError e) {
      *answered = true;
      *error = e;
    };
    Routine op = purchase ? PomeloRPC::REQ()->EverydayEventPurchase(row.m_uid, cb)
                          : PomeloRPC::REQ()->EverydayEventReward(row.m_uid, cb);
    auto step = AwaitOperation(std::move(op), answered);
    co_yield std::move(step);
  }
  // Comes before the Live test so that the busy display is taken down even when the popup is gone.
  HideBusy();
  if (Live(self) == nullptr) co_return;
  if (*error != PomeloREQError::NONE) {
    shop_requests::BuyFailedBox(*error);
    co_return;
  }
  if (PomeloMultiReward_UICtrl* reward = PomeloRewardUI::Spawn()) {
    reward->AddReward(row.m_items);
    reward->AddReward(row.m_points);
    reward->OpenUI();
  }
  // The state is worked out from the record again, so the row turns Complete once the record marks
  // the event as taken.
  if (PomeloEverydayEventPiece_UICtrl* p = Live(piece)) p->UpdateState();
}

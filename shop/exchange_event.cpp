/*
 * Runs a shop whose rows are paid for in an event currency, and a smaller popup that shows the
 * event's dates. Opening loads the table rows under an input lock, spawns a piece for each,
 * subscribes to balance changes and starts the countdown. A press travels by index from the piece
 * to co_reward, which sends the request and then refreshes the pieces. IsExchanging ties the
 * routines together: the countdown waits for a running exchange before it locks the pieces, and
 * closing is refused meanwhile. Routines that touch members after a yield first test their owner
 * with Live.
 */
#include "shop/exchange_event.h"

#include <algorithm>
#include <functional>
#include <string>

#include "framework/app/spawn/opal_auto_async.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/localization/localization_system.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/text/format.h"
#include "shop/event_entries.h"
#include "shop/event_rules.h"
#include "shop/screen_steps.h"
#include "shop/shared_atlases.h"
#include "shop/shop_requests.h"
#include "shop/shop_rules.h"
#include "ui/common/input_hold.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

using namespace pomelo_screen;
using namespace shop_screen;
using platform::Routine;

namespace {

constexpr const char* kTableAddress = "Assets/Contents/Remote/ScriptDatas/ExchangeEventTable";

// Gives 0 when the game is not up or the kind is NONE, so the point container is not asked for a
// kind that does not exist.
std::uint32_t Balance(PointKind kind) {
  return PomeloGame::__IsExist() && kind != PointKind::NONE ? PomeloGame::MyPoints().Get(kind) : 0u;
}
void DatesInto(platform::Text* label, const char* key) {
  const CExchangeEventInfo& info = PomeloGame::GetExchangeEventInfo();
  SetLabel(label, key, LocArgs{LocalStampText(info.m_startStamp), LocalStampText(info.m_endStamp)});
}

}  // namespace

// --- openers -----------------------------------------------------------------------------

Routine PomeloExchangeEventUI::OpenUI(VoidDelegate<> onClose) {
  // The listener is added after co_open has been started. That order does no harm, because opening
  // does not call m_onClose; co_close does, through CloseThenTell.
  return SpawnBehindLock<PomeloExchangeEvent_UICtrl>(
      PomeloExchangeEvent_UICtrl::kTemplate,
      VoidDelegate<PomeloExchangeEvent_UICtrl*>([onClose](PomeloExchangeEvent_UICtrl* screen) {
        platform::StartRoutine(*screen, screen->co_open());
        screen->AddOnCloseListener(onClose);
      }),
      onClose);
}

Routine PomeloExchangeEventUI::OpenEventPopupUI(VoidDelegate<> onClose) {
  return SpawnBehindLock<PomeloExchangeEventPopup_UICtrl>(
      PomeloExchangeEventPopup_UICtrl::kTemplate,
      VoidDelegate<PomeloExchangeEventPopup_UICtrl*>([onClose](PomeloExchangeEventPopup_UICtrl* popup) {
        platform::StartRoutine(*popup, popup->co_open());
        popup->AddOnCloseListener(onClose);
      }),
      onClose);
}

// --- row ---------------------------------------------------------------------------------

void PomeloExchangeEventPiece_UICtrl::initialize() {
  // The button's listener keeps a Ref instead of a raw pointer, so a press that arrives after the
  // row is destroyed finds null and does nothing. A press before AddListenerReward is ignored as
  // well.
  const platform::Ref<PomeloExchangeEventPiece_UICtrl> self(this);
  if (platform::Button* button = m_rewardBtn.Get()) button->OnClick().AddListener([self] {
      PomeloExchangeEventPiece_UICtrl* row = Live(self);
      if (row != nullptr && row->m_onReward) row->m_onReward(row->m_index);
    });
}

// Shows a single reward, the first item, else the first point, else the free ruby. A row with two
// items and 500 points therefore shows just its first item, although co_reward hands all of them
// to the reward popup. m_info must be set before UpdateExchange, which reads it. A row with no
// reward at all keeps the icon and text it had.
void PomeloExchangeEventPiece_UICtrl::SetData(int index, const PersistentExchangeEvent& row) {
  m_index = index;
  m_info = row;
  const platform::SpriteAtlas* points = shop_atlases::Point();
  if (platform::Image* price = Live(m_exchangePointImg)) {
    price->SetSprite(points != nullptr ? CPomeloUIHelper::GetPointIconSprite(*points, row.m_exchangeKind) : nullptr);
  }
  if (platform::Text* price = Live(m_exchangePointText)) price->SetText(platform::Format("{0:#,##0}", row.m_exchangeCount));
  UpdateExchange();
  IconData icon;
  if (!row.m_items.empty()) {
    const platform::SpriteAtlas* atlas = shop_atlases::ForItem(row.m_items.front().UID);
    if (atlas != nullptr) icon = CPomeloUIHelper::__GetIconData(*atlas, row.m_items.front());
  } else if (!row.m_points.empty()) {
    if (points != nullptr) icon = CPomeloUIHelper::__GetIconData(*points, row.m_points.front());
  } else if (row.m_freeRuby != 0) {
    if (points != nullptr) icon = CPomeloUIHelper::__GetIconData(*points, row.m_freeRuby);
  } else {
    return;
  }
  if (platform::Image* image = Live(m_rewardImg)) image->SetSprite(icon.first);
  if (platform::Text* text = Live(m_rewardText)) text->SetText(icon.second);
}

// Works from m_info and the current balance, so it can be called again at any time after SetData.
// One exchange can change the balance that other rows are judged by, which is why co_reward calls
// it on the whole list and not just on the row pressed.
void PomeloExchangeEventPiece_UICtrl::UpdateExchange() {
  const event_rules::ExchangeMarks marks = event_rules::ExchangeRow(
      PomeloGame::GetExchangeEventInfo(), m_info.m_uid, Balance(m_info.m_exchangeKind), m_info.m_exchangeCount);
  SetLabel(Live(m_exchangeText), "#ID_EVENT_FATHERS_DAY_SHOP_EXCHANGE_NUMBER", LocArgs{marks.left, m_info.m_exchangeLimit});
  ShowObject(m_soldoutObj, marks.soldOut);
  ShowObject(m_activeObj, marks.active);
  ShowObject(m_inactiveObj, marks.inactive);
  if (platform::Button* button = Live(m_rewardBtn)) button->SetInteractable(marks.interactable);
}

// A later UpdateExchange would work these settings out afresh and could undo the lock, so co_timer
// lets a running exchange finish before it calls this.
void PomeloExchangeEventPiece_UICtrl::LockExchange() {
  ShowObject(m_activeObj, false);
  ShowObject(m_inactiveObj, true);
  if (platform::Button* button = Live(m_rewardBtn)) button->SetInteractable(false);
}

// --- screen ------------------------------------------------------------------------------

void PomeloExchangeEvent_UICtrl::initialize() {
  m_modal = GetGameObject().GetComponent<ModalPanel>();
  const platform::Ref<PomeloExchangeEvent_UICtrl> self(this);
  if (platform::Button* close = m_closeBtn.Get()) close->OnClick().AddListener([self] {
      if (PomeloExchangeEvent_UICtrl* s = Live(self)) s->onClickedClose();
    });
  // Built once and kept as a member, because disable() has to pass RemoveOnChanged the same
  // listener that co_open gave to AddOnChanged.
  m_pointListener = UserPointContainer::ChangedListener([self](std::uint32_t previous, std::uint32_t current) {
    if (PomeloExchangeEvent_UICtrl* s = Live(self)) s->onChangedPoint(previous, current);
  });
  for (const auto& text : {m_dateTimeText, m_remainDayText, m_pointText}) {
    if (platform::Text* t = Live(text)) t->SetText("");
  }
  // The template piece itself stays hidden; co_open therefore switches each spawned copy on
  // explicitly.
  if (PomeloExchangeEventPiece_UICtrl* prefab = Live(m_piecePF)) prefab->GetGameObject().SetActive(false);
}

void PomeloExchangeEvent_UICtrl::disable() {
  // m_exchangeKind also records whether the listener is registered. Setting it back to NONE makes
  // a second disable skip the removal.
  if (m_exchangeKind != PointKind::NONE && PomeloGame::__IsExist()) {
    PomeloGame::MyPoints().RemoveOnChanged(m_exchangeKind, m_pointListener);
    m_exchangeKind = PointKind::NONE;
  }
  m_leases.clear();
}

void PomeloExchangeEvent_UICtrl::OpenUI() { platform::StartRoutine(*this, co_open()); }

Routine PomeloExchangeEvent_UICtrl::co_open() {
  const platform::Ref<PomeloExchangeEvent_UICtrl> self(this);
  LockInput();
  Rewind(m_openPD);
  auto opened = std::make_shared<shop_atlases::EventRows<PersistentExchangeEvent>>();
  {
    auto step = shop_atlases::LoadEventRows<PersistentExchangeEventData, PersistentExchangeEvent>(
        kTableAddress,
        [](const PersistentExchangeEventData& table) {
          return table.GetExchangeEventTbl(PomeloGame::GetExchangeEventInfo().m_groupID);
        },
        [self] { return Live(self) != nullptr; }, opened);
    co_yield std::move(step);
  }
  // The early exit must give back the input lock taken at the top, since it skips the UnlockInput
  // at the end.
  if (Live(self) == nullptr) {
    UnlockInput();
    co_return;
  }
  // The loader's result goes away with this routine, while the pieces go on showing their sprites.
  // Copying the leases into the member holds them until disable().
  m_leases.insert(m_leases.end(), opened->leases.begin(), opened->leases.end());
  const CExchangeEventInfo& info = PomeloGame::GetExchangeEventInfo();
  const std::vector<PersistentExchangeEvent>& rows = opened->rows;
  const PomeloExchangeEventPiece_UICtrl* prefab = Live(m_piecePF);
  platform::GameObject* content = Live(m_contentPanel);
  const auto onReward = VoidDelegate<int>([self](int index) {
    if (PomeloExchangeEvent_UICtrl* s = Live(self)) s->onClickedReward(index);
  });
  // A piece's index is its place in m_pieces, not in the table, because a failed spawn is skipped.
  // If the second of three rows fails, the pieces get 0 and 1, and piece 1 carries rows[2]; the
  // index a press sends back still finds the right piece.
  for (std::size_t i = 0; i < rows.size() && prefab != nullptr && content != nullptr; ++i) {
    PomeloExchangeEventPiece_UICtrl* piece = OpalAuto::SpawnT(prefab, *content);
    if (piece == nullptr) continue;
    piece->GetGameObject().SetActive(true);
    StackBelow(*piece, m_pieces.size());
    piece->SetData(static_cast<int>(m_pieces.size()), rows[i]);
    piece->AddListenerReward(onReward);
    m_pieces.emplace_back(piece);
  }
  // The balance label and icon follow the first row's currency alone, while each row checks its
  // price against its own kind.
  if (!rows.empty()) {
    m_exchangeKind = rows.front().m_exchangeKind;
    if (m_exchangeKind != PointKind::NONE) {
      PomeloGame::MyPoints().AddOnChanged(m_exchangeKind, m_pointListener);
      const platform::SpriteAtlas* points = shop_atlases::Point();
      if (platform::Image* image = Live(m_pointImg); image != nullptr && points != nullptr) {
        image->SetSprite(CPomeloUIHelper::GetPointIconSprite(*points, m_exchangeKind));
      }
    }
  }
  DatesInto(Live(m_dateTimeText), "#ID_EVENT_FATHERS_DAY_SHOP_DATETIME");
  m_timerCO = platform::StartRoutine(*this, co_timer(info.m_endStamp));
  {
    auto step = PlayAndWait(m_openPD);
    co_yield std::move(step);
  }
  UnlockInput();
}

void PomeloExchangeEvent_UICtrl::onChangedPoint(std::uint32_t, std::uint32_t current) {
  if (platform::Text* text = Live(m_pointText)) text->SetText(platform::Format("{0:#,##0}", current));
}

Routine PomeloExchangeEvent_UICtrl::co_timer(platform::UtcStamp endStamp) {
  const platform::Ref<PomeloExchangeEvent_UICtrl> self(this);
  shop_rules::RemainTime shown{-1, ""};  // nothing shown yet
  while (Live(self) != nullptr && CPomeloHelper::UtcNow() < endStamp) {
    ShowRemainTime(Live(m_remainDayText), CPomeloHelper::UtcNow(), endStamp, shown);
    co_yield platform::WaitForSeconds{1.0f};
  }
  while (Live(self) != nullptr && IsExchanging()) co_yield platform::WaitNextFrame{};
  if (Live(self) == nullptr) co_return;
  SetLabel(Live(m_remainDayText), "#ID_MSG_DATA_TIME_OVER");
  for (const auto& ref : m_pieces) {
    if (PomeloExchangeEventPiece_UICtrl* piece = Live(ref)) piece->LockExchange();
  }
  m_ended = true;
  // Drops the routine's own handle as its last act, so that a later co_close has no finished
  // countdown to stop.
  m_timerCO.reset();
}

void PomeloExchangeEvent_UICtrl::onClickedReward(int index) {
  // The range test protects the unchecked m_pieces access in co_reward. A press during a running
  // exchange is dropped, not queued.
  if (index < 0 || static_cast<std::size_t>(index) >= m_pieces.size() || IsExchanging()) return;
  m_rewardCO = platform::StartRoutine(*this, co_reward(index));
}

Routine PomeloExchangeEvent_UICtrl::co_reward(int index) {
  const platform::Ref<PomeloExchangeEvent_UICtrl> self(this);
  const PomeloExchangeEventPiece_UICtrl* piece = Live(m_pieces[static_cast<std::size_t>(index)]);
  if (piece == nullptr || PomeloRPC::REQ() == nullptr) co_return;
  // A copy, because the piece may be destroyed during the request and the rewards are still read
  // from this row afterwards.
  const PersistentExchangeEvent row = piece->GetInfo();
  // Starting from Unknown makes a request that ends without calling back count as failed. Both
  // values are shared with the callback, so they stay valid even if it outlives this routine.
  auto error = std::make_shared<PomeloREQError>(PomeloREQError::Unknown);
  auto answered = std::make_shared<bool>(false);
  ShowBusy();
  {
    Routine op = PomeloRPC::REQ()->ExchangeReward(row.m_uid, [error, answered](PomeloREQError e) {
      *answered = true;
      *error = e;
    });
    auto step = AwaitOperation(std::move(op), answered);
    co_yield std::move(step);
  }
  // Comes before the Live test, so the busy display is taken down even when the screen has gone in
  // the meantime.
  HideBusy();
  if (Live(self) == nullptr) co_return;
  if (*error != PomeloREQError::NONE) {
    shop_requests::BuyFailedBox(*error);
    co_return;
  }
  if (PomeloMultiReward_UICtrl* reward = PomeloRewardUI::Spawn()) {
    reward->AddReward(row.m_items);
    reward->AddReward(row.m_points);
    if (row.m_freeRuby != 0) reward->AddReward(row.m_freeRuby);
    reward->OpenUI();
  }
  for (const auto& ref : m_pieces) {
    if (PomeloExchangeEventPiece_UICtrl* p = Live(ref)) p->UpdateExchange();
  }
}

void PomeloExchangeEvent_UICtrl::onClickedClose() {
  // m_closing is not set back, so a second press during the closing animation cannot start another
  // close or call the listener twice.
  if (IsExchanging() || m_closing) return;
  m_closing = true;
  platform::StartRoutine(*this, co_close());
}

Routine PomeloExchangeEvent_UICtrl::co_close() {
  const platform::Ref<PomeloExchangeEvent_UICtrl> self(this);
  // The countdown is stopped first, so it cannot rewrite the label or lock the rows while the
  // closing animation plays.
  StopAndForget(m_timerCO);
  {
    auto step = PlayLocked(m_closePD);
    co_yield std::move(step);
  }
  if (Live(self) == nullptr) co_return;
  CloseThenTell(*this, m_modal, m_onClose);
}

// --- announcement ------------------------------------------------------------------------

void PomeloExchangeEventPopup_UICtrl::initialize() {
  m_modal = GetGameObject().GetComponent<ModalPanel>();
  const platform::Ref<PomeloExchangeEventPopup_UICtrl> self(this);
  if (platform::Button* close = m_closeBtn.Get()) close->OnClick().AddListener([self] {
      if (PomeloExchangeEventPopup_UICtrl* p = Live(self)) p->onClickedClose();
    });
  if (platform::Text* text = Live(m_dateTimeText)) text->SetText("");
}

void PomeloExchangeEventPopup_UICtrl::enable() { Rewind(m_openPD); }

void PomeloExchangeEventPopup_UICtrl::OpenUI() { platform::StartRoutine(*this, co_open()); }

// A close pressed during the opening ends it half way: the hold gives the
// input back then too.
Routine PomeloExchangeEventPopup_UICtrl::co_open() {
  const CInputHold hold;
  DatesInto(Live(m_dateTimeText), "#ID_EVENT_FATHERS_DAY_POPUP_DATETIME");
  auto step = PlayAndWait(m_openPD);
  co_yield std::move(step);
}

void PomeloExchangeEventPopup_UICtrl::onClickedClose() {
  if (m_closing) return;
  m_closing = true;
  platform::StartRoutine(*this, co_close());
}

Routine PomeloExchangeEventPopup_UICtrl::co_close() {
  const platform::Ref<PomeloExchangeEventPopup_UICtrl> self(this);
  {
    // The inner scope ends the hold before CloseThenTell, so the close listener runs after this
    // routine has given the input back.
    const CInputHold hold;
    auto step = PlayAndWait(m_closePD);
    co_yield std::move(step);
  }
  if (Live(self) == nullptr) co_return;
  CloseThenTell(*this, m_modal, m_onClose);
}

/*
 * Spawns an attendance calendar, fills its day cells and drives it from opening to closing. Shared
 * templates serve the basic and the event calendar, with small overloads supplying the table rows
 * and today's index. Opening is a routine on the spawned screen: it loads the table, finds today,
 * fills the cells, waits for the icons, then plays the opening timeline and, after a check-in,
 * today's animation. Today's index has to be known before the cells are filled, since their states
 * derive from it. The screen can go while a routine waits, so it is looked up again afterwards.
 */
#include "progression/daily/attendance_calendar.h"

#include <memory>
#include <optional>

#include "framework/app/resources/opal_res.h"
#include "framework/app/spawn/opal_auto_async.h"
#include "framework/app/ui/atlased_sprite_binder.h"
#include "framework/foundation/localization/localization_system.h"
#include "framework/foundation/opal_async.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "platform/object/component_registry.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/text/format.h"
#include "ui/common/multi_reward.h"
#include "ui/common/input_hold.h"
#include "ui/common/screen_ops.h"

using namespace pomelo_screen;
using platform::Routine;

namespace {

// Ends when the timeline stops or its director is gone. A missing director ends it at once, so a
// calendar without a timeline still opens and closes.
Routine CoPlay(platform::Ref<platform::PlayableDirector> director) {
  platform::PlayableDirector* pd = Live(director);
  if (pd == nullptr) co_return;
  pd->Play();
  while (Live(director) != nullptr && director->IsPlaying()) co_yield platform::WaitNextFrame{};
}

// Runs `onClose` at most once, however the spawn reports.
VoidDelegate<> Once(VoidDelegate<> onClose) {
  // All copies of the returned delegate share this one slot, so a call through one copy spends it
  // for the others.
  auto left = std::make_shared<VoidDelegate<>>(std::move(onClose));
  return VoidDelegate<>([left] {
    if (!*left) return;
    // Emptied before the call, so a callback that comes back in here finds nothing left to run.
    VoidDelegate<> run = std::move(*left);
    *left = VoidDelegate<>();
    run();
  });
}

// ---- what the two calendars differ in ------------------------------------------

std::vector<CPersistenttAttendacedBasic>& Rows(TownAttendanceBasic_UICtrl& s) { return s.m_basicTBL; }
std::vector<CPersistenttAttendacedEvent>& Rows(TownAttendanceEvent_UICtrl& s) { return s.m_eventTBL; }

void TakeRows(TownAttendanceBasic_UICtrl& s, const PersistentAttendanceTable& table, int) {
  s.m_basicTBL = table.m_basicTable;
}
void TakeRows(TownAttendanceEvent_UICtrl& s, const PersistentAttendanceTable& table, int eventUID) {
  s.m_eventTBL = table.GetAttendacedEvent(eventUID);
}

// Days count from 1 and cells from 0: day 5 gives index 4, and day 0 gives -1, which matches no
// cell.
void SetToday(TownAttendanceBasic_UICtrl& s, int) {
  if (PomeloGame::__IsExist()) s.m_todayIdx = PomeloGame::MyUserInfo().AttendanceBasic.m_day - 1;
}
// An event missing from the user's state leaves the index as it was, -1 on a new screen, so no
// cell is marked or taken. Without a localization system the text key itself follows the number of
// remaining days.
void SetToday(TownAttendanceEvent_UICtrl& s, int eventUID) {
  if (!PomeloGame::__IsExist()) return;
  const auto& events = PomeloGame::MyUserInfo().AttendanceEvents;
  const auto it = events.find(eventUID);
  if (it == events.end()) return;
  s.m_todayIdx = it->second.m_day - 1;
  ILocalizationSystem* loc = LocalizationSystemCore::FW();
  const std::string days = loc != nullptr ? loc->GetLocalizedText("ID_MSG_DATE_TIME_DAYS") : "ID_MSG_DATE_TIME_DAYS";
  if (platform::Text* label = Live(s.m_remainText)) {
    label->SetText(platform::Format("{0}", it->second.m_remainDay) + days);
  }
}

// The point atlas of this calendar, loaded into its handles (and the
// chain) the first time a cell needs it.
CPomeloUIHelper::AtlasHandle PointAtlas(CPomeloUIHelper::AtlasHandles& atlases, IAsyncChain& chain) {
  // A reference into the map, so the assignment below stores the handle for the following cells
  // and for the disposal on disable. A disposed handle is loaded anew.
  CPomeloUIHelper::AtlasHandle& handle = atlases[CPomeloUIHelper::_POINT_SPRITE_ATLAS];
  if (!handle || handle->IsDisposed()) {
    handle = OpalRes::GetAssetT<platform::SpriteAtlas>(CPomeloUIHelper::_POINT_SPRITE_ATLAS);
    if (handle) chain.SetAsync(handle);
  }
  return handle;
}

// Fills the cell once the point atlas is in, from `lookup` over it.
template <class Cell, class Lookup>
void FillFromPointAtlas(CPomeloUIHelper::AtlasHandles& atlases, IAsyncChain& chain, platform::Ref<Cell> cell,
                        typename Cell::State state, Lookup lookup) {
  const CPomeloUIHelper::AtlasHandle atlas = PointAtlas(atlases, chain);
  if (!atlas) return;
  // The callback holds the atlas weakly, so it does not itself keep the handle alive. If the atlas
  // or the cell is gone by completion, nothing is drawn.
  const std::weak_ptr<COpalAssetT<platform::SpriteAtlas>> weak = atlas;
  atlas->SetCompleted(VoidDelegate<>([weak, cell, state, lookup] {
    const CPomeloUIHelper::AtlasHandle loaded = weak.lock();
    const platform::SpriteAtlas* a = loaded ? loaded->AssetT() : nullptr;
    Cell* c = Live(cell);
    if (a == nullptr || c == nullptr) return;
    const IconData icon = lookup(*a);
    c->SetUI(icon.first, icon.second, state);
  }));
}

// A cell's state: in the automatic opening today is marked and the days
// before it taken; for viewing every day up to today reads taken.
template <class State>
State CellState(bool isAuto, int i, int today) {
  // The casts rely on both cell types numbering their states alike: 0 default, 1 today's mark, 2
  // taken. With today at 4, the automatic opening gives 2 to cells 0 to 3, 1 to cell 4 and 0 from
  // cell 5 on; viewing gives 2 to cells 0 to 4. With today at -1 every cell reads 0.
  if (isAuto) {
    if (i == today) return static_cast<State>(1);
    return i < today ? static_cast<State>(2) : static_cast<State>(0);
  }
  return i <= today ? static_cast<State>(2) : static_cast<State>(0);
}

// Pairs cell i with table row i. Cells beyond the rows are switched off, which also covers a table
// that failed to load; rows beyond the cells are not shown. A cell has room for one reward, so the
// first one present wins, in the order item, point, free ruby.
template <class Screen>
void FillCells(Screen& s, IAsyncChain& chain) {
  using Cell = typename Screen::Cell;
  using State = typename Cell::State;
  const auto& rows = Rows(s);
  for (std::size_t i = 0; i < s.m_pieceUIs.size(); ++i) {
    Cell* cell = Live(s.m_pieceUIs[i]);
    if (cell == nullptr) continue;
    if (i >= rows.size()) {
      cell->GetGameObject().SetActive(false);
      continue;
    }
    cell->GetGameObject().SetActive(true);
    const State state = CellState<State>(s.m_isAuto, static_cast<int>(i), s.m_todayIdx);
    const platform::Ref<Cell> ref(cell);
    const auto& row = rows[i];
    if (row.m_item.UID != 0) {
      const std::shared_ptr<IAsyncChain> loads = CPomeloUIHelper::__GetItemIconData(
          row.m_item, s.m_atlases, s.m_atlases[CPomeloUIHelper::_POINT_SPRITE_ATLAS],
          VoidDelegate<platform::Sprite*, std::string>([ref, state](platform::Sprite* sprite, std::string text) {
            if (Cell* c = Live(ref)) c->SetUI(sprite, text, state);
          }));
      // Indexing the map for the call above inserts an empty point atlas entry when none is held.
      // Dropping it keeps that placeholder out of the atlas count.
      if (s.m_atlases[CPomeloUIHelper::_POINT_SPRITE_ATLAS] == nullptr) s.m_atlases.erase(CPomeloUIHelper::_POINT_SPRITE_ATLAS);
      chain.SetAsync(loads);
    } else if (row.m_point.Kind != PointKind::NONE) {
      const PointInfo point = row.m_point;
      FillFromPointAtlas<Cell>(s.m_atlases, chain, ref, state,
                               [point](const platform::SpriteAtlas& a) { return CPomeloUIHelper::__GetIconData(a, point); });
    } else if (row.m_freeRuby != 0) {
      const std::uint32_t ruby = row.m_freeRuby;
      FillFromPointAtlas<Cell>(s.m_atlases, chain, ref, state,
                               [ruby](const platform::SpriteAtlas& a) { return CPomeloUIHelper::__GetIconData(a, ruby); });
    }
  }
}

// Today's cell plays its taken-today animation, then the day's reward
// shows; the check-in's answer has already paid it.
template <class Screen>
void PlayPieceClear(Screen& s) {
  const auto& rows = Rows(s);
  const int today = s.m_todayIdx;
  if (today < 0 || static_cast<std::size_t>(today) >= s.m_pieceUIs.size() ||
      static_cast<std::size_t>(today) >= rows.size()) {
    return;
  }
  auto* cell = Live(s.m_pieceUIs[static_cast<std::size_t>(today)]);
  if (cell == nullptr) return;
  // A copy, since the callback runs after this function has returned. Unlike the cell, the popup
  // lists each reward the row carries.
  const auto row = rows[static_cast<std::size_t>(today)];
  cell->PlayPD(VoidDelegate<>([row] {
    PomeloMultiReward_UICtrl* popup = PomeloRewardUI::Spawn();
    if (popup == nullptr) return;
    if (row.m_item.UID != 0) popup->AddReward(row.m_item);
    if (row.m_point.Kind != PointKind::NONE) popup->AddReward(row.m_point);
    if (row.m_freeRuby != 0) popup->AddReward(row.m_freeRuby);
    popup->OpenUI();
  }));
}

// Opens either calendar; the basic one passes 0 as an event id that its overloads ignore. Input is
// held from here until the opening timeline has ended.
template <class Screen>
Routine CoOpen(platform::Ref<Screen> self, int eventUID) {
  Screen* s = Live(self);
  if (s == nullptr) co_return;
  CInputHold hold;
  if (platform::PlayableDirector* pd = Live(s->m_openPD)) {
    // Puts the panel in the timeline's first pose, so that it does not stand in its authored pose
    // while the loads below run.
    pd->SetTime(0.0);
    pd->Evaluate();
  }
  if (auto* binder = s->GetGameObject().template GetComponent<AtlasedSpriteBinderCollector>()) {
    IOpalAsyncPtr ready = binder->WaitReadyAsync();
    co_yield ready;
  }
  // Rows already taken are kept, so the table is loaded just when there are none. A failed load
  // leaves the optional empty and the rows as they are, and the calendar then opens with its cells
  // off.
  if (Live(self) != nullptr && Rows(*self.Get()).empty()) {
    auto table = std::make_shared<std::optional<PersistentAttendanceTable>>();
    Routine load = LoadTable<PersistentAttendanceTable>(TownAttendanceUI::__TABLE_ASSET, table);
    co_yield std::move(load);
    if (Screen* live = Live(self); live != nullptr && *table) TakeRows(*live, **table, eventUID);
  }
  s = Live(self);
  if (s == nullptr) co_return;
  const std::shared_ptr<IAsyncChain> chain = OpalAsync::MakeChain();
  SetToday(*s, eventUID);
  FillCells(*s, *chain);
  IOpalAsyncPtr atlases = std::static_pointer_cast<IOpalAsync>(chain);
  co_yield atlases;
  if (Live(self) != nullptr) {
    Routine open = CoPlay(self->m_openPD);
    co_yield std::move(open);
  }
  // Input comes back before today's animation, so the player need not wait for it to close the
  // calendar.
  hold.Release();
  if (Screen* live = Live(self); live != nullptr && live->m_isAuto) PlayPieceClear(*live);
}

// Plays the closing timeline, tells the listener, then removes the panel. The hold lives in the
// routine's frame and so covers the listener's call too.
template <class Screen>
Routine CoClose(platform::Ref<Screen> self) {
  CInputHold hold;
  if (Live(self) != nullptr) {
    Routine close = CoPlay(self->m_closePD);
    co_yield std::move(close);
  }
  PomeloGame::UserNewItems().clear();
  Screen* s = Live(self);
  if (s == nullptr) co_return;
  // Copied out, and the screen looked up again after the call, because the listener may itself
  // take the calendar down.
  const VoidDelegate<> onClose = s->m_onClose;
  if (onClose) onClose();
  if (Screen* live = Live(self)) {
    if (ModalPanel* modal = Live(live->m_modal)) {
      modal->Close();
    } else {
      platform::World::Current()->Destroy(live->GetGameObject());
    }
  }
}

template <class Screen>
void Initialize(Screen& s) {
  s.m_modal = s.GetGameObject().template GetComponent<ModalPanel>();
  if (platform::Button* close = Live(s.m_closeBtn)) {
    const platform::Ref<Screen> self(&s);
    close->OnClick().AddListener([self] {
      if (Screen* live = Live(self)) live->onClickedClose();
    });
  }
}

// Runs on disable. Handles can be null where an atlas could not be requested. The automatic mark
// is dropped too, so a later opening has to set it again.
template <class Screen>
void Release(Screen& s) {
  for (auto& [address, handle] : s.m_atlases) {
    if (handle) handle->Dispose();
  }
  s.m_atlases.clear();
  s.m_isAuto = false;
}

// The flag is set before the routine starts, so a second click during the closing timeline does
// not run the listener or the removal twice.
template <class Screen>
void Close(Screen& s) {
  if (s.m_closing) return;
  s.m_closing = true;
  platform::StartRoutine(s, CoClose(platform::Ref<Screen>(&s)));
}

template <class Cell>
void SetCellUI(Cell& cell, platform::Sprite* sprite, const std::string& text) {
  if (platform::Image* img = Live(cell.m_img)) img->SetSprite(sprite);
  if (platform::Text* count = Live(cell.m_count)) count->SetText(text);
}

// The cell turns to taken after the timeline, not before it. If the cell goes meanwhile, `onEnd`
// is not run, so the day's popup does not open.
template <class Cell>
Routine CoReward(platform::Ref<Cell> self, VoidDelegate<> onEnd) {
  if (Live(self) != nullptr) {
    Routine play = CoPlay(self->m_rewardPD);
    co_yield std::move(play);
  }
  Cell* cell = Live(self);
  if (cell == nullptr) co_return;
  cell->setState(Cell::State::Clear);
  if (onEnd) onEnd();
}

void ShowAll(const std::vector<platform::Ref<platform::GameObject>>& objects, bool on) {
  for (const auto& o : objects) {
    if (platform::GameObject* go = Live(o)) go->SetActive(on);
  }
}

// Locks input while the screen is being made; both the answer and a spawn that cannot start unlock
// it. `closed` is shared by the failure paths and the close listener, and its single run keeps two
// reports from calling the caller back twice.
template <class Screen>
void Spawn(const char* address, bool isAuto, VoidDelegate<> onClose, std::function<void(Screen&)> open) {
  const VoidDelegate<> closed = Once(std::move(onClose));
  LockInput();
  IOpalAsyncPtr spawn = OpalAutoAsync::SpawnAsyncT<Screen>(
      address, VoidDelegate<Screen*>([closed, isAuto, open, address](Screen* screen) {
        UnlockInput();
        if (screen == nullptr) {
          OpalLog::Error(platform::Format("[Pomelo] the attendance calendar \"{0}\" could not be made", address));
          if (closed) closed();
          return;
        }
        // Set before opening, because the opening routine reads the mark to choose the cell
        // states.
        if (isAuto) screen->SetAutoTrue();
        open(*screen);
        screen->AddOnCloseListener(closed);
      }));
  if (spawn == nullptr) {
    UnlockInput();
    if (closed) closed();
  }
}

}  // namespace

// ---- entry ------------------------------------------------------------------------

void TownAttendanceUI::OpenBasicUI(bool isAuto, VoidDelegate<> onClose) {
  Spawn<TownAttendanceBasic_UICtrl>(kBasicTemplate, isAuto, std::move(onClose),
                                    [](TownAttendanceBasic_UICtrl& s) { s.OpenUI(); });
}

void TownAttendanceUI::OpenEventUI(int uid, bool isAuto, VoidDelegate<> onClose) {
  Spawn<TownAttendanceEvent_UICtrl>(kEventTemplate, isAuto, std::move(onClose),
                                    [uid](TownAttendanceEvent_UICtrl& s) { s.OpenUI(uid); });
}

// At stage 8 this is false, at 9 it can be true. Both check-in tests build on it; the opening
// functions do not ask it.
bool TownAttendanceUI::__IsAvailable() {
  return PomeloGame::__IsExist() && PomeloGame::MyUserInfo().MatchStage >= __LOCK_STAGE;
}

bool TownAttendanceUI::__IsAutoAvailableBasic() {
  return __IsAvailable() && PomeloGame::MyUserInfo().AttendanceBasic.m_checkable;
}

bool TownAttendanceUI::__IsAutoAvailableEvent(int eventUID) {
  if (!__IsAvailable()) return false;
  const auto& events = PomeloGame::MyUserInfo().AttendanceEvents;
  const auto it = events.find(eventUID);
  return it != events.end() && it->second.m_checkable;
}

// ---- cells ------------------------------------------------------------------------

void TownAttendanceBasicPiece_UICtrl::SetUI(platform::Sprite* sprite, const std::string& text, State state) {
  SetCellUI(*this, sprite, text);
  setState(state);
}

void TownAttendanceBasicPiece_UICtrl::setState(State state) {
  m_state = state;
  if (platform::GameObject* clear = Live(m_clearImg)) clear->SetActive(state == State::Clear);
  ShowAll(m_selectImg, state == State::Select);
}

void TownAttendanceBasicPiece_UICtrl::PlayPD(VoidDelegate<> onEnd) {
  platform::StartRoutine(*this, co_reward(std::move(onEnd)));
}

Routine TownAttendanceBasicPiece_UICtrl::co_reward(VoidDelegate<> onEnd) {
  return CoReward(platform::Ref<TownAttendanceBasicPiece_UICtrl>(this), std::move(onEnd));
}

void TownAttendanceEventPiece_UICtrl::SetUI(platform::Sprite* sprite, const std::string& text, State state) {
  SetCellUI(*this, sprite, text);
  setState(state);
}

void TownAttendanceEventPiece_UICtrl::setState(State state) {
  m_state = state;
  ShowAll(m_clearImg, state == State::Clear);
  ShowAll(m_todayImg, state == State::Today);
}

void TownAttendanceEventPiece_UICtrl::PlayPD(VoidDelegate<> onEnd) {
  platform::StartRoutine(*this, co_reward(std::move(onEnd)));
}

Routine TownAttendanceEventPiece_UICtrl::co_reward(VoidDelegate<> onEnd) {
  return CoReward(platform::Ref<TownAttendanceEventPiece_UICtrl>(this), std::move(onEnd));
}

// ---- calendars ----------------------------------------------------------------------

void TownAttendanceBasic_UICtrl::initialize() { Initialize(*this); }
void TownAttendanceBasic_UICtrl::disable() { Release(*this); }
void TownAttendanceBasic_UICtrl::OpenUI() {
  platform::StartRoutine(*this, CoOpen(platform::Ref<TownAttendanceBasic_UICtrl>(this), 0));
}
void TownAttendanceBasic_UICtrl::onClickedClose() { Close(*this); }

void TownAttendanceEvent_UICtrl::initialize() { Initialize(*this); }
void TownAttendanceEvent_UICtrl::disable() { Release(*this); }
void TownAttendanceEvent_UICtrl::OpenUI(int eventUID) {
  platform::StartRoutine(*this, CoOpen(platform::Ref<TownAttendanceEvent_UICtrl>(this), eventUID));
}
void TownAttendanceEvent_UICtrl::onClickedClose() { Close(*this); }

void RegisterAttendanceTypes() {
  platform::ComponentRegistry::Register<TownAttendanceBasic_UICtrl>("TownAttendanceBasic_UICtrl");
  platform::ComponentRegistry::Register<TownAttendanceEvent_UICtrl>("TownAttendanceEvent_UICtrl");
  platform::ComponentRegistry::Register<TownAttendanceBasicPiece_UICtrl>("TownAttendanceBasicPiece_UICtrl");
  platform::ComponentRegistry::Register<TownAttendanceEventPiece_UICtrl>("TownAttendanceEventPiece_UICtrl");
}

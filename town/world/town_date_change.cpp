// The day change while the town is open: the waiting routine, the request
// and the procedure that shows the new day's screens.
#include <algorithm>
#include <chrono>
#include <memory>

#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/town_events.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/core/clock.h"
#include "platform/routine/scheduler.h"
#include "platform/runtime/runtime.h"
#include "town/world/town_mail_manager.h"
#include "town/world/town_manager.h"
#include "ui/common/cashback_popup.h"

namespace {

void ShowBusy() {
  if (ModalSystem::__IsExist()) ModalSystem::FW()->showING();
}
void HideBusy() {
  if (ModalSystem::__IsExist()) ModalSystem::FW()->hideING();
}

void ShowSystemError(PomeloREQError error, std::vector<MsgBoxButtonDetails> buttons) {
  MsgBox::Builder()
      .SetMessage("#ID_MSG_SYSTEM_ERR", LocArgs{LocValue(ToString(error))})
      .SetDetails(std::move(buttons))
      .Build();
}

// A flag that a screen's close, or the error box's button, clears.
using Waiting = std::shared_ptr<bool>;
Waiting NewWait() { return std::make_shared<bool>(true); }
std::function<void()> Clearer(const Waiting& waiting) {
  return [waiting] { *waiting = false; };
}
// Ends once the flag has cleared; tested at once, then every frame.
platform::Routine Until(Waiting waiting) {
  while (*waiting) co_yield platform::WaitNextFrame{};
}

// One check-in: the request under the busy indicator; its yes opens the
// attendance screen, its no the system error box. `waiting` clears when
// either has gone.
platform::Routine co_checkIn(TownDayScreen screen, std::int32_t uid, Waiting waiting) {
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr) {
    *waiting = false;
    co_return;
  }
  ShowBusy();
  const auto answered = [screen, uid, waiting](PomeloREQError error) {
    HideBusy();
    if (error == PomeloREQError::NONE) {
      TownContracts::DayScreens().Open(screen, uid, Clearer(waiting));
      return;
    }
    ShowSystemError(error, {MsgBoxButtonDetails("#ID_CONFIRM", VoidDelegate<>(Clearer(waiting)))});
  };
  platform::RoutineHandle call = CPomeloRPCHelper::CallFor(
      screen == TownDayScreen::AttendanceBasic ? req->CheckAttendanceBasic(answered)
                                               : req->CheckAttendanceEvent(uid, answered));
  co_yield call;
}

}  // namespace

void TownManager::StartCheckChangeDate() {
  if (!m_checkChangeDateCO.IsDone()) platform::StopRoutine(m_checkChangeDateCO);
  m_checkChangeDateCO = platform::StartRoutine(*this, co_checkChangeDate());
}

void TownManager::OnChangedDate(bool updated) {
  if (!updated) {
    StartCheckChangeDate();
    return;
  }
  if (!m_procChangeDateCO.IsDone()) return;
  m_procChangeDateCO = platform::StartRoutine(*this, co_procChangeDate());
}

platform::Routine TownManager::co_checkChangeDate() {
  // Real seconds, whatever the game's time scale; a stamp already past
  // resumes on the next frame.
  const auto now = std::chrono::floor<std::chrono::seconds>(platform::Time::UtcNow());
  const platform::UtcStamp stamp = PomeloGame::__IsExist() ? PomeloGame::MyUserInfo().ChangeDateStamp : now;
  const double seconds = std::max<double>(0.0, static_cast<double>((stamp - now).count()));
  co_yield platform::WaitForSecondsRealtime{seconds};
  m_checkChangeDateCO = platform::RoutineHandle();
  if (m_onPreChangeDate) m_onPreChangeDate();
  // The screens open over the town (options, the ready popups) hear it too.
  CTownEvents::OnPreChangeDate().Raise();
  RequestCheckChangeDate();
}

void TownManager::RequestCheckChangeDate() {
  if (s_requestingChangeDate) return;
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr) return;
  s_requestingChangeDate = true;
  ShowBusy();
  CPomeloRPCHelper::Call(req->CheckChangeDate([](PomeloREQError error) {
    s_requestingChangeDate = false;
    HideBusy();
    if (!IsExist()) return;
    if (error == PomeloREQError::NONE) {
      Inst()->OnChangedDate(true);
    } else if (error == PomeloREQError::NOT_YET_CHANGE_DATE) {
      // The answer has stored the next stamp: the wait starts over from it.
      Inst()->OnChangedDate(false);
    } else {
      ShowSystemError(error, {MsgBoxButtonDetails("#ID_QUIT", VoidDelegate<>([] {
                                                    if (platform::Runtime* rt = platform::Runtime::Current()) rt->Quit();
                                                  })),
                              MsgBoxButtonDetails("#ID_RETRY", VoidDelegate<>([] { RequestCheckChangeDate(); }))});
    }
  }));
}

platform::Routine TownManager::co_procChangeDate() {
  // The screens wait for the town to be the player's again: no popup, no
  // panel, no district change.
  do {
    co_yield platform::WaitNextFrame{};
  } while (!IsMainAction());
  TownNewsLock();
  ITownDayScreens& screens = TownContracts::DayScreens();
  // One flag for every wait, set again before each: locals with destructors
  // stay out of the loop bodies of a routine.
  const Waiting waiting = NewWait();

  if (screens.IsDue(TownDayScreen::AttendanceBasic, 0)) {
    *waiting = true;
    co_yield co_checkIn(TownDayScreen::AttendanceBasic, 0, waiting);
    co_yield Until(waiting);
  }
  if (PomeloGame::__IsExist()) {
    m_dayEventUids.clear();
    for (const auto& [key, event] : PomeloGame::MyUserInfo().AttendanceEvents) m_dayEventUids.push_back(event.m_uid);
    for (std::size_t i = 0; i < m_dayEventUids.size(); ++i) {
      const std::int32_t uid = m_dayEventUids[i];
      if (!screens.IsDue(TownDayScreen::AttendanceEvent, uid)) continue;
      *waiting = true;
      co_yield co_checkIn(TownDayScreen::AttendanceEvent, uid, waiting);
      co_yield Until(waiting);
    }
  }
  // Only a player with a club is asked about the club event's tip.
  if (PomeloGame::__IsExist() && PomeloGame::MyClubInfo().ClubID != 0 &&
      screens.IsDue(TownDayScreen::ClubEventTip, 0)) {
    *waiting = true;
    screens.Open(TownDayScreen::ClubEventTip, 0, Clearer(waiting));
    co_yield Until(waiting);
  }
  if (screens.IsDue(TownDayScreen::SeasonPassGuide, 0)) {
    *waiting = true;
    screens.Open(TownDayScreen::SeasonPassGuide, 0, Clearer(waiting));
    co_yield Until(waiting);
  }
  co_yield PomeloCashback_UICtrl::__Co_OpenOnce();
  if (screens.IsDue(TownDayScreen::ExchangeEvent, 0)) {
    *waiting = true;
    screens.Open(TownDayScreen::ExchangeEvent, 0, Clearer(waiting));
    co_yield Until(waiting);
  }
  if (TownMailManager::IsExist()) {
    *waiting = true;
    TownMailManager::Ext()->PullMail([waiting](bool) { *waiting = false; });
    co_yield Until(waiting);
  } else {
    OpalLog::Warning("[Town] no mail manager in the town; the new day's mail is not pulled");
  }

  TownNewsUnlock();
  m_procChangeDateCO = platform::RoutineHandle();
  RaisePostChangeDate();
  CTownEvents::OnPostChangeDate().Raise();
  StartCheckChangeDate();
}

/*
 * Sends attendance check-ins and opens their calendars one after another, for the enter-town
 * sequence and for viewing. Calendars report through callbacks, so the routines here raise a
 * shared flag, open one and wait frame by frame until the close callback lowers it. The check-in
 * routine itself ends once its calendar has been asked for, not when it closes; a caller that
 * needs the close relies on the callback. For that reason the failure paths call it as well.
 */
#include "progression/daily/attendance_steps.h"

#include <memory>
#include <vector>

#include "framework/app/core/opal_app.h"
#include "framework/app/ui/modal/msg_box.h"
#include "game/boot/town_logic.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/pomelo_rpc.h"
#include "progression/daily/attendance_calendar.h"
#include "town/world/town_manager.h"
#include "town/world/town_menu.h"
#include "ui/common/screen_ops.h"

using namespace pomelo_screen;
using platform::Routine;

namespace {

void NewsLock(bool on) {
  if (!TownManager::IsExist()) return;
  if (on) {
    TownManager::Inst()->TownNewsLock();
  } else {
    TownManager::Inst()->TownNewsUnlock();
  }
}

Routine CoUntil(std::shared_ptr<bool> waiting) {
  while (*waiting) co_yield platform::WaitNextFrame{};
}

// Every event whose check-in is open, one after the other.
Routine CoEvents(std::function<void()> closed) {
  // The ids are copied first, because the user's state can change while the routine waits, and
  // iterating the map across a wait could then break.
  std::vector<int> uids;
  if (PomeloGame::__IsExist()) {
    for (const auto& [uid, event] : PomeloGame::MyUserInfo().AttendanceEvents) uids.push_back(uid);
  }
  const auto waiting = std::make_shared<bool>(false);
  const std::function<void()> release = [waiting] { *waiting = false; };
  // The waits are named outside the loop: no local with a destructor lives
  // in a routine's loop body.
  Routine step;
  Routine until;
  for (std::size_t i = 0; i < uids.size(); ++i) {
    // Asked again right before each request; an event no longer open is passed over with the flag
    // still down.
    if (!TownAttendanceUI::__IsAutoAvailableEvent(uids[i])) continue;
    *waiting = true;
    step = TownAttendanceSteps::co_checkInAndOpen(true, uids[i], release);
    co_yield std::move(step);
    until = CoUntil(waiting);
    co_yield std::move(until);
  }
  if (closed) closed();
}

bool AnyEventDue() {
  if (!PomeloGame::__IsExist()) return false;
  for (const auto& [uid, event] : PomeloGame::MyUserInfo().AttendanceEvents) {
    if (TownAttendanceUI::__IsAutoAvailableEvent(uid)) return true;
  }
  return false;
}

Routine CoViewAll(std::function<void()> onEnd) {
  if (TownManager::IsExist()) {
    TownManager::Inst()->TownNewsLock();
    TownManager::Inst()->LockMainAction();
  }
  // The flag is up before the calendar is asked for: a spawn that fails may call back at once, and
  // raising the flag afterwards would leave the wait without an end.
  const auto waiting = std::make_shared<bool>(true);
  const VoidDelegate<> release([waiting] { *waiting = false; });
  TownAttendanceUI::OpenBasicUI(false, release);
  Routine until = CoUntil(waiting);
  co_yield std::move(until);
  std::vector<int> uids;
  if (PomeloGame::__IsExist()) {
    for (const auto& [uid, event] : PomeloGame::MyUserInfo().AttendanceEvents) uids.push_back(uid);
  }
  for (std::size_t i = 0; i < uids.size(); ++i) {
    *waiting = true;
    TownAttendanceUI::OpenEventUI(uids[i], false, release);
    until = CoUntil(waiting);
    co_yield std::move(until);
  }
  if (TownManager::IsExist()) {
    TownManager::Inst()->TownNewsUnlock();
    TownManager::Inst()->UnlockMainAction();
  }
  if (onEnd) onEnd();
}

}  // namespace

void TownAttendanceSteps::OpenForViewing(std::function<void()> onEnd) { OpalApp::RunCo(CoViewAll(std::move(onEnd))); }

Routine TownAttendanceSteps::co_checkInAndOpen(bool isEvent, int uid, std::function<void()> closed) {
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr) {
    if (closed) closed();
    co_return;
  }
  const auto answered = std::make_shared<bool>(false);
  // Starts as a failure, so an operation that ends without calling back opens no calendar. Such an
  // end also skips the box and goes straight to `closed`.
  const auto error = std::make_shared<PomeloREQError>(PomeloREQError::Unknown);
  ShowBusy();
  {
    const auto done = [answered, error](PomeloREQError e) {
      *answered = true;
      *error = e;
    };
    Routine op = isEvent ? req->CheckAttendanceEvent(uid, done) : req->CheckAttendanceBasic(done);
    Routine waiting = AwaitOperation(std::move(op), answered);
    co_yield std::move(waiting);
  }
  HideBusy();
  if (*error != PomeloREQError::NONE) {
    if (*answered) {
      MsgBox::Builder()
          .SetMessage("#ID_MSG_SYSTEM_ERR", LocArgs{LocValue(ToString(*error))})
          .SetDetails({MsgBoxButtonDetails("#ID_CONFIRM", VoidDelegate<>([closed] {
                                             if (closed) closed();
                                           }))})
          .Build();
    } else if (closed) {
      closed();
    }
    co_return;
  }
  // Taken before the calendar is asked for, because `onClose` may run at once when none can be
  // made; the unlock then still follows the lock.
  NewsLock(true);
  const VoidDelegate<> onClose([closed] {
    NewsLock(false);
    if (closed) closed();
  });
  if (isEvent) {
    TownAttendanceUI::OpenEventUI(uid, true, onClose);
  } else {
    TownAttendanceUI::OpenBasicUI(true, onClose);
  }
}

void TownAttendanceSteps::InstallEnterTownSteps() {
  using Step = CEnterTownSequence::Step;
  // An existing hook is kept, so calling this again changes nothing. Each hook pairs a test of
  // whether a check-in is due with a run that hands its routine to the app and reports through
  // `closed`.
  if (CEnterTownSequence::HookOf(Step::AttendanceBasic) == nullptr) {
    CEnterTownSequence::SetHook(Step::AttendanceBasic,
                                {[] { return TownAttendanceUI::__IsAutoAvailableBasic(); },
                                 [](std::function<void()> closed) {
                                   OpalApp::RunCo(co_checkInAndOpen(false, 0, std::move(closed)));
                                 }});
  }
  if (CEnterTownSequence::HookOf(Step::AttendanceEvent) == nullptr) {
    CEnterTownSequence::SetHook(Step::AttendanceEvent,
                                {[] { return AnyEventDue(); },
                                 [](std::function<void()> closed) { OpalApp::RunCo(CoEvents(std::move(closed))); }});
  }
}

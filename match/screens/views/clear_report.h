#pragma once
// What the success views share around their clear report: the error box
// after a failed report, the reward panel's close that cuts the
// remaining-turn bonus short, and the wait behind the busy indicator until
// the report is answered or given up. The views keep their own flags; these
// only act on them, so each view's sequence still reads top to bottom.
#include <functional>

#include "match/screens/views/stage_error_box.h"
#include "net/protocol/pomelo_req_error.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/routine/scheduler.h"
#include "ui/common/screen_ops.h"

namespace pomelo_screen {

// The box after a failed clear report. A report worth sending again offers
// "#ID_RETRY", which calls the view's `RetryClearReport`; any other offers
// "#ID_CONFIRM", which calls `AbandonClearReport` (the way out is the town).
template <class View>
void ShowClearReportError(const char* request, PomeloREQError code, bool retriable, const platform::Ref<View>& self) {
  if (retriable) {
    ShowStageErrorBox(request, code, {{"#ID_RETRY", [self] {
                                         if (View* view = Live(self)) view->RetryClearReport();
                                       }}});
  } else {
    ShowStageErrorBox(request, code, {{"#ID_CONFIRM", [self] {
                                         if (View* view = Live(self)) view->AbandonClearReport();
                                       }}});
  }
}

// Stops the bonus's routine and its board skills. False when the bonus had
// ended already, so a late close of the reward panel starts nothing.
bool CutBonus(platform::RoutineHandle& bonus, platform::RoutineHandle& boardSkills);

// Shows the busy indicator and waits until the report is answered or given
// up; the caller hides it. Both flags belong to the view that runs this.
platform::Routine AwaitClearReport(const bool& received, const bool& abandoned);

// The hand-over runs once per won stage: true (and one more counted in
// `count`) the first time, false after.
bool BeginHandOver(bool& begun, int& count);

// The hand-over's wait for the report. A report given up for good hides
// the busy indicator and takes the player to the town, where the next
// login sets things straight; `leaving` runs first, for the view's own
// step and what it lets go of. The caller goes on only when `received`.
platform::Routine AwaitClearReportOrLeave(const bool& received, const bool& abandoned, std::function<void()> leaving);

}  // namespace pomelo_screen

#pragma once
// The start, success and fail views of the three turn-limited view sets.
// The start view plays the opening (regular_start_view.h); the success and
// fail views here learn when their binders can be wired (the main view's
// prepare callback) and keep what the mode reported. The regular result
// and retry screens build on these classes.
#include <string>

#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/delegates.h"
#include "match/modes/match_mode_views.h"
#include "match/modes/weekly_challenge.h"
#include "match/screens/views/match_regular_main_view.h"
#include "match/screens/views/regular_start_view.h"  // IWYU pragma: export
#include "platform/routine/routine.h"
#include "platform/routine/scheduler.h"

// The success view of a family: it answers the success contract only.
template <class Self, class Main>
class CMatchRegularSuccessView : public OpalSingletonBehaviour<Self>, public IMatchWeeklyViewSuccess {
 public:
  void SucceedMatch() override;
  void SetGoalClear(bool isGoalClear) override { m_goalClear = isGoalClear; }
  void SetFinalScore(const std::string& finalScore) override { m_finalScore = finalScore; }
  int PreparedCount() const { return m_prepared; }
  int Successes() const { return m_successes; }
  bool GoalClear() const { return m_goalClear; }
  const std::string& FinalScore() const { return m_finalScore; }

 protected:
  void setup() override {
    if (Main* main = Main::Ext()) main->PushOnPrepareUI([this] { ++m_prepared; });
  }

 private:
  bool m_goalClear = false;
  std::string m_finalScore;
  int m_prepared = 0;
  int m_successes = 0;
};

// The fail view of a family: it answers the fail contract only.
template <class Self, class Main>
class CMatchRegularFailView : public OpalSingletonBehaviour<Self>, public IMatchModeViewFail {
 public:
  void FailedMatch() override { ++m_fails; }
  void Abort() override { ++m_aborts; }
  int PreparedCount() const { return m_prepared; }
  int Fails() const { return m_fails; }
  int Aborts() const { return m_aborts; }

 protected:
  void setup() override {
    if (Main* main = Main::Ext()) main->PushOnPrepareUI([this] { ++m_prepared; });
  }

 private:
  int m_prepared = 0;
  int m_fails = 0;
  int m_aborts = 0;
};

// The board quits once the stage is cleared.
platform::Routine Co_QuitAfterClear();

template <class Self, class Main>
void CMatchRegularSuccessView<Self, Main>::SucceedMatch() {
  ++m_successes;
  platform::StartRoutine(*this, Co_QuitAfterClear());
}


// The regular success view and the fail views with their screens.
#include "match/screens/views/basic_success_view.h"  // IWYU pragma: export
#include "match/screens/views/weekly_success_view.h"  // IWYU pragma: export
#include "match/screens/views/witch_success_view.h"  // IWYU pragma: export
#include "match/screens/views/regular_fail_view.h"  // IWYU pragma: export

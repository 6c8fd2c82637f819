#pragma once
// The success view of the weekly challenge: the clear report with the
// week's score list (kept in the outbox until the server has it), the clear
// banner without stars, the result screen with the final score and the
// figure, and the ways out (Next to the regular ready popup, Town to the
// town). There is no remaining-turn bonus (the week ends when no turn is
// left), no reward flight, no popup and no extra reward: the button the
// screen cannot fill stays hidden. A report the server refused leaves the
// player a way back to the town.
#include <string>

#include "match/screens/views/clear_banner.h"
#include "match/screens/views/match_regular_views.h"

class MatchRegularView_WeeklyChallenge_Success final
    : public CMatchRegularSuccessView<MatchRegularView_WeeklyChallenge_Success, MatchRegularView_WeeklyChallenge_Main> {
 public:
  enum class Step { Idle, Reporting, HandOver, Result, Leaving };

  // ---- IMatchModeViewSuccess ----
  void SucceedMatch() override;

  // ---- buttons ----
  void onClickedClearUI_Close();
  void onClickedResultUI_Next();
  void onClickedResultUI_Town();
  // The error box's confirm after a refused report: the town.
  void AbandonClearReport();

  Step CurrentStep() const { return m_step; }
  bool RecvClearMatch() const { return m_recvClearMatch; }
  int Banners() const { return m_banner.Opened(); }

 protected:
  void setup() override;

 private:
  void onPrepareUI();
  platform::Routine co_requestClear();
  platform::Routine co_waitClearMatch();
  void setupResultUI();
  platform::Routine co_showResultUI();
  platform::Routine co_closeResultUI();
  platform::Routine co_next();
  platform::Routine co_town();

  bool m_recvClearMatch = true;
  bool m_reportAbandoned = false;
  bool m_handOverBegun = false;
  bool m_leaving = false;
  Step m_step = Step::Idle;
  CStarlessClearBanner m_banner;
};

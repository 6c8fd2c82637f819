/*
 * Runs the banner as two routines, one that plays the opening and then the loop, and one that
 * plays the closing and then calls back. The button, the scheduled call and a missing banner all
 * go through Close, where m_closing lets one closing start. That flag is not cleared again, so one
 * object serves one banner.
 */
#include "match/screens/views/clear_banner.h"

#include <utility>

#include "match/logic/match_game.h"
#include "ui/common/screen_ops.h"

void CStarlessClearBanner::Open(platform::Component& host, MatchStageClearUI* clear, std::function<void()> closed) {
  m_host = &host;
  m_banner = clear;
  m_closed = std::move(closed);
  if (clear == nullptr) {
    Close();
    return;
  }
  ++m_opened;
  clear->GetGameObject().SetActive(true);
  // The close is scheduled at once; the button may close the banner before.
  // The call runs only while the host, which holds this banner, lives.
  platform::RoutineScheduler::Current()->Invoke(host, MatchGame::ClearLength, [host = m_host, this] {
    if (pomelo_screen::Live(host) != nullptr) Close();
  });
  m_openCO = platform::StartRoutine(host, co_open());
}

platform::Routine CStarlessClearBanner::co_open() {
  co_yield pomelo_screen::ReplayAndWait(m_banner->m_openPD);
  if (MatchStageClearUI* b = pomelo_screen::Live(m_banner)) {
    if (platform::PlayableDirector* loop = pomelo_screen::Live(b->m_loopPD)) loop->Play();
  }
  m_openCO = {};
}

void CStarlessClearBanner::Close() {
  platform::Component* host = pomelo_screen::Live(m_host);
  if (m_closing || host == nullptr) return;
  m_closing = true;
  // An opening still waiting on its animation would otherwise resume later and start the loop
  // during the close.
  if (IsRunning(m_openCO)) platform::StopRoutine(m_openCO);
  m_openCO = {};
  m_closeCO = platform::StartRoutine(*host, co_close());
}

platform::Routine CStarlessClearBanner::co_close() {
  if (MatchStageClearUI* clear = pomelo_screen::Live(m_banner)) {
    if (platform::CanvasGroup* group = clear->CanvasGroup()) group->SetInteractable(false);
    co_yield pomelo_screen::ReplayAndWait(clear->m_closePD);
    if (MatchStageClearUI* b = pomelo_screen::Live(m_banner)) {
      // Input is restored before hiding, so a later showing is not left unpressable.
      if (platform::CanvasGroup* group = b->CanvasGroup()) group->SetInteractable(true);
      b->GetGameObject().SetActive(false);
    }
  }
  // Reached even when the banner is gone, so the view still goes on.
  if (m_closed) m_closed();
}

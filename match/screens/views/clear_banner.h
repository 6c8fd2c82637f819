#pragma once
// The clear banner of the success views that show no stars (the weekly
// challenge and the witch world). It opens when the stage is won and closes
// once: by its button or by the close scheduled `ClearLength` after it
// opened, whichever comes first. When its close animation has played, the
// view goes on through `closed`.
#include <functional>

#include "match/screens/hud/match_stage_clear.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/routine/scheduler.h"

class CStarlessClearBanner {
 public:
  // Runs the banner on `host` (its routines and scheduled close stop with
  // it). Without a banner the close, and so `closed`, comes at once.
  void Open(platform::Component& host, MatchStageClearUI* clear, std::function<void()> closed);
  // The first call closes; later ones, and the scheduled close, do nothing.
  void Close();
  int Opened() const { return m_opened; }

 private:
  platform::Routine co_open();
  platform::Routine co_close();

  platform::Ref<platform::Component> m_host;
  platform::Ref<MatchStageClearUI> m_banner;
  std::function<void()> m_closed;
  platform::RoutineHandle m_openCO, m_closeCO;
  bool m_closing = false;
  int m_opened = 0;
};

/*
 * Hands four UI components to the main view, each from its own setup through RegisterWith, which
 * calls the bind method it is given. Some also cache a component of their own game object in
 * initialize.
 */
#include "match/screens/views/favor_mission_binders.h"

#include "match/screens/views/favor_mission_main_view.h"

namespace {
// A missing view has already logged its error in `Ext`.
template <class Binder>
void RegisterWith(Binder& binder, void (MatchTimeScoreView_FM_Main::*bind)(Binder&)) {
  // Without a view the binding is skipped and not tried again here.
  if (MatchTimeScoreView_FM_Main* view = MatchTimeScoreView_FM_Main::Ext()) (view->*bind)(binder);
}
}  // namespace

void MatchTimeScore_MainUI_FM::initialize() { m_animator = GetGameObject().GetComponent<platform::Animator>(); }
void MatchTimeScore_MainUI_FM::setup() { RegisterWith(*this, &MatchTimeScoreView_FM_Main::BindMainUI); }
// The view is looked up afresh rather than kept from setup, so a missing one just means no
// preparation.
void MatchTimeScore_MainUI_FM::prepare() {
  if (MatchTimeScoreView_FM_Main* view = MatchTimeScoreView_FM_Main::Ext()) view->OnPrepareUI();
}

void MatchTimeScore_MissionUI_FM::setup() { RegisterWith(*this, &MatchTimeScoreView_FM_Main::BindMissionUI); }

// The canvas group is taken from this same object, not from its children.
void MatchTimeScore_ResultUI_FM::initialize() { m_canvasGroup = GetGameObject().GetComponent<platform::CanvasGroup>(); }
void MatchTimeScore_ResultUI_FM::setup() { RegisterWith(*this, &MatchTimeScoreView_FM_Main::BindResultUI); }

void MatchTimeScore_StageFailUI_FM::initialize() {
  m_canvasGroup = GetGameObject().GetComponent<platform::CanvasGroup>();
}
void MatchTimeScore_StageFailUI_FM::setup() { RegisterWith(*this, &MatchTimeScoreView_FM_Main::BindStageFailUI); }

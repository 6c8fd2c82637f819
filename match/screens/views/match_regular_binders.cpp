/*
 * Connects each interface binder to the main view of its stage kind. In set-up a binder passes
 * itself to the matching Bind method of the Basic, Witch or WeeklyChallenge view, and the three
 * main binders later call OnPrepareUI on the same view. Binders that keep a canvas group look it
 * up in the earlier initialize step, so the view receives them with it already filled in. The two
 * closing helpers at the end switch buttons and text and skip missing ones.
 */
#include "match/screens/views/match_regular_binders.h"

#include "match/screens/views/match_regular_main_view.h"

namespace {
// Each binder reaches its view through the view's `Ext`; a missing view
// has already logged its error there.
template <class View, class Binder, class Bind>
void RegisterWith(Binder& binder, Bind bind) {
  if (View* view = View::Ext()) (view->*bind)(binder);
}

template <class Binder>
void KeepCanvasGroup(Binder& binder) {
  // The lookup is on the binder's own object, not its children. The template keyword is required
  // because the object's type depends on Binder.
  binder.m_canvasGroup = binder.GetGameObject().template GetComponent<platform::CanvasGroup>();
}
}  // namespace

void MatchRegular_MainUI_Basic::setup() {
  RegisterWith<MatchRegularView_Basic_Main>(*this, &MatchRegularView_Basic_Main::BindMainUI);
}
void MatchRegular_MainUI_Basic::prepare() {
  // Only the main binder makes this call, so the view gets one signal per screen however many
  // binders register with it.
  if (auto* view = MatchRegularView_Basic_Main::Ext()) view->OnPrepareUI();
}
void MatchRegular_MainUI_Witch::setup() {
  RegisterWith<MatchRegularView_Witch_Main>(*this, &MatchRegularView_Witch_Main::BindMainUI);
}
void MatchRegular_MainUI_Witch::prepare() {
  if (auto* view = MatchRegularView_Witch_Main::Ext()) view->OnPrepareUI();
}
void MatchRegular_MainUI_WeeklyChallenge::setup() {
  RegisterWith<MatchRegularView_WeeklyChallenge_Main>(*this, &MatchRegularView_WeeklyChallenge_Main::BindMainUI);
}
void MatchRegular_MainUI_WeeklyChallenge::prepare() {
  if (auto* view = MatchRegularView_WeeklyChallenge_Main::Ext()) view->OnPrepareUI();
}

void MatchRegular_MissionUI_Basic::setup() {
  RegisterWith<MatchRegularView_Basic_Main>(*this, &MatchRegularView_Basic_Main::BindMissionUI);
}
void MatchRegular_MissionUI_Witch::setup() {
  RegisterWith<MatchRegularView_Witch_Main>(*this, &MatchRegularView_Witch_Main::BindMissionUI);
}
void MatchRegular_MissionUI_WeeklyChallenge::setup() {
  RegisterWith<MatchRegularView_WeeklyChallenge_Main>(*this, &MatchRegularView_WeeklyChallenge_Main::BindMissionUI);
}

// Defined on the shared base, so the regular and weekly binders inherit it and override only
// setup.
void StageGoldResultUIWidgets::initialize() { KeepCanvasGroup(*this); }
void MatchRegular_ResultUI_Basic::setup() {
  RegisterWith<MatchRegularView_Basic_Main>(*this, &MatchRegularView_Basic_Main::BindResultUI);
}
void MatchRegular_ResultUI_Witch::initialize() { KeepCanvasGroup(*this); }
void MatchRegular_ResultUI_Witch::setup() {
  RegisterWith<MatchRegularView_Witch_Main>(*this, &MatchRegularView_Witch_Main::BindResultUI);
}
void MatchRegular_ResultUI_WeeklyChallenge::setup() {
  RegisterWith<MatchRegularView_WeeklyChallenge_Main>(*this, &MatchRegularView_WeeklyChallenge_Main::BindResultUI);
}

void StageFailUIWidgets::initialize() { KeepCanvasGroup(*this); }
void MatchRegular_StageFailUI_Basic::setup() {
  RegisterWith<MatchRegularView_Basic_Main>(*this, &MatchRegularView_Basic_Main::BindStageFailUI);
}
void MatchRegular_StageFailUI_Witch::initialize() { KeepCanvasGroup(*this); }
void MatchRegular_StageFailUI_Witch::setup() {
  RegisterWith<MatchRegularView_Witch_Main>(*this, &MatchRegularView_Witch_Main::BindStageFailUI);
}
void MatchRegular_StageFailUI_WeeklyChallenge::setup() {
  RegisterWith<MatchRegularView_WeeklyChallenge_Main>(*this,
                                                     &MatchRegularView_WeeklyChallenge_Main::BindStageFailUI);
}

// With withNext false the next button keeps its present state; it is not disabled.
// SetEnable(false) followed by SetEnable(true, false) leaves next locked and town usable. The
// extra-reward button is not touched either way.
void CloseUI::SetEnable(bool enable, bool withNext) const {
  if (withNext) {
    if (platform::Button* next = m_nextBtn.Get()) next->SetInteractable(enable);
  }
  if (platform::Button* town = m_townBtn.Get()) town->SetInteractable(enable);
}

// Switches whole objects on or off, so the prompt and the button disappear rather than just
// refusing taps.
void CTouchCloseUI::SetActive(bool active) const {
  if (platform::Text* text = TouchText.Get()) text->GetGameObject().SetActive(active);
  if (platform::Button* button = CloseBtn.Get()) button->GetGameObject().SetActive(active);
}

#include "app/match_links.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "match/logic/match_game.h"
#include "match/screens/hud/match_booster_bar.h"
#include "match/screens/views/basic_success_view.h"
#include "match/screens/views/match_regular_main_view.h"
#include "match/screens/views/regular_start_view.h"
#include "story/cutscene/match_opening_scene_mgr.h"
#include "story/tutorial/board_steps.h"
#include "story/tutorial/tutorial_mgr.h"

namespace {

// The opening scene joins the start view of the running stage's view.
template <class StartView>
bool BindOpening(MatchOpeningSceneMgr& mgr) {
  if (!StartView::IsExist()) return false;
  StartView::Ext()->BindWitchSceneMgr(&mgr);
  return true;
}

// One bridge per start view: the tutorial keeps plain listener pointers,
// and a bridge lives exactly as long as its registration.
class CStartTutorialBridge final : public ITutorialEventListener {
 public:
  explicit CStartTutorialBridge(IMatchStartTutorialListener* view) : m_view(view) {}
  void OnPrePlay(TutorialID) override {}
  void OnPlay(TutorialID) override { m_view->OnTutorialPlay(); }
  void OnClose(TutorialID) override { m_view->OnTutorialClose(); }
  IMatchStartTutorialListener* View() const { return m_view; }

 private:
  IMatchStartTutorialListener* m_view;
};

class CMatchStartTutorial final : public IMatchStartTutorial {
 public:
  void AddListener(IMatchStartTutorialListener* listener) override {
    m_bridges.push_back(std::make_unique<CStartTutorialBridge>(listener));
    if (TutorialMgr::__IsExist()) TutorialMgr::FW()->AddListener(m_bridges.back().get());
  }
  void RemoveListener(IMatchStartTutorialListener* listener) override {
    const auto it = std::find_if(m_bridges.begin(), m_bridges.end(),
                                 [listener](const auto& bridge) { return bridge->View() == listener; });
    if (it == m_bridges.end()) return;
    if (TutorialMgr::__IsExist()) TutorialMgr::FW()->RemoveListener(it->get());
    m_bridges.erase(it);
  }
  bool PlayStartMatch() override {
    return TutorialMgr::__IsExist() && TutorialMgr::FW()->Play(TutorialKind::START_MATCH);
  }

 private:
  std::vector<std::unique_ptr<CStartTutorialBridge>> m_bridges;
};

}  // namespace

void InstallMatchLinks() {
  IMatchStartTutorial::Set(std::make_unique<CMatchStartTutorial>());
  // The board tutorial's passive-booster steps place their booster through
  // the regular stage's main view.
  MatchOpeningSceneMgr::__RegisterWithStartView = [](MatchOpeningSceneMgr& mgr) {
    switch (MatchGame::ViewType()) {
      case MatchViewType::BASIC: return BindOpening<MatchRegularView_Basic_Start>(mgr);
      case MatchViewType::WITCH: return BindOpening<MatchRegularView_Witch_Start>(mgr);
      case MatchViewType::WEEKLY_CHALLENGE: return BindOpening<MatchRegularView_WeeklyChallenge_Start>(mgr);
      case MatchViewType::FAVOR_MISSION: break;
    }
    return false;
  };
  Tutorial_MatchBoosterPassive::__ApplyPassiveBooster = [](int kind, std::vector<CPoint>* cells) {
    if (MatchRegularView_Basic_Main::IsExist()) {
      MatchRegularView_Basic_Main::Ext()->DoPassiveBooster(static_cast<PointKind>(kind), cells);
    }
  };
  // A booster's slot on the bar opens once its first-use step has been
  // reached (playing or done).
  MatchBoosterActive_UICtrl::__IsBoosterReached = [](PointKind kind) {
    return TutorialMgr::GetState(kind) != TutorialState::NONE;
  };
  // The result screen hides Next while the next stage's district-unlock
  // step waits: that step plays in the town.
  StageResultHooks::__HasPendingDistrictTutorial = [](int stage) {
    std::optional<TutorialMgr::CStartTownDistrictInfo> info;
    return TutorialMgr::TryGetStartTownDistrictInfo(stage, info) && info.has_value();
  };
}

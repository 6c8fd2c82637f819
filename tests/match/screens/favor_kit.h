/*
 * Opens a time score stage in its favour-mission view and fills the real binders with bare widgets
 * made in code, so a test can read and drive the interface without loading its scene. The
 * constructor resets TownGame's static state and chooses the character; changes to that choice or
 * to `beforeStage` belong between construction and Open. MakeScreens comes after Open, because its
 * binders register with the view the stage made. Main and Mode look that view up afresh at each
 * call, so they follow the stage as it comes and goes.
 */
#pragma once
// A favour mission under test: the shipped stage in the time score mode
// with the real favour-mission views, the scripted server behind the
// protocol facade, and the interface binders made in code. Knows nothing
// of the test framework.
#include <string>
#include <vector>

#include <map>

#include "game/shell/full_set_manager.h"
#include "game/shell/town_game.h"
#include "match/screens/views/favor_mission_binders.h"
#include "match/screens/views/favor_mission_main_view.h"
#include "match/screens/views/favor_mission_result_views.h"
#include "match/screens/views/favor_mission_start_view.h"
#include "tests/match/screens/result_kit.h"

namespace favor_kit {

// Plain pointers into objects the world owns. They dangle once the town replaces the stage, so a
// test that reads a popup after that must hold a platform::Ref instead.
struct CFavorScreens {
  MatchTimeScore_MainUI_FM* hud = nullptr;
  MatchTimeScore_MissionUI_FM* mission = nullptr;
  MatchTimeScore_ResultUI_FM* result = nullptr;
  MatchTimeScore_StageFailUI_FM* fail = nullptr;
};

class CFavorStage : public result_kit::CResultStage {
 public:
  static constexpr int kFeverLevels = 5;
  // Also bounds the combo level a test may pass: level 2 takes pool 3, the last of the four.
  static constexpr int kComboTemplates = 4;

  // `abilities`: the summed abilities of the player's completed costume
  // sets (one set of one owned piece carries them).
  CFavorStage(int seconds, int clearScore, std::map<PomeloAbility, float> abilities = {})
      : CResultStage(modes_kit::TimeScoreStage(seconds, clearScore), false, MatchViewType::FAVOR_MISSION,
                     [this](platform::GameObject& fw) { World().AddComponent<FullSetManager>(fw); }) {
    // TownGame's state is static and outlives a stage, so it is cleared before the mission is
    // chosen and again in the destructor.
    TownGame::__Reset();
    TownGame::FavorMissionKind = static_cast<NPCKind>(3);
    // Captures `abilities` by value because the hook runs after the constructor has returned. A
    // test that assigns its own `beforeStage` replaces this hook, and the costume set goes with
    // it.
    beforeStage = [this, abilities] {
      if (abilities.empty()) return;
      CPersistentFullSetData set;
      set.m_setID = 3;
      set.m_items = {77};
      for (const auto& [ability, value] : abilities) set.m_abilities.push_back({ability, value});
      PersistentFullSetTable table;
      table.m_datas = {set};
      FullSetManager::FW()->Build(table);
      // Item 77 is the set's only piece, so adding it completes the set. Build goes first, so the
      // manager knows the set when the piece arrives.
      FullSetManager::FW()->AddItem(77);
    };
  }
  ~CFavorStage() { TownGame::__Reset(); }

  MatchTimeScoreView_FM_Main* Main() const { return MatchTimeScoreView_FM_Main::Ext(); }
  // Null while no favour-mission view exists, so callers can poll it during loading.
  MatchTimeScoreMode* Mode() const { return Main() != nullptr ? Main()->Mode() : nullptr; }

  platform::PlayableDirector& Director(const std::string& name, platform::GameObject* parent, double seconds) {
    auto& d = Element<platform::PlayableDirector>(name, parent);
    d.m_duration = seconds;
    return d;
  }

  std::vector<platform::Ref<platform::GameObject>> Objects(const std::string& prefix, int count,
                                                           platform::GameObject* parent) {
    std::vector<platform::Ref<platform::GameObject>> out;
    for (int i = 0; i < count; ++i) {
      platform::GameObject& o = World().CreateObject(prefix + std::to_string(i));
      World().SetParent(o, parent, false);
      // Segments start dark, so one found lit was lit by the view.
      o.SetActive(false);
      out.emplace_back(&o);
    }
    return out;
  }

  // The four binders, registered and prepared as the interface scene's
  // auto control would; the popups start hidden.
  CFavorScreens MakeScreens() {
    CFavorScreens w;
    auto& hud = Element<MatchTimeScore_MainUI_FM>("MainUI");
    platform::GameObject* h = &hud.GetGameObject();
    hud.m_remainMinText = &Element<platform::Text>("Min", h);
    hud.m_remainSecText = &Element<platform::Text>("Sec", h);
    hud.m_remainMSText = &Element<platform::Text>("MS", h);
    hud.m_remainProgess = &Element<platform::Image>("TimeBar", h);
    hud.m_remainProgessOver = &Element<platform::Image>("OverBar", h);
    hud.m_assistGoalText = &Element<platform::Text>("Assist", h);
    hud.m_chargePD = &Director("Charge", h, 0.5);
    hud.m_feverLevelObj = Objects("Fever", kFeverLevels, h);
    hud.m_feverFocusLevelObj = Objects("FeverFocus", kFeverLevels, h);
    hud.m_doFeverPD = &Director("DoFever", h, 0.5);
    hud.m_feverTimeOutPD = &Director("FeverOut", h, 0.5);
    hud.m_timeoutWarning.m_panel = &World().CreateObject("Warning");
    hud.m_timeoutWarning.m_panel->SetActive(false);
    hud.m_timeoutWarning.m_director = &Director("WarningPD", h, 1.0);
    for (int i = 0; i < kComboTemplates; ++i) {
      // Made inactive: these are templates for the view's pools, not counters to be shown
      // themselves.
      platform::GameObject& t = World().CreateInactiveObject("Combo" + std::to_string(i));
      hud.m_comboPrefab.emplace_back(&World().AddComponent<MatchMatchingCombo_UICtrl>(t));
    }
    auto& mission = Element<MatchTimeScore_MissionUI_FM>("MissionUI");
    mission.m_timeText = &Element<platform::Text>("Time", &mission.GetGameObject());
    auto& result = Element<MatchTimeScore_ResultUI_FM>("ResultUI");
    platform::GameObject* r = &result.GetGameObject();
    World().AddComponent<platform::CanvasGroup>(*r);
    result.m_scoreText = &Element<platform::Text>("Score", r);
    result.m_closeUI.TouchText = &Element<platform::Text>("Touch", r);
    result.m_closeUI.CloseBtn = &Element<platform::Button>("Close", r);
    result.m_npcNameText = &Element<platform::Text>("Name", r);
    result.m_skeletonRoot = &Element<platform::RectTransform>("Figure", r);
    result.m_topScoreObj = &World().CreateObject("TopScore");
    World().SetParent(*result.m_topScoreObj, r, false);
    // Starts hidden, so a mark seen later comes from the server's answer.
    result.m_topScoreObj->SetActive(false);
    auto& fail = Element<MatchTimeScore_StageFailUI_FM>("FailUI");
    World().AddComponent<platform::CanvasGroup>(fail.GetGameObject());
    fail.m_BGBtn = &Element<platform::Button>("Background", &fail.GetGameObject());
    // The fields above must be filled by now, since these steps prepare the binders from them. The
    // popups are hidden only afterwards, so they are prepared while still active.
    RunAutoSteps({&hud, &mission, &result, &fail});
    result.GetGameObject().SetActive(false);
    fail.GetGameObject().SetActive(false);
    w.hud = &hud;
    w.mission = &mission;
    w.result = &result;
    w.fail = &fail;
    return w;
  }

  // Frames until the mode's clock runs (the opening over); -1 when never.
  int StepUntilClockRuns(int maxFrames = 2000) {
    // Counts from 1 and steps before looking, so a result above 0 means success, and even a clock
    // already running costs one frame. A missing mode counts as not running yet.
    for (int frame = 1; frame <= maxFrames; ++frame) {
      Step(1);
      if (Mode() != nullptr && !Mode()->IsPaused()) return frame;
    }
    return -1;
  }
};

}  // namespace favor_kit

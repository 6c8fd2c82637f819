/*
 * Makes the match screens' classes known by name and tells PomeloLogic which views to put on an
 * object for each view type. RegisterMatchScreens does both and runs RegisterReadyScreens on the
 * way; RegisterReadyScreens alone covers a smaller set of ready and stage-list classes. Widgets
 * are registered by name, whereas the Start, Success, Fail and Main views are added by type
 * through the installed adders.
 */
#include "match/screens/match_screens.h"

#include "match/logic/pomelo_logic.h"
#include "match/screens/hud/match_booster_bar.h"
#include "match/screens/hud/match_combo_gauge.h"
#include "match/screens/hud/match_goal_counter.h"
#include "match/screens/hud/match_magic_spheres.h"
#include "match/screens/hud/match_option_panel.h"
#include "match/screens/hud/match_skill_cut.h"
#include "match/screens/hud/match_stage_clear.h"
#include "match/screens/hud/weekly_level_slider.h"
#include "match/screens/ready/basic_match_ready_popup.h"
#include "match/screens/ready/booster_panel.h"
#include "match/screens/ready/favor_ready_popup.h"
#include "match/screens/ready/queens_buff_panel.h"
#include "match/screens/ready/stage_level_panels.h"
#include "match/screens/ready/weekly_ready_popup.h"
#include "match/screens/stage_list/match_list_popup.h"
#include "match/screens/views/favor_mission_binders.h"
#include "match/screens/views/favor_mission_main_view.h"
#include "match/screens/views/favor_mission_result_views.h"
#include "match/screens/views/favor_mission_start_view.h"
#include "match/screens/views/match_regular_binders.h"
#include "match/screens/views/match_regular_main_view.h"
#include "match/screens/views/match_regular_views.h"
#include "match/screens/views/regular_fail_view.h"
#include "platform/object/component_registry.h"
#include "platform/object/world.h"

namespace {
// Builds the adder for one view type. The argument order is the contract: Main is added last, when
// the other three are already on the object, and it is the component returned to the caller. The
// lambda captures nothing, since the four types are fixed at compile time.
template <class Start, class Success, class Fail, class Main>
PomeloLogic::ViewAdder ViewsOf() {
  return [](platform::World& world, platform::GameObject& object) -> platform::Component* {
    world.AddComponent<Start>(object);
    world.AddComponent<Success>(object);
    world.AddComponent<Fail>(object);
    return &world.AddComponent<Main>(object);
  };
}

// The name is passed as a string and not derived from T, so renaming a class leaves its registered
// name unchanged until the string is edited too.
template <class T>
void Type(const char* name) {
  platform::ComponentRegistry::Register<T>(name);
}

// Types another part of the screens may register first.
template <class T>
void SharedType(const char* name) {
  // Looks the name up first, so an earlier registration stays in place; Type registers without
  // asking.
  if (platform::ComponentRegistry::Find(name) == nullptr) platform::ComponentRegistry::Register<T>(name);
}
}  // namespace

// RegisterMatchScreens already calls this, so running both repeats these registrations.
void RegisterReadyScreens() {
  Type<TownMatchStageLevelPanel_UICtrl>("TownMatchStageLevelPanel_UICtrl");
  Type<BasicMatchStageDifficultyPanel_UICtrl>("BasicMatchStageDifficultyPanel_UICtrl");
  Type<TownMatchReadyGoal_Regular_UICtrl>("TownMatchReadyGoal_Regular_UICtrl");
  Type<TownMatchReadyGoalPiece_Regular_UICtrl>("TownMatchReadyGoalPiece_Regular_UICtrl");
  Type<TownMatchBoosterPanel_UICtrl>("TownMatchBoosterPanel_UICtrl");
  Type<TownMatchBoosterPiece_UICtrl>("TownMatchBoosterPiece_UICtrl");
  Type<AssistantModelCtrl>("AssistantModelCtrl");
  Type<BasicMatchReadyPopup_UICtrl>("BasicMatchReadyPopup_UICtrl");
  Type<MatchBtn_UICtrl>("MatchBtn_UICtrl");
  Type<MatchListBtn_UICtrl>("MatchListBtn_UICtrl");
  Type<MatchListPopup_UICtrl>("MatchListPopup_UICtrl");
}

void RegisterMatchScreens() {
  // Each regular view type has its own main, mission, result and fail widget, and the favor
  // mission's four follow further down. A further view type would follow the same pattern, with
  // its widgets registered here and an adder set at the end.
  Type<MatchRegular_MainUI_Basic>("MatchRegular_MainUI_Basic");
  Type<MatchRegular_MainUI_Witch>("MatchRegular_MainUI_Witch");
  Type<MatchRegular_MainUI_WeeklyChallenge>("MatchRegular_MainUI_WeeklyChallenge");
  Type<MatchRegular_MissionUI_Basic>("MatchRegular_MissionUI_Basic");
  Type<MatchRegular_MissionUI_Witch>("MatchRegular_MissionUI_Witch");
  Type<MatchRegular_MissionUI_WeeklyChallenge>("MatchRegular_MissionUI_WeeklyChallenge");
  Type<MatchRegular_ResultUI_Basic>("MatchRegular_ResultUI_Basic");
  Type<MatchRegular_ResultUI_Witch>("MatchRegular_ResultUI_Witch");
  Type<MatchRegular_ResultUI_WeeklyChallenge>("MatchRegular_ResultUI_WeeklyChallenge");
  Type<MatchRegular_StageFailUI_Basic>("MatchRegular_StageFailUI_Basic");
  Type<MatchRegular_StageFailUI_Witch>("MatchRegular_StageFailUI_Witch");
  Type<MatchRegular_StageFailUI_WeeklyChallenge>("MatchRegular_StageFailUI_WeeklyChallenge");
  // These two have no variant per view type: in setup they ask for the main view of the running
  // stage's type and bind to it.
  Type<MatchStageClearUI>("MatchStageClearUI");
  Type<MatchStageRewardUI>("MatchStageRewardUI");
  Type<MatchGoalPiece_UICtrl>("MatchGoalPiece_UICtrl");
  Type<MatchFMScorePiece_UICtrl>("MatchFMScorePiece_UICtrl");
  Type<MatchMagicSpheres_UICtrl>("MatchMagicSpheres_UICtrl");
  Type<MatchOption_UICtrl>("MatchOption_UICtrl");
  Type<MatchBoosterActive_UICtrl>("MatchBoosterActive_UICtrl");
  Type<MatchBoosterActivePiece_UICtrl>("MatchBoosterActivePiece_UICtrl");
  Type<MatchBoosterBalloon_UICtrl>("MatchBoosterBalloon_UICtrl");
  Type<MatchSkillCutCtrl>("MatchSkillCutCtrl");
  Type<MatchSkeletonUICtrl>("MatchSkeletonUICtrl");
  // Derives from TimelineTrack, unlike the figure control it drives, but is registered in the same
  // way.
  Type<MatchSkeletonUITrack>("MatchSkeletonUITrack");
  Type<MatchComboGauge_UICtrl>("MatchComboGauge_UICtrl");
  Type<WeeklyChallengeMatchLevelSliderController>("WeeklyChallengeMatchLevelSliderController");
  Type<WeeklyChallengeMatchLevelSliderView>("WeeklyChallengeMatchLevelSliderView");
  // Has to stay ahead of the SharedType calls below: it registers the same three names with Type,
  // which does not look for an existing entry.
  RegisterReadyScreens();
  Type<MatchTimeScore_MainUI_FM>("MatchTimeScore_MainUI_FM");
  Type<MatchTimeScore_MissionUI_FM>("MatchTimeScore_MissionUI_FM");
  Type<MatchTimeScore_ResultUI_FM>("MatchTimeScore_ResultUI_FM");
  Type<MatchTimeScore_StageFailUI_FM>("MatchTimeScore_StageFailUI_FM");
  Type<TownMatchReadyQueensBuff_UICtrl>("TownMatchReadyQueensBuff_UICtrl");
  Type<TownMatchReadyQueensBuffInfo_UICtrl>("TownMatchReadyQueensBuffInfo_UICtrl");
  Type<WeeklyChallengeMatchReadyPopup_UICtrl>("WeeklyChallengeMatchReadyPopup_UICtrl");
  Type<WeeklyChallengeMatchReadyRewardInfoController>("WeeklyChallengeMatchReadyRewardInfoController");
  Type<WeeklyChallengeMatchReadyRewardInfoView>("WeeklyChallengeMatchReadyRewardInfoView");
  Type<FavorMissionReadyPopup_UICtrl>("FavorMissionReadyPopup_UICtrl");
  Type<FavorMissionReadyRankingPieceCtrl>("FavorMissionReadyRankingPieceCtrl");
  Type<FavorMissionReadyRankingScrollCtrl>("FavorMissionReadyRankingScrollCtrl");
  Type<FavorMissionReadyRankRewardPieceCtrl>("FavorMissionReadyRankRewardPieceCtrl");
  Type<FavorMissionReadyRankRewardScrollCtrl>("FavorMissionReadyRankRewardScrollCtrl");
  // RegisterReadyScreens has just registered these three names, so the calls add nothing here;
  // they take effect only if that list stops including them.
  SharedType<TownMatchBoosterPanel_UICtrl>("TownMatchBoosterPanel_UICtrl");
  SharedType<TownMatchBoosterPiece_UICtrl>("TownMatchBoosterPiece_UICtrl");
  SharedType<TownMatchReadyGoal_Regular_UICtrl>("TownMatchReadyGoal_Regular_UICtrl");

  // The views for each type are listed as Start, Success, Fail, Main. Putting another class last
  // could still compile, but the adder would then return that one instead of the main view.
  PomeloLogic::__SetViewAdder(MatchViewType::BASIC,
                              ViewsOf<MatchRegularView_Basic_Start, MatchRegularView_Basic_Success,
                                      MatchRegularView_Basic_Fail, MatchRegularView_Basic_Main>());
  PomeloLogic::__SetViewAdder(MatchViewType::WITCH,
                              ViewsOf<MatchRegularView_Witch_Start, MatchRegularView_Witch_Success,
                                      MatchRegularView_Witch_Fail, MatchRegularView_Witch_Main>());
  // WeeklyLevelThreshold reads its labels through this Main view and gives 0 for every level while
  // it does not exist.
  PomeloLogic::__SetViewAdder(
      MatchViewType::WEEKLY_CHALLENGE,
      ViewsOf<MatchRegularView_WeeklyChallenge_Start, MatchRegularView_WeeklyChallenge_Success,
              MatchRegularView_WeeklyChallenge_Fail, MatchRegularView_WeeklyChallenge_Main>());
  PomeloLogic::__SetViewAdder(MatchViewType::FAVOR_MISSION,
                              ViewsOf<MatchTimeScoreView_FM_Start, MatchTimeScoreView_FM_Success,
                                      MatchTimeScoreView_FM_Fail, MatchTimeScoreView_FM_Main>());
}

/*
 * Declares the holders through which the match views reach their screen elements, in four groups:
 * main HUD, mission intro, result screen and fail popup. Each group has one binder per stage kind;
 * outside the HUD, the regular and weekly binders share a widget base, while the witch binder
 * stands alone with its own set of elements. The authored members are listed in FIELDS, and the
 * canvas groups are left out because initialize finds them in code. Control passes from initialize
 * to setup, where a binder hands itself to its view, and for the main binders on to prepare.
 */
#pragma once
// The interface scenes' binders: components that hold nothing but the
// authored elements of one screen and hand themselves to the view that
// drives it in their set-up step. The main binder of each view type also
// has the prepare step, which tells its main view that the interface is
// complete.
#include <vector>

#include "framework/app/spawn/opal_auto_component.h"
#include "match/screens/hud/match_booster_bar.h"
#include "match/screens/hud/match_goal_counter.h"
#include "match/screens/hud/match_option_panel.h"
#include "match/screens/hud/match_skill_cut.h"
#include "match/screens/hud/weekly_level_slider.h"
#include "platform/anim/animator.h"
#include "platform/anim/playable_director.h"
#include "platform/audio/audio.h"
#include "platform/object/reflection.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

// The panel is held apart from its timeline because the two are driven separately: the panel is
// shown or hidden as an object, the director is played.
struct CCutSceneBoosterAirplaneData {
  platform::Ref<platform::GameObject> m_panel;
  platform::Ref<platform::PlayableDirector> m_director;
  FIELDS(m_panel, m_director)
};

// Same shape as the airplane data but a type of its own; only the regular and weekly HUDs contain
// it.
struct CCutSceneQueensBuffData {
  platform::Ref<platform::GameObject> m_panel;
  platform::Ref<platform::PlayableDirector> m_director;
  FIELDS(m_panel, m_director)
};

// ---- main HUD -------------------------------------------------------------------------------

// The elements every regular main HUD has after its own leading fields.
#define POMELO_REGULAR_HUD_FIELDS                                   \
  std::vector<platform::Ref<MatchGoalPiece_UICtrl>> m_goalPiece;    \
  platform::Ref<platform::RectTransform> m_goalPos;                 \
  platform::Ref<platform::RectTransform> m_rewardProjectilePos;     \
  platform::Ref<platform::Animator> m_shuffleAnimator;              \
  platform::Ref<platform::Button> m_optionBtn;                      \
  platform::Ref<MatchOption_UICtrl> m_optionPanel;                  \
  platform::Ref<MatchBoosterActive_UICtrl> m_boosterPanel;          \
  platform::Ref<platform::GameObject> m_shufflePanel;               \
  platform::Ref<MatchBoosterBalloon_UICtrl> m_boosterBalloonUI;     \
  CCutSceneBoosterAirplaneData m_cutsceneBoosterAirplane;

// Split from the block above so that a HUD can place its own members between the two, as the
// regular and weekly ones do with m_cutsceneQueensBuff. The macros declare members only: an
// element added to either one must also be added by hand to the FIELDS list of all three HUD
// classes.
#define POMELO_REGULAR_HUD_TAIL_FIELDS                              \
  platform::Ref<platform::AudioClip> m_bgmClip;                     \
  platform::Ref<MatchSkillCutCtrl> m_skillCut_Airplane;             \
  platform::Ref<MatchSkillCutCtrl> m_skillCut_Missile;              \
  platform::Ref<MatchSkillCutCtrl> m_skillCut_Bomb;                 \
  platform::Ref<MatchSkillCutCtrl> m_skillCut_MirrorBall;           \
  platform::Ref<MatchSkillCutCtrl> m_skillCut_Mix;                  \
  platform::Ref<MatchSkillCutCtrl> m_skillCut_Assist;               \
  platform::Ref<platform::PlayableDirector> m_showPD;               \
  platform::Ref<platform::PlayableDirector> m_addTurnPD;

// The regular stage's HUD. Its FIELDS list follows the order in which the members are declared,
// macro blocks included.
class MatchRegular_MainUI_Basic : public OpalAutoComponent {
 public:
  // The base receives true in exactly the three binders that also override prepare; the other
  // binders here use the default constructor.
  MatchRegular_MainUI_Basic() : OpalAutoComponent(true) {}
  platform::Ref<platform::Canvas> m_canvas;
  platform::Ref<platform::Text> m_curStageText;
  platform::Ref<platform::Text> m_modeLimitText;
  POMELO_REGULAR_HUD_FIELDS
  CCutSceneQueensBuffData m_cutsceneQueensBuff;
  POMELO_REGULAR_HUD_TAIL_FIELDS
  FIELDS(m_canvas, m_curStageText, m_modeLimitText, m_goalPiece, m_goalPos, m_rewardProjectilePos, m_shuffleAnimator,
         m_optionBtn, m_optionPanel, m_boosterPanel, m_shufflePanel, m_boosterBalloonUI, m_cutsceneBoosterAirplane,
         m_cutsceneQueensBuff, m_bgmClip, m_skillCut_Airplane, m_skillCut_Missile, m_skillCut_Bomb,
         m_skillCut_MirrorBall, m_skillCut_Mix, m_skillCut_Assist, m_showPD, m_addTurnPD)

 protected:
  void setup() override;
  // Signals completion to the view that received this binder in setup, so it relies on setup
  // having run first.
  void prepare() override;
};

// The witch stage's HUD: it has no queen's buff cutscene, so the two macro blocks follow each
// other directly.
class MatchRegular_MainUI_Witch : public OpalAutoComponent {
 public:
  MatchRegular_MainUI_Witch() : OpalAutoComponent(true) {}
  // The witch mission binder has a director of the same name. The two are separate references that
  // reach the same view through BindMainUI and BindMissionUI.
  platform::Ref<platform::PlayableDirector> m_startPD;
  platform::Ref<platform::Canvas> m_canvas;
  platform::Ref<platform::Text> m_curStageText;
  platform::Ref<platform::Text> m_modeLimitText;
  POMELO_REGULAR_HUD_FIELDS
  POMELO_REGULAR_HUD_TAIL_FIELDS
  FIELDS(m_startPD, m_canvas, m_curStageText, m_modeLimitText, m_goalPiece, m_goalPos, m_rewardProjectilePos,
         m_shuffleAnimator, m_optionBtn, m_optionPanel, m_boosterPanel, m_shufflePanel, m_boosterBalloonUI,
         m_cutsceneBoosterAirplane, m_bgmClip, m_skillCut_Airplane, m_skillCut_Missile, m_skillCut_Bomb,
         m_skillCut_MirrorBall, m_skillCut_Mix, m_skillCut_Assist, m_showPD, m_addTurnPD)

 protected:
  void setup() override;
  void prepare() override;
};

// The weekly stage's HUD: the regular one plus the score elements, which stand before the shared
// block both here and in FIELDS.
class MatchRegular_MainUI_WeeklyChallenge : public OpalAutoComponent {
 public:
  MatchRegular_MainUI_WeeklyChallenge() : OpalAutoComponent(true) {}
  platform::Ref<platform::Canvas> m_canvas;
  platform::Ref<platform::Text> m_curStageText;
  platform::Ref<platform::Text> m_modeLimitText;
  platform::Ref<platform::Text> m_scoreText;
  // One text per score level. The list is as long as the scene makes it, so check its size before
  // indexing.
  std::vector<platform::Ref<platform::Text>> m_scoreLevelValueText;
  platform::Ref<WeeklyChallengeMatchLevelSliderController> sliderController;
  POMELO_REGULAR_HUD_FIELDS
  CCutSceneQueensBuffData m_cutsceneQueensBuff;
  POMELO_REGULAR_HUD_TAIL_FIELDS
  FIELDS(m_canvas, m_curStageText, m_modeLimitText, m_scoreText, m_scoreLevelValueText, sliderController, m_goalPiece,
         m_goalPos, m_rewardProjectilePos, m_shuffleAnimator, m_optionBtn, m_optionPanel, m_boosterPanel,
         m_shufflePanel, m_boosterBalloonUI, m_cutsceneBoosterAirplane, m_cutsceneQueensBuff, m_bgmClip,
         m_skillCut_Airplane, m_skillCut_Missile, m_skillCut_Bomb, m_skillCut_MirrorBall, m_skillCut_Mix,
         m_skillCut_Assist, m_showPD, m_addTurnPD)

 protected:
  void setup() override;
  void prepare() override;
};

#undef POMELO_REGULAR_HUD_FIELDS
#undef POMELO_REGULAR_HUD_TAIL_FIELDS

// ---- mission intro --------------------------------------------------------------------------

// The mission intro's widgets, the same on a regular and a weekly stage;
// each stage kind has its own binder type, which registers with its own
// view.
class StageMissionUIWidgets : public OpalAutoComponent {
 public:
  platform::Ref<platform::Text> m_descText;
  // These goal pieces belong to the intro; the HUD and the fail popup have lists of the same name
  // with their own pieces.
  std::vector<platform::Ref<MatchGoalPiece_UICtrl>> m_goalPiece;
  platform::Ref<platform::PlayableDirector> m_startPD;
  platform::Ref<platform::PlayableDirector> m_endPD;
  // Present for regular and weekly stages only; the witch intro has neither this nor m_endPD.
  platform::Ref<platform::PlayableDirector> m_mysteryBoxPD;
  FIELDS(m_descText, m_goalPiece, m_startPD, m_endPD, m_mysteryBoxPD)
};

// Adds no members, so the base FIELDS list serves unchanged; the type exists to choose the view in
// setup.
class MatchRegular_MissionUI_Basic : public StageMissionUIWidgets {
 protected:
  void setup() override;
};

class MatchRegular_MissionUI_WeeklyChallenge : public StageMissionUIWidgets {
 protected:
  void setup() override;
};

// Not derived from StageMissionUIWidgets, so a widget added to that base does not appear here.
class MatchRegular_MissionUI_Witch : public OpalAutoComponent {
 public:
  platform::Ref<platform::Text> m_descText;
  std::vector<platform::Ref<MatchGoalPiece_UICtrl>> m_goalPiece;
  platform::Ref<platform::PlayableDirector> m_startPD;
  FIELDS(m_descText, m_goalPiece, m_startPD)

 protected:
  void setup() override;
};

// ---- result screen --------------------------------------------------------------------------

struct UserPointUI {
  platform::Ref<platform::GameObject> Root;
  platform::Ref<platform::Text> Count;
  // The counterpart of ProjectileStartPos in ResultPointUI: one end lies at the player's total,
  // the other at the result row.
  platform::Ref<platform::RectTransform> ProjectileTargetPos;
  FIELDS(Root, Count, ProjectileTargetPos)
};

// One row of the result list. Both result binders hold these in a vector, so the number of rows
// comes from the scene.
struct ResultPointUI {
  platform::Ref<platform::GameObject> Root;
  platform::Ref<platform::Image> Img;
  platform::Ref<platform::Text> Count;
  platform::Ref<platform::RectTransform> GainParticlePos;
  platform::Ref<platform::RectTransform> ProjectileStartPos;
  // A plain authored flag, not a reference: a row that leaves it unset counts as false even if
  // subIcon is filled.
  bool IsSubIcon = false;
  platform::Ref<platform::GameObject> subIcon;
  FIELDS(Root, Img, Count, GainParticlePos, ProjectileStartPos, IsSubIcon, subIcon)
};

// The closing buttons of the regular and weekly result screens.
struct CloseUI {
  platform::Ref<platform::Button> m_nextBtn;
  platform::Ref<platform::Button> m_townBtn;
  // SetEnable does not reach this button, so code that locks the screen has to handle it
  // separately.
  platform::Ref<platform::Button> m_extraRewardADBtn;
  platform::Ref<platform::Text> extraRewardCountBackwardText;
  platform::Ref<platform::Text> extraRewardText;
  platform::Ref<platform::Text> extraRewardNumberText;
  // A list, because one state change may have to be applied to several images; it can be empty.
  std::vector<platform::Ref<platform::Image>> extraRewardImages;
  FIELDS(m_nextBtn, m_townBtn, m_extraRewardADBtn, extraRewardCountBackwardText, extraRewardText,
         extraRewardNumberText, extraRewardImages)

  // The next and town buttons (`withNext`), or the town button only.
  void SetEnable(bool enable, bool withNext = true) const;
};

// The closing of the witch and favour-mission result screens.
struct CTouchCloseUI {
  // The text and the button are independent references; SetActive handles each one that is
  // present, so a screen may have just one of them.
  platform::Ref<platform::Text> TouchText;
  platform::Ref<platform::Button> CloseBtn;
  FIELDS(TouchText, CloseBtn)

  void SetActive(bool active) const;
};

// The gold result screen's widgets, the same on a regular and a weekly
// stage (the week's screen adds its final score); each stage kind has its
// own binder type, which registers with its own view.
class StageGoldResultUIWidgets : public OpalAutoComponent {
 public:
  UserPointUI m_userGoldUI;
  std::vector<ResultPointUI> m_resultUIs;
  CloseUI m_closeUI;
  // The starting value, which the scene can replace because the member is in FIELDS. The witch
  // result binder has its own copy with the same default.
  float m_resultDelay = 0.2f;
  platform::Ref<platform::RectTransform> m_skeletonRoot;
  platform::Ref<MatchSkeletonUICtrl> m_skeletonUI;
  platform::Ref<platform::GameObject> m_lockAssistUI;
  platform::Ref<platform::PlayableDirector> m_rewardPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(m_userGoldUI, m_resultUIs, m_closeUI, m_resultDelay, m_skeletonRoot, m_skeletonUI, m_lockAssistUI, m_rewardPD,
         m_closePD)

  platform::Ref<platform::CanvasGroup> m_canvasGroup;

 protected:
  // A derived binder that overrides this must call it, or m_canvasGroup stays empty.
  void initialize() override;
};

class MatchRegular_ResultUI_Basic : public StageGoldResultUIWidgets {
 protected:
  void setup() override;
};

class MatchRegular_ResultUI_WeeklyChallenge : public StageGoldResultUIWidgets {
 public:
  // Stands outside the base, so code that works on StageGoldResultUIWidgets cannot reach it; the
  // weekly view gets it through its own binder type.
  platform::Ref<platform::Text> finalScore;
  // Repeats the whole base list with finalScore inserted after m_resultUIs. A field added to the
  // base list has to be added here as well.
  FIELDS(m_userGoldUI, m_resultUIs, finalScore, m_closeUI, m_resultDelay, m_skeletonRoot, m_skeletonUI, m_lockAssistUI,
         m_rewardPD, m_closePD)

 protected:
  void setup() override;
};

// The witch result screen closes through the single touch button instead of the next and town
// pair, and has a tip panel in place of the reward timeline and assist lock.
class MatchRegular_ResultUI_Witch : public OpalAutoComponent {
 public:
  UserPointUI m_userWitchUI;
  std::vector<ResultPointUI> m_resultUIs;
  CTouchCloseUI m_closeUI;
  platform::Ref<platform::PlayableDirector> m_closePD;
  float m_resultDelay = 0.2f;
  platform::Ref<platform::RectTransform> m_skeletonRoot;
  platform::Ref<MatchSkeletonUICtrl> m_skeletonUI;
  platform::Ref<platform::GameObject> m_tipUI;
  platform::Ref<platform::PlayableDirector> m_openTipPD;
  FIELDS(m_userWitchUI, m_resultUIs, m_closeUI, m_closePD, m_resultDelay, m_skeletonRoot, m_skeletonUI, m_tipUI,
         m_openTipPD)

  platform::Ref<platform::CanvasGroup> m_canvasGroup;

 protected:
  // Needed here because this class does not inherit the lookup from StageGoldResultUIWidgets.
  void initialize() override;
  void setup() override;
};

// ---- fail popup -----------------------------------------------------------------------------

struct ModeUI {
  // The retry offer comes in two forms, a paid button and an ad button. The countdown members
  // belong to the ad form, which WitchModeUI leaves out entirely.
  platform::Ref<platform::Text> retryPointText;
  platform::Ref<platform::Text> addLimitText;
  platform::Ref<platform::Button> retryBtn;
  platform::Ref<platform::Button> retryADBtn;
  platform::Ref<platform::Text> retryADCountBackwardText;
  // This list and the texts below are separate and need not have the same length, so walk each by
  // its own size.
  std::vector<platform::Ref<platform::Image>> retryADCountBackwardImages;
  std::vector<platform::Ref<platform::Text>> retryADCountBackwardTexts;
  FIELDS(retryPointText, addLimitText, retryBtn, retryADBtn, retryADCountBackwardText, retryADCountBackwardImages,
         retryADCountBackwardTexts)
};

// One panel with two alternative icons; code showing one should hide the other, as both are
// independent objects.
struct AdviceUI {
  platform::Ref<platform::GameObject> panel;
  platform::Ref<platform::GameObject> mysteryBoxIcon;
  platform::Ref<platform::GameObject> queenBuffIcon;
  FIELDS(panel, mysteryBoxIcon, queenBuffIcon)
};

// The witch fail popup's retry offer: paid retry only.
struct WitchModeUI {
  platform::Ref<platform::Text> retryPointText;
  platform::Ref<platform::Text> addLimitText;
  platform::Ref<platform::Button> retryBtn;
  FIELDS(retryPointText, addLimitText, retryBtn)
};

// A type of its own rather than AdviceUI, as its icon differs; the two cannot be passed to the
// same helper without a template.
struct WitchAdviceUI {
  platform::Ref<platform::GameObject> panel;
  platform::Ref<platform::GameObject> witchIcon;
  FIELDS(panel, witchIcon)
};

// The fail screen's widgets, the same on a regular and a weekly stage; each
// stage kind has its own binder type, which registers with its own view.
class StageFailUIWidgets : public OpalAutoComponent {
 public:
  ModeUI m_modeUI;
  // Starting over is offered on regular and weekly stages; the witch popup has no such button.
  platform::Ref<platform::Button> m_restartBtn;
  platform::Ref<platform::Button> m_closeBtn;
  // Separate from m_closeBtn, so a view that locks the popup while it closes must disable both.
  platform::Ref<platform::Button> m_BGBtn;
  std::vector<platform::Ref<MatchGoalPiece_UICtrl>> m_goalPiece;
  AdviceUI m_adviceUI;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  platform::Ref<platform::PlayableDirector> m_openAdvicePD;
  FIELDS(m_modeUI, m_restartBtn, m_closeBtn, m_BGBtn, m_goalPiece, m_adviceUI, m_openPD, m_closePD, m_openAdvicePD)

  platform::Ref<platform::CanvasGroup> m_canvasGroup;

 protected:
  // Fills m_canvasGroup for both derived binders before their setup passes them to a view.
  void initialize() override;
};

class MatchRegular_StageFailUI_Basic : public StageFailUIWidgets {
 protected:
  void setup() override;
};

// Unlike the weekly result binder it adds no element, so it needs no FIELDS list of its own.
class MatchRegular_StageFailUI_WeeklyChallenge : public StageFailUIWidgets {
 protected:
  void setup() override;
};

// Mirrors StageFailUIWidgets by member name, without the restart button and with the witch
// versions of the offer and the advice. The classes are unrelated, so a change to the shared popup
// must be repeated here if the witch stage needs it.
class MatchRegular_StageFailUI_Witch : public OpalAutoComponent {
 public:
  WitchModeUI m_modeUI;
  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::Button> m_BGBtn;
  std::vector<platform::Ref<MatchGoalPiece_UICtrl>> m_goalPiece;
  WitchAdviceUI m_adviceUI;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  platform::Ref<platform::PlayableDirector> m_openAdvicePD;
  FIELDS(m_modeUI, m_closeBtn, m_BGBtn, m_goalPiece, m_adviceUI, m_openPD, m_closePD, m_openAdvicePD)

  platform::Ref<platform::CanvasGroup> m_canvasGroup;

 protected:
  void initialize() override;
  void setup() override;
};

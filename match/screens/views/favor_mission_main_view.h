#pragma once
// The in-play view of a favour mission, a timed score run: the clock with
// its time bars and the time-out warning, the assist counter (bricks left
// until the next touch bomb), the fever gauge, pooled combo counters where
// a match was made and the shuffle notice. The time score mode drives it
// through `IMatchTimeScoreViewMain`; the start, success and fail views of
// the favour mission read the binders it was given, register their prepare
// steps with it and find the mission character's figure here. The HUD
// shows no running score: the score appears on the result popup only.
#include "platform/core/hook_slot.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/core/opal_singleton.h"
#include "framework/app/resources/opal_object_pool.h"
#include "framework/foundation/delegates.h"
#include "match/modes/match_mode_views.h"
#include "match/modes/time_score_mode.h"
#include "match/screens/views/favor_mission_binders.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/routine/routine.h"
#include "platform/routine/scheduler.h"

// The player's avatar in front of the match camera. Dressing the avatar
// is the town's (its player template and equipment); the owner of that
// layer installs the spawn, which places the dressed avatar under `parent`
// and hands it over (none when it could not be made). Unset, the stage
// shows no avatar.
struct FavorMissionAvatarHooks {
  using Spawned = std::function<void(platform::GameObject* avatar)>;
  static inline platform::HookSlot<std::function<void(platform::GameObject& parent, Spawned spawned)>> __Spawn{"FavorMissionAvatarHooks::__Spawn"};
};

// The clock's three texts for `seconds` left: minutes within the hour,
// seconds and hundredths, each two digits; all "00" once no time is left.
struct CRemainTimeTexts {
  std::string minutes;
  std::string seconds;
  std::string hundredths;
};
CRemainTimeTexts RemainTimeTexts(float seconds);

class MatchTimeScoreView_FM_Main final : public OpalSingletonBehaviour<MatchTimeScoreView_FM_Main>,
                                         public IMatchTimeScoreViewMain {
 public:
  static constexpr int kNoNPC = 28;

  // ---- IMatchTimeScoreViewMain -----------------------------------------------------------------
  glm::vec3 TouchBombStartPos() const override;
  void StartShuffleUI(const VoidDelegate<>& callback) override;
  void UpdateRemainTime(float sec) override;
  void UpdateScore(int) override {}
  void UpdateAssistCountText(int remaining) override;
  void OnActivatedAssist() override;
  void UpdateFeverCount(int count) override;
  void OnDoFever() override;
  void ResetFeverCombo() override;
  void FeverTimeout() override;
  void UpdateComboUI(int combo, int level, const glm::vec3& worldPosition) override;

  platform::GameObject* NPCObj() const { return m_npcObj.Get(); }
  platform::SkeletonAnimation* NPCSkeletonUI() const { return m_npcSkeletonUI.Get(); }
  // Hands a figure over (the loaded one, or one a test made).
  void SetNPCFigure(platform::GameObject* figure);

  // ---- the meeting with the binders -------------------------------------------------------------
  void BindMainUI(MatchTimeScore_MainUI_FM& ui) { m_mainUI = &ui; }
  void BindMissionUI(MatchTimeScore_MissionUI_FM& ui) { m_missionUI = &ui; }
  void BindResultUI(MatchTimeScore_ResultUI_FM& ui) { m_resultUI = &ui; }
  void BindStageFailUI(MatchTimeScore_StageFailUI_FM& ui) { m_failUI = &ui; }
  MatchTimeScore_MainUI_FM* MainUI() const { return m_mainUI.Get(); }
  MatchTimeScore_MissionUI_FM* MissionUI() const { return m_missionUI.Get(); }
  MatchTimeScore_ResultUI_FM* ResultUI() const { return m_resultUI.Get(); }
  MatchTimeScore_StageFailUI_FM* FailUI() const { return m_failUI.Get(); }

  // Raised once, after the HUD is filled in the HUD binder's prepare step.
  void PushOnPrepareUI(const VoidDelegate<>& callback) { m_onPrepareUI += callback; }
  void OnPrepareUI();
  void notifyOnPrepareUI();

  // ---- own operations -----------------------------------------------------------------------------
  MatchTimeScoreMode* Mode() const { return m_mode.Get(); }
  float BaseRemainTime() const { return m_baseRemainTime; }
  bool IsTimeoutWarning() const { return m_timeoutWarning; }
  void StopTimeoutWarning();
  // Shows the clock counting from `baseTime` up by `addTime` over
  // `animLength` seconds, then runs `done`; the seconds are the caller's
  // to add to the mode.
  platform::RoutineHandle PlayUpdateRemainTimeAnim(float baseTime, float addTime, float animLength,
                                                  VoidDelegate<> done);
  platform::Routine co_updateRemainTimeAnim(float baseTime, float addTime, float animLength, VoidDelegate<> done);
  void updateRemainTimeUI(float seconds);
  void updateAssistText(int n);
  void Cleanup();
  platform::GameObject* Avatar() const { return m_avatar.Get(); }
  // The combo pools, one per combo template (empty before the prepare step).
  std::size_t ComboPoolCount() const { return m_comboPool.size(); }
  COpalObjectPoolT<MatchMatchingCombo_UICtrl>* ComboPool(std::size_t index) const;

  // Extra remaining time reported with a clear; nothing sets it yet.
  int ExtraRemainTime = 0;

 protected:
  void setup() override;
  void onCleanup() override;

 private:
  void onFinishedStartView();
  platform::Routine co_shuffle(VoidDelegate<> callback);
  platform::Routine co_charge();
  platform::Routine co_touchBomb();
  platform::Routine co_loadAvatar();
  platform::Routine co_placeAvatar();
  void setFeverSegment(std::size_t index, bool on);
  void setFeverFocus(std::size_t index, bool on);

  platform::Ref<MatchTimeScore_MainUI_FM> m_mainUI;
  platform::Ref<MatchTimeScore_MissionUI_FM> m_missionUI;
  platform::Ref<MatchTimeScore_StageFailUI_FM> m_failUI;
  platform::Ref<MatchTimeScore_ResultUI_FM> m_resultUI;
  platform::Ref<MatchTimeScoreMode> m_mode;
  platform::Ref<platform::GameObject> m_npcObj;
  platform::Ref<platform::SkeletonAnimation> m_npcSkeletonUI;
  VoidDelegate<> m_onPrepareUI;
  float m_baseRemainTime = 0.0f;
  bool m_timeoutWarning = false;
  platform::RoutineHandle m_chargedCO;
  platform::RoutineHandle m_spawnedTouchBombCO;
  std::vector<std::unique_ptr<COpalObjectPoolT<MatchMatchingCombo_UICtrl>>> m_comboPool;
  platform::Ref<platform::GameObject> m_avatar;
};

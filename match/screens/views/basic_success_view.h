#pragma once
// The success view of a won regular stage: the clear report, the clear
// banner, the remaining-turn bonus on the board, the hand-over to the
// chapter episode or the result screen, the result screen's gold flight and
// reward popups, and the ways out (Next to the ready popup, Town to the
// town).
//
// The report and the on-board presentation run side by side; the flag
// `m_recvClearMatch` is their only meeting point. The banner, the bonus and
// the hand-over run once per won stage: a retried report repeats only the
// request. A report that cannot be retried leaves a way back to the town.
#include "platform/core/hook_slot.h"
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "framework/app/resources/opal_resource.h"
#include "framework/foundation/opal_async.h"
#include "game/shell/episode_manager.h"
#include "game/shell/user_state_records.h"
#include "match/screens/views/match_regular_views.h"
#include "match/screens/views/mystery_box_table.h"
#include "match/screens/views/remaining_turn_bonus.h"
#include "platform/content/assets.h"

class MatchBlock;

// What later layers answer for the result screen: whether a town-district
// unlock tutorial waits at a stage (Next is hidden then). Unset, none waits.
struct StageResultHooks {
  static inline platform::HookSlot<std::function<bool(int stage)>> __HasPendingDistrictTutorial{"StageResultHooks::__HasPendingDistrictTutorial"};
};

class MatchRegularView_Basic_Success final
    : public CMatchRegularSuccessView<MatchRegularView_Basic_Success, MatchRegularView_Basic_Main> {
 public:
  // STUN_REF, LAYER_SKY, BLOCK_MOVING, BLOCK_POSSESSED and BLOCK_EXTENSION:
  // a brick on such a cell is not taken by the remaining-turn bonus.
  static constexpr int _REWARD_FILTER_FLAGS = 88096896;
  static constexpr const char* kPointAtlas = "Assets/Contents/Remote/Preload/UI/PointIcon/Atlas_PointIcon";
  static constexpr const char* kExtraRewardAdEvent = "ad_click_ResultMatchAdBonus";
  // The extra reward's popup repeats only items up to this identifier.
  static constexpr std::uint32_t kExtraRewardMaxItemUID = 16;

  MatchRegularView_Basic_Success();
  ~MatchRegularView_Basic_Success() override;

  // ---- IMatchModeViewSuccess ----
  void SucceedMatch() override;

  // ---- buttons ----
  void onClickedClearUI_Close();
  void onClickedRewardUI_Close();
  void onClickedResultUI_Next();
  void onClickedResultUI_Town();
  void onClickedResultUI_ExtraReward();
  // The extra-reward button's look: shown when the stage had not been
  // completed before this clear and `showBtn`, pressable when `active`.
  void SetExtraRewardBtnInteractable(bool active, bool showBtn);
  // The error box's buttons after a failed clear report: send it again
  // (only the request), or give up and go to the town.
  void RetryClearReport();
  void AbandonClearReport();

  // ---- what the sequence has reached (tests, the ready listeners) ----
  enum class Step { Idle, Reporting, Bonus, HandOver, Episode, Result, Leaving };
  Step CurrentStep() const { return m_step; }
  bool RecvClearMatch() const { return m_recvClearMatch; }
  int Star() const { return m_star; }
  int TempCompletedMatchStage() const { return tempCompletedMatchStage; }
  std::uint32_t SimGoldPoint() const { return m_simGoldPoint; }
  bool CanRecvClearReward() const { return m_canRecvClearReward; }
  const std::optional<CPersistentMysteryBoxReward>& MysteryBoxReward() const { return m_mysteryBoxReward; }
  bool ShowRewardUI() const { return m_showRewardUI; }
  const std::set<ItemKind>& ShowRewardFilter() const { return m_showRewardFilter; }
  int HandOvers() const { return m_handOvers; }
  int Banners() const { return m_banners; }
  bool m_requireLoadOpening = false;

  // Seconds the remaining-turn bonus's conversion took to plan (lap and
  // total), kept for the tests.
  float LastLapTime() const { return m_lastBonus.lap.lapTime; }
  int LastConverted() const { return m_lastBonus.converted; }

 protected:
  void setup() override;
  void onCleanup() override;

 private:
  class CEpisodeListener;

  void onPrepareUI();
  void calculateResult();
  platform::Routine co_requestClear();
  platform::Routine co_showClearUI();
  void closeClearUI();
  platform::Routine co_closeClearUI();
  void showRewardPanel(bool shown);
  platform::Routine co_procReward();
  platform::Routine co_waitClearMatch();
  void showResultUI();
  void setupResultUI();
  platform::Routine co_showResultUI();
  platform::Routine co_procRewardPoint(std::size_t row, std::uint32_t myPoint, std::uint32_t sumPoint,
                                       std::shared_ptr<bool> rowFull);
  platform::Routine co_procStageReward();
  platform::Routine co_procMysteryBoxReward();
  platform::Routine co_closeResultUI();
  platform::Routine co_next();
  platform::Routine co_town();
  void playEpisode(const CUserChapterInfo& next);
  platform::Routine co_procChangedChapter();
  void setGoldCounter(std::uint64_t gold);
  void setupExtraReward();
  platform::Routine co_ExtraRewardAD();
  platform::Routine co_procStageExtraReward(std::uint32_t gold);
  platform::Routine co_ADTimeBackward(double sec);

  bool m_recvClearMatch = true;
  std::uint32_t m_simGoldPoint = 0;
  std::optional<CUserBasicMatchInfo> m_matchInfo;
  bool m_canRecvClearReward = true;
  std::optional<CPersistentMysteryBoxReward> m_mysteryBoxReward;
  platform::RoutineHandle m_showClearUICO, m_closeClearUICO, m_procRewardCO, m_brickToSkillCO;
  std::shared_ptr<COpalAssetT<platform::SpriteAtlas>> m_pointAtlasAsset;
  std::map<std::string, std::shared_ptr<COpalAssetT<platform::SpriteAtlas>>> m_itemAtlasAsset;
  std::shared_ptr<IAsyncChain> m_chain;
  std::set<ItemKind> m_showRewardFilter;
  bool m_showRewardUI = false;
  int m_star = 0;
  int tempCompletedMatchStage = 0;

  // Once per won stage: the banner, the bonus and the hand-over.
  bool m_bannerShown = false;
  bool m_bonusBegun = false;
  bool m_handOverBegun = false;
  // The stage-list page was asked (and answered with a page).
  bool m_pageDone = false;
  bool m_pageOk = false;
  // The report failed for good: the hand-over takes the player to the town.
  bool m_reportAbandoned = false;
  bool m_lastReportRetriable = true;
  bool m_leaving = false;
  Step m_step = Step::Idle;
  int m_handOvers = 0;
  int m_banners = 0;
  RemainingTurnBonusLaunch m_lastBonus;
  std::unique_ptr<CEpisodeListener> m_episodeListener;
  // The extra reward: the completed stage as it stood when the result
  // screen was filled, the countdown, and one advert at a time.
  int m_extraRewardCompletedStage = 0;
  platform::RoutineHandle ADTimeBackward;
  bool m_extraRewardRunning = false;
};

#pragma once
// The success view of a witch-world stage: the clear report by the
// witch's id, the clear banner without stars, the remaining-turn bonus
// (every brick of one bonus becomes a missile of the same direction), the
// result screen where the witch points won fly into the player's counter
// and the tip opens, and one way out: the close button goes to the town.
// No gold, no first-clear reward, no popups, no extra reward.
//
// The report and the banner run side by side; the bonus waits for the
// report. The banner, the bonus and the hand-over run once per won stage: a
// retried report repeats only the request. A report that cannot be
// retried leaves the player a way back to the town.
#include <cstdint>
#include <memory>

#include "framework/app/resources/opal_resource.h"
#include "match/screens/views/clear_banner.h"
#include "match/screens/views/match_regular_views.h"
#include "match/screens/views/remaining_turn_bonus.h"
#include "platform/content/assets.h"

class MatchRegularView_Witch_Success final
    : public CMatchRegularSuccessView<MatchRegularView_Witch_Success, MatchRegularView_Witch_Main> {
 public:
  static constexpr const char* kPointAtlas = "Assets/Contents/Remote/Preload/UI/PointIcon/Atlas_PointIcon";

  enum class Step { Idle, Reporting, Bonus, HandOver, Result, Leaving };

  // ---- IMatchModeViewSuccess ----
  void SucceedMatch() override;

  // ---- buttons ----
  void onClickedClearUI_Close();
  void onClickedRewardUI_Close();
  void onClickedResultUI_Close();
  // The error box's buttons after a failed report: send it again (only the
  // request), or give up and go to the town.
  void RetryClearReport();
  void AbandonClearReport();

  Step CurrentStep() const { return m_step; }
  bool RecvClearMatch() const { return m_recvClearMatch; }
  std::uint32_t OldWitchPoint() const { return m_oldWitchPoint; }
  int Banners() const { return m_banner.Opened(); }
  int HandOvers() const { return m_handOvers; }
  // Bricks the last bonus turned into missiles, and the direction drawn.
  int LastConverted() const { return m_lastBonus.converted; }
  int LastMissileType() const { return m_lastMissileType; }

 protected:
  void setup() override;
  void onCleanup() override;

 private:
  void onPrepareUI();
  platform::Routine co_requestClear();
  void showRewardPanel(bool shown);
  platform::Routine co_procReward();
  platform::Routine co_waitClearMatch();
  void setupResultUI();
  platform::Routine co_showResultUI();
  platform::Routine co_procRewardPoint(std::uint32_t myPoint, std::uint32_t sumPoint);
  platform::Routine co_closeResultUI();
  void releasePointAtlas();

  bool m_recvClearMatch = true;
  std::uint32_t m_oldWitchPoint = 0;
  std::shared_ptr<COpalAssetT<platform::SpriteAtlas>> m_pointAtlasAsset;
  platform::RoutineHandle m_procRewardCO, m_brickToSkillCO;
  CStarlessClearBanner m_banner;
  bool m_handOverBegun = false;
  bool m_reportAbandoned = false;
  bool m_lastReportRetriable = true;
  bool m_leaving = false;
  Step m_step = Step::Idle;
  int m_handOvers = 0;
  RemainingTurnBonusLaunch m_lastBonus;
  int m_lastMissileType = 0;
};

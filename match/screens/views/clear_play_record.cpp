/*
 * Turns the remaining turns, the stage's reward figures and the play's counters into the record
 * sent with the clear report. StageClearPlayCounters ties the counters to the unit database, and
 * FillClearPlayRecord reads them without knowing their source.
 */
#include "match/screens/views/clear_play_record.h"

#include "match/logic/pomelo_db.h"
#include "match_engine/flow/stage/match_db.h"
#include "net/protocol/pomelo_rpc.h"

void FillClearPlayRecord(CMatchPlayData& record, int remainTurn, const CMatchStageRewardInfo& reward,
                         const ClearPlayCounters& counters) {
  using S = MatchSkillType;
  using F = MatchFusionType;
  // An empty std::function throws when called, so an unset counter is read as zero here and in the
  // lambda below.
  const auto made = [&counters](S type) { return counters.made ? counters.made(static_cast<int>(type)) : 0; };
  const auto broken = [&counters](MatchGoalKind kind, int type) {
    return counters.broken ? counters.broken(kind, type) : 0;
  };
  const auto skill = [&broken](int type) { return broken(MatchGoalKind::SKILL, type); };
  const auto fusion = [&broken](F type) { return broken(MatchGoalKind::FUSION, static_cast<int>(type)); };

  record.RemainLimit = remainTurn;
  // Gold and story depend on the turns and the reward, not on the counters, so they are filled
  // even when every counter is unset.
  record.m_gainGoldPoint = CPomeloShared::CalcMatchRegularGold(remainTurn, reward.DefaultPoint, reward.AddedTurnPoint);
  record.m_gainStoryPoint = CPomeloShared::CalcMatchRegularStory(remainTurn);
  record.m_madeSkillAirplane = made(S::AIRPLANE);
  record.m_madeSkillBomb = made(S::BOMB);
  // The record has one missile figure for both directions: 2 made as H_MISSILE and 3 as V_MISSILE
  // give 5.
  record.m_madeSkillMissile = made(S::H_MISSILE) + made(S::V_MISSILE);
  record.m_madeSkillMirrorBall = made(S::MIRROR_BALL);
  record.m_madeSkillFusion = counters.fusionTotal ? counters.fusionTotal() : 0;
  record.m_brokenBrickPink = broken(MatchGoalKind::BRICK, 0);
  record.m_brokenBrickOrange = broken(MatchGoalKind::BRICK, 1);
  record.m_brokenBrickBlue = broken(MatchGoalKind::BRICK, 2);
  record.m_brokenBrickRed = broken(MatchGoalKind::BRICK, 3);
  record.m_brokenBrickPurple = broken(MatchGoalKind::BRICK, 4);
  record.m_brokenSkillAirplane = skill(static_cast<int>(S::AIRPLANE));
  record.m_brokenFusionAirplane_Airplane = fusion(F::AIRPLANE_AIRPLANE);
  // Wire compatibility: the server expects each count twice.
  record.m_brokenFusionMissile_Airplane =
      2 * (fusion(F::H_MISSILE_AIRPLANE) + fusion(F::V_MISSILE_AIRPLANE));
  record.m_brokenFusionBomb_Airplane = fusion(F::BOMB_AIRPLANE);
  record.m_brokenSkillMissile = skill(static_cast<int>(S::H_MISSILE)) + skill(static_cast<int>(S::V_MISSILE));
  // These five types are bare numbers, so the compiler will not notice if the numbering of skill
  // types changes.
  record.m_brokenSkillPomelo = skill(6);
  record.m_brokenSkillTirsa = skill(7);
  record.m_brokenSkillBelva = skill(8);
  record.m_brokenSkillQuiba = skill(9);
  record.m_brokenSkillKesti = skill(10);
  // Unlike the airplane pairs above, these are sent undoubled: counts of 1, 2 and 1 give 4.
  record.m_brokenFusionMissile_Missile = fusion(F::H_MISSILE_H_MISSILE) + fusion(F::V_MISSILE_H_MISSILE) +
                                         fusion(F::V_MISSILE_V_MISSILE);
  record.m_brokenFusionBomb_Missile = fusion(F::BOMB_H_MISSILE) + fusion(F::BOMB_V_MISSILE);
}

ClearPlayCounters StageClearPlayCounters() {
  ClearPlayCounters counters;
  if (!MatchDB::IsExist()) return counters;
  // The lambdas fetch the database at each call, while its existence is checked just once above,
  // so use the counters while it still exists.
  counters.broken = [](MatchGoalKind kind, int type) { return MatchDB::Ext()->GetInGameBrokenGoalSum(kind, type); };
  counters.made = [](int type) { return MatchDB::Ext()->GetInGameMadeSkillSum(type); };
  counters.fusionTotal = [] { return MatchDB::Ext()->GetInGameBrokenGoalSumTotal(MatchGoalKind::FUSION); };
  return counters;
}

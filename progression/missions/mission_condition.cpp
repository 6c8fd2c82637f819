/*
 * Turns game events into mission progress. Make looks an id up in kRows and builds the condition
 * class its scheme names. Enable registers a delegate kept as a member, Disable removes that same
 * delegate, and in between each event is reduced to one amount that goes through raise to
 * OnTesting. The delegates capture `this`, so a condition must be unsubscribed before it dies,
 * which the destructors see to.
 */
#include "progression/missions/mission_condition.h"

#include <limits>
#include <string>

#include "framework/foundation/opal_errors.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "match_engine/board/grid_unit.h"
#include "match_engine/flow/stage/match_db.h"
#include "match/logic/pomelo_db.h"

namespace {

using ID = MissionCondIDs;
using S = MissionCondScheme;
using U = UserActivityIDs;
using P = PointKind;

// The base of TriggerArg and StageEnd as well; fields not set here keep the defaults of
// MissionCondRow.
constexpr MissionCondRow Trigger(ID id, const char* name, U trigger) {
  MissionCondRow r;
  r.id = id;
  r.className = name;
  r.scheme = S::Trigger;
  r.trigger = trigger;
  return r;
}

constexpr MissionCondRow TriggerArg(ID id, const char* name, U trigger) {
  MissionCondRow r = Trigger(id, name, trigger);
  r.scheme = S::TriggerArg;
  return r;
}

// CPMCondStageEnd subscribes to MatchPlayEnd_BasicSucceed by name, so changing the trigger in the
// row alone would not move its subscription.
constexpr MissionCondRow StageEnd(ID id, const char* name, StageSumKind sum, int goalKind, int type) {
  MissionCondRow r = Trigger(id, name, U::MatchPlayEnd_BasicSucceed);
  r.scheme = S::StageEnd;
  r.sum = sum;
  r.goalKind = goalKind;
  r.type = type;
  return r;
}

// `count` must equal the number of kinds passed. Make copies the first `count` entries and the
// rest of the array is filler: Dec passes one kind and 1, so the other four entries are never
// subscribed.
constexpr MissionCondRow Point(ID id, const char* name, S scheme, std::array<P, 5> kinds, int count) {
  MissionCondRow r;
  r.id = id;
  r.className = name;
  r.scheme = scheme;
  r.kinds = kinds;
  r.kindCount = count;
  return r;
}

constexpr MissionCondRow Dec(ID id, P kind) { return Point(id, "CPMCondDecPoint", S::PointDec, {kind}, 1); }
constexpr MissionCondRow Inc(ID id, P kind) { return Point(id, "CPMCondIncPoint", S::PointInc, {kind}, 1); }

constexpr int kSkill(MatchSkillType t) { return static_cast<int>(t); }
constexpr int kBrick = static_cast<int>(MatchGoalKind::BRICK);
constexpr int kFusion = static_cast<int>(MatchGoalKind::FUSION);

// Rows must stay in id order without gaps, because Make takes the row at id - 1: id 20 is index
// 19. A row inserted in the middle would shift the meaning of each id after it.
constexpr std::array<MissionCondRow, 36> kRows{{
    Trigger(ID::_1, "CPMCondMatchPlayBasic", U::MatchPlay_Basic),
    Point(ID::_2, "CPMCondUseMatchItemTotal", S::PointDec,
          {P::BOOSTER_AIRPLANE, P::BOOSTER_BOMB_MISSILE, P::BOOSTER_MIRROR_BALL, P::BOOSTER_ONE_HIT, P::BOOSTER_SWAP},
          5),
    TriggerArg(ID::_3, "CPMCondCompleteDaily", U::CompleteDaily),
    StageEnd(ID::_4, "CPMCondMadeSkill", StageSumKind::MadeSkill, 0, kSkill(MatchSkillType::AIRPLANE)),
    StageEnd(ID::_5, "CPMCondMadeSkill", StageSumKind::MadeSkill, 0, kSkill(MatchSkillType::BOMB)),
    StageEnd(ID::_6, "CPMCondMadeSkillMissile", StageSumKind::MadeSkillMissile, 0, 0),
    StageEnd(ID::_7, "CPMCondMadeSkill", StageSumKind::MadeSkill, 0, kSkill(MatchSkillType::MIRROR_BALL)),
    StageEnd(ID::_8, "CPMCondMadeSkillFusion", StageSumKind::BrokenGoalTotal, kFusion, 0),
    Dec(ID::_9, P::BOOSTER_AIRPLANE),
    Dec(ID::_10, P::BOOSTER_BOMB_MISSILE),
    Dec(ID::_11, P::BOOSTER_MIRROR_BALL),
    Dec(ID::_12, P::BOOSTER_ONE_HIT),
    Dec(ID::_13, P::BOOSTER_SWAP),
    TriggerArg(ID::_14, "CPMCondDecMagicSphere", U::MatchPlay_Use_MagicSphere),
    StageEnd(ID::_15, "CPMCondBrokenBrick", StageSumKind::BrokenGoal, kBrick, 0),
    StageEnd(ID::_16, "CPMCondBrokenBrick", StageSumKind::BrokenGoal, kBrick, 1),
    StageEnd(ID::_17, "CPMCondBrokenBrick", StageSumKind::BrokenGoal, kBrick, 2),
    StageEnd(ID::_18, "CPMCondBrokenBrick", StageSumKind::BrokenGoal, kBrick, 3),
    StageEnd(ID::_19, "CPMCondBrokenBrick", StageSumKind::BrokenGoal, kBrick, 4),
    Inc(ID::_20, P::GOLD),
    Point(ID::_21, "CPMCondGetRuby", S::TotalRuby, {}, 0),
    Trigger(ID::_22, "CPMCondSendClubHeart", U::Send_ClubHeart),
    TriggerArg(ID::_23, "CPMCondGetClubHeart", U::Get_ClubHeart),
    Trigger(ID::_24, "CPMCondMatchPlayFavorMission", U::MatchPlay_FavorMission),
    Inc(ID::_25, P::CLAY_1),
    Inc(ID::_26, P::CLAY_2),
    Inc(ID::_27, P::CLAY_3),
    Inc(ID::_28, P::CLAY_4),
    Inc(ID::_29, P::CLAY_5),
    Trigger(ID::_30, "CPMCondStartCraft", U::StartCraft),
    Trigger(ID::_31, "CPMCondNPCWitchFind", U::NPC_Witch_Find),
    Trigger(ID::_32, "CPMCondLogin", U::ChangeDate),
    TriggerArg(ID::_33, "CPMCondCompleteWeek", U::CompleteWeek),
    Dec(ID::_34, P::GOLD),
    Trigger(ID::_35, "CPMCondShowAD", U::Show_AD),
    TriggerArg(ID::_36, "CPMCondMatchStar", U::MatchStar),
}};

// Unsigned amounts are far below 2^31 in play; a larger difference is
// handed on as the largest count rather than as a negative one.
int ToAmount(std::uint32_t difference) {
  // A difference of 3000000000 is handed on as 2147483647.
  constexpr auto kMax = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
  return static_cast<int>(difference > kMax ? kMax : difference);
}

}  // namespace

// ---- user-activity triggers -----------------------------------------------------------

void CPMCondUserActivity::Enable() {
  // A second Enable would register a second delegate and count each event twice.
  if (m_enabled) return;
  m_enabled = true;
  // Triggers with an argument pass it on: claiming three daily missions notifies CompleteDaily
  // with 3 and raises 3. The others raise 1 per notification. Disable has to branch on the same
  // flag, as only one of the two delegates is ever set.
  if (m_withArgument) {
    m_onTriggerArg = [this](int amount) { raise(amount); };
    CPomeloUserActivityTrigger::__Add<int>(m_trigger, m_onTriggerArg);
  } else {
    m_onTrigger = [this] { raise(1); };
    CPomeloUserActivityTrigger::__Add(m_trigger, m_onTrigger);
  }
}

void CPMCondUserActivity::Disable() {
  // Makes the destructor's call harmless after an explicit Disable, or when Enable never ran.
  if (!m_enabled) return;
  m_enabled = false;
  if (m_withArgument) {
    CPomeloUserActivityTrigger::__Remove<int>(m_trigger, m_onTriggerArg);
  } else {
    CPomeloUserActivityTrigger::__Remove(m_trigger, m_onTrigger);
  }
}

// ---- stage end ------------------------------------------------------------------------

void CPMCondStageEnd::Enable() {
  if (m_enabled) return;
  m_enabled = true;
  // The sum is read when the trigger fires, not when subscribing, so it is that of the stage that
  // just ended.
  m_onTrigger = [this] { raise(ReadSum()); };
  CPomeloUserActivityTrigger::__Add(UserActivityIDs::MatchPlayEnd_BasicSucceed, m_onTrigger);
}

void CPMCondStageEnd::Disable() {
  if (!m_enabled) return;
  m_enabled = false;
  CPomeloUserActivityTrigger::__Remove(UserActivityIDs::MatchPlayEnd_BasicSucceed, m_onTrigger);
}

int CPMCondStageEnd::ReadSum() const {
  if (!MatchDB::IsExist()) return 0;
  const MatchDB& db = *MatchDB::Ext();
  // The row decides which parameters count. Two horizontal and three vertical missiles give 5 for
  // MadeSkillMissile, which ignores `type`. Id 17 counts only bricks of type 2, while id 8 takes
  // the fusion total and ignores `type`.
  switch (m_row.sum) {
    case StageSumKind::MadeSkill:
      return db.GetInGameMadeSkillSum(m_row.type);
    case StageSumKind::MadeSkillMissile:
      return db.GetInGameMadeSkillSum(static_cast<int>(MatchSkillType::H_MISSILE)) +
             db.GetInGameMadeSkillSum(static_cast<int>(MatchSkillType::V_MISSILE));
    case StageSumKind::BrokenGoal:
      return db.GetInGameBrokenGoalSum(static_cast<MatchGoalKind>(m_row.goalKind), m_row.type);
    case StageSumKind::BrokenGoalTotal:
      return db.GetInGameBrokenGoalSumTotal(static_cast<MatchGoalKind>(m_row.goalKind));
  }
  return 0;
}

// ---- point changes --------------------------------------------------------------------

void CPMCondPoint::Enable() {
  // Without a game the condition stays disabled, so a later Enable can still subscribe it.
  if (m_enabled || !PomeloGame::__IsExist()) return;
  m_enabled = true;
  m_listeners.clear();
  UserPointContainer& points = PomeloGame::MyPoints();
  // Each kind gets a listener of its own at the same index as in m_pointKinds; Disable relies on
  // that pairing to remove the right one from the right kind.
  for (const PointKind kind : m_pointKinds) {
    m_listeners.emplace_back([this](std::uint32_t o, std::uint32_t n) { onChanged(o, n); });
    points.AddOnChanged(kind, m_listeners.back());
  }
}

void CPMCondPoint::Disable() {
  if (!m_enabled) return;
  m_enabled = false;
  // With the game gone there is no point container left to unsubscribe from; the flag is already
  // cleared.
  if (!PomeloGame::__IsExist()) return;
  UserPointContainer& points = PomeloGame::MyPoints();
  for (std::size_t i = 0; i < m_pointKinds.size() && i < m_listeners.size(); ++i) {
    points.RemoveOnChanged(m_pointKinds[i], m_listeners[i]);
  }
}

// The comparison comes before the unsigned subtraction, which would otherwise wrap round. A change
// from 10 to 7 raises 3 in a decrease condition and nothing in an increase one; an unchanged value
// raises nothing in either.
void CPMCondPoint::onChanged(std::uint32_t oldValue, std::uint32_t newValue) const {
  if (m_countsIncrease && newValue > oldValue) raise(ToAmount(newValue - oldValue));
  if (!m_countsIncrease && newValue < oldValue) raise(ToAmount(oldValue - newValue));
}

// ---- total rubies ---------------------------------------------------------------------

void CPMCondGetRuby::Enable() {
  if (m_enabled) return;
  m_enabled = true;
  m_onChanged = [this](std::uint32_t o, std::uint32_t n) {
    if (n > o) raise(ToAmount(n - o));
  };
  // OnChangedRuby is reached through the class, not a game instance, so unlike CPMCondPoint this
  // needs no check that a game exists.
  PomeloGame::OnChangedRuby += m_onChanged;
}

void CPMCondGetRuby::Disable() {
  if (!m_enabled) return;
  m_enabled = false;
  PomeloGame::OnChangedRuby -= m_onChanged;
}

// ---- factory --------------------------------------------------------------------------

const std::array<MissionCondRow, 36>& CPomeloMissionConditionFactory::Rows() { return kRows; }

std::unique_ptr<CPomeloMissionCondition> CPomeloMissionConditionFactory::Make(MissionCondIDs id) {
  const int index = static_cast<int>(id);
  // Id 0 is tested apart from the range check because it raises its own error type, which callers
  // can tell from an invalid index.
  if (index == 0) {
    OpalLog::Error("[Pomelo] CPomeloMissionConditionFactory.Make(None): not implemented.");
    throw MissionConditionNotImplementedError("The method or operation is not implemented.");
  }
  if (!IsKnown(index)) {
    OpalLog::Error("[Pomelo] CPomeloMissionConditionFactory.Make(" + std::to_string(index) + "): Invalid index.");
    throw OpalOutOfRangeError("Index was outside the bounds of the array.");
  }
  // IsKnown has limited the index to 1..36, so the row lies within 0..35.
  const MissionCondRow& row = kRows[static_cast<std::size_t>(index - 1)];
  // Empty for schemes other than the two point ones, whose rows leave kindCount at 0.
  const std::vector<PointKind> kinds(row.kinds.begin(), row.kinds.begin() + row.kindCount);
  switch (row.scheme) {
    case MissionCondScheme::Trigger:
      return std::make_unique<CPMCondUserActivity>(row.trigger, false);
    case MissionCondScheme::TriggerArg:
      return std::make_unique<CPMCondUserActivity>(row.trigger, true);
    case MissionCondScheme::StageEnd:
      return std::make_unique<CPMCondStageEnd>(row);
    case MissionCondScheme::PointDec:
      return std::make_unique<CPMCondDecPoint>(kinds);
    case MissionCondScheme::PointInc:
      return std::make_unique<CPMCondIncPoint>(kinds);
    case MissionCondScheme::TotalRuby:
      return std::make_unique<CPMCondGetRuby>();
  }
  // Reached only by a row whose scheme is none of the six above; the mission then simply gets no
  // progress.
  return std::make_unique<CPMCondNone>();
}

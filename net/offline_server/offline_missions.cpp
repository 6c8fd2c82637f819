// Mission progress in the database: built for a new account, reset by the
// day change, counted from the operations and from the client's point
// changes, and paid by the four reward operations.
#include <algorithm>
#include <limits>

#include "net/offline_server/pomelo_protocol_with_dummy.h"

namespace {

// Condition ids counted from point changes.
constexpr int kCondBoostersUsed = 2;
// Gold is watched in both directions: a rise counts under this id, and a fall counts under
// kCondGoldSpent.
constexpr int kCondGoldGained = 20;
// Absent from the PointConditions table because rubies raise their own client event, not one of
// the point container's; __BIND_PM_PointValueTrigger adds that listener separately.
constexpr int kCondRubiesGained = 21;
constexpr int kCondGoldSpent = 34;

// One listener to add: which point kind it watches, which condition id it feeds, and in which
// direction a change counts.
struct PointCondition {
  PointKind kind;
  int id;
  // True counts rises of the stored amount, false counts falls, which is how a booster used or
  // gold spent shows up.
  bool onIncrease;
};

// In the order the listeners are added.
const std::vector<PointCondition>& PointConditions() {
  // A kind may appear more than once, and each entry gets its own listener. Using one airplane
  // booster (3 to 2) therefore adds 1 to condition 2, shared by the five boosters, and 1 to
  // condition 9, its own.
  static const std::vector<PointCondition> conditions{
      {PointKind::BOOSTER_AIRPLANE, kCondBoostersUsed, false},
      {PointKind::BOOSTER_BOMB_MISSILE, kCondBoostersUsed, false},
      {PointKind::BOOSTER_MIRROR_BALL, kCondBoostersUsed, false},
      {PointKind::BOOSTER_ONE_HIT, kCondBoostersUsed, false},
      {PointKind::BOOSTER_SWAP, kCondBoostersUsed, false},
      {PointKind::BOOSTER_AIRPLANE, 9, false},
      {PointKind::BOOSTER_BOMB_MISSILE, 10, false},
      {PointKind::BOOSTER_MIRROR_BALL, 11, false},
      {PointKind::BOOSTER_ONE_HIT, 12, false},
      {PointKind::BOOSTER_SWAP, 13, false},
      {PointKind::GOLD, kCondGoldSpent, false},
      {PointKind::GOLD, kCondGoldGained, true},
      {PointKind::CLAY_1, 25, true},
      {PointKind::CLAY_2, 26, true},
      {PointKind::CLAY_3, 27, true},
      {PointKind::CLAY_4, 28, true},
      {PointKind::CLAY_5, 29, true},
  };
  return conditions;
}

// The amounts are unsigned, so the subtraction is done in 64 bits: 5 to 3 gives -2 instead of
// wrapping to a huge number. The result is then held within the range of int, which the counters
// take.
int Change(std::uint32_t from, std::uint32_t to) {
  const std::int64_t diff = std::int64_t{to} - std::int64_t{from};
  return static_cast<int>(
      std::clamp<std::int64_t>(diff, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

template <class TRow, class TData>
void CPomeloProtocolWithDummy::appendLevelOnes(const std::optional<MissionDic<TRow>>& table, std::vector<TData>& list) {
  // Without the table nothing is appended; the caller's list stays as it was, which after an
  // emplace means present but empty.
  if (!table) return;
  for (const auto& [uid, levels] : *table) {
    // Levels are keyed from 1, and a new or reset mission starts there with no progress and its
    // reward not yet taken.
    const auto row = levels.find(1);
    if (row == levels.end()) continue;  // a mission without a level-1 row
    TData data;
    data.m_uid = uid;
    data.m_rewardUID = row->second.RewardUID;
    data.m_level = 1;
    data.m_cond = row->second.Condition;
    data.m_value = 0;
    data.m_isReward = false;
    list.push_back(data);
  }
}

CDummyUserPomeloMission_DB CPomeloProtocolWithDummy::__dummuInitUserMission_DB() {
  CDummyUserPomeloMission_DB record;
  // The list is created only when its table is loaded, so an unset list means no table, while an
  // empty one means a table without level-1 rows.
  if (m_client->MissionDailyTBL()) appendLevelOnes(m_client->MissionDailyTBL(), record.m_dailys.emplace());
  if (m_client->MissionWeekTBL()) appendLevelOnes(m_client->MissionWeekTBL(), record.m_weeks.emplace());
  if (m_client->MissionEventDailyTBL())
    appendLevelOnes(m_client->MissionEventDailyTBL(), record.m_eventDailys.emplace());
  // Achievements are built by hand because their rows hold no progress value. The count lies in a
  // second list keyed by condition id, so both lists must be filled together.
  const auto& achievements = m_client->MissionAchievementTBL();
  if (!achievements) return record;
  auto& list = record.m_achievements.emplace();
  auto& conds = record.m_achievementConds.emplace();
  for (const auto& [uid, levels] : *achievements) {
    const auto row = levels.find(1);
    if (row == levels.end()) continue;
    list.push_back(CDummyPMAchieveData{uid, row->second.RewardUID, 1, row->second.Condition, false});
    // Two achievements of one condition append two counters; the first is
    // the one counted and read.
    conds.push_back(CDummyPMAchieveCondData{row->second.Condition, 0});
  }
  return record;
}

// Emplacing a fresh list drops yesterday's progress and reward flags in one go. With no table
// loaded it returns first, so the existing list is kept rather than emptied. It does not save;
// that is left to the caller.
void CPomeloProtocolWithDummy::__dummuResetUserMissionDaily(CDummyUserPomeloMission_DB& record) {
  if (!m_client->MissionDailyTBL()) return;
  auto& list = record.m_dailys.emplace();
  appendLevelOnes(m_client->MissionDailyTBL(), list);
}

// Works as the daily reset does, on the weekly list.
void CPomeloProtocolWithDummy::__dummuResetUserMissionWeek(CDummyUserPomeloMission_DB& record) {
  if (!m_client->MissionWeekTBL()) return;
  auto& list = record.m_weeks.emplace();
  appendLevelOnes(m_client->MissionWeekTBL(), list);
}

// The one way in for counting: the amount is offered to all four mission lists under the condition
// id, then the database is saved once.
void CPomeloProtocolWithDummy::__update_ValueByCondID(int id, int amount) {
  // Dropping zero and negative amounts is what lets the point listeners pass on every change
  // without looking at its direction. The database test matters because those listeners can also
  // fire while none is loaded.
  if (amount <= 0 || !m__dummyDB) return;
  CDummyUserPomeloMission_DB& missions = DB().userPomeloMissionInfo;
  missions.updateValueDaily(id, amount);
  missions.updateValueWeek(id, amount);
  missions.updateValueEventDaily(id, amount);
  missions.updateValueAchievement(id, amount);
  save();
}

void CPomeloProtocolWithDummy::__UPDATE_PM_MatchClearPlayData(const CMatchPlayData& playData) {
  // Specials made, then bricks broken by colour; each counter is its own
  // condition and saves on its own, as every counting entry point does.
  __update_ValueByCondID(4, playData.m_madeSkillAirplane);
  __update_ValueByCondID(5, playData.m_madeSkillBomb);
  __update_ValueByCondID(6, playData.m_madeSkillMissile);
  __update_ValueByCondID(7, playData.m_madeSkillMirrorBall);
  __update_ValueByCondID(8, playData.m_madeSkillFusion);
  __update_ValueByCondID(15, playData.m_brokenBrickPink);
  __update_ValueByCondID(16, playData.m_brokenBrickOrange);
  __update_ValueByCondID(17, playData.m_brokenBrickBlue);
  __update_ValueByCondID(18, playData.m_brokenBrickRed);
  __update_ValueByCondID(19, playData.m_brokenBrickPurple);
}

// Adds one listener per table entry, plus one for rubies, and keeps a copy of each so that
// unbindPointListeners can take off exactly what was added.
void CPomeloProtocolWithDummy::__BIND_PM_PointValueTrigger() {
  // One set of listeners, however often login runs in a process.
  unbindPointListeners();
  for (const PointCondition& condition : PointConditions()) {
    // Copied out so the listener holds plain values of its own. It also holds this object's
    // pointer, so it must be removed before the object goes away.
    const int id = condition.id;
    const bool onIncrease = condition.onIncrease;
    UserPointContainer::ChangedListener listener([this, id, onIncrease](std::uint32_t from, std::uint32_t to) {
      const int change = Change(from, to);
      // The sign is turned so that a wanted change is positive. Gold going from 500 to 300 is a
      // change of -200: the spent listener passes 200 and counts it, the gained listener passes
      // -200, which is dropped.
      __update_ValueByCondID(id, onIncrease ? change : -change);
    });
    m_pointListeners.push_back({condition.kind, listener});
    m_client->MyPoints().AddOnChanged(condition.kind, listener);
  }
  // Only gains are counted here: a fall in the total gives a negative amount, and
  // __update_ValueByCondID ignores it.
  m_rubyListener = VoidDelegate<std::uint32_t, std::uint32_t>(
      [this](std::uint32_t from, std::uint32_t to) { __update_ValueByCondID(kCondRubiesGained, Change(from, to)); });
  m_client->OnChangedRuby() += m_rubyListener;
}

void CPomeloProtocolWithDummy::unbindPointListeners() {
  // The ruby event outlives the game root; the point container goes with it.
  if (m_rubyListener) m_client->OnChangedRuby() -= m_rubyListener;
  // With the game root gone there is no container to remove from, so the removal is skipped, but
  // the lists below are still cleared. A later bind then starts from nothing.
  if (!m_pointListeners.empty() && m_client->IsAlive()) {
    for (const PointListener& bound : m_pointListeners)
      m_client->MyPoints().RemoveOnChanged(bound.kind, bound.listener);
  }
  m_pointListeners.clear();
  m_rubyListener = nullptr;
}

// --- rewards -----------------------------------------------------------------------

void CPomeloProtocolWithDummy::grantMissionReward(std::uint32_t rewardUID) {
  const auto& rewards = m_client->MissionRewardTBL();
  // A reward id of 0 stands for no reward. The reward operations pass their lookup result straight
  // in, so a 0 from there, or an id the table lacks, simply grants nothing.
  if (rewardUID == 0 || !rewards) return;
  const auto it = rewards->find(rewardUID);
  if (it == rewards->end()) return;
  const PersistentMissionReward& reward = it->second;
  if (reward.FreeRubyPoint != 0) grantFreeRuby(reward.FreeRubyPoint);
  for (const RewardItemInfo& item : reward.Items) __addUserItem(item.UID);
  for (const PointInfo& point : reward.Points) __applyPoint(point.Kind, point.Count);
}

// The uids are taken by value because the routine suspends before it reads them, and the caller's
// vector may be gone by then. The other reward operations do the same.
platform::Routine CPomeloProtocolWithDummy::TakeDailyReward(std::vector<std::uint32_t> uids,
                                                            VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("TakeDailyReward")) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  // Rewards are looked up before the next line updates the reward states, since the lookup reads
  // the same record. Grants and states then go into one save, with no suspension between them.
  for (const std::uint32_t uid : uids) grantMissionReward(DB().userPomeloMissionInfo.FindDailyRewardUID(uid));
  DB().userPomeloMissionInfo.UpdateRewardStateDailys(uids);
  save();
  __UPDATE_PM_TakeDaily();
  // The answer waits until the save is durable, so the client is not told of a reward that could
  // still be lost.
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE);
}

platform::Routine CPomeloProtocolWithDummy::TakeWeekReward(std::vector<std::uint32_t> uids,
                                                           VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("TakeWeekReward")) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  for (const std::uint32_t uid : uids) grantMissionReward(DB().userPomeloMissionInfo.FindWeekRewardUID(uid));
  DB().userPomeloMissionInfo.UpdateRewardStateWeeks(uids);
  save();
  __UPDATE_PM_TakeWeek();
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE);
}

platform::Routine CPomeloProtocolWithDummy::TakeEventDailyReward(std::vector<std::uint32_t> uids,
                                                                 VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("TakeEventDailyReward")) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  // Same order as the daily reward, but no mission counter follows the save here.
  for (const std::uint32_t uid : uids) grantMissionReward(DB().userPomeloMissionInfo.FindEventDailyRewardUID(uid));
  DB().userPomeloMissionInfo.UpdateRewardStateEventDailys(uids);
  save();
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE);
}

platform::Routine CPomeloProtocolWithDummy::TakeAchievementReward(
    std::vector<std::uint32_t> uids, VoidDelegate<std::optional<std::vector<CPomeloMissionInfo>>, PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("TakeAchievementReward")) {
    co_yield durable();
    if (cb) cb(std::nullopt, PomeloREQError::Unknown);
    co_return;
  }
  for (const std::uint32_t uid : uids) grantMissionReward(DB().userPomeloMissionInfo.FindAchieveRewardUID(uid));
  // The update works from the achievement table and returns mission infos, which are handed to the
  // callback with the result. The rewards must be granted first, from the record as it stood
  // before this update.
  std::optional<std::vector<CPomeloMissionInfo>> advanced =
      DB().userPomeloMissionInfo.UpdateRewardStateAchieves(uids, m_client->MissionAchievementTBL());
  save();
  co_yield durable();
  if (cb) cb(std::move(advanced), PomeloREQError::NONE);
}

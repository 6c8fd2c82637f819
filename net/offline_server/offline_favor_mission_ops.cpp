// Favour missions offline: a start costs one favour-mission point, a clear
// draws clays by the score and keeps the best score of the current mission
// in a ranking against the made-up rankers; the ranking and its band are
// answered from the database.
#include <algorithm>
#include <limits>

#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "platform/text/enum_traits.h"
#include "platform/text/format.h"

// The first five bands go by the rank itself, and only ranks past 100 by their share of the field.
// A rank of 0 or less would count as FIRST, so the caller must sort out unranked players
// beforehand.
FMRankType FMRankBand(int rank, std::size_t rankedCount) {
  if (rank <= 1) return FMRankType::FIRST;
  if (rank == 2) return FMRankType::SECOND;
  if (rank == 3) return FMRankType::THIRD;
  if (rank <= 50) return FMRankType::UNDER_50;
  if (rank <= 100) return FMRankType::UNDER_100;
  // Over the number ranked (the made-up rankers and the player), not over
  // the 100 rows kept, so a rank past the kept rows still finds its band.
  const float x = static_cast<float>(rank) / static_cast<float>(std::max<std::size_t>(rankedCount, 1));
  // The limits are exclusive and tested from the smallest up. Rank 101 of 2001 is about 0.05 and
  // gives UNDER_10P; rank 101 of 200 is about 0.5 and gives UNDER_60P.
  if (x < 0.1f) return FMRankType::UNDER_10P;
  if (x < 0.3f) return FMRankType::UNDER_30P;
  if (x < 0.6f) return FMRankType::UNDER_60P;
  return FMRankType::ETC;
}

// Each refusal returns before the point is taken, so a failed start costs nothing. The kind passed
// in is not used: the match runs for the mission stored in the database.
platform::Routine CPomeloProtocolWithDummy::StartMatch_FM(NPCKind, VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("StartMatch_FM")) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  if (_isChangedDate()) {
    co_yield durable();
    if (cb) cb(PomeloREQError::REQUIRE_CHANGE_DATE);
    co_return;
  }
  std::uint32_t& points = DB().userInfo.Point(PointKind::FAVOR_MISSION);
  // Nothing yields between this test and the decrement, so no other routine can spend the last
  // point in between and make the unsigned amount wrap.
  if (points == 0) {
    co_yield durable();
    if (cb) cb(PomeloREQError::FM_POINT_LACK);
    co_return;
  }
  --points;
  m_client->MyPoints().SetWithoutDirty(PointKind::FAVOR_MISSION, points);
  save();
  // ClearMatchTimeScore_FM relies on what is set here: it compares this start with the time of the
  // clear, and refuses a clear whose kind is not m_curFMKind.
  m_startFMStamp = now();
  m_retryMatchCnt = 0;
  m_curFMKind = DB().userFavorMission.m_kind;
  __UPDATE_PM_MatchPlayFavorMission();
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE);
}

// Works in two steps: the score picks how many clays may be drawn for the current stage, then each
// draw picks a clay by the weights of the NPC kind. The result has one entry per clay kind with
// its count; the caller does the paying.
std::vector<PointInfo> CPomeloProtocolWithDummy::drawClays(const PersistentFavorMissionTable& table, NPCKind kind,
                                                           int score) {
  const std::uint32_t stageUID = DB().userFavorMission.m_stageUID;
  int min = 0;
  int max = 0;
  for (const CPersistentFavorMissionStageRewardData& row : table.StageRewardTBL) {
    if (row.m_stageUID != stageUID) continue;
    // Read from the back, so that with rows in rising order of score the highest one reached is
    // used. With rows at 0, 1000 and 3000, a score of 1500 passes over 3000 and takes the range at
    // 1000. If no row is reached, the range stays 0 to 0 and no clay is drawn.
    for (auto it = row.m_reward.rbegin(); it != row.m_reward.rend(); ++it) {
      if (static_cast<std::int64_t>(it->m_score) > score) continue;
      min = it->m_min;
      max = it->m_max;
      break;
    }
    break;
  }
  const auto rewardRow = std::find_if(table.RewardTBL.begin(), table.RewardTBL.end(),
                                      [kind](const CPersistentFavorMissionRewardInfo& r) { return r.m_kind == kind; });
  std::vector<PointInfo> clays;
  if (rewardRow == table.RewardTBL.end() || max < min || max <= 0) return clays;
  // Range leaves out its upper end, hence the + 1: a range of 2 to 4 gives 2, 3 or 4 draws.
  const int draws = m_random->Range(std::max(0, min), max + 1);
  const std::size_t clayKinds =
      static_cast<std::size_t>(PointKind::CLAY_5) - static_cast<std::size_t>(PointKind::CLAY_1) + 1;
  for (int d = 0; d < draws; ++d) {
    const int b = m_random->Range(0, rewardRow->m_total);
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < rewardRow->m_clays.size() && i < clayKinds; ++i) {
      if (rewardRow->m_clays[i] <= 0) continue;
      // With weights 50, 0 and 30, a b of 50 is not below the first sum of 50, skips the empty
      // second weight and is below 80, so it takes index 2, which is CLAY_1 + 2.
      sum += rewardRow->m_clays[i];
      if (b >= sum) continue;
      const auto clay = static_cast<PointKind>(static_cast<std::int32_t>(PointKind::CLAY_1) + static_cast<int>(i));
      const auto entry = std::find_if(clays.begin(), clays.end(), [clay](const PointInfo& p) { return p.Kind == clay; });
      if (entry == clays.end()) {
        clays.emplace_back(clay, 1);
      } else {
        ++entry->Count;
      }
      break;
    }
  }
  return clays;
}

void CPomeloProtocolWithDummy::rankTopScore(int score) {
  CDummyDB& db = DB();
  CDummyUserFavorMission_DB& mission = db.userFavorMission;
  std::vector<CDummyFavorMissionRankingInfo>& rows = db.favorMissionRankings.m_rankings;
  mission.m_topScore = score;
  // The list is rebuilt from the made-up rankers each time, so the player's row from an earlier
  // best score is gone and cannot be ranked twice.
  rows = m_dummyUsersFM;
  CDummyFavorMissionRankingInfo mine;
  mine.m_nickname = db.userInfo.Nickname;
  mine.m_score = score;
  rows.push_back(mine);
  // The sort is stable and the player was added last, so on a tie the player stands behind the
  // others: 700 against 900, 700 and 700 is rank 4.
  std::stable_sort(rows.begin(), rows.end(), [](const CDummyFavorMissionRankingInfo& a,
                                                const CDummyFavorMissionRankingInfo& b) { return a.m_score > b.m_score; });
  const auto at = std::find_if(rows.begin(), rows.end(), [&mine](const CDummyFavorMissionRankingInfo& r) {
    return r.m_nickname == mine.m_nickname;
  });
  // The rank counts from 1 and is taken before the list is cut, so it can be higher than the
  // number of rows kept.
  mission.m_ranking = static_cast<int>(at - rows.begin()) + 1;
  if (rows.size() > kMaxRankings) rows.resize(kMaxRankings);
}

platform::Routine CPomeloProtocolWithDummy::ClearMatchTimeScore_FM(
    NPCKind kind, CMatchPlayData playData, std::uint32_t,
    VoidDelegate<PomeloREQError, std::vector<PointInfo>, bool> cb) {
  // Tested before the first wait. After a failed match has reset the kind, or when no match was
  // started, a clear ends here without a reward.
  if (m_curFMKind == kNoNPCKind || m_curFMKind != kind) {
    logError("ClearMatchTimeScore_FM",
             platform::Format(" - Invalid Kind - cur[{0}], kind[{1}]", platform::EnumToString(m_curFMKind),
                              platform::EnumToString(kind)));
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown, {}, false);
    co_return;
  }
  co_yield latency();
  bool synced = false;
  // syncPoints reports through the flag, which stays false when there is no database. One test
  // below then covers a missing database, a failed sync and a missing table.
  if (requireDB("ClearMatchTimeScore_FM")) co_yield syncPoints(synced);
  std::optional<PersistentFavorMissionTable> table;
  if (synced) co_yield offline_tables::Load(offline_tables::kFavorMissionTable, table);
  if (!synced || !table) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown, {}, false);
    co_return;
  }
  CDummyDB& db = DB();
  CDummyUserFavorMission_DB& mission = db.userFavorMission;
  const int score = std::max(0, playData.m_score);
  std::vector<PointInfo> clays = drawClays(*table, kind, score);
  for (const PointInfo& clay : clays) __applyPoint(clay.Kind, clay.Count);

  const std::map<NPCKind, CPersistentFavorMissionInfo> missions = table->MissionToDic();
  const auto kindIndex = static_cast<std::size_t>(kind);
  // The kind is also an index into the stored NPC list. A negative kind becomes a huge unsigned
  // value in the cast, so the single upper bound rejects it too.
  if (const auto row = missions.find(kind); row != missions.end() && kindIndex < mission.NPC.size()) {
    int& next = mission.NPC[kindIndex].m_index;
    next = next < std::numeric_limits<int>::max() ? next + 1 : next;
    if (next + 1 >= static_cast<int>(row->second.m_datas.size())) next = 2;
  }

  // A match started before the weekly change and finished after it does
  // not count for the new week's mission.
  const DummyTime current = now();
  const bool thursday = DayOfWeek(current) == 4;
  const auto dayOf = [](DummyTime t) {
    return static_cast<unsigned>(std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(t)}.day());
  };
  // A match started on Wednesday the 14th and cleared on Thursday the 15th does not count: the
  // mission and ranking stay as they are, though the clays are already paid. The dates are those
  // of the UTC instants.
  const bool counted = !thursday || dayOf(current) == dayOf(m_startFMStamp);
  bool isTopScore = false;
  if (counted) {
    mission.m_isClear = true;
    // Equalling the best score counts as a top score too, so a clear with 0 against a stored 0 is
    // still ranked.
    if (score >= mission.m_topScore) {
      isTopScore = true;
      rankTopScore(score);
    }
  }
  save();
  m_client->MyPoints().ClearDirty();
  // The client learns that the match was cleared, also when the clear did
  // not count for the stored mission.
  UserFavorMissionInfo_DB told = mission.ToDBInfo();
  told.m_isClear = true;
  m_client->SetMyFavorMissionInfo(told);
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE, std::move(clays), isTopScore);
}

// No client code reaches it: a favour mission is a time-score stage.
platform::Routine CPomeloProtocolWithDummy::ClearMatchRegular_FM(NPCKind, CMatchPlayData,
                                                                 VoidDelegate<PomeloREQError> cb) {
  co_yield platform::WaitNextFrame{};
  logError("ClearMatchRegular_FM", " - Reject, a favour mission has no regular clear");
  co_yield durable();
  if (cb) cb(PomeloREQError::Unknown);
}

platform::Routine CPomeloProtocolWithDummy::FailMatch_FM(bool, NPCKind, VoidDelegate<bool> cb) {
  co_yield latency();
  bool synced = false;
  if (requireDB("FailMatch_FM")) co_yield syncPoints(synced);
  // With the kind reset, a later clear of this match is refused. The point paid at the start is
  // not given back.
  if (synced) m_curFMKind = kNoNPCKind;
  co_yield durable();
  if (cb) cb(synced);
}

platform::Routine CPomeloProtocolWithDummy::RequestFavorMissionRank(
    VoidDelegate<bool, const CFavorMissionRankingData*, std::vector<CFavorMissionRankingData>> cb) {
  co_yield latency();
  const DummyTime current = now();
  // The first request passes because the stamp is still unset. A refused request returns before
  // the stamp is written, so asking too early does not lengthen the wait.
  const bool throttled = m_requestFMRankStamp != kDummyMinTime &&
                         current - m_requestFMRankStamp < std::chrono::seconds(shared().REQ_FM_RANK_DELAY);
  if (!requireDB("RequestFavorMissionRank") || throttled) {
    co_yield durable();
    if (cb) cb(false, nullptr, {});
    co_return;
  }
  m_requestFMRankStamp = current;
  const CDummyDB& db = DB();
  const auto& loadout = db.userInfo.Loadout.Player;
  CFavorMissionRankingData mine;
  // The player's own line is sent apart from the rows because the stored rank may lie past those
  // kept.
  mine.m_rank = db.userFavorMission.m_ranking;
  mine.m_name = m_client->MyUserInfo().Nickname;
  mine.m_score = db.userFavorMission.m_topScore;
  mine.m_badgeUID = loadout[static_cast<std::size_t>(LoadoutPosPlayer::BADGE)];
  mine.m_nameEffectUID = loadout[static_cast<std::size_t>(LoadoutPosPlayer::NAME_EFFECT)];
  std::vector<CFavorMissionRankingData> rows;
  rows.reserve(kMaxRankings);
  for (const CDummyFavorMissionRankingInfo& stored : db.favorMissionRankings.m_rankings) {
    // The rows were stored in sorted order, so the position gives the rank: the size before the
    // insertion plus 1.
    rows.push_back(CFavorMissionRankingData{static_cast<int>(rows.size()) + 1, stored.m_nickname, stored.m_score,
                                            stored.m_badgeUID, stored.m_nameEffectUID});
  }
  co_yield durable();
  // The pointer leads to a local of this routine, so a receiver that needs the data later must
  // copy it.
  if (cb) cb(true, &mine, std::move(rows));
}

platform::Routine CPomeloProtocolWithDummy::CheckFMRankingReward(VoidDelegate<bool, FMRankType> cb) {
  co_yield latency();
  const int rank = DummyDB() != nullptr ? DB().userFavorMission.m_ranking : 0;
  // A rank below 1 means there is none yet, and no database is treated the same way. This also
  // keeps FMRankBand from taking 0 for first place.
  if (rank < 1) {
    co_yield durable();
    if (cb) cb(false, static_cast<FMRankType>(9));
    co_return;
  }
  co_yield durable();
  // The + 1 is the player, who is not among the made-up rankers: 1000 of them make a field of
  // 1001.
  if (cb) cb(true, FMRankBand(rank, m_dummyUsersFM.size() + 1));
}

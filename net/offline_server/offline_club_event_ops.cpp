// Club events offline: the week's scoring window and condition are saved
// (the schedule reset stands with the day change); a regular clear inside
// the window adds the clear's counted pieces to the club's score, and the
// user's club is ranked in memory among the made-up clubs, whose event
// scores are fixed: 10 times the place at which their entry was added.
#include <algorithm>

#include "net/offline_server/pomelo_protocol_with_dummy.h"

namespace {

using E = PomeloREQError;

// Both the made-up club list and the ranking are filled up to this size, so the two fills in
// __dummyUpdateClubEventRankList have to share one number.
constexpr std::size_t kClubEventRankSize = 20;

// Turns one clear's play record into event points under the week's condition. The sums run in 64
// bits, so large counts cannot wrap before the caller caps the score. For Airplane_Use, 2 skill
// airplanes, 1 airplane fused with a bomb and 1 fused with an airplane give 2 + 1 + 3 = 6 points.
std::int64_t ClearPoints(const CMatchPlayData& p, ClubEventRankCondition condition, bool airplaneBooster) {
  switch (condition) {
    case ClubEventRankCondition::Airplane_Use: {
      std::int64_t points = std::int64_t{p.m_brokenSkillAirplane} + p.m_brokenFusionBomb_Airplane +
                            3 * std::int64_t{p.m_brokenFusionAirplane_Airplane} +
                            2 * std::int64_t{p.m_brokenFusionMissile_Airplane};
      // The booster adds one point per counted piece whatever its weight, so an airplane fusion
      // rises from 3 to 4 and does not double. The 6 points of the example above become 6 + 2 + 1
      // + 1 = 10.
      if (airplaneBooster) {
        points += std::int64_t{p.m_brokenSkillAirplane} + p.m_brokenFusionBomb_Airplane +
                  p.m_brokenFusionAirplane_Airplane + p.m_brokenFusionMissile_Airplane;
      }
      return points;
    }
    case ClubEventRankCondition::Missile_Use:
      return std::int64_t{p.m_brokenSkillMissile} + 2 * std::int64_t{p.m_brokenFusionMissile_Missile} +
             p.m_brokenFusionMissile_Airplane + 6 * std::int64_t{p.m_brokenFusionBomb_Missile};
    case ClubEventRankCondition::MatchStage_Clear:
      return 1;
    case ClubEventRankCondition::AssistSkill_Use:
      return std::int64_t{p.m_brokenSkillPomelo} + p.m_brokenSkillTirsa + p.m_brokenSkillBelva +
             p.m_brokenSkillQuiba + p.m_brokenSkillKesti;
    // An unlisted condition scores nothing, which makes __UPDATE_ClubEvent return before it
    // changes or saves anything.
    default:
      return 0;
  }
}

// The first five ranks each have a bracket of their own and are cast straight to the enum, so its
// values 0 to 4 must stay the single places in order: rank 3 becomes value 2. Rank 8 gives
// UNDER_6P, and a rank below 1 or above 15 falls to UNDER_16P.
ClubEventRankType BracketOf(int rank) {
  if (rank >= 1 && rank <= 5) return static_cast<ClubEventRankType>(rank - 1);
  if (rank >= 6 && rank <= 10) return ClubEventRankType::UNDER_6P;
  if (rank >= 11 && rank <= 15) return ClubEventRankType::UNDER_11P;
  return ClubEventRankType::UNDER_16P;
}

}  // namespace

// Returns true only when the clear scored and the new score was saved. Without a database, a club,
// a schedule or a point, it returns false with the score untouched.
bool CPomeloProtocolWithDummy::__UPDATE_ClubEvent(const CMatchPlayData& playData) {
  if (!m__dummyDB) return false;
  CDummyDB& db = DB();
  const CDummyUserClubEventScheduleInfo_DB& schedule = db.userClubEventScheduleInfo;
  const DummyTime at = now();
  // Only strictly inside the window.
  if (db.userClubInfo.ClubID == 0 || schedule.m_uid == 0 || at <= schedule.m_startStamp ||
      schedule.m_endStamp <= at) {
    return false;
  }
  // The bit's position is the PointKind's own number, so that number has to stay below 32 for the
  // shift to be valid.
  const bool airplaneBooster = (m_matchBoosterBits & (1u << static_cast<std::uint32_t>(PointKind::BOOSTER_AIRPLANE))) != 0;
  const std::int64_t points = ClearPoints(playData, schedule.m_cond, airplaneBooster);
  if (points < 1) return false;
  std::uint32_t& score = db.userUserClubEventInfo.m_myClubEventScore;
  // Adding in 64 bits lets the score stop at the largest 32-bit value instead of wrapping round to
  // a small one.
  const std::int64_t sum = std::int64_t{score} + points;
  score = sum > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(sum);
  db.userInfo.JoinClubEventStamp = at;
  // The ranking is refreshed after the score is raised, because it reads the score back from the
  // database, and before the save, so one save covers the whole change.
  __dummyUpdateClubEventRankList();
  save();
  return true;
}

// Highest score first, then ranks handed out from 1 without sharing: scores 50, 50, 30 get ranks
// 1, 2, 3. The sort is stable, so clubs with equal scores keep their earlier order.
void CPomeloProtocolWithDummy::sortClubEventRank() {
  std::stable_sort(m_dummyClubEventRankInfos.begin(), m_dummyClubEventRankInfos.end(),
                   [](const CClubEventRankInfo& a, const CClubEventRankInfo& b) { return a.m_score > b.m_score; });
  int rank = 1;
  for (CClubEventRankInfo& row : m_dummyClubEventRankInfos) row.m_rank = rank++;
}

void CPomeloProtocolWithDummy::__dummyAddClubEventRank(const CClubInfo& club, bool isMine) {
  // Counted before the row is added: the first entry gets 0, the second 10, the twentieth 190. The
  // user's row uses up a place too, so its multiple of 10 is skipped.
  const std::uint64_t made = 10 * std::uint64_t{m_dummyClubEventRankInfos.size()};
  CClubEventRankInfo row;
  row.m_clubID = club.ClubID;
  row.m_iconUID = club.IconUID;
  row.m_clubName = club.Name;
  row.m_score = isMine ? DB().userUserClubEventInfo.m_myClubEventScore : static_cast<std::uint32_t>(made);
  m_dummyClubEventRankInfos.push_back(std::move(row));
  sortClubEventRank();
}

// A club without a row gets none here; the list is then only sorted and ranked again.
void CPomeloProtocolWithDummy::__dummyUpdateClubEventRank(const CClubInfo& club, std::uint32_t score) {
  const auto it = std::find_if(m_dummyClubEventRankInfos.begin(), m_dummyClubEventRankInfos.end(),
                               [&](const CClubEventRankInfo& row) { return row.m_clubID == club.ClubID; });
  if (it != m_dummyClubEventRankInfos.end()) it->m_score = score;
  sortClubEventRank();
}

// Works in three steps that depend on each other: fill the clubs, give them rows, then write the
// user's saved score into its row. Without a club of the user's nothing is built.
void CPomeloProtocolWithDummy::__dummyUpdateClubEventRankList() {
  const CClubInfo mine = DB().userClubInfo.ToClubInfo();
  if (mine.ClubID == 0) return;
  if (m_dummyClubs.size() < kClubEventRankSize) {
    // An empty list asks for 19 clubs, which leaves the twentieth place to the user's own; a list
    // that already holds 5 asks for 15.
    const int made = m_dummyClubs.empty() ? static_cast<int>(kClubEventRankSize) - 1
                                          : static_cast<int>(kClubEventRankSize - m_dummyClubs.size());
    __dummyClub(made);
    addMyClubToMadeUpData();
    if (CClubInfo* club = firstClubWithID(mine.ClubID)) __dummyUpdateMyMember(*club);
  }
  // Once 20 rows stand, this step is skipped, so the made-up scores stay as they are and only the
  // user's score moves between calls.
  if (m_dummyClubEventRankInfos.size() < kClubEventRankSize) {
    for (const CClubInfo& club : m_dummyClubs) __dummyAddClubEventRank(club, club.ClubID == mine.ClubID);
  }
  __dummyUpdateClubEventRank(mine, DB().userUserClubEventInfo.m_myClubEventScore);
}

// The client takes the list by value, so later sorting here does not reach what a screen holds;
// each change has to be handed over again.
void CPomeloProtocolWithDummy::handClubEventRankToClient(bool fromMatch) {
  if (fromMatch) {
    m_client->UpdateMatchClubEventRankList(m_dummyClubEventRankInfos);
  } else {
    m_client->UpdateTownClubEventRankList(m_dummyClubEventRankInfos);
  }
  m_rootRankShared = true;
}

platform::Routine CPomeloProtocolWithDummy::GetClubEventRankList(VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("GetClubEventRankList")) {
    co_yield durable();
    if (cb) cb(E::Unknown);
    co_return;
  }
  // The club id is read from the client's record, so the pull has to come before the check for a
  // lost club.
  pullRootClub();
  if (m_client->MyClubInfo().ClubID == 0) {
    resetLostClub();
    co_yield durable();
    if (cb) cb(E::NOT_EXIST_MY_CLUB);
    co_return;
  }
  __dummyUpdateClubEventRankList();
  pushRootClub();
  handClubEventRankToClient(false);
  save();
  co_yield durable();
  if (cb) cb(E::NONE);
}

// Answers the bracket of the user's club and clears the reward mark. A missing database answers
// COUNT, which is no bracket, while a lost club answers the lowest one with its error.
platform::Routine CPomeloProtocolWithDummy::GetClubEventRankReward(VoidDelegate<ClubEventRankType, PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("GetClubEventRankReward")) {
    co_yield durable();
    if (cb) cb(ClubEventRankType::COUNT, E::Unknown);
    co_return;
  }
  pullRootClub();
  const std::uint32_t clubID = m_client->MyClubInfo().ClubID;
  if (clubID == 0) {
    resetLostClub();
    co_yield durable();
    if (cb) cb(ClubEventRankType::UNDER_16P, E::NOT_EXIST_MY_CLUB);
    co_return;
  }
  __dummyUpdateClubEventRankList();
  pushRootClub();
  handClubEventRankToClient(false);
  // Searched after the refresh, so the rank follows the saved score. With made-up clubs at 0, 10
  // and so on up to 180, a score of 75 has 11 clubs above it, ranks 12th and gives UNDER_11P.
  const auto row = std::find_if(m_dummyClubEventRankInfos.begin(), m_dummyClubEventRankInfos.end(),
                                [clubID](const CClubEventRankInfo& r) { return r.m_clubID == clubID; });
  const ClubEventRankType bracket =
      row == m_dummyClubEventRankInfos.end() ? ClubEventRankType::UNDER_16P : BracketOf(row->m_rank);
  CDummyUserClubEventInfo_DB& mine = DB().userUserClubEventInfo;
  // The mark is cleared in the saved record and in the client's, as the two would otherwise
  // disagree until the record is next loaded.
  mine.m_hasReward = false;
  CClubEventInfo& root = m_client->MyClubEventInfo();
  root.m_isUpdate = false;
  root.m_hasReward = mine.m_hasReward;
  save();
  co_yield durable();
  if (cb) cb(bracket, E::NONE);
}

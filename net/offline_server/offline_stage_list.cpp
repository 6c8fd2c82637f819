// The stage list offline: one page of 100 regular stages, the cleared ones
// in order with their best stars, the difficulty and the star thresholds
// from the stage tables, and the stars of every cleared stage summed.
#include <algorithm>
#include <cstdint>
#include <numeric>

#include "game/shell/match_mode_tables.h"
#include "game/shell/match_stage_contract.h"
#include "net/offline_server/offline_tables.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "platform/text/format.h"

namespace {

constexpr int kStagesPerPage = 100;

}  // namespace

platform::Routine CPomeloProtocolWithDummy::GetMatchList(int page, VoidDelegate<PomeloREQError, CMatchListData> cb) {
  co_yield latency();
  if (!requireDB("GetMatchList")) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown, CMatchListData{});
    co_return;
  }
  // Pages count from 1.
  if (page < 1) {
    logError("GetMatchList", platform::Format(" - Reject, page[{0}]", page));
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown, CMatchListData{});
    co_return;
  }
  std::optional<PersistentBasicMatchTable> basic;
  co_yield offline_tables::Load(offline_tables::kBasicMatchTable, basic);
  std::optional<MatchRegularDataTable> regular;
  co_yield offline_tables::Load(offline_tables::kRegularDataTable, regular);

  // Read after the waits: a clear may have landed meanwhile.
  const CDummyUserInfo_DB& user = DB().userInfo;
  const std::vector<int>& stars = user.MatchStars;
  // A save made before stars were kept still lists the stages below its
  // progress, with none lit.
  const int cleared = std::max(static_cast<int>(stars.size()), std::max(0, user.MatchStage));
  // Every page holding a stage the player may play; one past it is empty.
  const int totalPages =
      static_cast<int>((static_cast<std::int64_t>(std::max(0, user.MatchStage)) + kStagesPerPage) / kStagesPerPage);
  CMatchListData list;
  list.m_curMatchStage = user.MatchStage;
  list.m_currentPage = page;
  list.m_totalPage = totalPages;
  list.m_TotalStar = std::accumulate(stars.begin(), stars.end(), 0);
  const int first = page <= totalPages ? (page - 1) * kStagesPerPage : cleared;
  const int end = first + std::min(cleared - first, kStagesPerPage);
  for (int stage = first; stage < end; ++stage) {
    const auto at = static_cast<std::size_t>(stage);
    CMatchData row;
    row.match_stage = stage;
    if (basic && at < basic->m_table.size()) row.difficulty = static_cast<int>(basic->m_table[at].m_difficulty);
    if (regular && at < regular->m_data.size()) {
      row.star2 = regular->m_data[at].m_Star2;
      row.star3 = regular->m_data[at].m_Star3;
    }
    row.star = at < stars.size() ? stars[at] : 0;
    list.m_matches.push_back(row);
  }
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE, std::move(list));
}

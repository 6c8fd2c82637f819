// The exchange, everyday, cashback and roulette events: their set-up at
// login and their operations. Each loads its event table by address.
#include <algorithm>

#include "framework/foundation/opal_log.h"
#include "framework/foundation/string_convertor.h"
#include "game/shell/pomelo_helper.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "platform/text/format.h"

namespace {

// The range is half-open: a schedule runs at its start second and no longer at its end second, so
// two schedules that meet at one instant never both run.
bool IsRunning(const std::string& start, const std::string& end, platform::UtcStamp now) {
  return CPomeloHelper::ToDateTime(start) <= now && now < CPomeloHelper::ToDateTime(end);
}

// "HH:MM"; a part that is not a number counts as 0.
std::chrono::seconds TimeOfDay(const std::string& text) {
  const std::size_t colon = text.find(':');
  const std::string_view whole(text);
  const int hours = CStringConvertor::ToInt32(whole.substr(0, colon), 0);
  // The test for a missing colon is needed because npos + 1 wraps to 0, and the hours would be
  // read again as minutes. "09:30" gives 34200 seconds; "9" gives nine hours and no minutes.
  const int minutes = colon == std::string::npos ? 0 : CStringConvertor::ToInt32(whole.substr(colon + 1), 0);
  return std::chrono::hours(hours) + std::chrono::minutes(minutes);
}

// The result points into the caller's vector, or is null when no row matches. Callers therefore
// keep the rows in a named local for as long as they use the row. With duplicate uids the first
// one is found.
template <class TRow>
const TRow* FindUid(const std::vector<TRow>& rows, std::uint32_t uid) {
  const auto it = std::find_if(rows.begin(), rows.end(), [uid](const TRow& row) { return row.m_uid == uid; });
  return it == rows.end() ? nullptr : &*it;
}

}  // namespace

// --- exchange ------------------------------------------------------------------

platform::Routine CPomeloProtocolWithDummy::co_setExchangeEventInfo() {
  std::optional<PersistentExchangeEventData> table;
  co_yield offline_tables::Load(offline_tables::kExchangeEventTable, table);
  CExchangeEventInfo info;
  if (table) {
    const platform::UtcStamp at = ToUtcStamp(now());
    for (const PersistentExchangeEventSchedule& schedule : table->ExchangeEventScheduleTbl) {
      if (!IsRunning(schedule.m_start, schedule.m_end, at)) continue;
      info.m_groupID = schedule.m_groupID;
      info.m_startStamp = CPomeloHelper::ToDateTime(schedule.m_start);
      info.m_endStamp = CPomeloHelper::ToDateTime(schedule.m_end);
      break;  // the first running schedule
    }
    // Group 0 counts as no running event, so no limits are read for it.
    if (info.m_groupID != 0) {
      for (const PersistentExchangeEvent& row : table->GetExchangeEventTbl(info.m_groupID)) {
        // Each set-up starts from the table's full limits, which ExchangeReward then counts down
        // in the client's record. If a uid occurs twice, the later row's limit holds.
        info.m_exchangeLimitInfos.insert_or_assign(row.m_uid, row.m_exchangeLimit);
      }
    }
  }
  m_client->ExchangeEventInfo() = std::move(info);
}

// One kind of reward is paid per row: free ruby comes before items, and items before points. A row
// that fills several of them pays just the first in that order.
void CPomeloProtocolWithDummy::grantExchangeRow(const PersistentExchangeEvent& row) {
  if (row.m_freeRuby != 0) {
    grantFreeRuby(row.m_freeRuby);
  } else if (!row.m_items.empty()) {
    for (const RewardItemInfo& item : row.m_items) __addUserItem(item.UID);
  } else {
    for (const PointInfo& point : row.m_points) __applyPoint(point.Kind, point.Count);
  }
}

platform::Routine CPomeloProtocolWithDummy::ExchangeReward(std::uint32_t uid, VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  const bool hasDB = requireDB("ExchangeReward");
  std::optional<PersistentExchangeEventData> table;
  // The table is loaded again for each request and lives in this routine. Without a database the
  // load is skipped and the lambda below refuses before it touches DB().
  if (hasDB) co_yield offline_tables::Load(offline_tables::kExchangeEventTable, table);
  // An ordinary lambda holds the checks and the grant, so a return inside it ends only the lambda:
  // durable() and the callback still follow on each path. It cannot yield either, so no other
  // routine runs between the price check and the payment. The other reward operations here are
  // built the same way.
  const PomeloREQError result = [&] {
    if (!hasDB) return PomeloREQError::Unknown;
    const std::uint32_t group = m_client->ExchangeEventInfo().m_groupID;
    const std::vector<PersistentExchangeEvent> rows =
        table ? table->GetExchangeEventTbl(group) : std::vector<PersistentExchangeEvent>{};
    const PersistentExchangeEvent* row = FindUid(rows, uid);
    if (row == nullptr) {
      logError("ExchangeReward", platform::Format(" - Reject, no exchange uid[{0}] in group[{1}]", uid, group));
      return PomeloREQError::Unknown;
    }
    // The price is taken from the stored amount, which must cover it: an
    // unsigned amount would otherwise wrap round to a fortune.
    std::uint32_t* currency = DB().userInfo.PointOf(row->m_exchangeKind);
    if (currency == nullptr || *currency < row->m_exchangeCount) return PomeloREQError::NotEnoughGold;
    // The row is granted first and the price is then taken through the pointer, from the amount as
    // it stands at that moment. With 120 stored and a price of 50, a grant that leaves this
    // currency alone ends at 70, and the client is told 70.
    grantExchangeRow(*row);
    *currency -= row->m_exchangeCount;
    m_client->MyPoints().SetWithoutDirty(row->m_exchangeKind, *currency);
    auto& limits = m_client->ExchangeEventInfo().m_exchangeLimitInfos;
    if (const auto left = limits.find(uid); left != limits.end() && left->second != 0) --left->second;
    save();
    return PomeloREQError::NONE;
  }();
  co_yield durable();
  if (cb) cb(result);
}

// --- everyday ------------------------------------------------------------------

platform::Routine CPomeloProtocolWithDummy::co_setEverydayEventScheduleInfo() {
  std::optional<PersistentEverydayEventData> table;
  co_yield offline_tables::Load(offline_tables::kEverydayEventTable, table);
  CEverydayEventScheduleInfo info;
  if (table) {
    const platform::UtcStamp at = ToUtcStamp(now());
    // Every running schedule is taken in turn: the last one wins.
    for (const PersistentEverydayEventSchedule& schedule : table->EverydayEventScheduleTbl) {
      if (!IsRunning(schedule.m_start, schedule.m_end, at)) continue;
      info.m_groupID = schedule.m_groupID;
      info.m_startStamp = CPomeloHelper::ToDateTime(schedule.m_start);
      info.m_endStamp = CPomeloHelper::ToDateTime(schedule.m_end);
      // Needed because the last running schedule wins: without it, the rows of an earlier group
      // would stay in the map next to those of the group finally kept.
      info.m_events.clear();
      for (const PersistentEverydayEvent& row : table->GetEverydayEventTbl(schedule.m_groupID)) {
        // The taken mark comes from the database, so a reward already claimed still shows as
        // claimed after a new login.
        const bool taken = DB().userEverydayEventInfo.IsTaken(row.m_uid);
        info.m_events.insert_or_assign(
            row.m_uid, CEverydayEventInfo{row.m_uid, taken, TimeOfDay(row.m_start), TimeOfDay(row.m_end)});
      }
    }
  }
  m_client->EverydayEventScheduleInfo() = std::move(info);
}

namespace {

// Items take precedence: a row that has any pays no points. Both the free claim and the purchase
// pay through here, so they hand out the same reward.
void GrantEverydayRow(CPomeloProtocolWithDummy& server, const PersistentEverydayEvent& row) {
  if (!row.m_items.empty()) {
    for (const RewardItemInfo& item : row.m_items) server.__addUserItem(item.UID);
    return;
  }
  for (const PointInfo& point : row.m_points) server.__applyPoint(point.Kind, point.Count);
}

// The rows of the running group; none without the table.
std::vector<PersistentEverydayEvent> EverydayRows(const std::optional<PersistentEverydayEventData>& table,
                                                  std::uint32_t group) {
  return table ? table->GetEverydayEventTbl(group) : std::vector<PersistentEverydayEvent>{};
}

}  // namespace

platform::Routine CPomeloProtocolWithDummy::EverydayEventReward(std::uint32_t uid, VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  const bool hasDB = requireDB("EverydayEventReward");
  std::optional<PersistentEverydayEventData> table;
  // The rows come from the table, but the group and its dates come from the client's record, so
  // co_setEverydayEventScheduleInfo must have run first.
  if (hasDB) co_yield offline_tables::Load(offline_tables::kEverydayEventTable, table);
  const PomeloREQError result = [&] {
    if (!hasDB) return PomeloREQError::Unknown;
    const std::uint32_t group = m_client->EverydayEventScheduleInfo().m_groupID;
    const std::vector<PersistentEverydayEvent> rows = EverydayRows(table, group);
    const PersistentEverydayEvent* row = FindUid(rows, uid);
    if (row == nullptr) {
      logError("EverydayEventReward", platform::Format(" - Reject, no everyday uid[{0}] in group[{1}]", uid, group));
      return PomeloREQError::Unknown;
    }
    // Once a day, and only in its window of the running schedule (UTC).
    const CEverydayEventScheduleInfo& schedule = m_client->EverydayEventScheduleInfo();
    const platform::UtcStamp at = ToUtcStamp(now());
    const auto timeOfDay = std::chrono::duration_cast<std::chrono::seconds>(now() - UtcMidnightOf(now()));
    // An end at or before the start (00:00, or none given) is the day's end.
    const std::chrono::seconds opens = TimeOfDay(row->m_start);
    // A row from 18:00 to 00:00 opens at 64800 and closes at 86400, so 23:30 (84600) is inside. A
    // row from 22:00 to 02:00 also closes at 86400 and does not carry on into the next day.
    const std::chrono::seconds closes =
        TimeOfDay(row->m_end) > opens ? TimeOfDay(row->m_end) : std::chrono::hours(24);
    // Both the schedule's dates and the row's daily hours must hold. Each range includes its start
    // and excludes its end.
    const bool inWindow = schedule.m_startStamp <= at && at < schedule.m_endStamp && opens <= timeOfDay &&
                          timeOfDay < closes;
    if (DB().userEverydayEventInfo.IsTaken(uid) || !inWindow) {
      logError("EverydayEventReward", platform::Format(" - Reject, uid[{0}] taken today or out of its window", uid));
      return PomeloREQError::Unknown;
    }
    GrantEverydayRow(*this, *row);
    // The purchase below adds to the same list, and both operations ask IsTaken first, so a row is
    // either claimed or bought, not both.
    DB().userEverydayEventInfo.m_takenUIDs.push_back(uid);
    m_client->UpdateEverydayEventReward(uid, true);
    save();
    return PomeloREQError::NONE;
  }();
  co_yield durable();
  if (cb) cb(result);
}

platform::Routine CPomeloProtocolWithDummy::EverydayEventPurchase(std::uint32_t uid, VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  const bool hasDB = requireDB("EverydayEventPurchase");
  std::optional<PersistentEverydayEventData> table;
  if (hasDB) co_yield offline_tables::Load(offline_tables::kEverydayEventTable, table);
  const PomeloREQError result = [&] {
    if (!hasDB) return PomeloREQError::Unknown;
    const std::vector<PersistentEverydayEvent> rows =
        EverydayRows(table, m_client->EverydayEventScheduleInfo().m_groupID);
    const PersistentEverydayEvent* row = FindUid(rows, uid);
    if (row == nullptr) {
      OpalLog::Error(std::string("[Pomelo] ") + kClassName + ".EverydayEventPurchase() findInfo is null");
      return PomeloREQError::Unknown;
    }
    if (DB().userEverydayEventInfo.IsTaken(uid)) {
      logError("EverydayEventPurchase", platform::Format(" - Reject, uid[{0}] taken today", uid));
      return PomeloREQError::Unknown;
    }
    // The last check before anything changes: a refusal up to here leaves rubies, rewards and the
    // taken list as they were. Payment then comes before the grant.
    if (!isRubyPayable(row->m_freeRubyPrice)) return PomeloREQError::NotEnoughGold;
    payRuby(row->m_freeRubyPrice);
    refreshRubyDisplay();
    GrantEverydayRow(*this, *row);
    DB().userEverydayEventInfo.m_takenUIDs.push_back(uid);
    m_client->UpdateEverydayEventReward(uid, true);
    save();
    return PomeloREQError::NONE;
  }();
  co_yield durable();
  if (cb) cb(result);
}

// --- cashback --------------------------------------------------------------------

platform::Routine CPomeloProtocolWithDummy::co_setCashbackScheduleInfo() {
  std::optional<PersistentCashbackTable> table;
  co_yield offline_tables::Load(offline_tables::kCashbackTable, table);
  // Unlike the exchange and everyday set-ups, a missing table leaves the client's earlier dates in
  // place.
  if (!table) co_return;
  CCashbackScheduleInfo& info = m_client->CashbackScheduleInfo();
  info.m_startStamp = CPomeloHelper::ToDateTime(table->m_startDate);
  info.m_endStamp = CPomeloHelper::ToDateTime(table->m_endDate);
}

// The uid is the step's position in the table counted from 1, not a field of the row: uid 1 reads
// m_table[0].
platform::Routine CPomeloProtocolWithDummy::TakeCashbackReward(int uid, VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  const bool hasDB = requireDB("TakeCashbackReward");
  std::optional<PersistentCashbackTable> table;
  if (hasDB) co_yield offline_tables::Load(offline_tables::kCashbackTable, table);
  const PomeloREQError result = [&] {
    if (!hasDB) return PomeloREQError::Unknown;
    CDummyUserInfo_DB& user = DB().userInfo;
    // The size is cast to int to compare it with the signed uid. A missing or empty table makes
    // this false for every uid.
    const bool inRange = table && uid >= 1 && uid <= static_cast<int>(table->m_table.size());
    const bool taken =
        std::find(user.RecvCashbackIndex.begin(), user.RecvCashbackIndex.end(), uid) != user.RecvCashbackIndex.end();
    // The order of the tests matters: inRange must come first, since only it proves that the table
    // exists and that uid - 1 is a valid index. AccCashback is compared but not spent, so with
    // steps at 1000 and 3000 a total of 3000 allows both, in either order, once each.
    if (!inRange || taken || user.AccCashback < table->m_table[static_cast<std::size_t>(uid - 1)].m_accPrice) {
      return PomeloREQError::Unknown;
    }
    const CPersistentCashbackData& step = table->m_table[static_cast<std::size_t>(uid - 1)];
    grantPackage(step.m_items, step.m_points);
    user.RecvCashbackIndex.push_back(uid);
    // The client gets the whole stored list, not just the new uid, so the two lists are equal
    // after each claim.
    m_client->MyUserInfo().RecvCashbackIndex = user.RecvCashbackIndex;
    save();
    return PomeloREQError::NONE;
  }();
  co_yield durable();
  if (cb) cb(result);
}

// --- roulette ------------------------------------------------------------------------

platform::Routine CPomeloProtocolWithDummy::co_setRouletteEventInfo() {
  std::optional<PersistentRouletteEventTable> table;
  co_yield offline_tables::Load(offline_tables::kRouletteEventTable, table);
  // The record starts from the player's saved state, and the table adds only the dates. Without
  // the table the saved progress still reaches the client.
  CRouletteEventInfo info = DB().userRouletteEventInfo.ToInfo();
  if (table) {
    info.m_startStamp = CPomeloHelper::ToDateTime(table->m_startDate);
    info.m_endStamp = CPomeloHelper::ToDateTime(table->m_endDate);
  }
  co_yield m_client->Co_SetRouletteEventInfo(std::move(info));
}

// Pays all steps reached since the last claim in one go. Having no step due is still a success: 0
// points are added and the index comes back unchanged. Only a missing database gives Unknown.
platform::Routine CPomeloProtocolWithDummy::TakeRouletteAccPoint(VoidDelegate<PomeloREQError, int> cb) {
  co_yield latency();
  const bool hasDB = requireDB("TakeRouletteAccPoint");
  std::optional<PersistentRouletteEventTable> table;
  if (hasDB) co_yield offline_tables::Load(offline_tables::kRouletteEventTable, table);
  const std::optional<int> lastIndex = [&]() -> std::optional<int> {
    if (!hasDB) return std::nullopt;
    CDummyRouletteEventInfo& roulette = DB().userRouletteEventInfo;
    const std::vector<CPersistentRouletteEventAccPointData> steps =
        table ? table->m_accPoints : std::vector<CPersistentRouletteEventAccPointData>{};
    std::uint32_t sum = 0;
    // m_lastIndex is the number of steps already paid, and so the index of the next one. With
    // steps at 10, 20 and 50, an index of 1 and 25 points gathered, the step at 20 is paid, the
    // index becomes 2 and the loop stops at 50. The max keeps a negative index from turning into a
    // huge unsigned one.
    for (auto i = static_cast<std::size_t>(std::max(0, roulette.m_lastIndex));
         i < steps.size() && roulette.m_accPoint >= steps[i].m_accPoint; ++i) {
      sum += steps[i].m_roulettePoint;
      roulette.m_lastIndex = static_cast<int>(i + 1);
    }
    std::uint32_t& points = DB().userInfo.Point(PointKind::ROULETTE);
    points += sum;
    m_client->MyPoints().SetWithoutDirty(PointKind::ROULETTE, points);
    m_client->SetRouletteEventLastIndex(roulette.m_lastIndex);
    save();
    return roulette.m_lastIndex;
  }();
  co_yield durable();
  if (cb) cb(lastIndex ? PomeloREQError::NONE : PomeloREQError::Unknown, lastIndex.value_or(0));
}

platform::Routine CPomeloProtocolWithDummy::TakeRouletteReward(VoidDelegate<PomeloREQError, std::uint32_t> cb) {
  co_yield latency();
  // The && keeps DB() from being reached without a database. Having no point also saves loading
  // the table.
  const bool hasPoint = requireDB("TakeRouletteReward") && DB().userInfo.Point(PointKind::ROULETTE) != 0;
  std::optional<PersistentRouletteEventTable> table;
  if (hasPoint) co_yield offline_tables::Load(offline_tables::kRouletteEventTable, table);
  // The prize's id, none for a refusal.
  const std::optional<std::uint32_t> prizeUID = [&]() -> std::optional<std::uint32_t> {
    if (!hasPoint) return std::nullopt;
    // Tested again: another draw may have spent the last point meanwhile.
    std::uint32_t& points = DB().userInfo.Point(PointKind::ROULETTE);
    if (points == 0 || !table || table->m_totalWeight <= 0) return std::nullopt;
    // The upper end is exclusive, so a total of 100 gives 0 to 99. A total of 0 or less was
    // refused just above, as it leaves nothing to draw from.
    const int draw = m_random->Range(0, table->m_totalWeight);
    const CPersistentRouletteEventRewardData* prize = nullptr;
    int sum = 0;
    for (const CPersistentRouletteEventRewardData& row : table->m_rewards) {
      // The running sum turns weights into ranges. With weights 70, 25 and 5, draws 0 to 69 take
      // the first row, 70 to 94 the second and 95 to 99 the third. A row of weight 0 does not
      // raise the sum and cannot win.
      sum += row.m_weight;
      if (draw < sum) {
        prize = &row;
        break;
      }
    }
    // Weights that fall short of the total leave draws without a prize: the
    // point is kept.
    if (prize == nullptr) {
      logError("TakeRouletteReward", platform::Format(" - Reject, draw[{0}] has no prize", draw));
      return std::nullopt;
    }
    // One kind of prize per row: an item if it has a uid, else points if their count is not 0,
    // else free ruby.
    if (prize->m_item.UID != 0) {
      __addUserItem(prize->m_item.UID);
    } else if (prize->m_point.Count != 0) {
      __applyPoint(prize->m_point.Kind, prize->m_point.Count);
    } else {
      grantFreeRuby(prize->m_freeRuby);
    }
    // The point is spent only once a prize has been granted; each refusal above returns before
    // this. The test for 0 in the same lambda keeps the subtraction from wrapping.
    points -= 1;
    m_client->MyPoints().SetWithoutDirty(PointKind::ROULETTE, points);
    save();
    return prize->m_UID;
  }();
  co_yield durable();
  // A refusal reports prize id 0 together with Unknown, so the caller has to look at the error
  // first.
  if (cb) cb(prizeUID ? PomeloREQError::NONE : PomeloREQError::Unknown, prizeUID.value_or(0));
}

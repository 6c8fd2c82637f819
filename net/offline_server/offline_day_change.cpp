// The account's calendar: the day change at 00:00 UTC, the weekly mission
// reset on Thursday, the club-event window, and the two attendances.
#include <algorithm>

#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_helper.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "platform/text/format.h"

namespace {

constexpr int kThursday = 4;
constexpr int kClubEventConditionCount = static_cast<int>(ClubEventRankCondition::COUNT);

DummyTime TableTime(const std::string& text) { return ToDummyTime(CPomeloHelper::ToDateTime(text)); }

// The end is excluded, so of two rows where one ends as the next starts, only the later one runs
// at that moment.
bool IsRunning(const std::string& start, const std::string& end, DummyTime now) {
  return TableTime(start) <= now && now < TableTime(end);
}

// Rounds down: 36 hours left give 1, and one hour past the end gives -1. The attendance code adds
// 1, so an event still running counts at least one day.
int WholeDaysUntil(DummyTime end, DummyTime now) {
  return static_cast<int>(std::chrono::floor<std::chrono::days>(end - now).count());
}

}  // namespace

// Reads the database without a null check, so it may run only where requireDB has passed, as in
// CheckChangeDate. The change is due at the stamp itself, not only after it.
bool CPomeloProtocolWithDummy::_isChangedDate() const { return now() >= m__dummyDB->Data.userInfo.ChangeDateStamp; }

bool CPomeloProtocolWithDummy::_isChangedWeekMission() const {
  return now() >= m__dummyDB->Data.userInfo.ChangeWeekMissionStamp;
}

bool CPomeloProtocolWithDummy::_isChangeClubEvent() const {
  return now() >= m__dummyDB->Data.userInfo.ChangeClubEventEndStamp;
}

// --- the day change ------------------------------------------------------------

platform::Routine CPomeloProtocolWithDummy::_procChangedDate(VoidDelegate<bool> cb) {
  std::optional<PersistentAttendanceTable> attendance;
  co_yield offline_tables::Load(offline_tables::kAttendanceTable, attendance);
  // A table that cannot be loaded only skips its own step; the season passes below are handled
  // alike. The favour mission, by contrast, stops the whole change when it fails.
  if (attendance) {
    advanceBasicAttendance(*attendance);
    advanceEventAttendance(*attendance);
  }
  std::optional<PersistentSeasonPassTable> passes;
  co_yield offline_tables::Load(offline_tables::kSeasonPassTable, passes);
  if (passes) renewPasses(*passes);

  CDummyUserInfo_DB& user = DB().userInfo;
  user.RemainWitchCount = shared().MAX_MINI_GAME_WITCH;
  user.Point(PointKind::FAVOR_MISSION) = shared().MAX_POINT_FM;

  bool picked = false;
  co_yield __pickFavorMission(VoidDelegate<bool>([&picked](bool ok) { picked = ok; }));
  // Leaving here keeps ChangeDateStamp as it was, so the day is still due and the next
  // CheckChangeDate tries again.
  if (!picked) {
    logError("_procChangedDate", " - Faild Pick Favor Mission");
    co_yield durable();
    if (cb) cb(false);
    co_return;
  }
  CDummyDB& db = DB();
  __dummuResetUserMissionDaily(db.userPomeloMissionInfo);
  // Counted from now and not from the old stamp: after three days away one change runs, and the
  // next is due at the coming midnight. It comes after the mission pick because that still reads
  // the old stamp.
  db.userInfo.ChangeDateStamp = UtcMidnightOf(now()) + std::chrono::days(1);
  if (_isChangedWeekMission()) {
    __dummuResetUserMissionWeek(db.userPomeloMissionInfo);
    renewWeekMissionStamp();
  }
  if (db.userClubInfo.ClubID != 0) changeClubEventDay();
  db.userADInfo.m_townViewCount = shared().MAX_AD_TOWN_VIEW;
  db.userRouletteEventInfo.m_lastIndex = 0;
  db.userEverydayEventInfo.m_takenUIDs.clear();
  save();
  co_yield durable();
  if (cb) cb(true);
}

// Moves on one day at each change whether or not the last was claimed, and wraps: with seven rows,
// day 7 becomes 8 and then 1. With an empty table the day is 1, which CheckAttendanceBasic refuses
// for want of a row.
void CPomeloProtocolWithDummy::advanceBasicAttendance(const PersistentAttendanceTable& table) {
  CDummyUserAttendanceBasicInfo_DB& basic = DB().userInfo.AttendanceBasic;
  basic.m_checkable = true;
  basic.m_day += 1;
  if (basic.m_day > static_cast<int>(table.m_basicTable.size())) basic.m_day = 1;
}

// Builds the list anew from the running schedules, so an event that has ended or has no rows drops
// out along with its progress. Known events are matched by uid and carried one day on.
void CPomeloProtocolWithDummy::advanceEventAttendance(const PersistentAttendanceTable& table) {
  std::vector<CDummyUserAttendanceEventInfo_DB>& current = DB().userInfo.AttendanceEvents;
  if (table.m_eventScheduleTable.empty()) {
    current.clear();
    return;
  }
  const DummyTime at = now();
  std::vector<CDummyUserAttendanceEventInfo_DB> next;
  for (const CPersistenttAttendacedEventSchedule& schedule : table.m_eventScheduleTable) {
    if (!IsRunning(schedule.m_start, schedule.m_end, at)) continue;
    const std::vector<CPersistenttAttendacedEvent> days = table.GetAttendacedEvent(schedule.m_uid);
    if (days.empty()) continue;
    const int n = static_cast<int>(days.size());
    const auto old = std::find_if(current.begin(), current.end(),
                                  [&](const CDummyUserAttendanceEventInfo_DB& e) { return e.m_uid == schedule.m_uid; });
    CDummyUserAttendanceEventInfo_DB entry;
    entry.m_uid = schedule.m_uid;
    entry.m_dayCount = n;
    if (old == current.end()) {
      entry.m_day = 1;
      entry.m_checkable = n != 1;
    } else {
      // With seven rows, an old day 6 becomes 7 and can be claimed; an old day 7 stays 7 and
      // cannot, so the last reward is not paid again.
      entry.m_day = std::min(old->m_day + 1, n);
      entry.m_checkable = n != old->m_day;
    }
    entry.m_remainDay = WholeDaysUntil(TableTime(schedule.m_end), at) + 1;
    next.push_back(entry);
  }
  // Replaced only at the end, because the loop searches the old list for each event's progress.
  current = std::move(next);
}

// A pass is replaced only when the running row has another id; within the same season the whole
// record stays as it is. If no row is running, the old record remains too. A replacement starts
// from a default record, so nothing carries over.
void CPomeloProtocolWithDummy::renewPasses(const PersistentSeasonPassTable& table) {
  const DummyTime at = now();
  CDummyDB& db = DB();
  const auto season =
      std::find_if(table.m_seasonPassTable.begin(), table.m_seasonPassTable.end(),
                   [&](const CPersistenSeasonPassData& row) { return IsRunning(row.m_start, row.m_end, at); });
  if (season != table.m_seasonPassTable.end() && season->m_uid != db.userSeasonPassInfo.m_uid) {
    CDummySeasonPassInfo_DB renewed;
    renewed.m_uid = season->m_uid;
    renewed.m_endStamp = TableTime(season->m_end);
    db.userSeasonPassInfo = renewed;
  }
  const auto clothes =
      std::find_if(table.m_clothesPassScheduleTable.begin(), table.m_clothesPassScheduleTable.end(),
                   [&](const CPersistenClothesPassSchedule& row) { return IsRunning(row.m_start, row.m_end, at); });
  if (clothes != table.m_clothesPassScheduleTable.end() && clothes->m_groupID != db.userClothesPassInfo.m_groupID) {
    CDummyClothesPassInfo_DB renewed;
    renewed.m_groupID = clothes->m_groupID;
    renewed.m_endStamp = TableTime(clothes->m_end);
    db.userClothesPassInfo = renewed;
  }
}

// The first Thursday strictly after the device's local date, at 00:00, kept
// as a plain date-time and so due at 00:00 UTC of that Thursday.
void CPomeloProtocolWithDummy::renewWeekMissionStamp() {
  const DummyTime today = LocalToday(*m_clock, now());
  // k is brought into the range 1 to 7: Wednesday (3) gives 1, Thursday gives 0 and becomes 7,
  // Friday (5) gives -1 and becomes 6. On a Thursday the reset is thus a full week off, not due at
  // once.
  int k = kThursday - DayOfWeek(today);
  if (k < 1) k += 7;
  DB().userInfo.ChangeWeekMissionStamp = today + std::chrono::days(k);
}

void CPomeloProtocolWithDummy::changeClubEventDay() {
  if (_isChangeClubEvent()) {
    __dummuResetClubEventScheduleInfo();
    return;
  }
  CDummyDB& db = DB();
  const CDummyUserInfo_DB& user = db.userInfo;
  // Before the window starts the record is left alone, so a reward flagged by the schedule reset
  // survives until then; once it has begun, the record is cleared unless JoinClubEventStamp lies
  // inside the window.
  const bool begun = user.ChangeClubEventStartStamp < now();
  const bool scoredInside = user.ChangeClubEventStartStamp < user.JoinClubEventStamp &&
                            user.JoinClubEventStamp < user.ChangeClubEventEndStamp;
  if (begun && !scoredInside) db.userUserClubEventInfo.Clear();
}

// The weekly club-event schedule. The conditions cycle over the four that
// exist, so no week runs with a condition nothing can score.
void CPomeloProtocolWithDummy::__dummuResetClubEventScheduleInfo() {
  CDummyDB& db = DB();
  CDummyUserInfo_DB& user = db.userInfo;
  CDummyUserClubEventScheduleInfo_DB& schedule = db.userClubEventScheduleInfo;
  // The index runs 0, 1, 2, 3 and back to 0. It also starts at 0 when no schedule exists yet (uid
  // 0) or the stored index is out of range.
  const bool advance =
      schedule.m_uid != 0 && user.ClubEventScheduleIdx < kClubEventConditionCount - 1 && user.ClubEventScheduleIdx >= 0;
  user.ClubEventScheduleIdx = advance ? user.ClubEventScheduleIdx + 1 : 0;

  CDummyUserClubEventInfo_DB& mine = db.userUserClubEventInfo;
  // Must be worked out before the stamps are overwritten below: it asks whether JoinClubEventStamp
  // lies strictly inside the window being replaced, which decides whether a reward is due and the
  // score kept.
  const bool scoredInside = user.ChangeClubEventStartStamp < user.JoinClubEventStamp &&
                            user.JoinClubEventStamp < user.ChangeClubEventEndStamp;
  if (scoredInside) {
    mine.m_hasReward = true;
  } else {
    mine.m_myClubEventScore = 0;
    mine.m_hasReward = false;
  }
  const DummyTime at = now();
  // On a Monday (1) the window starts in 4 days, on Friday, and ends in 6, on Sunday, both at the
  // time of day of the call, since nothing is rounded to midnight. On a Saturday (6) the start
  // lies one day back and the window is already open.
  const int dow = DayOfWeek(at);
  const DummyTime start = at + std::chrono::days(5 - dow);
  const DummyTime end = at + std::chrono::days(7 - dow);
  user.ChangeClubEventStartStamp = start;
  user.ChangeClubEventEndStamp = end;
  schedule.m_uid = static_cast<std::uint32_t>(user.ClubEventScheduleIdx + 1);
  schedule.m_cond = static_cast<ClubEventRankCondition>(user.ClubEventScheduleIdx);
  schedule.m_startStamp = start;
  schedule.m_endStamp = end;
}

// --- the week's favour mission ------------------------------------------------------

platform::Routine CPomeloProtocolWithDummy::__pickFavorMission(VoidDelegate<bool> cb) {
  {
    const CDummyDB& db = DB();
    const DummyTime at = now();
    const bool sameDay =
        std::chrono::floor<std::chrono::days>(db.userInfo.ChangeDateStamp) == std::chrono::floor<std::chrono::days>(at);
    if (db.userFavorMission.m_kind != kNoNPCKind && (DayOfWeek(at) != kThursday || sameDay)) {
      co_yield durable();
      if (cb) cb(true);
      co_return;
    }
  }
  std::optional<std::string> text;
  co_yield offline_tables::LoadText(offline_tables::kFavorMissionTable, text);
  std::string error;
  const auto rotation = text ? offline_tables::ReadRotation(*text, &error) : std::nullopt;
  if (!rotation || rotation->empty()) {
    if (text) {
      offline_tables::ReportUnreadable(offline_tables::kFavorMissionTable,
                                       rotation ? "no rotation to pick from" : error);
    }
    co_yield durable();
    if (cb) cb(false);
    co_return;
  }
  CDummyUserFavorMission_DB& mission = DB().userFavorMission;
  mission.m_isClear = false;
  mission.m_topScore = 0;
  mission.m_ranking = 0;
  // Relies on Range leaving out its upper bound, as the size itself is no valid index. The row's
  // kind serves below as an index into mission.NPC, so the table must hold only kinds that exist
  // there.
  const auto& row = (*rotation)[static_cast<std::size_t>(m_random->Range(0, static_cast<int>(rotation->size())))];
  mission.m_kind = row.m_kind;
  mission.m_stageUID = row.m_stageID;
  mission.m_index = mission.NPC[static_cast<std::size_t>(row.m_kind)].m_index;
  co_yield durable();
  if (cb) cb(true);
}

// --- CheckChangeDate ------------------------------------------------------------------

platform::Routine CPomeloProtocolWithDummy::CheckChangeDate(VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("CheckChangeDate")) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  if (!_isChangedDate()) {
    // Even when refused, the client gets the stored stamp, so it learns when the change is really
    // due.
    m_client->MyUserInfo().ChangeDateStamp = ToUtcStamp(DB().userInfo.ChangeDateStamp);
    co_yield durable();
    if (cb) cb(PomeloREQError::NOT_YET_CHANGE_DATE);
    co_return;
  }
  // Read first because _procChangedDate renews the weekly stamp; asked afterwards, the answer
  // would be no and the client would keep last week's missions.
  const bool weekDue = _isChangedWeekMission();
  bool changed = false;
  co_yield _procChangedDate(VoidDelegate<bool>([&changed](bool ok) { changed = ok; }));
  if (!changed) {
    co_yield durable();
    if (cb) cb(PomeloREQError::INVALID_CHANGE_DATE);
    co_return;
  }
  writeDayChangeToClient(weekDue);
  __UPDATE_PM_TodayLogin();
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE);
}

void CPomeloProtocolWithDummy::writeDayChangeToClient(bool weekDue) {
  CDummyDB& db = DB();
  CMyUserInfo& client = m_client->MyUserInfo();
  client.ChangeDateStamp = ToUtcStamp(db.userInfo.ChangeDateStamp);
  // Only the flag is copied; the day number follows in CheckAttendanceBasic when the reward is
  // claimed.
  client.AttendanceBasic.m_checkable = db.userInfo.AttendanceBasic.m_checkable;
  client.AttendanceEvents.clear();
  for (const CDummyUserAttendanceEventInfo_DB& e : db.userInfo.AttendanceEvents) {
    client.AttendanceEvents.insert_or_assign(e.m_uid,
                                             CUserAttendanceEventInfo{e.m_uid, e.m_remainDay, e.m_day, e.m_checkable});
  }
  m_client->MyPoints().SetWithoutDirty(PointKind::FAVOR_MISSION, db.userInfo.Point(PointKind::FAVOR_MISSION));
  m_client->SetMyFavorMissionInfo(db.userFavorMission.ToDBInfo());
  m_client->MissionResetDaily();
  if (weekDue) m_client->MissionResetWeek();
  m_client->MissionResetAllEventDaily();
  m_client->MyQueensBuffInfo() = calcQueensBuff();
  m_client->SeasonPassInfo() = db.userSeasonPassInfo.ToPassInfo();
  m_client->ClothesPassInfo() = db.userClothesPassInfo.ToPassInfo();
  if (m_client->MyClubInfo().ClubID != 0) {
    m_client->MyClubEventScheduleInfo() = db.userClubEventScheduleInfo.ToInfo();
    m_client->MyClubEventInfo() = db.userUserClubEventInfo.ToInfo();
  }
  m_client->MyADInfo().m_townViewCount = db.userADInfo.m_townViewCount;
  m_client->ResetEverydayEvent();
}

// --- attendance -------------------------------------------------------------------------

void CPomeloProtocolWithDummy::grantAttendanceRow(const PointInfo& point, const RewardItemInfo& item,
                                                  std::uint32_t freeRuby) {
  // One reward per row: a point comes before an item and an item before rubies, so a row with both
  // point and item pays only the point. A row with none pays nothing, yet the callers still mark
  // the day as claimed.
  if (point.Kind != PointKind::NONE) {
    __applyPoint(point.Kind, point.Count);
  } else if (item.UID != 0) {
    __addUserItem(item.UID);
  } else if (freeRuby != 0) {
    grantFreeRuby(freeRuby);
  }
}

platform::Routine CPomeloProtocolWithDummy::CheckAttendanceBasic(VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("CheckAttendanceBasic")) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  if (!DB().userInfo.AttendanceBasic.m_checkable) {
    logError("CheckAttendanceBasic", " - Reject, m_checkable is false");
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  std::optional<PersistentAttendanceTable> table;
  co_yield offline_tables::Load(offline_tables::kAttendanceTable, table);
  CDummyUserAttendanceBasicInfo_DB& basic = DB().userInfo.AttendanceBasic;
  // A second check started before this one finished must not pay twice.
  if (!basic.m_checkable) {
    logError("CheckAttendanceBasic", " - Reject, m_checkable is false");
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  const int day = basic.m_day;
  // Days count from 1, rows from 0: day 1 reads row 0. The range test also covers an empty table;
  // a failed load is caught before the table is read.
  if (!table || day < 1 || day > static_cast<int>(table->m_basicTable.size())) {
    logError("CheckAttendanceBasic", platform::Format(" - Reject, no row for day[{0}]", day));
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  const CPersistenttAttendacedBasic& row = table->m_basicTable[static_cast<std::size_t>(day - 1)];
  grantAttendanceRow(row.m_point, row.m_item, row.m_freeRuby);
  // The flag drops before the save, so the stored state holds the reward and its mark together. No
  // yield may slip in between the second check above and this line.
  DB().userInfo.AttendanceBasic.m_checkable = false;
  save();
  m_client->MyUserInfo().AttendanceBasic.m_day = day;
  m_client->MyUserInfo().AttendanceBasic.m_checkable = false;
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE);
}

namespace {

// Points into the vector, so the result is dead once a day change replaces the list; it has to be
// looked up again after a yield.
CDummyUserAttendanceEventInfo_DB* FindEvent(std::vector<CDummyUserAttendanceEventInfo_DB>& events, int uid) {
  const auto it = std::find_if(events.begin(), events.end(),
                               [uid](const CDummyUserAttendanceEventInfo_DB& e) { return e.m_uid == uid; });
  return it == events.end() ? nullptr : &*it;
}

}  // namespace

platform::Routine CPomeloProtocolWithDummy::CheckAttendanceEvent(int uid, VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("CheckAttendanceEvent")) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  // Checked before the table load and again after it: the list may have
  // changed (a day change, a second check) while the load ran.
  const auto refused = [this, uid]() -> bool {
    const CDummyUserAttendanceEventInfo_DB* entry = FindEvent(DB().userInfo.AttendanceEvents, uid);
    if (entry == nullptr) {
      OpalLog::Error(
          platform::Format("[Pomelo] {0}.CheckAttendanceEvent() - Reject, no event open id[{1}]", kClassName, uid));
      return true;
    }
    if (!entry->m_checkable) {
      logError("CheckAttendanceEvent", " - Reject, m_checkable is false");
      return true;
    }
    if (entry->m_remainDay <= 0) {
      logError("CheckAttendanceEvent", " - Reject, event ended");
      return true;
    }
    return false;
  };
  if (refused()) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  std::optional<PersistentAttendanceTable> table;
  co_yield offline_tables::Load(offline_tables::kAttendanceTable, table);
  if (refused()) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  // Dereferenced without a test because refused() has just found this event and no yield lies
  // between.
  CDummyUserAttendanceEventInfo_DB& entry = *FindEvent(DB().userInfo.AttendanceEvents, uid);
  const std::vector<CPersistenttAttendacedEvent> days =
      table ? table->GetAttendacedEvent(uid) : std::vector<CPersistenttAttendacedEvent>{};
  if (entry.m_day < 1 || entry.m_day > static_cast<int>(days.size())) {
    logError("CheckAttendanceEvent",
             platform::Format(" - Reject, no row for day[{0}] of event[{1}]", entry.m_day, uid));
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  const CPersistenttAttendacedEvent& row = days[static_cast<std::size_t>(entry.m_day - 1)];
  grantAttendanceRow(row.m_point, row.m_item, row.m_freeRuby);
  FindEvent(DB().userInfo.AttendanceEvents, uid)->m_checkable = false;
  save();
  auto& clientEvents = m_client->MyUserInfo().AttendanceEvents;
  // Uses find because the client may not have the event; operator[] would create an entry.
  if (const auto it = clientEvents.find(uid); it != clientEvents.end()) it->second.m_checkable = false;
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE);
}

/*
 * Turns server mission records into live trackers: Build checks each record against the game
 * tables and gives each one it keeps a detector that counts progress through a condition object. A
 * detector's condition reports amounts to onTesting, which raises the count in its detail and
 * marks the goal once it is reached; OnReward then takes the mission out of the active ones. The
 * analyzer's active and goal masks use the detector's index, so mask bits and table positions must
 * stay in step. The component at the end owns one analyzer per kind, and one per event type for
 * event dailies. It replaces them when new lists arrive and hands out raw pointers that may be
 * null.
 */
#include "progression/missions/pomelo_mission.h"

#include <limits>
#include <string>

#include "framework/foundation/bit_mask.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "platform/text/format.h"

namespace {

const char* KindName(PomeloMissionKind kind) {
  switch (kind) {
    case PomeloMissionKind::Daily:
      return "Daily";
    case PomeloMissionKind::Week:
      return "Week";
    case PomeloMissionKind::EventDaily:
      return "EventDaily";
    case PomeloMissionKind::Achievement:
      return "Achievement";
  }
  // Reached only by a value outside the enum, so the warnings in Build always have a text to
  // print.
  return "?";
}

// Works for any of the mission tables whose rows have these six members and reduces them to one
// view, so Lookup needs no code per row type. A missing table, uid or level all give the same
// empty result.
template <class TRow>
std::optional<MissionRowView> FindRow(const std::optional<MissionDic<TRow>>& table, std::uint32_t uid, int level) {
  if (!table) return std::nullopt;
  const auto byUid = table->find(uid);
  if (byUid == table->end()) return std::nullopt;
  const auto byLevel = byUid->second.find(level);
  if (byLevel == byUid->second.end()) return std::nullopt;
  const TRow& r = byLevel->second;
  return MissionRowView{r.UID, r.Level, r.Condition, r.Name, r.Num, r.RewardUID};
}

// Counts saturate: a count at the largest int stays there.
int SaturatingAdd(int value, int amount) {
  // The sum is made in the wider type because overflowing an int is undefined. 2147483647 + 1
  // becomes 2147483648 here and is then clamped back to 2147483647.
  const long long sum = static_cast<long long>(value) + amount;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

}  // namespace

// ---- detector -------------------------------------------------------------------------

CPomeloMissionDetector::CPomeloMissionDetector(CPomeloMissionAnalyzer& analyzer, int index, CPomeloMissionInfo info)
    : CDetector(analyzer), m_owner(analyzer), m_index(index), m_info(info) {}

CPomeloMissionDetector::~CPomeloMissionDetector() { disableCondition(); }

// There is no condition until the first reset, hence the null check; the destructor may run before
// one exists.
void CPomeloMissionDetector::disableCondition() {
  if (m_cond) m_cond->Disable();
}

// Rebuilds the whole detail from m_info and the tables. Counting and rewarding change only
// m_detail, so whatever should survive a reset has to be written to m_info first, as ResetAll and
// OnNext do.
void CPomeloMissionDetector::resetImpl() {
  const auto found = CPomeloMissionAnalyzer::Lookup(m_owner.Kind(), m_info.m_uid, m_info.m_level);
  // The old condition is switched off before a new one takes its place below, so a repeated reset
  // never leaves two of them counting for one detector.
  disableCondition();
  m_detail = CPomeloMissionDetail{};
  if (found) {
    const auto& [row, reward] = *found;
    m_detail.m_uid = row.UID;
    m_detail.m_name = row.Name;
    m_detail.m_condition = row.Condition;
    m_detail.m_goalVal = row.Num;
    m_detail.m_items = reward.Items;
    m_detail.m_points = reward.Points;
    m_detail.m_freeRuby = reward.FreeRubyPoint;
  } else {
    m_detail.m_uid = m_info.m_uid;
  }
  m_detail.m_curVal = m_info.m_value;
  m_detail.m_level = m_info.m_level;
  m_detail.m_isReward = m_info.m_isReward;
  m_detail.m_detector = shared_from_this();

  // Records are checked when the analyzer is built; a row that cannot be
  // found here (a next level the tables lack) counts nothing.
  if (found && CPomeloMissionConditionFactory::IsKnown(m_detail.m_condition)) {
    m_cond = CPomeloMissionConditionFactory::Make(static_cast<MissionCondIDs>(m_detail.m_condition));
  } else {
    m_cond = std::make_unique<CPMCondNone>();
  }
  // The condition is owned by the detector, so its handler holds only a weak reference; a shared
  // one would form a cycle and keep both alive forever.
  const std::weak_ptr<CPomeloMissionDetector> self = weak_from_this();
  m_cond->OnTesting += VoidDelegate<int>([self](int amount) {
    if (const auto detector = self.lock()) detector->onTesting(amount);
  });
  m_cond->Enable();

  // A rewarded mission starts inactive with its goal on, so it is not listed as ready to take.
  // Otherwise it starts active, and the goal follows the count: 3 of 5 is in progress, 5 of 5 is
  // ready.
  if (m_info.m_isReward) {
    initActiveAndGoal(false, true);
  } else {
    initActiveAndGoal(true, m_detail.m_curVal >= m_detail.m_goalVal);
  }
}

// Adds a reported amount to the count, which is not capped at the goal: at 4 of 5, an amount of 3
// gives 7. Reaching the goal stops the condition, so the count stays at 7, and this path signals
// through changeGoal instead of OnChangeValue.
void CPomeloMissionDetector::onTesting(int amount) {
  if (m_dropped) return;
  m_detail.m_curVal = SaturatingAdd(m_detail.m_curVal, amount);
  if (m_detail.m_curVal >= m_detail.m_goalVal) {
    disableCondition();
    changeGoal(true);
    return;
  }
  // A copy is invoked, so a listener that subscribes or unsubscribes during the call changes the
  // member and not the delegate being run.
  const VoidDelegate<> listeners = OnChangeValue;
  if (listeners) listeners();
}

void CPomeloMissionDetector::OnReward() {
  if (m_dropped || !IsComplete()) return;
  // The flag is set before the active state changes, so whoever reacts to that change already
  // reads the mission as rewarded.
  m_detail.m_isReward = true;
  changeActive(false);
}

// Moves the same detector on to the next level's record. It keeps its index, so the analyzer's
// table and masks need no rebuilding.
void CPomeloAchievementDetector::OnNext(const CPomeloMissionInfo& next) {
  if (isDropped() || !IsComplete()) return;
  replaceInfo(next);
  Reset();
}

// ---- analyzer -------------------------------------------------------------------------

CPomeloMissionAnalyzer::~CPomeloMissionAnalyzer() {
  // Detectors are shared and can outlive the analyzer they refer to. Switching off their
  // conditions and marking them dropped makes later counts, rewards and next levels return before
  // they touch it.
  for (const DetectorPtr& detector : m_detectorTable) {
    detector->disableCondition();
    detector->m_dropped = true;
  }
}

// Resolves a mission in two steps: the row by uid and level in the kind's table, then the reward
// by the row's RewardUID. Both must exist; a row without its reward counts as not found.
std::optional<std::pair<MissionRowView, PersistentMissionReward>> CPomeloMissionAnalyzer::Lookup(
    PomeloMissionKind kind, std::uint32_t uid, int level) {
  if (!PomeloGame::__IsExist()) return std::nullopt;
  std::optional<MissionRowView> row;
  switch (kind) {
    case PomeloMissionKind::Daily:
      row = FindRow(PomeloGame::MissionDailyTBL(), uid, level);
      break;
    case PomeloMissionKind::Week:
      row = FindRow(PomeloGame::MissionWeekTBL(), uid, level);
      break;
    case PomeloMissionKind::EventDaily:
      row = FindRow(PomeloGame::MissionEventDailyTBL(), uid, level);
      break;
    case PomeloMissionKind::Achievement:
      row = FindRow(PomeloGame::MissionAchievementTBL(), uid, level);
      break;
  }
  if (!row) return std::nullopt;
  const auto& rewards = PomeloGame::MissionRewardTBL();
  if (!rewards) return std::nullopt;
  const auto reward = rewards->find(row->RewardUID);
  if (reward == rewards->end()) return std::nullopt;
  return std::make_pair(*row, reward->second);
}

// Returns null when no record passes the checks, which lets the callers tell that there is nothing
// to install.
std::unique_ptr<CPomeloMissionAnalyzer> CPomeloMissionAnalyzer::Build(PomeloMissionKind kind,
                                                                      const std::vector<CPomeloMissionInfo>& records) {
  std::vector<CPomeloMissionInfo> kept;
  for (const CPomeloMissionInfo& record : records) {
    const auto found = Lookup(kind, record.m_uid, record.m_level);
    if (!found) {
      OpalLog::Warning(platform::Format("[Pomelo] PomeloMission.Make{0}(): Skip mission {1} level {2}, not in the tables.",
                                        KindName(kind), record.m_uid, record.m_level));
      continue;
    }
    if (!CPomeloMissionConditionFactory::IsKnown(found->first.Condition)) {
      OpalLog::Warning(platform::Format("[Pomelo] PomeloMission.Make{0}(): Skip mission {1}, condition {2} unknown.",
                                        KindName(kind), record.m_uid, found->first.Condition));
      continue;
    }
    kept.push_back(record);
  }
  if (kept.empty()) return nullptr;
  // Counts only the kept records, so indexes have no gaps: if the second of three records is
  // skipped, the others get 0 and 1.
  const int n = static_cast<int>(kept.size());
  std::unique_ptr<CPomeloMissionAnalyzer> analyzer;
  switch (kind) {
    case PomeloMissionKind::Daily:
      analyzer = std::make_unique<CPomeloDailyAnalyzer>(n);
      break;
    case PomeloMissionKind::Week:
      analyzer = std::make_unique<CPomeloWeekAnalyzer>(n);
      break;
    case PomeloMissionKind::EventDaily:
      analyzer = std::make_unique<CPomeloEventDailyAnalyzer>(n);
      break;
    case PomeloMissionKind::Achievement:
      analyzer = std::make_unique<CPomeloAchievementAnalyzer>(n);
      break;
  }
  for (int i = 0; i < n; ++i) {
    const CPomeloMissionInfo& record = kept[static_cast<std::size_t>(i)];
    DetectorPtr detector;
    switch (kind) {
      case PomeloMissionKind::Daily:
        detector = std::make_shared<CPomeloDailyDetector>(*analyzer, i, record);
        break;
      case PomeloMissionKind::Week:
        detector = std::make_shared<CPomeloWeekDetector>(*analyzer, i, record);
        break;
      case PomeloMissionKind::EventDaily:
        detector = std::make_shared<CPomeloEventDailyDetector>(*analyzer, i, record);
        break;
      case PomeloMissionKind::Achievement:
        detector = std::make_shared<CPomeloAchievementDetector>(*analyzer, i, record);
        break;
    }
    // Reset cannot move into the constructor: it calls shared_from_this, which needs the owner
    // that make_shared has set up by now.
    detector->Reset();
    analyzer->m_detectorTable.push_back(std::move(detector));
  }
  return analyzer;
}

bool CPomeloMissionAnalyzer::HasActiveAndComplete() const { return ActiveMask().IsOrONs(GoalMask()); }

// The two lists run in parallel: the uid at a position belongs to the detector at the same
// position. With detectors 0, 1 and 3 active and 1, 3 and 4 at their goal, the result holds 1 and
// 3.
std::pair<std::vector<std::uint32_t>, std::vector<CPomeloMissionAnalyzer::DetectorPtr>>
CPomeloMissionAnalyzer::ActiveAndCompleteDatas() const {
  std::pair<std::vector<std::uint32_t>, std::vector<DetectorPtr>> out;
  for (const int index : BitMaskHelper::ToAndIndices(ActiveMask(), GoalMask())) {
    const DetectorPtr& detector = m_detectorTable[static_cast<std::size_t>(index)];
    out.first.push_back(detector->Info().m_uid);
    out.second.push_back(detector);
  }
  return out;
}

// Starts every mission again at its current level with count zero and no reward taken. The values
// go into m_info because Reset rebuilds the detail from there.
void CPomeloMissionAnalyzer::ResetAll() {
  for (auto it = m_detectorTable.rbegin(); it != m_detectorTable.rend(); ++it) {
    CPomeloMissionDetector& detector = **it;
    detector.m_info.m_value = 0;
    detector.m_info.m_isReward = false;
    detector.Reset();
  }
}

// ---- component ------------------------------------------------------------------------

PomeloMission::~PomeloMission() {
  // Cleared only while it still points here, so a second instance that goes away does not unhook
  // the registered one.
  if (IMissionListSink::Current() == this) IMissionListSink::Current() = nullptr;
}

void PomeloMission::Awake() {
  OpalStaticFWComponent<PomeloMission>::Awake();
  if (__IsExist() && FW() == this) IMissionListSink::Current() = this;
}

void PomeloMission::OnDestroy() {
  if (IMissionListSink::Current() == this) IMissionListSink::Current() = nullptr;
  OpalStaticFWComponent<PomeloMission>::OnDestroy();
}

PomeloMission* PomeloMission::live() { return __IsExist() ? FW() : nullptr; }

CPomeloMissionAnalyzer* PomeloMission::Daily() {
  PomeloMission* m = live();
  return m != nullptr ? m->m_daily.get() : nullptr;
}
CPomeloMissionAnalyzer* PomeloMission::Week() {
  PomeloMission* m = live();
  return m != nullptr ? m->m_week.get() : nullptr;
}
CPomeloMissionAnalyzer* PomeloMission::Achievement() {
  PomeloMission* m = live();
  return m != nullptr ? m->m_achievement.get() : nullptr;
}
CPomeloMissionAnalyzer* PomeloMission::EventDaily(PomeloMissionEventType type) {
  PomeloMission* m = live();
  if (m == nullptr) return nullptr;
  // Uses find rather than the index operator, which would insert a null entry that
  // ResetAllEventDaily would then dereference.
  const auto it = m->m_eventDaily.find(type);
  return it != m->m_eventDaily.end() ? it->second.get() : nullptr;
}

// An empty list, or one whose records are all skipped, leaves the present tracker running.
void PomeloMission::replace(std::unique_ptr<CPomeloMissionAnalyzer>& slot, PomeloMissionKind kind,
                            const std::vector<CPomeloMissionInfo>& list) {
  if (list.empty()) return;
  std::unique_ptr<CPomeloMissionAnalyzer> built = CPomeloMissionAnalyzer::Build(kind, list);
  // This destroys the previous analyzer, so pointers obtained earlier from Daily, Week or
  // Achievement must not be kept across a new list.
  if (built) slot = std::move(built);
}

void PomeloMission::MakeDaily(const std::vector<CPomeloMissionInfo>& list) { replace(m_daily, PomeloMissionKind::Daily, list); }
void PomeloMission::MakeWeek(const std::vector<CPomeloMissionInfo>& list) { replace(m_week, PomeloMissionKind::Week, list); }
void PomeloMission::MakeAchievement(const std::vector<CPomeloMissionInfo>& list) {
  replace(m_achievement, PomeloMissionKind::Achievement, list);
}

// Replaces the whole set, unlike the single trackers: if A and B are held and only B arrives, A is
// gone. A type whose records are all skipped gets no entry; only an empty map changes nothing.
void PomeloMission::MakeEventDaily(const std::map<PomeloMissionEventType, std::vector<CPomeloMissionInfo>>& lists) {
  if (lists.empty()) return;
  std::map<PomeloMissionEventType, std::unique_ptr<CPomeloMissionAnalyzer>> built;
  for (const auto& [type, list] : lists) {
    if (auto analyzer = CPomeloMissionAnalyzer::Build(PomeloMissionKind::EventDaily, list)) {
      built.emplace(type, std::move(analyzer));
    }
  }
  m_eventDaily = std::move(built);
}

void PomeloMission::ResetDaily() {
  if (m_daily) m_daily->ResetAll();
}
void PomeloMission::ResetWeek() {
  if (m_week) m_week->ResetAll();
}
void PomeloMission::ResetAllEventDaily() {
  for (auto& [type, analyzer] : m_eventDaily) analyzer->ResetAll();
}

// ---- queries --------------------------------------------------------------------------

namespace {
// Reads the details rather than the masks: 7 of 5 not yet rewarded is true, the same count
// rewarded is false. A missing tracker has nothing to take.
bool AnyReachedAndOpen(const CPomeloMissionAnalyzer* analyzer) {
  if (analyzer == nullptr) return false;
  for (const auto& detector : analyzer->Detectors()) {
    const CPomeloMissionDetail& d = detector->Detail();
    if (d.m_curVal >= d.m_goalVal && !d.m_isReward) return true;
  }
  return false;
}
}  // namespace

bool CPomeloAllMissionAnalyzer::CheckDailyMissionDetectorsGoal() { return AnyReachedAndOpen(PomeloMission::Daily()); }
bool CPomeloAllMissionAnalyzer::CheckWeekMissionDetectorsGoal() { return AnyReachedAndOpen(PomeloMission::Week()); }
bool CPomeloAllMissionAnalyzer::CheckAchievementMissionDetectorsGoal() {
  return AnyReachedAndOpen(PomeloMission::Achievement());
}
// Covers daily, weekly and achievement missions; event dailies are not part of the answer.
bool CPomeloAllMissionAnalyzer::CheckAllMissionDetectorsGoal() {
  return CheckDailyMissionDetectorsGoal() || CheckWeekMissionDetectorsGoal() || CheckAchievementMissionDetectorsGoal();
}

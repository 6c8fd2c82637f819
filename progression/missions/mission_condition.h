#pragma once
// Mission conditions: for one mission, one kind of game event turned into
// an amount of progress, handed to the mission's detector through
// `OnTesting`. A condition is made unsubscribed, subscribed once by
// `Enable` and unsubscribed by `Disable`, which may run inside the very
// dispatch that delivered its event (the mission reached its goal): every
// source here walks its listeners as they were when the dispatch began.
//
// The 36 condition ids are one table (`CPomeloMissionConditionFactory::Rows`):
// each row names the scheme (which source, how the amount is formed) and
// its parameter, so an id's behaviour is read in one place.
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "framework/foundation/delegates.h"
#include "game/shell/user_activity_trigger.h"
#include "game/shell/user_enums.h"
#include "game/shell/user_point_container.h"

enum class MissionCondIDs : std::int32_t {
  None = 0,
  _1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18,
  _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36,
};
struct MissionCondIDsLayout {
  static constexpr int COUNT = 37;
};

// Raised by the factory for id 0: a content table that names no condition.
class MissionConditionNotImplementedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class CPomeloMissionCondition {
 public:
  virtual ~CPomeloMissionCondition() = default;
  virtual void Disable() = 0;
  virtual void Enable() = 0;

  VoidDelegate<int> OnTesting;

 protected:
  // Nobody listening, nothing raised.
  void raise(int amount) const {
    const VoidDelegate<int> listeners = OnTesting;
    if (listeners) listeners(amount);
  }
};

// The condition of a mission whose id the game does not know: it never
// counts.
class CPMCondNone final : public CPomeloMissionCondition {
 public:
  void Disable() override {}
  void Enable() override {}
};

// The five ways a condition hears its event.
enum class MissionCondScheme : std::int32_t {
  Trigger = 1,     // a user-activity trigger without argument: 1
  TriggerArg = 2,  // a user-activity trigger with an int: the argument
  StageEnd = 3,    // a regular stage cleared: one of the stage's sums
  PointDec = 4,    // a point kind going down: old minus new
  PointInc = 5,    // a point kind going up: new minus old
  TotalRuby = 6,   // paid plus free rubies going up: new minus old
};

// Which of the cleared stage's sums a stage-end condition reads.
enum class StageSumKind : std::int32_t {
  MadeSkill = 0,         // special pieces of one type made (the parameter)
  MadeSkillMissile = 1,  // horizontal plus vertical missiles made
  BrokenGoal = 2,        // units of one goal kind and type broken
  BrokenGoalTotal = 3,   // units of one goal kind broken, every type
};

struct MissionCondRow {
  MissionCondIDs id = MissionCondIDs::None;
  const char* className = "";
  MissionCondScheme scheme = MissionCondScheme::Trigger;
  UserActivityIDs trigger = UserActivityIDs::ChangeDate;
  // Point schemes: the kinds heard (up to five, `kindCount` of them).
  std::array<PointKind, 5> kinds{};
  int kindCount = 0;
  // Stage-end scheme: the sum and its parameters.
  StageSumKind sum = StageSumKind::MadeSkill;
  int goalKind = 0;
  int type = 0;
};

// A user-activity trigger: 1 per notification, or the trigger's argument.
class CPMCondUserActivity final : public CPomeloMissionCondition {
 public:
  CPMCondUserActivity(UserActivityIDs trigger, bool withArgument) : m_trigger(trigger), m_withArgument(withArgument) {}
  ~CPMCondUserActivity() override { Disable(); }
  void Enable() override;
  void Disable() override;

 private:
  UserActivityIDs m_trigger;
  bool m_withArgument;
  bool m_enabled = false;
  VoidDelegate<> m_onTrigger;
  VoidDelegate<int> m_onTriggerArg;
};

// A sum of the regular stage just cleared, read from the stage's unit
// database when `MatchPlayEnd_BasicSucceed` fires; also 0 is handed on.
class CPMCondStageEnd final : public CPomeloMissionCondition {
 public:
  explicit CPMCondStageEnd(const MissionCondRow& row) : m_row(row) {}
  ~CPMCondStageEnd() override { Disable(); }
  void Enable() override;
  void Disable() override;
  // The sum as the stage's database holds it now; 0 without a stage.
  int ReadSum() const;

 private:
  MissionCondRow m_row;
  bool m_enabled = false;
  VoidDelegate<> m_onTrigger;
};

// Changes of one or more point kinds: decreases (`CPMCondDecPoint`) or
// increases (`CPMCondIncPoint`), each kind counted on its own.
class CPMCondPoint : public CPomeloMissionCondition {
 public:
  CPMCondPoint(std::vector<PointKind> kinds, bool countsIncrease)
      : m_pointKinds(std::move(kinds)), m_countsIncrease(countsIncrease) {}
  ~CPMCondPoint() override { CPMCondPoint::Disable(); }
  void Enable() override;
  void Disable() override;
  const std::vector<PointKind>& PointKinds() const { return m_pointKinds; }

 private:
  void onChanged(std::uint32_t oldValue, std::uint32_t newValue) const;

  std::vector<PointKind> m_pointKinds;
  bool m_countsIncrease;
  bool m_enabled = false;
  std::vector<UserPointContainer::ChangedListener> m_listeners;
};

class CPMCondDecPoint final : public CPMCondPoint {
 public:
  explicit CPMCondDecPoint(std::vector<PointKind> kinds) : CPMCondPoint(std::move(kinds), false) {}
};

class CPMCondIncPoint final : public CPMCondPoint {
 public:
  explicit CPMCondIncPoint(std::vector<PointKind> kinds) : CPMCondPoint(std::move(kinds), true) {}
};

// The total of paid and free rubies going up.
class CPMCondGetRuby final : public CPomeloMissionCondition {
 public:
  ~CPMCondGetRuby() override { Disable(); }
  void Enable() override;
  void Disable() override;

 private:
  bool m_enabled = false;
  VoidDelegate<std::uint32_t, std::uint32_t> m_onChanged;
};

class CPomeloMissionConditionFactory {
 public:
  // Rows for ids 1 to 36, at index id - 1.
  static const std::array<MissionCondRow, 36>& Rows();
  // A new, unsubscribed condition. Id 0 raises
  // `MissionConditionNotImplementedError`; an id outside 0..36 raises an
  // out-of-range error (both are faults of the content tables; the mission
  // tracker checks ids before it asks).
  static std::unique_ptr<CPomeloMissionCondition> Make(MissionCondIDs id);
  static bool IsKnown(int id) { return id >= 1 && id < MissionCondIDsLayout::COUNT; }
};

// The mission tracker as the protocol builds and resets it, counting game
// events through its conditions.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "net/protocol/pomelo_rpc.h"
#include "net/protocol/protocol_with_server.h"
#include "tests/progression/mission_fixture.h"

namespace {

using P = CPomeloProtocolWithServer;
using U = UserActivityIDs;

// ASSERT macros need a function that returns void, so a failed parse is only reported here, with
// ReadReply's own error text, and the reply is still returned. The path is built from
// POMELO_SOURCE_DIR, so the test finds the recording from whatever directory it is run in.
DoLoginOutput RecordedLogin() {
  std::ifstream in(std::string(POMELO_SOURCE_DIR) + "/tests/net/protocol/data/login_reply.json");
  std::stringstream ss;
  ss << in.rdbuf();
  DoLoginOutput reply;
  std::string error;
  EXPECT_TRUE(ReadReply(ss.str(), reply, &error)) << error;
  return reply;
}

// Sends missions through the login routine instead of calling the tracker's Make methods, so these
// tests also cover how the list strings are read.
class MissionLogin : public MissionTest {
 protected:
  // Runs the login routine to its end. The done flag is set after the co_await-like yield, so it
  // turns true once the nested routine has finished, not when it starts. The ASSERT leaves Login
  // alone and not the calling test, so callers still check the analyzers they get.
  void Login(DoLoginOutput reply) {
    bool ended = false;
    // The lambda captures nothing on purpose: a coroutine copies its parameters into its own
    // frame, while captures stay in the lambda object. The reply therefore lives as long as the
    // routine does, and only the flag is shared, by pointer.
    auto run = [](DoLoginOutput r, bool* done) -> platform::Routine {
      co_yield P::__loginUserDataSetting(std::move(r));
      *done = true;
    };
    CPomeloRPCHelper::Call(run(std::move(reply), &ended));
    ASSERT_TRUE(StepUntil([&] { return ended; }, 20));
  }
  // Keeps the recorded reply for all other fields and swaps in the two lists under test. The event
  // list is emptied so that recorded event missions cannot add detectors of their own.
  static DoLoginOutput WithMissions(std::string day, std::string week) {
    DoLoginOutput reply = RecordedLogin();
    reply.arr_msn_day_s = std::move(day);
    reply.arr_msn_week_s = std::move(week);
    reply.arr_msn_evt_s.clear();
    return reply;
  }
};

TEST_F(MissionLogin, LoginStringsBuildDetectorsThatCountAndTheDayChangeResetsOnlyTheDailyOnes) {
  // Records are split at '@' and their fields at '_', with the uid first and the count second:
  // 1002_4_0 becomes mission 1002 with m_curVal 4. The goals are not in the string; they come from
  // the tables.
  Login(WithMissions("1001_0_0@1002_4_0", "2001_2_0"));
  CPomeloMissionAnalyzer* daily = PomeloMission::Daily();
  ASSERT_NE(daily, nullptr);
  ASSERT_EQ(daily->Detectors().size(), 2u);
  EXPECT_EQ(daily->Detectors()[0]->Detail().m_goalVal, 1);
  EXPECT_EQ(daily->Detectors()[1]->Detail().m_curVal, 4);
  EXPECT_FALSE(daily->HasActiveAndComplete());

  // The pairs keep the order in which goals are reached. The int is the detector's position in its
  // analyzer, 0 or 1 here, and not the mission's uid.
  std::vector<std::pair<int, bool>> goals;
  daily->OnChangedGoal += VoidDelegate<int, bool>([&](int id, bool on) { goals.emplace_back(id, on); });
  // For the conditions ChangeDate is an activity to count, not a reset: 1001 goes from 0 to its
  // goal of 1, and the weekly 2001 from 2 to 3.
  CPomeloUserActivityTrigger::__Notify(U::ChangeDate);
  EXPECT_EQ(goals, (std::vector<std::pair<int, bool>>{{0, true}}));
  EXPECT_TRUE(daily->Detectors()[0]->IsComplete());

  UserPointContainer& points = PomeloGame::MyPoints();
  points.Set(PointKind::BOOSTER_AIRPLANE, 3);  // buying counts nothing
  EXPECT_EQ(daily->Detectors()[1]->Detail().m_curVal, 4);
  // Going from 3 boosters to 2 is one use, which takes 1002 from 4 to 5 and completes it.
  points.Set(PointKind::BOOSTER_AIRPLANE, 2);
  EXPECT_EQ(daily->Detectors()[1]->Detail().m_curVal, 5);
  EXPECT_TRUE(daily->Detectors()[1]->IsComplete());
  EXPECT_EQ(goals, (std::vector<std::pair<int, bool>>{{0, true}, {1, true}}));

  // The two lists run in parallel: the uid at an index belongs to the detector at the same index.
  const auto [uids, detectors] = daily->ActiveAndCompleteDatas();
  EXPECT_EQ(uids, (std::vector<std::uint32_t>{1001, 1002}));
  ASSERT_EQ(detectors.size(), 2u);
  EXPECT_EQ(detectors[0], daily->Detectors()[0]);
  EXPECT_EQ(detectors[1], daily->Detectors()[1]);
  EXPECT_EQ(PomeloMission::Week()->Detectors()[0]->Detail().m_curVal, 3);  // the same login counted there too

}

TEST_F(MissionLogin, ALaterLoginWithAnEmptyListKeepsThatKindAndRecordsTheTablesLackAreSkipped) {
  Login(WithMissions("1001_0_0", "2001_1_0"));
  // Held to compare identity later: an unchanged address shows that the analyzer was left in
  // place, not rebuilt with equal contents.
  const CPomeloMissionAnalyzer* firstWeek = PomeloMission::Week();
  // Drops what the first login logged, so the counts of 1 below belong to the second login.
  log.Clear();
  // Of four records one survives. 777 is not in the tables, while 1090 and 1091 are found there
  // but name conditions the tracker does not know. A skipped record leaves no gap: 1003 sits at
  // index 0.
  Login(WithMissions("1090_0_0@1003_0_0@777_0_0@1091_0_0", ""));
  EXPECT_EQ(PomeloMission::Week(), firstWeek);
  ASSERT_NE(PomeloMission::Daily(), nullptr);
  ASSERT_EQ(PomeloMission::Daily()->Detectors().size(), 1u);
  EXPECT_EQ(PomeloMission::Daily()->Detectors()[0]->Info().m_uid, 1003u);
  EXPECT_EQ(log.Count("PomeloMission.MakeDaily(): Skip mission 777 level 1, not in the tables."), 1);
  EXPECT_EQ(log.Count("PomeloMission.MakeDaily(): Skip mission 1090, condition 0 unknown."), 1);
  EXPECT_EQ(log.Count("PomeloMission.MakeDaily(): Skip mission 1091, condition 37 unknown."), 1);

  // The replaced daily missions listen no more: one login counts once.
  CPomeloUserActivityTrigger::__Notify(U::ChangeDate);
  EXPECT_EQ(Counts(PomeloMission::Daily()), (std::vector<int>{1}));
}

// ---- the tracker's own rules ----------------------------------------------------------

TEST_F(MissionTest, ASuccessfulDayChangeResetsTheDailyMissionsAndTheWeeklyOnesOnlyWhenTheWeekChanged) {
  FakeHttpClient& fake = UseFake();
  // Info takes the uid and the starting count, then optionally the rewarded flag and the level.
  Tracker().MakeDaily({Info(1001, 1), Info(1002, 4)});
  Tracker().MakeWeek({Info(2001, 2)});
  // Moves the counts away from where they were built. The weekly 3 differs from both its start of
  // 2 and a reset's 0, so the later check can tell "kept" from either, and the daily 1001 is
  // complete, so the reset has a completion to undo.
  CPomeloUserActivityTrigger::__Notify(U::ChangeDate);
  ASSERT_EQ(Counts(PomeloMission::Week()), (std::vector<int>{3}));
  int goals = 0;
  // Subscribed after the notification above, so the goal that 1001 has just reached is not in this
  // number.
  PomeloMission::Daily()->OnChangedGoal += VoidDelegate<int, bool>([&](int, bool) { ++goals; });
  CPomeloProtocolWithServer protocol;
  // Plays one day change against a single canned answer and returns the result given to the
  // callback. If no callback comes, Unknown is returned, which fails the comparison with NONE.
  const auto dayChange = [&](const char* body) {
    fake.answers = {{platform::HttpFailure::None, 200, body}};
    std::optional<PomeloREQError> answer;
    CPomeloRPCHelper::Call(protocol.CheckChangeDate([&](PomeloREQError e) { answer = e; }));
    EXPECT_TRUE(StepUntil([&] { return answer.has_value(); }));
    return answer.value_or(PomeloREQError::Unknown);
  };
  EXPECT_EQ(dayChange(R"({"err_code":0,"dt_midnight":"2024-05-02 00:00:00","remain_catch_num":3,"fm_race_ticket":0,"is_week_msn_reset":0})"),
            PomeloREQError::NONE);
  EXPECT_EQ(Counts(PomeloMission::Daily()), (std::vector<int>{0, 0}));
  EXPECT_FALSE(PomeloMission::Daily()->HasActiveAndComplete());
  EXPECT_EQ(Counts(PomeloMission::Week()), (std::vector<int>{3}));
  EXPECT_EQ(goals, 0);  // a reset raises no goal change
  // The reset missions count again from 0.
  CPomeloUserActivityTrigger::__Notify(U::ChangeDate);
  // 1002 stays at 0 because its condition counts booster use, not day changes.
  EXPECT_EQ(Counts(PomeloMission::Daily()), (std::vector<int>{1, 0}));

  // The same reply with is_week_msn_reset at 1 now clears the weekly count as well, and the
  // mission stays active so that it can be earned again.
  EXPECT_EQ(dayChange(R"({"err_code":0,"dt_midnight":"2024-05-03 00:00:00","remain_catch_num":3,"fm_race_ticket":0,"is_week_msn_reset":1})"),
            PomeloREQError::NONE);
  EXPECT_EQ(Counts(PomeloMission::Week()), (std::vector<int>{0}));
  EXPECT_TRUE(PomeloMission::Week()->Detectors()[0]->IsActive());
}

// One notification reaches four listeners, and two of them, 1001 and 1003, hit their goal and
// unsubscribe while it is still being delivered. If a removal disturbed the walk over the
// listeners, a later one would be passed over and its count would fall short.
TEST_F(MissionTest, AConditionThatReachesItsGoalLeavesItsDispatchAndEveryOtherListenerStillHearsIt) {
  Tracker().MakeDaily({Info(1001, 0), Info(1003, 0)});
  Tracker().MakeWeek({Info(2001, 0)});
  int outside = 0;
  // Named because __Add and __Remove must get the same delegate. It refers to a local counter, so
  // it has to be removed before the test returns.
  const VoidDelegate<> listener([&] { ++outside; });
  CPomeloUserActivityTrigger::__Add(U::ChangeDate, listener);
  CPomeloUserActivityTrigger::__Notify(U::ChangeDate);
  EXPECT_EQ(Counts(PomeloMission::Daily()), (std::vector<int>{1, 1}));
  EXPECT_EQ(Counts(PomeloMission::Week()), (std::vector<int>{1}));
  EXPECT_EQ(outside, 1);
  // Reached missions no longer count.
  CPomeloUserActivityTrigger::__Notify(U::ChangeDate);
  EXPECT_EQ(Counts(PomeloMission::Daily()), (std::vector<int>{1, 1}));
  EXPECT_EQ(Counts(PomeloMission::Week()), (std::vector<int>{2}));
  EXPECT_EQ(outside, 2);
  CPomeloUserActivityTrigger::__Remove(U::ChangeDate, listener);
}

TEST_F(MissionTest, CountsPassTheGoalUnclampedAndOnlyBelowTheGoalRaiseAValueChange) {
  UserPointContainer& points = PomeloGame::MyPoints();
  // Sets the base of 100 before the mission exists, so this change cannot count as a gain.
  points.SetWithoutDirty(PointKind::GOLD, 100);
  Tracker().MakeWeek({Info(2002, 9)});
  auto& detector = *PomeloMission::Week()->Detectors()[0];
  int changes = 0, goals = 0;
  detector.OnChangeValue += VoidDelegate<>([&] { ++changes; });
  // Adds 1 for a goal reached and 100 for one withdrawn, so a total of 1 proves a single "on" and
  // no "off".
  PomeloMission::Week()->OnChangedGoal += VoidDelegate<int, bool>([&](int, bool on) { goals += on ? 1 : 100; });
  points.SetWithoutDirty(PointKind::GOLD, 90);  // spending counts nothing for a gain condition
  EXPECT_EQ(detector.Detail().m_curVal, 9);
  // The gain is measured from the last amount, 90, not from the 100 at the start: 9 + 3 = 12. This
  // step reaches the goal, so it raises the goal change in place of the value change.
  points.SetWithoutDirty(PointKind::GOLD, 93);
  EXPECT_EQ(detector.Detail().m_curVal, 12);
  EXPECT_EQ(goals, 1);
  EXPECT_EQ(changes, 0);
  // A gain of 1907 after the goal is ignored, because the reached condition has stopped listening.
  points.SetWithoutDirty(PointKind::GOLD, 2000);
  EXPECT_EQ(detector.Detail().m_curVal, 12);
}

TEST_F(MissionTest, CountsBelowTheGoalRaiseOneValueChangeEach) {
  Tracker().MakeWeek({Info(2001, 0)});
  auto& detector = *PomeloMission::Week()->Detectors()[0];
  int changes = 0;
  detector.OnChangeValue += VoidDelegate<>([&] { ++changes; });
  CPomeloUserActivityTrigger::__Notify(U::ChangeDate);
  CPomeloUserActivityTrigger::__Notify(U::ChangeDate);
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(detector.IsComplete());
}

TEST_F(MissionTest, RewardsRetireMissionsOnceAndAchievementsMoveToTheirNextLevel) {
  // One mission for each state: 1001 built at its goal, 1002 still short of it, and 1003 already
  // rewarded.
  Tracker().MakeDaily({Info(1001, 1), Info(1002, 2), Info(1003, 0, true)});
  CPomeloMissionAnalyzer& daily = *PomeloMission::Daily();
  // Built reached: ready at once; built rewarded: never ready.
  EXPECT_EQ(daily.ActiveAndCompleteDatas().first, (std::vector<std::uint32_t>{1001}));
  EXPECT_TRUE(CPomeloAllMissionAnalyzer::CheckDailyMissionDetectorsGoal());
  daily.Detectors()[1]->OnReward();  // not complete: nothing
  EXPECT_TRUE(daily.Detectors()[1]->IsActive());
  daily.Detectors()[0]->OnReward();
  // The repeated call finds the mission already retired and leaves it as the first call did.
  daily.Detectors()[0]->OnReward();
  EXPECT_FALSE(daily.Detectors()[0]->IsActive());
  EXPECT_TRUE(daily.Detectors()[0]->Detail().m_isReward);
  EXPECT_TRUE(daily.ActiveAndCompleteDatas().first.empty());
  EXPECT_TRUE(daily.ActiveAndCompleteDatas().second.empty());
  EXPECT_FALSE(CPomeloAllMissionAnalyzer::CheckAllMissionDetectorsGoal());

  Tracker().MakeAchievement({Info(4001, 12, false, 1)});
  // The cast is unchecked and relies on MakeAchievement building its detectors as this type;
  // OnNext needs it.
  auto& achievement = static_cast<CPomeloAchievementDetector&>(*PomeloMission::Achievement()->Detectors()[0]);
  // The daily missions gave false just above, so this true comes from the achievement alone.
  EXPECT_TRUE(CPomeloAllMissionAnalyzer::CheckAllMissionDetectorsGoal());
  // The same detector takes on the next level in place: its ID stays 0, goal and reward are those
  // of level 2, and the count is the 14 passed in, not the old 12. With 14 of 50 it is incomplete
  // and listens again.
  achievement.OnNext(Info(4001, 14, false, 2));
  EXPECT_EQ(achievement.ID(), 0);
  EXPECT_EQ(achievement.Detail().m_level, 2);
  EXPECT_EQ(achievement.Detail().m_goalVal, 50);
  EXPECT_EQ(achievement.Detail().m_curVal, 14);
  EXPECT_EQ(achievement.Detail().m_freeRuby, 5u);
  EXPECT_TRUE(achievement.IsActive());
  EXPECT_FALSE(achievement.IsComplete());
  // MatchStar adds the amount it carries: 14 + 3 = 17.
  CPomeloUserActivityTrigger::__Notify<int>(U::MatchStar, 3);
  EXPECT_EQ(achievement.Detail().m_curVal, 17);
  achievement.OnNext(Info(4001, 0, false, 3));  // not complete: nothing
  EXPECT_EQ(achievement.Detail().m_level, 2);
}

TEST_F(MissionTest, KindsNeverBuiltAnswerNoneAndTheirResetsDoNothing) {
  EXPECT_EQ(PomeloMission::Daily(), nullptr);
  EXPECT_EQ(PomeloMission::EventDaily(PomeloMissionEventType::Roulette), nullptr);
  // Nothing has been built yet, so both resets must cope with an absent analyzer.
  Tracker().ResetDaily();
  Tracker().ResetAllEventDaily();
  Tracker().MakeWeek({Info(2001, 5)});
  EXPECT_TRUE(CPomeloAllMissionAnalyzer::CheckAllMissionDetectorsGoal());  // the week's, past the empty daily
  Tracker().MakeEventDaily({{PomeloMissionEventType::Roulette, {Info(3001, 3)}}});
  CPomeloMissionAnalyzer* roulette = PomeloMission::EventDaily(PomeloMissionEventType::Roulette);
  ASSERT_NE(roulette, nullptr);
  // Brings 3001 from 3 to its goal of 4.
  CPomeloUserActivityTrigger::__Notify<int>(U::MatchStar, 1);
  EXPECT_TRUE(roulette->HasActiveAndComplete());
  // The reset works on the existing analyzer, so the pointer taken before it can still be read.
  Tracker().ResetAllEventDaily();
  EXPECT_EQ(Counts(roulette), (std::vector<int>{0}));
  EXPECT_FALSE(roulette->HasActiveAndComplete());
}

TEST_F(MissionTest, ADetailHeldByAScreenOutlivesItsReplacedAnalyzerWithoutCounting) {
  Tracker().MakeDaily({Info(1001, 0)});
  // The shared pointer keeps the detector alive after MakeDaily replaces its analyzer, as an open
  // screen would. It has stopped listening, so its count stays at 0.
  const CPomeloMissionAnalyzer::DetectorPtr held = PomeloMission::Daily()->Detectors()[0];
  Tracker().MakeDaily({Info(1003, 0)});
  CPomeloUserActivityTrigger::__Notify(U::ChangeDate);
  EXPECT_EQ(held->Detail().m_curVal, 0);
  held->OnReward();
  EXPECT_EQ(Counts(PomeloMission::Daily()), (std::vector<int>{1}));
}

}  // namespace

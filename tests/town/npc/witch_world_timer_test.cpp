// The witch world's countdown: reported each frame in real time, new
// times asked at 0, and refused requests asked again each second.
#include <gtest/gtest.h>

#include "tests/town/npc/npc_fixture.h"
#include "town/npc/witch_world_timer.h"

using npc_test::DistrictTest;
using npc_test::WitchServer;

namespace {

struct WitchWorldTest : DistrictTest {
  std::vector<WitchState> states;
  std::vector<std::array<int, 3>> times;
  TownWitchWorldMgr* timer = nullptr;
  void SetUp() override {
    DistrictTest::SetUp();
    // Stamps are whole seconds: a clock started late in its second would
    // round a countdown down by one, depending on when the test ran.
    m_runtime.Clock().SetUtcNow(std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
  }
  void Make() {
    timer = &world().AddComponent<TownWitchWorldMgr>(world().CreateObject("TownWitchWorldMgr"));
    timer->AddOnChangedState([this](WitchState s) { states.push_back(s); });
    timer->AddOnUpdateRemainTime([this](int h, int m, int s) { times.push_back({h, m, s}); });
  }
};

}  // namespace

TEST_F(WitchWorldTest, AnUnsetStampClosesAndAsksForNewTimesAtOnce) {
  WitchServer::timeAnswers = {true};
  WitchServer::openFor = std::chrono::hours(25);
  Make();
  Frames(1);
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.front(), WitchState::CLOSE);
  EXPECT_EQ(times.front(), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(WitchServer::timeRequests, 1);
  Frames(3);
  EXPECT_EQ(states.back(), WitchState::OPEN);
  EXPECT_FALSE(timer->IsWaiting());
  // 25 hours less a frame or two: the day is dropped.
  EXPECT_EQ(times.back(), (std::array<int, 3>{0, 59, 59}));
  EXPECT_EQ(WitchServer::timeRequests, 1);
}

TEST_F(WitchWorldTest, TheCountdownRunsInRealTimeAndAsksAgainAtZero) {
  PomeloGame::MyWitchInfo().m_remainStamp =
      std::chrono::floor<std::chrono::seconds>(platform::Time::UtcNow()) + std::chrono::seconds(10);
  WitchServer::timeAnswers = {true};
  WitchServer::openFor = std::chrono::hours(2);
  platform::Time::SetTimeScale(0.25);
  Make();
  // The stamp is whole seconds: it falls 9 to 10 s from now.
  Seconds(8.0);
  EXPECT_EQ(WitchServer::timeRequests, 0);
  EXPECT_GT(timer->RemainTime(), 0.5f);
  Seconds(2.5);
  EXPECT_EQ(WitchServer::timeRequests, 1) << "ten real seconds, whatever the time scale";
  Frames(3);
  EXPECT_EQ(states.back(), WitchState::OPEN);
  EXPECT_EQ(times.back()[0], 1);
  platform::Time::SetTimeScale(1.0);
}

TEST_F(WitchWorldTest, RefusedRequestsAreAskedAgainEachSecondForAsLongAsTheyAreRefused) {
  Make();
  Frames(1);
  EXPECT_EQ(WitchServer::timeRequests, 1);
  Seconds(0.8);
  EXPECT_EQ(WitchServer::timeRequests, 1) << "not before a second has passed";
  Seconds(0.4);
  EXPECT_EQ(WitchServer::timeRequests, 2);
  Seconds(1.0);
  EXPECT_EQ(WitchServer::timeRequests, 3);
  Seconds(300.0);
  EXPECT_GE(WitchServer::timeRequests, 295) << "asked again each second, with no pause growing and no end";
  EXPECT_LE(WitchServer::timeRequests, 304);
  EXPECT_EQ(timer->FailedRequests(), WitchServer::timeRequests);
  EXPECT_TRUE(timer->IsWaiting()) << "the countdown stays paused";
  EXPECT_FALSE(TownWitchWorldMgr::IsOpen());
}

// Hours from the end the countdown still keeps to the clock: stepped at
// 60 frames a second for ten minutes, it has lost nothing to rounding, so
// the window ends when the server's stamp says and the town shows the
// time the stamp leaves.
TEST_F(WitchWorldTest, AnHoursLongCountdownKeepsToTheClock) {
  const platform::UtcStamp end =
      std::chrono::floor<std::chrono::seconds>(platform::Time::UtcNow()) + std::chrono::seconds(20000);
  PomeloGame::MyWitchInfo().SetOpen(end);
  Make();
  Seconds(599.5);
  const double left = std::chrono::duration<double>(end - platform::Time::UtcNow()).count();
  EXPECT_NEAR(timer->RemainTime(), left, 0.05);
  // 5 h 33 min 20 s less ten minutes but half a second.
  EXPECT_EQ(times.back(), (std::array<int, 3>{5, 23, 20}));
  EXPECT_EQ(WitchServer::timeRequests, 0);
  EXPECT_TRUE(states.empty());
}

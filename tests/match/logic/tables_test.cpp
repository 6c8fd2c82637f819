// The small rules of the game's stage, each pinned by a table of cases.
#include <gtest/gtest.h>

#include <vector>

#include "match/logic/match_game.h"
#include "match/logic/match_input.h"
#include "tests/match/kit/match_mode_stubs.h"
#include "match/logic/pomelo_db.h"
#include "match/logic/pomelo_logic.h"
#include "match_engine/flow/stage/engine_state.h"
#include "tests/support/log_recorder.h"

// The angle has no sign, so it separates up, sideways and down, while dx chooses between RIGHT and
// LEFT; a dx of exactly 0 falls to LEFT.
TEST(SwipeDirection, SectorsFollowTheOffsetAngle) {
  struct Case {
    float offsetAngle;
    float angle;
    float dx;
    MatchMilepost expected;
  };
  // A bound belongs to its sector. At an offset of 90 the sectors touch, and the shared bound goes
  // to the smaller-angle one: 45 is UP and 135 is still sideways. At 60 there are gaps between
  // them, so 45 and 135 give END.
  const Case cases[] = {
      {90.0f, 0.0f, 0.0f, MatchMilepost::UP},       {90.0f, 45.0f, 1.0f, MatchMilepost::UP},
      {90.0f, 45.1f, 1.0f, MatchMilepost::RIGHT},   {90.0f, 90.0f, -1.0f, MatchMilepost::LEFT},
      {90.0f, 135.0f, 0.0f, MatchMilepost::LEFT},   {90.0f, 135.0f, 1.0f, MatchMilepost::RIGHT},
      {90.0f, 135.1f, 1.0f, MatchMilepost::DOWN},   {90.0f, 180.0f, 0.0f, MatchMilepost::DOWN},
      {60.0f, 30.0f, 1.0f, MatchMilepost::UP},      {60.0f, 45.0f, 1.0f, MatchMilepost::END},
      {60.0f, 59.9f, -1.0f, MatchMilepost::END},    {60.0f, 60.0f, -1.0f, MatchMilepost::LEFT},
      {60.0f, 120.0f, 1.0f, MatchMilepost::RIGHT},  {60.0f, 135.0f, 1.0f, MatchMilepost::END},
      {60.0f, 150.0f, 1.0f, MatchMilepost::DOWN},
  };
  for (const Case& c : cases) {
    // Half the offset sets the four bounds: 90 gives 45, 45, 135, 135, and 60 gives 30, 60, 120,
    // 150.
    const float h = c.offsetAngle / 2.0f;
    EXPECT_EQ(SwipeDirection(c.angle, c.dx, h, 90.0f - h, 90.0f + h, 180.0f - h), c.expected)
        << c.offsetAngle << "/" << c.angle;
  }
}

// A zero offset gives 0, the same as straight up, so the angle alone cannot tell a still touch
// from an upward swipe.
TEST(SwipeDirection, TheAngleIsMeasuredFromScreenUp) {
  EXPECT_NEAR(SwipeAngle({0.0f, 10.0f}), 0.0f, 1e-4f);
  EXPECT_NEAR(SwipeAngle({10.0f, 10.0f}), 45.0f, 1e-3f);
  EXPECT_NEAR(SwipeAngle({-10.0f, 0.0f}), 90.0f, 1e-3f);
  EXPECT_NEAR(SwipeAngle({0.0f, -10.0f}), 180.0f, 1e-3f);
  EXPECT_EQ(SwipeAngle({0.0f, 0.0f}), 0.0f) << "no movement has no direction";
}

// The codes here stay below 16, so equal type values do not collide across kinds: BRICK_4, BOMB
// and ARMOR all have type 3 and give 48 + 1, 48 + 2 and 48 + 0.
TEST(GoalHash, EachKindAddsItsCodeToSixteenTimesTheType) {
  struct Case {
    int hash;
    int expected;
  };
  const Case cases[] = {
      {CHashType::Of(MatchPointType::LUCKY_GOLD), 25},
      {CHashType::Of(static_cast<MatchFusionType>(10)), 167},
      {CHashType::Of(MatchBrickType::BRICK_4), 49},
      {CHashType::Of(MatchSkillType::BOMB), 50},
      {CHashType::Of(MatchExtensionType::ARMOR), 48},
      {CHashType::Of(MatchSingleType::PAPRIKA), 85},
      {CHashType::Of(MatchTowerType::GRILL), 22},
      {CHashType::Of(static_cast<MatchTileType>(7)), 115},
      {CHashType::Of(static_cast<MatchPropType>(11)), 180},
  };
  for (const Case& c : cases) EXPECT_EQ(c.hash, c.expected);
}

TEST(LapRule, LowMiddleAndHighLapsByCount) {
  MatchGame::__Reset();
  struct Case {
    int count;
    float expected;
  };
  // The counts sit on both sides of each step: 0.3 up to 5, 0.2 from 6 to 14, 0.1 from 15 on. All
  // three lap functions must agree.
  const Case cases[] = {{1, 0.3f}, {5, 0.3f}, {6, 0.2f}, {14, 0.2f}, {15, 0.1f}, {40, 0.1f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(MatchGame::StageRewardLap(c.count), c.expected) << c.count;
    EXPECT_FLOAT_EQ(MatchGame::MirrorballLap(c.count), c.expected) << c.count;
    EXPECT_FLOAT_EQ(MatchGame::AssistLap(c.count), c.expected) << c.count;
  }
}

TEST(RunningStage, AFreshPlayHasAnEmptyBoosterMapAndTheAssistIsOffOnlyForFavourMissions) {
  MatchGame::__Reset();
  MatchGame::__BeginStage();
  ASSERT_NE(MatchGame::PlayData, nullptr);
  EXPECT_TRUE(MatchGame::PlayData->m_consumeBooster.empty());
  const std::pair<MatchViewType, bool> cases[] = {{MatchViewType::BASIC, true},
                                                  {MatchViewType::FAVOR_MISSION, false},
                                                  {MatchViewType::WITCH, true},
                                                  {MatchViewType::WEEKLY_CHALLENGE, true}};
  for (const auto& [view, assist] : cases) {
    MatchGame::SetViewType(view);
    EXPECT_EQ(MatchGame::IsAvaiableAssist(), assist);
  }
  // The view type is static state, so without this reset the last one set would leak into later
  // tests.
  MatchGame::__Reset();
}

TEST(RunningStage, EveryPerStageFieldIsFreshAtEachStageStart) {
  MatchGame::__Reset();
  MatchGame::__BeginStage();
  MatchGame::PlayData->m_brokenBrickRed = 9;
  MatchGame::PlayData->m_consumeBooster[3] = 1;
  MatchGame::IsClear = true;
  // Kept for comparison: a new stage must get a new record, not the old one wiped in place.
  // IsClear sits outside PlayData, so replacing the record does not reset it.
  const auto previous = MatchGame::PlayData;
  MatchGame::__BeginStage();
  EXPECT_NE(MatchGame::PlayData, previous);
  EXPECT_EQ(MatchGame::PlayData->m_brokenBrickRed, 0);
  EXPECT_TRUE(MatchGame::PlayData->m_consumeBooster.empty());
  EXPECT_FALSE(MatchGame::IsClear);
  MatchGame::__Reset();
}

TEST(StageSceneAddress, OnlyPlainNamesBecomeAddresses) {
  EXPECT_EQ(PomeloLogic::StageSceneAddress("Stage_0001").value_or(""),
            "Assets/Contents/Remote/Puzzle/Match/Scenes/Stage_0001");
  EXPECT_TRUE(PomeloLogic::StageSceneAddress("Witch-02").has_value());
  // Separators, dots, spaces and the empty name give no value at all, while the underscore and
  // hyphen above pass.
  for (const char* bad : {"", "../Stage_0001", "/etc/passwd", "Stage 1", "Stage/1", "..", "Stage\\1"}) {
    EXPECT_FALSE(PomeloLogic::StageSceneAddress(bad).has_value()) << bad;
  }
}

TEST(GoalRule, AKindOrTypeOutsideTheGoalTableIsLoggedAndMarksNothing) {
  // Brick rows of 5 colours, skill rows of 11 types, the other kinds empty.
  std::vector<__GOAL_::Row> rows(8);
  rows[1] = __GOAL_::Row(5, false);
  rows[2] = __GOAL_::Row(11, false);
  __GOAL_::__Config(rows);
  struct Case {
    int kind;
    int type;
    bool marked;
  };
  // Row 1 holds types 0 to 4, so type 5 is one past its end. Kind 0 has a row, but an empty one,
  // and kind 8 is one past the eight rows.
  const Case cases[] = {
      {1, 0, true},   {1, 3, true},   {1, 4, true},  {2, 10, true}, {1, 5, false},
      {1, -1, false}, {0, 0, false},  {8, 0, false}, {9, 1, false}, {-1, 0, false},
  };
  for (const Case& c : cases) {
    // A fresh recorder for each case keeps errors from adding up across cases.
    LogRecorder log;
    CMatchGoalRule rule;
    rule.m_kind = static_cast<MatchGoalKind>(c.kind);
    rule.m_type = c.type;
    rule.m_count = 10;
    EXPECT_EQ(MatchStubTurnMode::MarkGoal(rule), c.marked) << c.kind << "/" << c.type;
    EXPECT_EQ(log.ErrorCount(), c.marked ? 0 : 1) << c.kind << "/" << c.type;
  }
  // Marks add up over the loop: types 0, 3 and 4 were set, and the refused types changed nothing.
  EXPECT_EQ(__GOAL_::Table()[1], (__GOAL_::Row{true, false, false, true, true}));
  EXPECT_EQ(__GOAL_::Table()[2][10], true);
  EXPECT_TRUE(__GOAL_::IsGoal(MatchGoalKind::BRICK, 3));
  EXPECT_FALSE(__GOAL_::IsGoal(MatchGoalKind::BRICK, 1));
  __GOAL_::__Config({});
}

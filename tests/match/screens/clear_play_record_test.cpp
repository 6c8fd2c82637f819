/*
 * Checks how FillClearPlayRecord turns the counters of a won play, the turns left and the stage's
 * reward figures into the fields of a play record. A test describes the play with two plain maps,
 * passes them on as counter functions and compares the filled record with sums that can be done by
 * hand. The first test covers a broad play with many kinds of units, the second the special
 * counting of missile and airplane fusions.
 */
#include "match/screens/views/clear_play_record.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

// A play's counters: broken units by (kind, type), specials made by type.
struct Play {
  std::map<std::pair<MatchGoalKind, int>, int> broken;
  std::map<int, int> made;

  // The three functions capture this and look the numbers up when called, so the Play has to
  // outlive the counters made from it.
  ClearPlayCounters Counters() const {
    ClearPlayCounters c;
    c.broken = [this](MatchGoalKind kind, int type) {
      // A pair missing from the map counts as 0, so a test lists just the units it needs. The
      // lookup uses find because operator[] would insert and cannot run on a const map.
      const auto it = broken.find({kind, type});
      return it == broken.end() ? 0 : it->second;
    };
    c.made = [this](int type) {
      const auto it = made.find(type);
      return it == made.end() ? 0 : it->second;
    };
    c.fusionTotal = [this] {
      int sum = 0;
      // Adds up the raw fusion counts whatever their type: 2 of type 1 and 3 of type 3 give 5.
      for (const auto& [key, n] : broken) sum += key.first == MatchGoalKind::FUSION ? n : 0;
      return sum;
    };
    return c;
  }
};

constexpr auto kBrick = MatchGoalKind::BRICK;
constexpr auto kSkill = MatchGoalKind::SKILL;
constexpr auto kFusion = MatchGoalKind::FUSION;

}  // namespace

TEST(ClearPlayRecordTest, GoldOfTheTurnsLeftAndTheSpecialsOfThePlay) {
  Play play;
  // The five brick counts differ from one another, so two colours swapped in the record would
  // show.
  play.broken = {{{kBrick, 0}, 11}, {{kBrick, 1}, 12}, {{kBrick, 2}, 13}, {{kBrick, 3}, 14}, {{kBrick, 4}, 15},
                 {{kSkill, 0}, 2},  {{kSkill, 1}, 3},  {{kSkill, 2}, 4},  {{kSkill, 3}, 9},  {{kSkill, 6}, 1},
                 {{kSkill, 10}, 5}, {{kFusion, 0}, 1}, {{kFusion, 2}, 1}, {{kFusion, 4}, 2}, {{kFusion, 5}, 3},
                 {{kFusion, 6}, 4}, {{kFusion, 7}, 1}, {{kFusion, 8}, 2}, {{kFusion, 9}, 7}};
  play.made = {{0, 3}, {1, 2}, {2, 5}, {3, 4}, {4, 1}};
  CMatchPlayData record;
  record.m_consumedMagicSpheres = 2;
  FillClearPlayRecord(record, 10, CMatchStageRewardInfo{15, 2, 7, 1}, play.Counters());

  EXPECT_EQ(record.RemainLimit, 10);
  EXPECT_EQ(record.m_gainGoldPoint, 35u);  // 15 + 10 x 2
  EXPECT_EQ(record.m_gainStoryPoint, 1u);
  EXPECT_EQ(record.m_madeSkillAirplane, 3);
  // Types 1 and 2 are both missiles and share one field: 2 + 5 = 7.
  EXPECT_EQ(record.m_madeSkillMissile, 7);
  EXPECT_EQ(record.m_madeSkillBomb, 4);
  EXPECT_EQ(record.m_madeSkillMirrorBall, 1);
  // 1 + 1 + 2 + 3 + 4 + 1 + 2 + 7 = 21.
  EXPECT_EQ(record.m_madeSkillFusion, 21);  // every fusion broken, bomb-bomb included
  EXPECT_EQ((std::array<int, 5>{record.m_brokenBrickPink, record.m_brokenBrickOrange, record.m_brokenBrickBlue,
                                record.m_brokenBrickRed, record.m_brokenBrickPurple}),
            (std::array<int, 5>{11, 12, 13, 14, 15}));
  EXPECT_EQ(record.m_brokenSkillAirplane, 2);
  // The broken missiles are joined the same way: 3 + 4 = 7.
  EXPECT_EQ(record.m_brokenSkillMissile, 7);
  EXPECT_EQ(record.m_brokenSkillPomelo, 1);
  EXPECT_EQ(record.m_brokenSkillKesti, 5);
  EXPECT_EQ(record.m_brokenSkillTirsa, 0);
  EXPECT_EQ(record.m_brokenFusionAirplane_Airplane, 1);
  EXPECT_EQ(record.m_brokenFusionMissile_Missile, 6);
  EXPECT_EQ(record.m_brokenFusionBomb_Airplane, 4);
  EXPECT_EQ(record.m_brokenFusionBomb_Missile, 3);
  // Fusion types 1 and 3, the two that feed this field, are left out of the map.
  EXPECT_EQ(record.m_brokenFusionMissile_Airplane, 0);
  // The report resets the spheres itself; the figures leave them alone.
  EXPECT_EQ(record.m_consumedMagicSpheres, 2u);
}

TEST(ClearPlayRecordTest, MissileAirplaneFusionsAreSentDoubledAndCountedOnceInTheTotal) {
  const struct {
    int horizontal;
    int vertical;
    int sent;
    // The third case mixes both directions: (2 + 3) x 2 = 10 are sent, while the total stays at 5.
    // The first two show that either direction alone is doubled too.
    int total;
  } cases[] = {{1, 0, 2, 1}, {0, 1, 2, 1}, {2, 3, 10, 5}, {0, 0, 0, 0}};
  for (const auto& c : cases) {
    Play play;
    play.broken = {{{kFusion, 1}, c.horizontal}, {{kFusion, 3}, c.vertical}};
    CMatchPlayData record;
    FillClearPlayRecord(record, 0, CMatchStageRewardInfo{10, 1, 5, 1}, play.Counters());
    EXPECT_EQ(record.m_brokenFusionMissile_Airplane, c.sent) << c.horizontal << "+" << c.vertical;
    EXPECT_EQ(record.m_madeSkillFusion, c.total);
    // No turn left: the stage's default gold only.
    EXPECT_EQ(record.m_gainGoldPoint, 10u);
    EXPECT_EQ(record.RemainLimit, 0);
  }
}

// Single obstacles on the board: cookies and paprikas lose a life per
// damage that reaches them, a cookie also to each brick of a match beside
// it; notes and bats let a hit through to the floor and fly a goal copy
// when a black hole takes them; a burning ash throws mini ash onto up to
// two plain bricks, which are held until the mini ash lands.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "match/logic/prop_box_reward.h"
#include "units_kit.h"

namespace {

using F = MatchGridFlag;
using L = MatchUnitLayer;
using S = MatchSingleType;
using units_kit::CUnitsStage;

// Places single obstacles on a five by five board, hits them through their cells and lets the
// stage run until it settles. Results are read from three sides: the cell's flags and occupant,
// the count of singles kept in the database, and objects found by name in the world, such as goal
// copies and throws. Some effects show at once and others only after a settle, so the point at
// which a check stands matters. On this default board no two neighbouring bricks are equal, so
// matches do not disturb a test.
const std::vector<std::string> kBoard{"01201", "12012", "20120", "01201", "12012"};

class SinglesTest : public ::testing::Test {
 protected:
  void Make(const std::vector<std::string>& rows = kBoard) {
    stage = std::make_unique<CUnitsStage>();
    ASSERT_TRUE(stage->Play());
    stage->Fill(rows);
  }
  int Count(S type) const { return stage->db->Item(MatchGoalKind::SINGLE, static_cast<int>(type)); }
  // Skips objects already destroyed, which may still be met during the walk, and keeps the first
  // match.
  platform::GameObject* Find(const std::string& name) const {
    platform::GameObject* found = nullptr;
    stage->world.ForEachRoot([&](platform::GameObject& object) {
      if (found == nullptr && object.Name() == name && !object.IsDestroyed()) found = &object;
    });
    return found;
  }
  std::unique_ptr<CUnitsStage> stage;
};

TEST_F(SinglesTest, ACookieLosesOneLifePerBrickOfAnLMatchBesideIt) {
  // The L of colour 3: row 1 columns 1-3 and column 3 rows 1-3; (1, 2)
  // and (2, 3) touch the cookie.
  Make({"12341", "23332", "34.31", "41232", "12341"});
  auto* cookie = stage->Single<MatchSingleCookie>(CPoint(2, 2), S::COOKIE, 3);
  ASSERT_NE(cookie, nullptr);
  ASSERT_GT(stage->StepUntilSettled(), 0);
  // Of the five bricks in the L only two touch the cookie, so 3 lives become 1. One life for the
  // whole match would leave 2.
  EXPECT_EQ(cookie->SkinLife(), 1);
  EXPECT_EQ(cookie->HP(), 1);
  EXPECT_EQ(stage->At(CPoint(2, 2)), cookie);
}

TEST_F(SinglesTest, CookiesAndPaprikasLoseALifePerHitAndBreakAtTheLast) {
  Make();
  for (const S type : {S::COOKIE, S::PAPRIKA}) {
    // Lives below 1 are raised to 1, so -1, 0 and 1 all break at the first hit, while 3 needs
    // three.
    for (const int life : {-1, 0, 1, 3}) {
      MatchSingle* single = stage->Single(CPoint(2, 2), type, life);
      ASSERT_NE(single, nullptr);
      const int lives = life < 1 ? 1 : life;
      EXPECT_EQ(single->HP(), lives) << "life " << life << " counts as " << lives;
      // Takes all lives but one: two hits for 3 lives, none for a single life, where the loop does
      // not run.
      for (int hit = 1; hit < lives; ++hit) {
        stage->Hit(CPoint(2, 2));
        stage->runtime.Step(1);
      }
      EXPECT_EQ(single->HP(), 1);
      EXPECT_FALSE(stage->Cell(CPoint(2, 2))->IsFlagON(F::BLOCK_DONE));
      stage->Hit(CPoint(2, 2));
      // The flag is up as soon as the last hit returns, before any frame is stepped.
      EXPECT_TRUE(stage->Cell(CPoint(2, 2))->IsFlagON(F::BLOCK_DONE)) << static_cast<int>(type) << " life " << life;
      ASSERT_GT(stage->StepUntilSettled(), 0);
      // A plain brick fills the emptied cell again, so the next case starts from a full board.
      stage->Brick(CPoint(2, 2), 2);
      ASSERT_GT(stage->StepUntilSettled(), 0);
    }
  }
}

TEST_F(SinglesTest, ABareCookieIsAWallAPaprikaIsNot) {
  Make();
  stage->Single(CPoint(1, 1), S::COOKIE, 2);
  stage->Single(CPoint(3, 3), S::PAPRIKA, 2);
  EXPECT_TRUE(stage->Cell(CPoint(1, 1))->HasWall());
  EXPECT_FALSE(stage->Cell(CPoint(3, 3))->HasWall());
  stage->Tile(CPoint(1, 1), MatchTileType::COVER);
  EXPECT_FALSE(stage->Cell(CPoint(1, 1))->HasWall()) << "a covered cookie stops no missile";
}

TEST_F(SinglesTest, AHitOnANoteGoesToTheFloorAndPaintsIt) {
  Make();
  auto* note = stage->Single(CPoint(2, 2), S::NOTE);
  auto* honeyNote = stage->Single(CPoint(0, 0), S::NOTE);
  auto* honey = stage->Tile(CPoint(0, 0), MatchTileType::HONEY);
  ASSERT_GT(stage->StepUntilSettled(), 0);

  // Built by hand because this damage must also carry a tile to paint: type 0 on the underground
  // layer, the one looked up after the hit.
  CDamageInfoPtr bomb = MatchDMG::GEN().Generate(MatchDamageType::HIT);
  bomb->m_paintTile = std::make_shared<CTileSpawnInfo>(L::UNDERGROUND, 0, SpawnUnitFlag::NONE, 1, 1,
                                                       TileSpawnOriginType::EXPAND);
  CGridControl::Hit(stage->Cell(CPoint(2, 2)), bomb);
  EXPECT_EQ(stage->At(CPoint(2, 2)), note);
  EXPECT_FALSE(stage->Cell(CPoint(2, 2))->IsFlagON(F::BLOCK_DONE)) << "the note is untouched";
  ASSERT_NE(stage->TileAt(CPoint(2, 2), L::UNDERGROUND), nullptr) << "the floor was painted";
  EXPECT_EQ(stage->TileAt(CPoint(2, 2), L::UNDERGROUND)->UnitType(), 0);
  // A note carries no lives, so its HP reads -1 even after the hit.
  EXPECT_EQ(note->HP(), -1);

  stage->Hit(CPoint(0, 0));
  EXPECT_EQ(honey->Life(), 0) << "the honey under the other note took the hit";
  EXPECT_EQ(stage->At(CPoint(0, 0)), honeyNote);
}

TEST_F(SinglesTest, ANoteTakenByABlackHoleFliesItsGoalCopyOnlyWhenItIsAGoal) {
  Make();
  // Only the note is marked as a goal. The bat goes through the same steps in the loop and shows
  // that without the mark no copy flies.
  __GOAL_::Table()[static_cast<std::size_t>(MatchGoalKind::SINGLE)][static_cast<std::size_t>(S::NOTE)] = true;
  for (const S type : {S::NOTE, S::BAT}) {
    MatchSingle* single = stage->Single(CPoint(2, 2), type);
    ASSERT_GT(stage->StepUntilSettled(), 0);
    // With no death delay, five frames are enough for the goal copy to be in the world when it is
    // looked for.
    single->SetDeathDelay(0.0f);
    single->Suicide(true);
    stage->runtime.Step(5);
    const std::string copy = "GoalProjectile_" + std::to_string(static_cast<int>(type));
    EXPECT_EQ(Find(copy) != nullptr, type == S::NOTE) << copy << ": bats are no goal here";
  }
  ASSERT_EQ(stage->mode->goals.size(), 1u);
  EXPECT_EQ(stage->mode->goals[0], std::make_pair(21, false)) << "the report leaves the goal display to the copy";
  ASSERT_GT(stage->StepUntilSettled(), 0);
  EXPECT_EQ(stage->mode->goalViews, std::vector<int>{21}) << "the copy updated the display when it arrived";
}

TEST_F(SinglesTest, ANoteForgetsTheCellLockedForItOnceItsLockEnds) {
  Make();
  auto* note = stage->Single<MatchSingleNote>(CPoint(1, 1), S::NOTE);
  CGrid* first = stage->Cell(CPoint(2, 1));
  CGrid* second = stage->Cell(CPoint(3, 1));
  first->LockON();
  note->SetLastLockON(first);
  EXPECT_EQ(note->LastLockON(), first);
  second->LockON();
  note->SetLastLockON(second);
  // Releasing the first cell must not clear the note's record, since the second cell has taken its
  // place. Only the release of the second leaves null.
  first->LockOFF();
  EXPECT_EQ(note->LastLockON(), second) << "the earlier cell is no longer watched";
  second->LockOFF();
  EXPECT_EQ(note->LastLockON(), nullptr);
}

TEST_F(SinglesTest, ABurningAshThrowsMiniAshOntoTwoPlainBricksThatWaitForIt) {
  Make();
  stage->Single(CPoint(2, 2), S::ASH);
  ASSERT_GT(stage->StepUntilSettled(), 0);
  stage->Hit(CPoint(2, 2));
  // Half a second after the hit the targets are chosen and held, but the throws are still in the
  // air.
  stage->runtime.Step(30);
  std::vector<CPoint> held;
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 5; ++col) {
      if (stage->Cell(CPoint(row, col))->IsFlagON(F::BLOCK_POSSESSED)) held.emplace_back(row, col);
    }
  }
  // Every other cell holds a plain brick, so two is the limit on throws and not a shortage of
  // targets.
  ASSERT_EQ(held.size(), 2u);
  // A throw is on its way to each held brick, and moves on towards it.
  const auto throws = [&] {
    // Walks the world anew on each call, so no pointer to a throw is kept past the frames in which
    // it may land and go.
    std::vector<const MatchPropRewardProjectile*> out;
    stage->world.ForEachRoot([&](platform::GameObject& root) {
      for (const MatchPropRewardProjectile* p : root.GetComponentsInChildren<MatchPropRewardProjectile>(false)) {
        if (root.Name() == MatchSingleAsh::kThrowName) out.push_back(p);
      }
    });
    return out;
  };
  // The start uses the same height, 50, as the targets, so progress runs from 0 at the ash to 1 at
  // the brick.
  const glm::vec3 from = stage->logic->PointToWorld(CPoint(2, 2), 50.0f);
  const auto progress = [&](const MatchPropRewardProjectile& p) {
    return glm::length(p.GetGameObject().WorldPosition() - from) / glm::length(p.m_targetPos - from);
  };
  ASSERT_EQ(throws().size(), 2u) << "one throw a brick";
  std::vector<float> before;
  for (const MatchPropRewardProjectile* p : throws()) {
    const bool toHeld = std::any_of(held.begin(), held.end(), [&](const CPoint& h) {
      return glm::length(stage->logic->PointToWorld(h, 50.0f) - p->m_targetPos) < 1e-4f;
    });
    EXPECT_TRUE(toHeld) << "it flies to a held brick";
    before.push_back(progress(*p));
  }
  stage->runtime.Step(20);
  const auto later = throws();
  ASSERT_EQ(later.size(), 2u);
  // Throws are paired with their earlier progress by position in the list, so both walks have to
  // meet them in the same order. Twenty frames are 0.33 s of a 1.2 s flight, about 0.28 of the way
  // at an even pace, which leaves room above the 0.2 asked for.
  for (std::size_t i = 0; i < later.size(); ++i) {
    EXPECT_GT(progress(*later[i]), before[i] + 0.2f) << "a third of a second on, a third of its way further";
    EXPECT_LE(progress(*later[i]), 1.0f + 1e-4f);
  }
  const MatchGridUnit* brick = stage->At(held[0]);
  stage->Hit(held[0]);
  EXPECT_EQ(stage->At(held[0]), brick) << "a held brick ignores another damage";

  const int frames = stage->StepUntilSettled();
  EXPECT_GT(frames, 30) << "the board waits for the throws (1.2 s from the burning)";
  EXPECT_EQ(Count(S::MINI_ASH), 2);
  EXPECT_TRUE(throws().empty()) << "the throws are gone once the mini ash stands";
  CPoint mini = CPoint::Invalid;
  // Either of the two mini ashes will do; the search ends with the first row that has one.
  for (int row = 0; row < 5 && !mini.IsValid(); ++row) {
    for (int col = 0; col < 5; ++col) {
      const auto* single = stage->At<MatchSingle>(CPoint(row, col));
      if (single != nullptr && single->UnitType() == static_cast<int>(S::MINI_ASH)) mini = CPoint(row, col);
    }
  }
  ASSERT_TRUE(mini.IsValid());

  stage->Hit(mini);
  ASSERT_GT(stage->StepUntilSettled(), 0);
  // Had the broken mini ash thrown as an ash does, the count would have risen again by the settle.
  // The sweep below also finds no brick still held.
  EXPECT_EQ(Count(S::MINI_ASH), 1) << "a mini ash throws nothing";
  int possessed = 0;
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 5; ++col) possessed += stage->Cell(CPoint(row, col))->IsFlagON(F::BLOCK_POSSESSED) ? 1 : 0;
  }
  EXPECT_EQ(possessed, 0);
}

TEST_F(SinglesTest, AnAshWithoutPlainBricksBurnsWithoutThrowing) {
  // Rows of dots put no bricks on the board, so the ash finds nothing to throw at. The board must
  // still settle, with no throw to wait for.
  Make({".....", ".....", ".....", ".....", "....."});
  stage->Single(CPoint(4, 2), S::ASH);
  ASSERT_GT(stage->StepUntilSettled(), 0);
  stage->Hit(CPoint(4, 2));
  ASSERT_GT(stage->StepUntilSettled(), 0);
  EXPECT_EQ(Count(S::ASH), 0);
  EXPECT_EQ(Count(S::MINI_ASH), 0);
}

}  // namespace

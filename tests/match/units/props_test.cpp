// The prop kinds on the shipped 9 x 9 stage: footprints, the hit rules of
// each kind against breaks next to them, the ring of a large prop, glass
// boxes and gift boxes, and the big stone's middle stones.
#include <set>
#include <string>
#include <utility>

#include "prop_kit.h"

namespace {

using B = MatchBrokenType;
using T = MatchPropType;

// Collects the cells in the order they are visited. The callback refuses only after storing a
// cell, so stopAfter 2 returns two cells; the default of 99 is more than any footprint here needs.
std::vector<std::pair<int, int>> Footprint(T type, const CPoint& point, int stopAfter = 99) {
  std::vector<std::pair<int, int>> cells;
  CMatchPropHelper::ForEachSize(static_cast<int>(type), point, [&](int r, int c) {
    cells.emplace_back(r, c);
    return static_cast<int>(cells.size()) < stopAfter;
  });
  return cells;
}

using Cells = std::vector<std::pair<int, int>>;

// A skill block as a broken neighbour: only its kind matters to a prop.
class SkillDouble final : public MatchSkill {
 public:
  int UnitType() const override { return 0; }
  IMatchBlockAnimController* BlockAnimCTRL() const override { return nullptr; }
  void OnHintOn(CardinalDirection /*dir*/) override {}
  void OnHintOff() override {}
  bool IsLockedAction() const override { return false; }

 protected:
  bool isSkipSwapAction() const override { return false; }
  bool isUsedDB() const override { return false; }
};

TEST(PropFootprint, CellsRunFromTheTopRowLeftToRightAndStopAtTheFirstRefusal) {
  EXPECT_EQ(Footprint(T::MIDDLE_STONE_V, CPoint(5, 3)), (Cells{{4, 3}, {5, 3}}));
  EXPECT_EQ(Footprint(T::MIDDLE_STONE_H, CPoint(5, 3)), (Cells{{5, 3}, {5, 4}}));
  // The point is the bottom left cell: from (5, 3) a big stone covers rows 4 and 5 and columns 3
  // and 4.
  EXPECT_EQ(Footprint(T::BIG_STONE, CPoint(5, 3)), (Cells{{4, 3}, {4, 4}, {5, 3}, {5, 4}}));
  EXPECT_EQ(Footprint(T::STEAK, CPoint(5, 3)), (Cells{{5, 3}}));
  EXPECT_EQ(Footprint(T::BIG_THREAD, CPoint(5, 3), 2), (Cells{{4, 3}, {4, 4}}));
  // The result tells whether the walk got to its end: false when the callback refused a cell, true
  // when it accepted them all.
  EXPECT_FALSE(CMatchPropHelper::ForEachSize(11, 5, 3, [](int r, int) { return r == 4 ? false : true; }));
  EXPECT_TRUE(CMatchPropHelper::ForEachSize(11, 5, 3, [](int, int) { return true; }));
}

class Props : public PropStageTest {};

// One neighbour rule per kind: what a brick or a skill broken next to it
// takes, by how it was broken and whether a barrier stands between them.
TEST_F(Props, NeighbourBreaksFollowEachKindsRuleAndStopAtABarrier) {
  struct Case {
    // Every case builds the prop with 3 lives, so 3 left means the break was ignored and 2 means
    // it cost one life.
    T kind;
    B broken;
    bool barrier;
    int livesLeft;
  };
  const Case cases[] = {
      {T::STONE, B::MATCH, false, 3},          {T::STONE, B::HIT, false, 3},
      {T::STONE, B::SUICIDE, false, 3},        {T::STONE, B::SIDE_EFFECT_OF_MATCH, false, 3},
      {T::DELIVERY_BOX, B::MATCH, false, 2},   {T::DELIVERY_BOX, B::HIT, false, 3},
      {T::DELIVERY_BOX, B::SUICIDE, false, 2}, {T::DELIVERY_BOX, B::SIDE_EFFECT_OF_MATCH, false, 2},
      {T::GOLD_NOTE, B::MATCH, false, 2},      {T::GOLD_NOTE, B::HIT, false, 2},
      {T::GOLD_NOTE, B::SUICIDE, false, 2},    {T::GOLD_NOTE, B::SIDE_EFFECT_OF_MATCH, false, 2},
      {T::GOLD_NOTE, B::MATCH, true, 3},       {T::GOLD_NOTE, B::HIT, true, 3},
      {T::DELIVERY_BOX, B::SUICIDE, true, 3},  {T::DELIVERY_BOX, B::SIDE_EFFECT_OF_MATCH, true, 3},
      {T::STEAK, B::HIT, false, 2},            {T::STEAK, B::MATCH, true, 3},
  };
  platform::GameObject& skillObject = s.world.CreateInactiveObject("SkillDouble");
  SkillDouble& skill = s.world.AddComponent<SkillDouble>(skillObject);
  // Both rounds use the same table, so a broken skill has to cost a prop exactly what a broken
  // brick does.
  for (const bool bySkill : {false, true}) {
    for (const Case& c : cases) {
      MatchPropBase* prop = BuildProp(CPoint(4, 4), c.kind, 3);
      ASSERT_NE(prop, nullptr);
      // The break happens on (5, 4), just below the prop on (4, 4), so a barrier on that cell's
      // north side stands between the two.
      if (c.barrier) s.board->Item(5, 4)->BarrierON(CardinalDirectionBit::NORTH);
      const auto dmg = Damage(c.broken == B::MATCH ? MatchDamageType::MATCH : MatchDamageType::HIT);
      if (bySkill) {
        // The double was never placed on the board, so the message names it directly;
        // BreakNeighbour would report the brick that is on the cell.
        s.board->Item(5, 4)->NotifyEvent(static_cast<int>(MatchUnitLayer::PLAYGROUND), CGridBrokenMsg(&skill, c.broken, dmg));
      } else {
        BreakNeighbour(CPoint(5, 4), c.broken, dmg);
      }
      EXPECT_EQ(prop->HP(), c.livesLeft) << platform::EnumToString(c.kind) << " " << platform::EnumToString(c.broken)
                                         << (bySkill ? " skill" : " brick") << (c.barrier ? " behind a barrier" : "");
      // The barrier belongs to the cell and would outlast the prop, so it is taken down before the
      // next case. The prop then vanishes and gets one frame, which frees the cell for the next
      // build.
      if (c.barrier) s.board->Item(5, 4)->BarrierOFF(CardinalDirectionBit::NORTH);
      prop->Vanish();
      s.runtime.Step(1);
    }
  }
}

TEST_F(Props, EveryKindLosesALifeToASkillsHitOnItsCellButNotToAMatchsDamage) {
  for (const T kind : {T::STONE, T::DELIVERY_BOX, T::GIFT_BOX, T::GOLD_NOTE, T::BIG_STONE, T::BIG_THREAD,
                       T::BIG_THREAD_BASKET, T::MIDDLE_STONE_H, T::STEAK, T::BRICK_GLASS_BOX}) {
    MatchPropBase* prop = BuildProp(CPoint(5, 5), kind, 3);
    ASSERT_NE(prop, nullptr) << platform::EnumToString(kind);
    // TakeDamage returns 1 when the prop lets the damage pass and 0 when it uses it up. The 2
    // lives below show that only the second call cost one.
    EXPECT_EQ(prop->TakeDamage(Damage(MatchDamageType::MATCH)), 1) << platform::EnumToString(kind) << ": passed on";
    EXPECT_EQ(prop->TakeDamage(Damage(MatchDamageType::HIT)), 0) << platform::EnumToString(kind);
    EXPECT_EQ(prop->HP(), 2) << platform::EnumToString(kind);
    // The kind sits above the low four bits, which hold 4: a stone, kind 2, gives 2 * 16 + 4 = 36.
    EXPECT_EQ(prop->GoalHash(), static_cast<int>(kind) * 16 + 4);
    prop->Vanish();
    s.runtime.Step(1);
  }
}

TEST_F(Props, ABigThreadListensOnTheRingAroundItsFootprintOnly) {
  // Covering rows 3-4, columns 4-5: eight ring cells, the corners excluded.
  auto* thread = BuildProp(CPoint(4, 4), T::BIG_THREAD, 8);
  ASSERT_NE(thread, nullptr);
  // The prop itself stands on its bottom left cell, and a fake prop fills each of the other three.
  EXPECT_EQ(thread->FakeProps().size(), 3u);
  for (const CPoint& cell : {CPoint(3, 4), CPoint(3, 5), CPoint(4, 5)}) {
    EXPECT_TRUE(s.board->Item(cell)->HasUnit(MatchGridFlag::LAYER_PLAYGROUND)) << cell.ToString();
  }
  // (2, 3) and (5, 6) touch the footprint only at its corners, so neither break may cost a life.
  BreakNeighbour(CPoint(2, 3), B::MATCH, Damage(MatchDamageType::MATCH));
  BreakNeighbour(CPoint(5, 6), B::MATCH, Damage(MatchDamageType::MATCH));
  EXPECT_EQ(thread->HP(), 8) << "diagonal cells are not part of the ring";
  int lives = 8;
  for (const CPoint& ring : {CPoint(3, 3), CPoint(3, 6), CPoint(4, 3), CPoint(4, 6), CPoint(2, 4), CPoint(5, 4),
                             CPoint(2, 5), CPoint(5, 5)}) {
    BreakNeighbour(ring, B::MATCH, Damage(MatchDamageType::MATCH));
    // The expected count drops before it is compared: 7 after the first ring cell and 0 after the
    // eighth. A side that failed to listen, or listened twice, shows up at its own cell.
    EXPECT_EQ(thread->HP(), --lives) << ring.ToString();
  }
  EXPECT_TRUE(thread->IsDied());
}

TEST_F(Props, ABigThreadInTheTopLeftCornerHasNoWestOrNorthListeners) {
  auto* thread = BuildProp(CPoint(1, 0), T::BIG_THREAD, 8);
  ASSERT_NE(thread, nullptr);
  // The thread covers rows 0 and 1 and columns 0 and 1. Two ring cells to the east and two to the
  // south are left, so 8 - 4 = 4 lives remain.
  for (const CPoint& ring : {CPoint(0, 2), CPoint(1, 2), CPoint(2, 0), CPoint(2, 1)}) {
    BreakNeighbour(ring, B::MATCH, Damage(MatchDamageType::MATCH));
  }
  EXPECT_EQ(thread->HP(), 4) << "only the east and south sides exist";
}

TEST_F(Props, TwoNeighboursBrokenByOneDamageTakeTwoLivesButAnAnnouncedHitTakesOne) {
  auto* box = BuildProp(CPoint(4, 4), T::DELIVERY_BOX, 5);
  ASSERT_NE(box, nullptr);
  // Both breaks carry the same damage object. The lives are taken per broken neighbour and not per
  // damage, so 5 becomes 3.
  const auto match = Damage(MatchDamageType::MATCH);
  BreakNeighbour(CPoint(4, 3), B::MATCH, match);
  BreakNeighbour(CPoint(4, 5), B::MATCH, match);
  EXPECT_EQ(box->HP(), 3);

  auto* steak = BuildProp(CPoint(7, 1), T::STEAK, 3);
  ASSERT_NE(steak, nullptr);
  const auto hit = Damage(MatchDamageType::HIT);
  // The announcement has to come before the neighbour's break and carry the same damage. That is
  // how the steak can tell that this hit will also reach its own cell.
  CGridControl::PredictHit(s.board->Item(7, 1), hit);
  BreakNeighbour(CPoint(7, 2), B::HIT, hit);
  EXPECT_EQ(steak->HP(), 3) << "the hit announced on the steak's own cell is not also a neighbour's break";
  CGridControl::Hit(s.board->Item(7, 1), hit);
  EXPECT_EQ(steak->HP(), 2) << "the hit itself takes the one life";
  s.board->Item(7, 1)->StunOFF();
}

TEST_F(Props, ABrickGlassBoxLeavesItsBrickOnItsCellAfterItHasGone) {
  auto info = std::make_shared<CPropBrickGBSpawnInfo>(
      static_cast<int>(T::BRICK_GLASS_BOX), SpawnUnitFlag::NONE, 1,
      std::make_shared<CBrickSpawnInfo>(static_cast<int>(MatchBrickType::BRICK_1), SpawnUnitFlag::NONE));
  auto* box = BuildProp<MatchPropBrickGlassBox>(CPoint(6, 6), info);
  ASSERT_NE(box, nullptr);
  // Taken while the box is alive, because the box is released after its dying delay and its plain
  // pointer must not be used from then on.
  const platform::Ref<platform::GameObject> object(&box->GetGameObject());
  EXPECT_EQ(s.BrickAt(6, 6), nullptr);
  BreakNeighbour(CPoint(6, 5), B::MATCH, Damage(MatchDamageType::MATCH));
  // The box is dead at once but is still on its cell during the delay, so it can still be read
  // here.
  EXPECT_TRUE(box->IsDied());
  EXPECT_TRUE(StepsUnsettledFor(0.24)) << "a dying prop keeps the board busy";
  // Together with the 0.24 s above this makes 0.29 s, just past the dying delay of about 0.25 s.
  Wait(0.05);
  EXPECT_EQ(object.Get(), nullptr) << "released to the prop resources";
  MatchBrick* brick = s.BrickAt(6, 6);
  ASSERT_NE(brick, nullptr);
  EXPECT_EQ(brick->UnitType(), static_cast<int>(MatchBrickType::BRICK_1));
  // The stage's board and the logic's board have to show the same brick on this cell.
  EXPECT_EQ(s.logic->Board()->Item(6, 6)->Item(MatchUnitLayer::PLAYGROUND), brick);
}

TEST_F(Props, ABrokenPropCountsItsKindOnceInTheRunningSum) {
  auto* stone = BuildProp(CPoint(2, 2), T::STONE, 1);
  ASSERT_NE(stone, nullptr);
  // The index operator counts the stones now on the board, so it falls back to 0 once this one has
  // gone. GetRunningSum counts the broken ones and goes up instead.
  EXPECT_EQ((*PomeloDB::Ext())[T::STONE], 1);
  stone->TakeDamage(Damage(MatchDamageType::HIT));
  Wait(0.3);
  EXPECT_EQ((*PomeloDB::Ext())[T::STONE], 0);
  EXPECT_EQ(PomeloDB::Ext()->GetRunningSum(MatchGoalKind::PROP, static_cast<int>(T::STONE)), 1);
  EXPECT_EQ(PomeloDB::Ext()->GetRunningSum(MatchGoalKind::PROP, static_cast<int>(T::DELIVERY_BOX)), 0);
}

TEST_F(Props, ABrokenThreadFliesItsGoalItemOnlyWhenItsKindIsAGoal) {
  // Looks the projectile up by name on each call, so the same lambda sees it appear and later
  // disappear. The 6 is the index of the big thread's kind, as in the goal list below.
  const auto item = [this] { return s.world.FindRootObject(s.world.ActiveScene(), "GoalProjectile_6"); };
  for (const bool goal : {false, true}) {
    // Clears all 12 kinds in each round, so a goal left from elsewhere cannot make the projectile
    // fly.
    __GOAL_::Props().assign(12, false);
    __GOAL_::Props()[6] = goal;
    auto* thread = BuildProp(CPoint(4, 4), T::BIG_THREAD, 1);
    ASSERT_NE(thread, nullptr);
    BreakNeighbour(CPoint(4, 3), B::MATCH, Damage(MatchDamageType::MATCH));
    Wait(0.26);
    EXPECT_EQ(item() != nullptr, goal) << (goal ? "a goal" : "not a goal");
    ASSERT_GE(s.StepUntilSettled(), 0) << "the flight keeps the board busy, then ends";
    EXPECT_EQ(item(), nullptr);
  }
}

// ---- the big stone -------------------------------------------------------------------------------

class BigStone : public PropStageTest {
 protected:
  // Every brick outside the footprint is held, so no free place exists.
  void HoldEveryBrick(bool hold) {
    for (int r = 0; r < 9; ++r) {
      for (int c = 0; c < 9; ++c) {
        MatchBrick* brick = s.BrickAt(r, c);
        // Cells under a prop have no brick, so they are skipped.
        if (brick == nullptr) continue;
        if (hold) {
          // Holding and releasing pass the same -2, so that the release matches the hold.
          brick->Possess(-2);
        } else {
          brick->ReleasePossessed(-2);
        }
      }
    }
  }
};

TEST_F(BigStone, WithNoFreePlaceBothMiddleStonesGoIntoItsOwnFootprint) {
  // Standing stones stand on (6, 2) and (6, 3); lying ones on (5, 2) and
  // (6, 2). The other cell of each is a fake prop.
  std::set<int> seen;
  const CPoint footprint[] = {CPoint(5, 2), CPoint(5, 3), CPoint(6, 2), CPoint(6, 3)};
  // The direction is drawn at random, so new seeds are tried until both kinds of middle stone have
  // been seen, 11 rounds at most.
  for (std::uint64_t seed = 1; seed < 12 && seen.size() < 2; ++seed) {
    auto* stone = BuildProp<MatchPropBigStone>(CPoint(6, 2), T::BIG_STONE, 1);
    ASSERT_NE(stone, nullptr);
    // Held only after the big stone stands, so its own four cells are the only place left for the
    // two middle stones.
    HoldEveryBrick(true);
    // Seeded right before the break, so the draw depends on this seed and not on random numbers
    // used while building.
    platform::Random::Seed(seed);
    const double broke = platform::Time::GameTime();
    stone->TakeDamage(Damage(MatchDamageType::HIT));
    Wait(0.26);
    for (const CPoint& cell : footprint) {
      EXPECT_TRUE(s.board->Item(cell)->IsFlagON(MatchGridFlag::NO_ENTRY_REF)) << "closed while the stones fly";
      EXPECT_FALSE(s.board->Item(cell)->HasUnit(MatchGridFlag::LAYER_PLAYGROUND));
    }
    // The stones are due 0.25 s of dying plus 1.5 s of flight after the hit, at 1.75 s. The loop
    // checks every frame up to about two frames before that, and the three frames after it step
    // past the moment.
    while (platform::Time::GameTime() - broke < 0.25 + 1.5 - 2.0 / 60.0) {
      s.runtime.Step(1);
      ASSERT_FALSE(s.board->Item(6, 2)->HasUnit(MatchGridFlag::LAYER_PLAYGROUND)) << "built 1.5 s after the launch";
    }
    Wait(3.0 / 60.0);
    // (6, 2) is the main cell of one stone in both layouts, so the kind found here tells which
    // direction was drawn.
    MatchGridUnit* first = s.board->Item(6, 2)->Item(MatchUnitLayer::PLAYGROUND);
    ASSERT_NE(first, nullptr);
    const int kind = first->UnitType();
    seen.insert(kind);
    const bool standing = kind == static_cast<int>(T::MIDDLE_STONE_V);
    ASSERT_TRUE(standing || kind == static_cast<int>(T::MIDDLE_STONE_H)) << kind;
    for (const CPoint& cell : footprint) {
      MatchGridUnit* unit = s.board->Item(cell)->Item(MatchUnitLayer::PLAYGROUND);
      ASSERT_NE(unit, nullptr) << cell.ToString();
      EXPECT_EQ(unit->UnitType(), kind) << cell.ToString();
      EXPECT_EQ(unit->HP(), 3);
      // Standing stones have their main cells on row 6 and lying ones in column 2. Only those
      // cells hold a MatchPropBase; the fake props on the others are another type but report the
      // same kind and lives.
      const bool anchor = standing ? cell.m_row == 6 : cell.m_col == 2;
      EXPECT_EQ(dynamic_cast<MatchPropBase*>(unit) != nullptr, anchor) << cell.ToString();
      EXPECT_TRUE(s.board->Item(cell)->IsFlagOFF(MatchGridFlag::NO_ENTRY_REF));
    }
    HoldEveryBrick(false);
    s.board->Item(6, 2)->Item(MatchUnitLayer::PLAYGROUND)->Vanish();
    // The second stone's main cell depends on the direction: (6, 3) when standing, (5, 2) when
    // lying. Both stones have to go and the board has to settle before the next round builds on
    // the same cells.
    s.board->Item(standing ? 6 : 5, standing ? 3 : 2)->Item(MatchUnitLayer::PLAYGROUND)->Vanish();
    ASSERT_GE(s.StepUntilSettled(), 0);
  }
  EXPECT_EQ(seen.size(), 2u) << "both directions were drawn over the seeds";
}

TEST_F(BigStone, AMiddleStoneKeepsItsLivesNextToABrokenBrickAndLosesOnePerHitCell) {
  auto* stone = BuildProp(CPoint(4, 4), T::MIDDLE_STONE_V, 3);
  ASSERT_NE(stone, nullptr);
  // The stone covers (3, 4) and (4, 4). This break is right below it and the next one is right
  // beside its upper half, so both would reach a prop that listened.
  BreakNeighbour(CPoint(5, 4), B::MATCH, Damage(MatchDamageType::MATCH));
  BreakNeighbour(CPoint(3, 3), B::SIDE_EFFECT_OF_MATCH, Damage(MatchDamageType::MATCH));
  EXPECT_EQ(stone->HP(), 3) << "middle stones never listen to neighbours";
  const auto hit = Damage(MatchDamageType::HIT);
  // The upper cell holds only a fake prop, yet a hit there costs the stone a life. One damage on
  // both cells takes two: 3 - 2 = 1.
  CGridControl::Hit(s.board->Item(3, 4), hit);
  CGridControl::Hit(s.board->Item(4, 4), hit);
  EXPECT_EQ(stone->HP(), 1) << "one life per covered cell the hit reaches";
}

// ---- the middle-stone place search ------------------------------------------------------------------

TEST_F(BigStone, ThePlaceSearchNeverSharesACellAndLeavesNoLatch) {
  PomeloDB* db = PomeloDB::Ext();
  std::vector<CMiddleStonePoint> none;
  // A request for no places finds nothing, so the result is false and the list stays empty.
  EXPECT_FALSE(db->FindMiddleStonePoint(0, none));
  EXPECT_TRUE(none.empty());
  std::vector<CMiddleStonePoint> places;
  EXPECT_TRUE(db->FindMiddleStonePoint(20, places));
  EXPECT_EQ(places.size(), 20u);
  std::set<std::pair<int, int>> cells;
  for (const CMiddleStonePoint& p : places) {
    const CPoint o = p.m_originGrid->Point();
    const CPoint side = p.m_sideGrid->Point();
    // insert reports false for a cell already in the set. One set takes origins and sides alike,
    // so 20 places have to use 40 different cells.
    EXPECT_TRUE(cells.insert({o.m_row, o.m_col}).second);
    EXPECT_TRUE(cells.insert({side.m_row, side.m_col}).second);
    if (p.m_direction == StandDirection::VERTICAL) {
      // The side is the cell the stone's fake prop will cover: the one above the origin when
      // standing, the one to its right when lying.
      EXPECT_EQ(side.m_row, o.m_row - 1);
      EXPECT_EQ(side.m_col, o.m_col);
    } else {
      EXPECT_EQ(side.m_row, o.m_row);
      EXPECT_EQ(side.m_col, o.m_col + 1);
    }
    // The stage's goal is BRICK_4: no side holds one.
    const MatchBrick* sideBrick = s.BrickAt(side.m_row, side.m_col);
    ASSERT_NE(sideBrick, nullptr);
    EXPECT_NE(sideBrick->UnitType(), 3);
  }
  // All 81 cells are checked and not just the chosen ones, since the search may also have marked
  // cells that it then turned down.
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) EXPECT_FALSE(s.board->Item(r, c)->m_latch);
  }
}

TEST_F(BigStone, ASideHoldingAGoalBrickIsRefusedAndAPlainOneAccepted) {
  // Free bricks: (1, 0), the plain colour above it at (0, 0) and the goal
  // colour BRICK_4 to its right at (1, 1); every other brick is held.
  ASSERT_EQ(s.BrickAt(1, 1)->UnitType(), 3);
  ASSERT_NE(s.BrickAt(0, 0)->UnitType(), 3);
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) {
      if ((r == 1 && c == 0) || (r == 0 && c == 0) || (r == 1 && c == 1)) continue;
      s.BrickAt(r, c)->Possess(-2);
    }
  }
  std::vector<CMiddleStonePoint> places;
  // Two places are asked for and only one exists, so true means that at least one was found. (1,
  // 0) can pair only with the plain brick above it, because the one to its right is a goal brick.
  EXPECT_TRUE(PomeloDB::Ext()->FindMiddleStonePoint(2, places));
  ASSERT_EQ(places.size(), 1u);
  EXPECT_EQ(places[0].m_direction, StandDirection::VERTICAL);
  EXPECT_EQ(places[0].m_originGrid->Point().ToString(), CPoint(1, 0).ToString());
  EXPECT_EQ(places[0].m_sideGrid->Point().ToString(), CPoint(0, 0).ToString());
  // With (0, 0) held too, only (1, 0) and (1, 1) are free. The one pair left would use the goal
  // brick as its side, so the search has to find nothing.
  s.BrickAt(0, 0)->Possess(-2);
  places.clear();
  EXPECT_FALSE(PomeloDB::Ext()->FindMiddleStonePoint(2, places)) << "the goal brick's cell is no side";
}

}  // namespace

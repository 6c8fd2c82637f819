// Outline units: sides open and close with the neighbours, same-kind
// neighbours bind to each other, and the unit grows north, east, south,
// west in that order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "match_engine/board/outline_unit.h"

namespace {

using F = MatchGridFlag;
using B = CardinalDirectionBit;
using L = MatchUnitLayer;

// A spreading floor unit: it records its joins and leaves.
class TestOutlineUnit final : public MatchGridUnit, public IOutlineUnit<TestOutlineUnit> {
 public:
  // The controller keeps the unit's own address, so the unit has to stay where the world created
  // it.
  TestOutlineUnit() : ctrl(this) {}

  MatchGridFlag UnitMask() const override { return F::NONE; }
  MatchUnitKind UnitKind() const override { return MatchUnitKind::TILE; }
  MatchUnitKindBit UnitKindBit() const override { return MatchUnitKindBit::TILE; }
  int UnitType() const override { return m_type; }
  int UnitLayer() const override { return static_cast<int>(L::UNDERGROUND); }
  MatchGridFlag GridLayerBit() const override { return F::LAYER_UNDERGROUND; }
  MatchUnitLayerBit UnitAliveBit() const override { return MatchUnitLayerBit::UNDERGROUND; }
  MatchGoalKind GoalKind() const override { return MatchGoalKind::TILE; }
  // The type sits four bits up, beside the goal kind in the low bits: type 1 adds 16, so units of
  // different types get different hashes.
  int GoalHash() const override { return static_cast<int>(MatchGoalKind::TILE) | (m_type << 4); }
  int HP() const override { return 1; }
  void OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& /*spawnInfo*/) override {}

  // Forwarding is enough here, because the side state lives in the controller. It also decides
  // whether the call counts: before Setup it changes nothing.
  void Bind(CGrid* grid, CardinalDirection dir) override { ctrl.ToBind(grid, dir); }
  void Cut(CGrid* grid, CardinalDirection dir) override { ctrl.ToCut(grid, dir); }
  // The flag tells whether the unit is in now, the counter how often it went in, so a test can
  // catch a repeated call that leaves the flag unchanged.
  void Join() override {
    ++joins;
    joined = true;
  }
  void Leave() override {
    ++leaves;
    joined = false;
  }

  int m_type = 0;
  int joins = 0;
  int leaves = 0;
  bool joined = false;
  // Declared last, so the type and counters above are initialised before the controller is built
  // and outlive it on destruction.
  COutlineUnitCtrl<TestOutlineUnit> ctrl;
};

class OutlineUnitTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    board = ColumnBoard(5, 5);
    board->InitAllGrids(0, 0, 5, 5, std::make_shared<CBlankUnderGrids>());
  }

  // The order matters: the type decides who binds, and the controller looks at the neighbouring
  // cells, so both the type and the place on the board must be settled before Setup. Until Setup
  // the controller ignores binds and cuts.
  TestOutlineUnit& Place(int row, int col, int type = 0) {
    auto& unit = world.AddComponent<TestOutlineUnit>(world.CreateObject("Outline"));
    unit.m_type = type;
    unit.DoInitialize();
    board->DisposeUnit(CPoint(row, col), &unit);
    unit.ctrl.Setup();
    return unit;
  }

  // Undoes Place in reverse: the controller lets go of its neighbours while the unit is still
  // marked on its cell. The component itself stays in the world, so its bits can still be read
  // afterwards.
  void Remove(TestOutlineUnit& unit) {
    unit.ctrl.Cleanup();
    board->ClearMarking(&unit);
  }

  std::unique_ptr<CMatchBoard> board;
};

TEST_F(OutlineUnitTest, AUnitGrowsNorthEastSouthWestInThatOrder) {
  TestOutlineUnit& unit = Place(2, 2);
  EXPECT_EQ(unit.ctrl.Bits(), B::NONE) << "all four sides open";
  EXPECT_TRUE(unit.joined);
  const std::vector<std::pair<CPoint, std::string>> steps{
      {CPoint(1, 2), "Row[2],Col[3]"}, {CPoint(2, 3), "Row[3],Col[2]"}, {CPoint(3, 2), "Row[2],Col[1]"}};
  // North of Row[2],Col[2] is Row[1],Col[2]. Each step below fills the side just offered and
  // expects the next one clockwise.
  EXPECT_EQ(unit.ctrl.GetExpandPoint().ToString(), "Row[1],Col[2]");
  for (const auto& [grown, next] : steps) {
    TestOutlineUnit& kin = Place(grown.m_row, grown.m_col);
    EXPECT_EQ(unit.ctrl.GetExpandPoint().ToString(), next) << "after growing into " << grown.ToString();
    EXPECT_TRUE(kin.joined);
  }
  // West is the last open side. Binding it leaves no point to grow into, and the unit leaves.
  Place(2, 1);
  EXPECT_EQ(unit.ctrl.Bits(), B::ALL);
  EXPECT_FALSE(unit.ctrl.GetExpandPoint().IsValid());
  EXPECT_FALSE(unit.joined) << "bound on all sides: no more growing";
  EXPECT_EQ(unit.ctrl.TriggerBits(), B::NONE) << "bound sides are not watched";
}

TEST_F(OutlineUnitTest, EdgesAndOtherKindsCloseOrOpenSides) {
  TestOutlineUnit& top = Place(0, 2);
  EXPECT_EQ(top.ctrl.Bits(), B::NORTH);
  EXPECT_FALSE(HasAny(top.ctrl.TriggerBits(), B::NORTH)) << "the missing side is never watched";
  TestOutlineUnit& other = Place(0, 3, 1);
  EXPECT_FALSE(HasAny(top.ctrl.Bits(), B::EAST)) << "another type does not bind";
  EXPECT_FALSE(HasAny(other.ctrl.Bits(), B::WEST));
  // The flag goes on before the corner unit is set up. Row[1],Col[0] is its south side, north and
  // west lie off the board, so east is the one direction left to grow.
  board->Item(1, 0)->m_flags |= F::CLOSED;
  TestOutlineUnit& corner = Place(0, 0);
  EXPECT_EQ(corner.ctrl.Bits(), B::NORTH | B::WEST | B::SOUTH) << "a closed neighbour counts as missing";
  EXPECT_EQ(corner.ctrl.GetExpandPoint().ToString(), "Row[0],Col[1]");
}

TEST_F(OutlineUnitTest, RemovingANeighbourReopensAndWatchesTheSide) {
  TestOutlineUnit& left = Place(2, 1);
  TestOutlineUnit& right = Place(2, 2);
  EXPECT_TRUE(HasAny(left.ctrl.Bits(), B::EAST));
  EXPECT_TRUE(HasAny(right.ctrl.Bits(), B::WEST));
  // Binding is mutual, and a bound side needs no watching. Once the neighbour is gone, the side is
  // open and its cell is watched again.
  EXPECT_FALSE(HasAny(left.ctrl.TriggerBits(), B::EAST));
  Remove(right);
  EXPECT_FALSE(HasAny(left.ctrl.Bits(), B::EAST));
  EXPECT_TRUE(HasAny(left.ctrl.TriggerBits(), B::EAST));
  EXPECT_FALSE(right.joined);
  // After Cleanup the removed unit reports neither closed nor watched sides, although its
  // neighbour is still in place.
  EXPECT_EQ(right.ctrl.Bits(), B::NONE);
  EXPECT_EQ(right.ctrl.TriggerBits(), B::NONE);
}

// The game's conditions: no barrier on the border crossed, and no unit on
// the playground when one enters (a leaving unit is still marked while the
// cell tells its listeners).
TEST_F(OutlineUnitTest, TheConditionsFollowTheWatchedCells) {
  // Built by hand instead of through Place, because the conditions have to be in force before
  // Setup judges the four sides.
  auto& unit = world.AddComponent<TestOutlineUnit>(world.CreateObject("Outline"));
  unit.DoInitialize();
  const auto free = [](CGrid* grid, MatchMilepost milepost) {
    return !grid->IsMarked(F::LAYER_PLAYGROUND) && CBarrierHelper::IN(grid->BarrierFlags(), milepost);
  };
  // Occupancy is left out on purpose of this condition: with the playground check here too, the
  // north side would stay closed when the block is cleared below.
  const auto unbarred = [](CGrid* grid, MatchMilepost milepost) {
    return CBarrierHelper::IN(grid->BarrierFlags(), milepost);
  };
  unit.ctrl.SetConditionIn(free);
  unit.ctrl.SetConditionOut(unbarred);
  board->DisposeUnit(CPoint(2, 2), &unit);
  unit.ctrl.Setup();
  ASSERT_EQ(unit.ctrl.Bits(), B::NONE);

  ScriptedUnit& block = MakeUnit("Block", L::PLAYGROUND);
  board->DisposeUnit(CPoint(1, 2), &block);
  EXPECT_TRUE(HasAny(unit.ctrl.Bits(), B::NORTH)) << "a unit entering the neighbour closes the side";
  board->ClearMarking(&block);
  EXPECT_FALSE(HasAny(unit.ctrl.Bits(), B::NORTH)) << "leaving opens it";

  // For the unit at Row[2],Col[2] the shared border is the west side of Row[2],Col[3]; the east
  // side of that cell lies beyond it.
  board->Item(2, 3)->BarrierON(B::EAST);
  EXPECT_FALSE(HasAny(unit.ctrl.Bits(), B::EAST)) << "the far side of the neighbour is ignored";
  board->Item(2, 3)->BarrierON(B::WEST);
  EXPECT_TRUE(HasAny(unit.ctrl.Bits(), B::EAST)) << "the border with the owner closes it";
  board->Item(2, 3)->BarrierOFF(B::WEST);
  EXPECT_FALSE(HasAny(unit.ctrl.Bits(), B::EAST));

  // Each of the four neighbours gets one no-entry mark before the new condition is installed. The
  // OFF and ON pairs that follow let every cell report under that condition.
  for (const auto& [row, col] : std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {3, 2}, {2, 1}}) {
    board->Item(row, col)->NoEntryON();
  }
  const auto refuseNoEntry = [](CGrid* grid, MatchMilepost /*milepost*/) { return grid->IsFlagOFF(F::NO_ENTRY_REF); };
  unit.ctrl.SetConditionIn(refuseNoEntry);
  board->Item(1, 2)->NoEntryOFF();
  board->Item(1, 2)->NoEntryON();
  board->Item(2, 3)->NoEntryOFF();
  board->Item(2, 3)->NoEntryON();
  board->Item(3, 2)->NoEntryOFF();
  board->Item(3, 2)->NoEntryON();
  board->Item(2, 1)->NoEntryOFF();
  // Three sides are closed at this point and west is open. Taking the count here makes the check
  // depend on the fourth closure alone, whatever earlier changes added.
  const int leaves = unit.leaves;
  board->Item(2, 1)->NoEntryON();
  EXPECT_EQ(unit.ctrl.Bits(), B::ALL);
  EXPECT_FALSE(unit.joined);
  EXPECT_EQ(unit.leaves, leaves + 1) << "the fourth closed side sends it out";
  // South becomes the single open side, so it is also the point offered for growth, although it
  // comes third in the order.
  board->Item(3, 2)->NoEntryOFF();
  EXPECT_TRUE(unit.joined) << "an open side brings it back";
  EXPECT_EQ(unit.ctrl.GetExpandPoint().ToString(), "Row[3],Col[2]");
}

TEST_F(OutlineUnitTest, BindAndCutDoNothingOutsideSetup) {
  auto& unit = world.AddComponent<TestOutlineUnit>(world.CreateObject("Outline"));
  unit.DoInitialize();
  board->DisposeUnit(CPoint(2, 2), &unit);
  unit.ctrl.ToBind(board->Item(1, 2), CardinalDirection::NORTH);
  unit.ctrl.ToCut(board->Item(1, 2), CardinalDirection::NORTH);
  EXPECT_EQ(unit.ctrl.Bits(), B::NONE);
  EXPECT_EQ(unit.ctrl.TriggerBits(), B::NONE);
  // Cleanup without a Setup before it must not report a leave, since the unit had not joined.
  unit.ctrl.Cleanup();
  EXPECT_EQ(unit.leaves, 0);
}

}  // namespace

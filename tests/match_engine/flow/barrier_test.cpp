// A barrier walls two cells off with side bits and breaks only when one
// barrier id reaches it twice while its memory holds; -1 never counts; a
// barrier with no cell on one side is refused; a reused id is logged.
#include <gtest/gtest.h>

#include "match_engine/flow/features/match_barrier.h"
#include "stage_fixture.h"

namespace {

using D = CardinalDirectionBit;

// Places barriers between neighbouring cells of a playing stage and sends ids at them. HORI walls
// the south side of the given cell and VERT its west side, and the neighbour gets the opposite
// bit, so both cells have to be checked. Ids arrive through a whole hit or straight through
// NotifyBarrierHit, and both cells feed one memory. That memory runs on stage time, so the frames
// stepped between two hits decide whether the second one breaks the barrier.
class BarrierTest : public StageTest {
 protected:
  void SetUp() override {
    MakeStage();
    ASSERT_TRUE(stage->Play());
  }

  MatchBarrier& Barrier() {
    platform::GameObject& object = stage->world.CreateObject("Barrier");
    // Init turns the first child of the barrier object, so the object needs one for the rotation
    // check.
    stage->world.CreateObject("Picture", &object);
    return stage->world.AddComponent<MatchBarrier>(object);
  }
  CGrid* Cell(int row, int col) const { return stage->board->Item(row, col); }
  static CDamageInfoPtr WithBarrierID(int barrierID) {
    return MatchDMG::GEN().GenerateBarrier(*MatchDMG::GEN().Generate(MatchDamageType::HIT), barrierID);
  }
};

TEST_F(BarrierTest, OneIdArrivingTwiceBreaksItAndOtherIdsAreOnlyRemembered) {
  MatchBarrier& barrier = Barrier();
  // The object is destroyed later in the test; the Ref then reads as null, where a plain reference
  // would dangle.
  const platform::Ref<platform::GameObject> object(&barrier.GetGameObject());
  ASSERT_TRUE(barrier.Init(CPoint(4, 3), BarrierType::HORI));
  EXPECT_EQ(Cell(4, 3)->BarrierFlags(), D::SOUTH);
  EXPECT_EQ(Cell(5, 3)->BarrierFlags(), D::NORTH);
  const glm::quat turned = barrier.GetGameObject().Child(0)->GetTransform().localRotation;
  EXPECT_NEAR(glm::degrees(glm::angle(turned)), 90.0f, 1e-3f);

  CGridControl::Hit(Cell(4, 3), WithBarrierID(5));
  CGridControl::Hit(Cell(5, 3), WithBarrierID(6));
  CGridControl::Hit(Cell(4, 3), WithBarrierID(-1));
  CGridControl::Hit(Cell(5, 3), WithBarrierID(-1));
  EXPECT_TRUE(barrier.IsPlaced()) << "different ids and -1 never break it";
  // Thirty frames are still within the memory, so the 5 that arrived at (4, 3) is matched by the 5
  // arriving at (5, 3).
  stage->runtime.Step(30);
  CGridControl::Hit(Cell(5, 3), WithBarrierID(5));
  EXPECT_FALSE(barrier.IsPlaced());
  EXPECT_EQ(Cell(4, 3)->BarrierFlags(), D::NONE);
  EXPECT_EQ(Cell(5, 3)->BarrierFlags(), D::NONE);
  // The side bits are cleared at once, while the object is checked for only after one more frame.
  stage->runtime.Step(1);
  EXPECT_EQ(object.Get(), nullptr);
  CGridControl::Hit(Cell(4, 3), WithBarrierID(7));
  EXPECT_EQ(log.ErrorCount(), 0) << "no listener is left behind";
}

TEST_F(BarrierTest, ABarrierHitOfAVerticalBarrierCountsOnEitherSide) {
  MatchBarrier& barrier = Barrier();
  ASSERT_TRUE(barrier.Init(CPoint(2, 2), BarrierType::VERT));
  EXPECT_EQ(Cell(2, 2)->BarrierFlags(), D::WEST);
  EXPECT_EQ(Cell(2, 1)->BarrierFlags(), D::EAST);
  Cell(2, 2)->NotifyBarrierHit(9);
  EXPECT_TRUE(barrier.IsPlaced());
  Cell(2, 1)->NotifyBarrierHit(9);
  EXPECT_FALSE(barrier.IsPlaced());
}

TEST_F(BarrierTest, TheMemoryForgetsOneSecondAfterTheLastNewId) {
  MatchBarrier& barrier = Barrier();
  ASSERT_TRUE(barrier.Init(CPoint(4, 4), BarrierType::HORI));
  Cell(4, 4)->NotifyBarrierHit(5);
  stage->runtime.Step(50);
  Cell(4, 4)->NotifyBarrierHit(6);
  stage->runtime.Step(50);
  // The first 5 is 100 frames old by now, but the 6 came only 50 frames ago and renewed the whole
  // memory, so this 5 counts as the second.
  Cell(5, 4)->NotifyBarrierHit(5);
  EXPECT_FALSE(barrier.IsPlaced()) << "a new id keeps every id remembered for another second";

  MatchBarrier& second = Barrier();
  ASSERT_TRUE(second.Init(CPoint(1, 1), BarrierType::HORI));
  Cell(1, 1)->NotifyBarrierHit(5);
  // No new id comes in between, so 70 frames outlast the memory and the next 5 counts as a first
  // arrival.
  stage->runtime.Step(70);
  Cell(2, 1)->NotifyBarrierHit(5);
  EXPECT_TRUE(second.IsPlaced()) << "forgotten a second after the last new id";
}

TEST_F(BarrierTest, ABarrierWithNoCellOnOneSideIsRefused) {
  struct Case {
    CPoint point;
    BarrierType type;
  };
  // The first two points lie on the board but their neighbours at row 9 and column -1 do not; the
  // third point is itself below the last row, 8.
  const Case cases[] = {
      {CPoint(8, 3), BarrierType::HORI}, {CPoint(3, 0), BarrierType::VERT}, {CPoint(9, 3), BarrierType::VERT}};
  for (const Case& c : cases) {
    log.Clear();
    MatchBarrier& barrier = Barrier();
    EXPECT_FALSE(barrier.Init(c.point, c.type)) << c.point.ToString();
    EXPECT_FALSE(barrier.IsPlaced());
    EXPECT_EQ(log.Count("Reject, no cell on one side"), 1) << c.point.ToString();
  }
  // A refused Init must leave no half wall: the cell that does exist keeps no side bit.
  EXPECT_EQ(Cell(8, 3)->BarrierFlags(), D::NONE);
  EXPECT_EQ(Cell(3, 0)->BarrierFlags(), D::NONE);
}

TEST_F(BarrierTest, BlocksFallAcrossTheBorderAgainOnceItBreaks) {
  MatchBarrier& barrier = Barrier();
  ASSERT_TRUE(barrier.Init(CPoint(7, 2), BarrierType::HORI));
  // The wall runs between rows 7 and 8, so the brick rests on it although the cell below is empty.
  stage->BuildBrick(CPoint(7, 2), 1);
  stage->runtime.Step(20);
  EXPECT_NE(stage->BrickAt(7, 2), nullptr) << "the wall holds the brick up";
  EXPECT_EQ(stage->BrickAt(8, 2), nullptr);
  Cell(7, 2)->NotifyBarrierHit(3);
  Cell(8, 2)->NotifyBarrierHit(3);
  stage->runtime.Step(40);
  EXPECT_EQ(stage->BrickAt(7, 2), nullptr);
  EXPECT_NE(stage->BrickAt(8, 2), nullptr);
}

TEST_F(BarrierTest, AnIdReusedAfterTheGeneratorWrappedIsLogged) {
  MatchBarrier& barrier = Barrier();
  ASSERT_TRUE(barrier.Init(CPoint(3, 5), BarrierType::HORI));
  const auto first = MatchDMG::GEN().Generate(MatchDamageType::HIT);
  CGridControl::Hit(Cell(3, 5), first);
  // This draws 128 ids without stepping a frame, so the first hit is still remembered. Drawing ids
  // logs nothing; the warning comes only when a hit with a repeated id arrives.
  for (int i = 0; i <= 127; ++i) MatchDMG::GEN().GenerateID();
  EXPECT_EQ(log.Count("wrapped within the memory"), 0);
  CGridControl::Hit(Cell(4, 5), MatchDMG::GEN().Generate(MatchDamageType::HIT, first->BarrerID));
  EXPECT_EQ(log.Count("damage id wrapped within the memory"), 1);
}

}  // namespace

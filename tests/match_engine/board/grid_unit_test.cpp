// The grid-unit base: marking on and off cells, the flags a unit carries
// between cells, the pipeline gate, the blank-under set, the broken
// playground report and the checks at initialisation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board_fixture.h"

namespace {

using F = MatchGridFlag;
using L = MatchUnitLayer;

class GridUnitTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    board = ColumnBoard(6, 6);
    // The set is shared with the board and has to exist before InitAllGrids, which receives it.
    // The tests keep their own pointer so they can look into it.
    under = std::make_shared<CBlankUnderGrids>();
    board->InitAllGrids(0, 0, 6, 6, under);
  }

  std::unique_ptr<CMatchBoard> board;
  std::shared_ptr<CBlankUnderGrids> under;
};

// A unit lies on one cell at a time. A second Marking() is refused before it touches either cell,
// so moving a unit by marking alone does not work: it has to be cleared first.
TEST_F(GridUnitTest, MarkingAMarkedUnitChangesNothing) {
  auto& unit = MakeUnit("Prop", L::PLAYGROUND);
  unit.Marking(CPoint(1, 1), *board->Item(1, 1));
  unit.Marking(CPoint(2, 2), *board->Item(2, 2));
  EXPECT_EQ(log.Count(".Marking( Row[2],Col[2], _Point=Row[2],Col[2]"), 1);
  EXPECT_EQ(log.Count("): Failed, Already Marked!"), 1);
  EXPECT_EQ(unit.Point().ToString(), "Row[1],Col[1]");
  EXPECT_EQ(board->Item(2, 2)->Item(L::PLAYGROUND), nullptr);
  unit.ClearMarking();
  unit.ClearMarking();
  EXPECT_EQ(log.Count(".ClearMarking(): Failed, Already Cleared!"), 1);
}

TEST_F(GridUnitTest, ASlotWhoseAliveBitIsOnIsNotHalfMarked) {
  CGrid* cell = board->Item(3, 3);
  // The alive bit is set without a unit in the slot, which leaves the cell in a contradictory
  // state that Marking() must notice.
  cell->AliveFlagON(MatchUnitLayerBit::PLAYGROUND);
  // Taken after the alive bit is set, so the comparison below sees only what the refused marking
  // would have left behind. BRICK_2 on the unit would show up there.
  const F before = cell->Flags();
  int entered = 0;
  cell->AddTriggerInListener(1, [&](MatchGridUnit*) { ++entered; });
  auto& unit = MakeUnit("Late", L::PLAYGROUND, 1, F::BRICK_2);
  unit.Marking(cell->Point(), *cell);
  EXPECT_EQ(log.Count("): Already Alive flag ON!"), 1);
  EXPECT_FALSE(unit.HasGrid());
  EXPECT_FALSE(unit.Point().IsValid());
  EXPECT_EQ(cell->Item(L::PLAYGROUND), nullptr);
  EXPECT_EQ(cell->Flags(), before) << "no flag of the refused unit is left on the cell";
  // Refusal is complete: no point, no slot, no flags and no trigger for listeners.
  EXPECT_EQ(entered, 0);
}

TEST_F(GridUnitTest, BlockOwnedFlagsTravelWithTheBlock) {
  auto& block = MakeUnit("Block", L::PLAYGROUND, 1, F::BRICK_1);
  board->DisposeUnit(CPoint(1, 2), &block);
  // These bits are set on the cell after the block has arrived. They still move with it, because
  // the block's mask claims them, while NO_TILE lies outside that mask.
  board->Item(1, 2)->SetFlagON(F::BLOCK_EXTENSION | F::BLOCK_LOCK_MATCH);
  board->Item(1, 2)->SetFlagON(F::NO_TILE);
  board->_MoveTo(CPoint(2, 2), &block);
  EXPECT_TRUE(board->Item(2, 2)->IsFlagON(F::BLOCK_EXTENSION | F::BLOCK_LOCK_MATCH | F::BRICK_1));
  EXPECT_FALSE(board->Item(2, 2)->IsFlagON(F::NO_TILE)) << "cell flags stay with the cell";
  EXPECT_TRUE(board->Item(1, 2)->IsFlagOFF(F::BLOCK_MASK | F::LAYER_PLAYGROUND));
  EXPECT_TRUE(board->Item(1, 2)->IsFlagON(F::NO_TILE));
}

TEST_F(GridUnitTest, APlaygroundPropClosesThePipelinesOnceAndABlockNever) {
  CGrid* cell = board->Item(3, 1);
  CPipeline* pipeline = board->Pipelines().Item(1);
  // The number at the start is kept so that the test depends on the change alone and not on how
  // the board splits its columns.
  const std::size_t groups = pipeline->Groups().size();
  auto& prop = MakeUnit("Prop", L::PLAYGROUND);
  auto& cover = MakeUnit("Cover", L::SKY);
  board->DisposeUnit(cell->Point(), &prop);
  board->DisposeUnit(cell->Point(), &cover);
  EXPECT_TRUE(cell->IsClosedPipeline());
  EXPECT_EQ(pipeline->Groups().size(), groups + 1) << "one cut, whatever else lands on the cell";
  // The cover goes first, to show that clearing another layer does not reopen the column while the
  // prop is still there.
  board->ClearMarking(&cover);
  EXPECT_TRUE(cell->IsClosedPipeline()) << "the prop still holds the playground";
  board->ClearMarking(&prop);
  EXPECT_FALSE(cell->IsClosedPipeline());
  EXPECT_EQ(pipeline->Groups().size(), groups);
  // A block takes the same layer as the prop but is meant to fall, so it must not cut its own
  // pipeline.
  auto& block = MakeUnit("Block", L::PLAYGROUND, 1, F::BRICK_4);
  board->DisposeUnit(cell->Point(), &block);
  EXPECT_FALSE(cell->IsClosedPipeline());
  EXPECT_EQ(pipeline->Groups().size(), groups);
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(GridUnitTest, UndergroundUnitsKeepTheBlankUnderSet) {
  struct Case {
    F cellFlags;
    bool touched;
  };
  // Both cases use the same cell, and nothing turns it on again, so the open case has to come
  // first.
  for (const Case c : {Case{F::NONE, true}, Case{F::TURNOFF, false}}) {
    CGrid* cell = board->Item(4, 4);
    if (c.cellFlags == F::TURNOFF) cell->TurnOFF(F::NONE);
    // Read after the turn-off, because a turned-off cell must keep whatever entry it has at this
    // point, whichever it is.
    const bool listedBefore = under->Has(cell);
    auto& tile = MakeUnit("Tile", L::UNDERGROUND);
    board->DisposeUnit(cell->Point(), &tile);
    // On an open cell, placing a tile takes the cell out of the set and clearing it puts the cell
    // back. On a turned-off cell neither step changes the set.
    EXPECT_EQ(under->Has(cell), c.touched ? false : listedBefore);
    board->ClearMarking(&tile);
    EXPECT_EQ(under->Has(cell), c.touched ? true : listedBefore);
  }
}

TEST_F(GridUnitTest, ABrokenPlaygroundUnitTellsTheUnitBelowAndItsNeighbours) {
  class Ground : public ScriptedUnit {
   public:
    void onBrokenPlayground(const CGridBrokenMsg& msg) override { heard.push_back(msg.m_brokenType); }
    std::vector<MatchBrokenType> heard;
  };
  class Breaking : public ScriptedUnit {
   public:
    // notifyBrokenPlayground is not open to the test, so the subclass passes the call on.
    void Break(const CGridBrokenMsg& msg) { notifyBrokenPlayground(msg); }
  };
  CGrid* cell = board->Item(2, 4);
  auto& ground = world.AddComponent<Ground>(world.CreateObject("Ground"));
  // The layer has to be set before DoInitialize, which builds the unit's flags from it.
  ground.m_layer = static_cast<int>(L::UNDERGROUND);
  ground.DoInitialize();
  auto& breaking = world.AddComponent<Breaking>(world.CreateObject("Breaking"));
  breaking.DoInitialize();
  board->DisposeUnit(cell->Point(), &ground);
  board->DisposeUnit(cell->Point(), &breaking);
  auto& neighbour = MakeUnit("Neighbour", L::PLAYGROUND);
  board->DisposeUnit(CPoint(2, 5), &neighbour);
  int messages = 0;
  // The neighbour listens on the cell of the breaking unit, not on its own. The comparison adds 1
  // for a BROKEN message and 0 for any other.
  cell->AddEventListener(&neighbour, 1,
                         [&](const CGridMessage& msg) { messages += msg.m_msgType == GridMsgType::BROKEN; });
  const auto dmg = std::make_shared<CDamageInfo>(MatchDamageType::HIT, 3, 3, true);
  breaking.Break(CGridBrokenMsg(&breaking, MatchBrokenType::HIT, dmg));
  EXPECT_EQ(ground.heard, std::vector<MatchBrokenType>{MatchBrokenType::HIT});
  EXPECT_EQ(messages, 1);

  // This unit was never placed, so there is no cell to report to; the call logs that and ends.
  auto& loose = world.AddComponent<Breaking>(world.CreateObject("Loose"));
  loose.DoInitialize();
  loose.Break(CGridBrokenMsg(&loose, MatchBrokenType::HIT, dmg));
  EXPECT_EQ(log.Count(".notifyBrokenPlayground(): Failed, m_ownerGrid is null!"), 1);
}

TEST_F(GridUnitTest, PurgeDropsTheCellSilently) {
  class Purged : public ScriptedUnit {
   public:
    void Purge() { purge(); }
  };
  auto& unit = world.AddComponent<Purged>(world.CreateObject("Pooled"));
  unit.m_extraFlags = F::BRICK_5;
  unit.m_mask = F::BLOCK_MASK;
  unit.DoInitialize();
  CGrid* cell = board->Item(0, 0);
  board->DisposeUnit(cell->Point(), &unit);
  int left = 0;
  // A normal clearing would call this listener. A purge takes the unit, its flags and its alive
  // bit off the cell without telling anyone, so code that tracks units through triggers will miss
  // it.
  cell->AddTriggerOutListener(1, [&](MatchGridUnit*) { ++left; });
  unit.Purge();
  EXPECT_FALSE(unit.HasGrid());
  EXPECT_EQ(cell->Item(L::PLAYGROUND), nullptr);
  EXPECT_TRUE(cell->IsFlagOFF(F::LAYER_PLAYGROUND | F::BRICK_5));
  EXPECT_TRUE(cell->IsAliveFlagOFF(MatchUnitLayerBit::PLAYGROUND));
  EXPECT_EQ(left, 0) << "no listener hears a purge";
  // Only the layer and the extra flags remain, so a unit that is used again carries no state
  // picked up on its last cell.
  EXPECT_EQ(unit.UnitFlags(), F::LAYER_PLAYGROUND | F::BRICK_5) << "the unit flags are built afresh";
}

TEST_F(GridUnitTest, ConstantsThatDisagreeAreLoggedAndTheMaskIsStillBuilt) {
  class Mismatched : public ScriptedUnit {
   public:
    // The two overrides contradict the unit's own kind and layer. Each check logs separately and
    // none of them stops the initialisation.
    MatchUnitKindBit UnitKindBit() const override { return MatchUnitKindBit::PROP; }
    MatchGridFlag GridLayerBit() const override { return MatchGridFlag::LAYER_SKY; }
  };
  auto& unit = world.AddComponent<Mismatched>(world.CreateObject("Odd"));
  unit.m_mask = F::BLOCK_DONE;
  unit.DoInitialize();
  EXPECT_EQ(log.Count("Odd.Mismatched.initialize(): Failed, Invalid UnitKindBit!"), 1);
  EXPECT_EQ(log.Count(".initialize(): Failed, Invalid GridLayerBit!"), 1);
  EXPECT_EQ(log.Count(".initialize(): Failed, Invalid UnitAliveBit!"), 0);
  // The layer in the mask comes from the overridden GridLayerBit(), even though that value was
  // just reported as wrong.
  EXPECT_EQ(unit.UnitFlagMask(), F::BLOCK_DONE | F::LAYER_SKY);
}

TEST_F(GridUnitTest, ADamageThatAUnitDoesNotTakeStopsAtItsLayer) {
  class Plain : public ScriptedUnit {
   public:
    // This goes past ScriptedUnit to the base version, so the sky unit does not take the damage.
    int TakeDamage(const CDamageInfoPtr& dmg) override { return MatchGridUnit::TakeDamage(dmg); }
  };
  auto& sky = world.AddComponent<Plain>(world.CreateObject("Sky"));
  sky.m_layer = static_cast<int>(L::SKY);
  sky.DoInitialize();
  auto& play = MakeUnit("Play", L::PLAYGROUND);
  CGrid* cell = board->Item(5, 0);
  board->DisposeUnit(cell->Point(), &sky);
  board->DisposeUnit(cell->Point(), &play);
  // Emptied after the set-up, so that whatever appears afterwards can only come from the hit.
  trace.clear();
  CGridControl::Hit(cell, std::make_shared<CDamageInfo>(MatchDamageType::HIT, 1, 1, true));
  // The hit meets the sky layer first and ends there. Although nothing absorbed the damage, it is
  // not passed down to the playground unit.
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(sky.ToString(), "Layer=SKY,Point=Row[5],Col[0],Type=TOWER:0");
}

}  // namespace

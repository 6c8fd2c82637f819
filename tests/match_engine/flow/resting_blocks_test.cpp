// Resting blocks: a settled board leaves them out of the frame's passes, a
// change of a cell wakes the blocks on and around it that could read it,
// and playing with the resting set gives exactly the frames of playing
// without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "autoplay_kit.h"
#include "stage_fixture.h"

namespace {

using S = MatchBlock::BlockState;

// A full 9 x 9 board of bricks in which no two neighbours share a colour,
// so nothing matches, before or after a column falls by one cell.
class RestingBlocksTest : public StageTest {
 protected:
  void SetUp() override {
    CTestStage& s = MakeStage();
    ASSERT_TRUE(s.Play());
    for (int row = 0; row < 9; ++row) {
      for (int col = 0; col < 9; ++col) s.BuildBrick(CPoint(row, col), (row + 2 * col) % 5);
    }
    ASSERT_GE(s.StepUntilSettled(), 0);
    s.runtime.Step(30);  // past the landing's deceleration window
    ASSERT_EQ(__LOGIC_::BlockGroup().Count(), 81);
  }

  MatchBlock* BlockAt(int row, int col) const { return stage->board->Item(row, col)->Block<MatchBlock>(); }

  int RestingCount() const { return __LOGIC_::BlockGroup().RestingCount(); }
};

TEST_F(RestingBlocksTest, AQuietBoardVisitsNothing) {
  EXPECT_EQ(RestingCount(), 81);
  CBlockGroup& group = __LOGIC_::BlockGroup();
  group.ResetVisits();
  stage->runtime.Step(20);
  EXPECT_EQ(group.Visits(), 0);
  EXPECT_TRUE(BoardIsConsistent());
}

TEST_F(RestingBlocksTest, RestingBlocksStillStandOnTheirPipelines) {
  stage->runtime.Step(5);
  for (int col = 0; col < 9; ++col) {
    EXPECT_TRUE(stage->board->Item(0, col)->IsTop()) << "column " << col << ": the top block rests";
    EXPECT_FALSE(stage->board->Item(1, col)->IsTop()) << "column " << col;
    EXPECT_FALSE(stage->board->Item(4, col)->IsEmptyOver()) << "column " << col;
  }
}

// A pass reads the awake set as it goes, whether it walks the list of awake
// blocks made before or the slots one by one after a change: a block woken
// below the slot being visited is visited in the same pass, one woken above
// it only by the next.
TEST_F(RestingBlocksTest, APassReadsTheAwakeSetAsItGoes) {
  struct Case {
    const char* name;
    std::vector<int> awake;                          // woken before the passes
    int at;                                          // the slot whose visit wakes
    std::vector<int> wakes;                          // the slots it wakes
    std::vector<int> first, second;                  // the visits of the two passes
  };
  const std::vector<Case> cases = {
      {"nothing wakes", {70, 40, 10}, -1, {}, {70, 40, 10}, {70, 40, 10}},
      {"below and above the visit", {70, 40, 10}, 40, {60, 20}, {70, 40, 20, 10}, {70, 60, 40, 20, 10}},
      {"at the first visit", {70, 40, 10}, 70, {75, 5}, {70, 40, 10, 5}, {75, 70, 40, 10, 5}},
      {"at the last visit", {70, 40, 10}, 10, {0}, {70, 40, 10, 0}, {70, 40, 10, 0}},
      {"into another word", {70, 10}, 70, {63, 64}, {70, 64, 63, 10}, {70, 64, 63, 10}},
  };
  for (const Case& c : cases) {
    SetUp();
    CBlockGroup& group = __LOGIC_::BlockGroup();
    const auto blockAt = [&group](int slot) { return group.ToReadOnly()[static_cast<std::size_t>(slot)].Get(); };
    for (int slot : c.awake) blockAt(slot)->WakeUp();
    std::vector<int> warm;
    group.ForEachAwake([&warm](MatchBlock& block) { warm.push_back(block.Index()); });
    ASSERT_EQ(warm, c.awake) << c.name << ": the pass before";
    const auto pass = [&] {
      std::vector<int> visits;
      group.ForEachAwake([&](MatchBlock& block) {
        visits.push_back(block.Index());
        if (block.Index() != c.at) return;
        for (int slot : c.wakes) blockAt(slot)->WakeUp();
      });
      return visits;
    };
    EXPECT_EQ(pass(), c.first) << c.name;
    EXPECT_EQ(pass(), c.second) << c.name;
  }
}

// The resting cells' notices are gathered once; a pipeline cut or joined
// under them, with no block waking, must still reach the groups it makes.
TEST_F(RestingBlocksTest, APipelineCutUnderRestingBlocksTopsBothStretches) {
  CGrid& cut = *stage->board->Item(4, 4);
  cut.PipelineOriginON();
  stage->runtime.Step(3);
  ASSERT_EQ(RestingCount(), 81) << "the cut wakes no block: the fixture no longer shows the fault";
  EXPECT_TRUE(stage->board->Item(0, 4)->IsTop()) << "the upper stretch";
  EXPECT_TRUE(cut.IsTop()) << "the lower stretch starts at the cut";
  EXPECT_FALSE(stage->board->Item(5, 4)->IsTop());
  cut.PipelineOriginOFF();
  stage->runtime.Step(3);
  EXPECT_TRUE(stage->board->Item(0, 4)->IsTop());
  EXPECT_FALSE(cut.IsTop()) << "joined again, the column has one top";
  EXPECT_TRUE(BoardIsConsistent());
}

// A resting block reads its own cell, the cells it could move into (here the
// row under it, the board falls down) and only the walls of the cells beside
// it: a change of a cell wakes its own block and the three over it, the two
// beside it only when its walls moved, and never the three under it.
TEST_F(RestingBlocksTest, AChangeWakesTheBlocksThatCouldReadIt) {
  struct Case {
    const char* name;
    CPoint cell;
    bool walls;
    std::function<void(CTestStage&, CGrid&)> change;
  };
  const std::vector<Case> cases = {
      {"a barrier goes up", CPoint(4, 4), true,
       [](CTestStage&, CGrid& c) { c.BarrierON(CardinalDirectionBit::SOUTH); }},
      {"a counted flag turns on", CPoint(2, 6), false, [](CTestStage&, CGrid& c) { c.StunON(); }},
      {"the cell closes", CPoint(6, 2), false, [](CTestStage&, CGrid& c) { c.TurnOFF(MatchGridFlag::NONE); }},
      {"the cell is hit", CPoint(5, 5), false, [](CTestStage&, CGrid& c) {
         CGridControl::Hit(&c, MatchDMG::GEN().Generate(MatchDamageType::HIT));
       }},
  };
  for (const Case& c : cases) {
    SetUp();
    ASSERT_EQ(RestingCount(), 81) << c.name;
    ASSERT_EQ(stage->board->Item(c.cell)->Milepost(), MatchMilepost::DOWN) << c.name;
    c.change(*stage, *stage->board->Item(c.cell));
    for (int row = 0; row < 9; ++row) {
      for (int col = 0; col < 9; ++col) {
        const int distance = std::max(std::abs(row - c.cell.m_row), std::abs(col - c.cell.m_col));
        const bool resting = BlockAt(row, col)->IsResting();
        const std::string at = std::string(c.name) + ": " + CPoint(row, col).ToString();
        if (distance == 0 || (distance == 1 && row == c.cell.m_row - 1)) {
          EXPECT_FALSE(resting) << at << " still rests";
        } else if (distance == 1 && row == c.cell.m_row) {
          EXPECT_EQ(resting, !c.walls) << at << (c.walls ? " still rests beside moved walls" : " woke beside it");
        } else if (distance == 1) {
          EXPECT_TRUE(resting) << at << " woke for a change behind it";
        } else if (distance >= 3) {
          EXPECT_TRUE(resting) << at << " woke";
        }
      }
    }
  }
}

TEST_F(RestingBlocksTest, AColumnWakesAndFallsWhenTheCellUnderItEmpties) {
  std::vector<platform::Ref<MatchBlock>> column;
  for (int row = 0; row < 8; ++row) column.emplace_back(BlockAt(row, 4));
  const platform::Ref<MatchBlock> elsewhere(BlockAt(0, 0));
  BlockAt(8, 4)->Vanish();
  EXPECT_FALSE(column[7]->IsResting()) << "the block over the empty cell wakes";
  EXPECT_TRUE(column[0]->IsResting()) << "the top of the column waits for the block under it";
  ASSERT_GE(stage->StepUntilSettled(), 0);
  for (int row = 0; row < 8; ++row) {
    ASSERT_TRUE(column[static_cast<std::size_t>(row)]) << row;
    EXPECT_EQ(column[static_cast<std::size_t>(row)]->Point().ToString(), CPoint(row + 1, 4).ToString())
        << "the block from row " << row;
  }
  EXPECT_EQ(BlockAt(0, 4), nullptr);
  EXPECT_TRUE(elsewhere->IsResting());
  EXPECT_EQ(elsewhere->CurrentState(), S::STOP);
  stage->runtime.Step(30);
  EXPECT_EQ(RestingCount(), 80) << "the fallen column rests again";
  EXPECT_TRUE(BoardIsConsistent());
}

// A block that lands may rest while it still slows down; each pre-step
// pass takes its slowing step once, whether it rests through the pass, was
// woken before it, or is woken in it before its own visit (which then must
// not take the step again).
TEST_F(RestingBlocksTest, ABlockRestingWhileItSlowsTakesOneSlowingStepAPass) {
  struct Case {
    const char* name;
    bool wakeBefore;  // woken before the pass: its own pre-step takes the step
    bool wakeInPass;  // woken at the pass's first visit, before its own slot
  };
  for (const Case c : {Case{"resting through the pass", false, false}, Case{"woken before the pass", true, false},
                       Case{"woken in the pass before its visit", false, true}}) {
    SetUp();
    CBlockGroup& group = __LOGIC_::BlockGroup();
    __LOGIC_::SetDecelerationSecOfBlock(0.3f);
    BlockAt(8, 4)->Vanish();
    // The column lands cell by cell; the first landed block to rest while it
    // still slows down (not the last slot: that one is woken to be visited first).
    MatchBlock* slowing = nullptr;
    for (int frame = 0; frame < 30 && slowing == nullptr; ++frame) {
      stage->runtime.Step(1);
      for (int row = 1; row < 9 && slowing == nullptr; ++row) {
        MatchBlock* block = BlockAt(row, 4);
        if (block != nullptr && block->IsResting() && group.IsSlowing(block->Index()) &&
            block->Index() + 1 < group.Count()) {
          slowing = block;
        }
      }
    }
    ASSERT_NE(slowing, nullptr) << c.name << ": no landed block rests while slowing; the fixture no longer shows it";
    MatchBlock* last = group.ToReadOnly()[static_cast<std::size_t>(group.Count() - 1)].Get();
    ASSERT_NE(last, slowing);
    last->WakeUp();  // visited first: the pass's visit that wakes the slowing block
    if (c.wakeBefore) slowing->WakeUp();
    const MatchBlockMovementCore& movement = *slowing->Movement();
    const float remain = movement.RemainDecelerationSec();
    ASSERT_GT(remain, static_cast<float>(platform::Time::DeltaTime())) << c.name << ": the step left would end it";
    int ownSteps = 0;
    group.PrePass([&](MatchBlock& block) {
      if (c.wakeInPass && &block == last) slowing->WakeUp();
      if (&block == slowing) ++ownSteps;
      block._PreRun();
    });
    EXPECT_EQ(ownSteps, c.wakeBefore || c.wakeInPass ? 1 : 0) << c.name << ": the visits of the slowing block";
    EXPECT_EQ(movement.RemainDecelerationSec(), remain - static_cast<float>(platform::Time::DeltaTime()))
        << c.name << ": one slowing step a pass";
    EXPECT_TRUE(movement.IsDecelerating()) << c.name;
  }
}

// The resting cells' notices are kept as blocks wake, rest and go: each
// column's top stays on its highest block, the one cell told as the top.
TEST_F(RestingBlocksTest, TopsFollowTheBlocksAsTheyWakeRestAndGo) {
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"a middle block wakes and rests again", [this] { BlockAt(4, 4)->WakeUp(); }},
      {"the top block wakes and rests again", [this] { BlockAt(0, 2)->WakeUp(); }},
      {"the top block goes", [this] { BlockAt(0, 6)->Vanish(); }},
      {"two tops go in one frame", [this] {
         BlockAt(0, 1)->Vanish();
         BlockAt(0, 7)->Vanish();
       }},
      {"a block under the top goes and the column falls", [this] { BlockAt(3, 3)->Vanish(); }},
  };
  for (const Case& c : cases) {
    SetUp();
    c.change();
    ASSERT_GE(stage->StepUntilSettled(), 0) << c.name;
    stage->runtime.Step(30);
    for (int col = 0; col < 9; ++col) {
      int top = 0;
      while (top < 9 && BlockAt(top, col) == nullptr) ++top;
      for (int row = 0; row < 9; ++row) {
        EXPECT_EQ(stage->board->Item(row, col)->IsTop(), row == top)
            << c.name << ": " << CPoint(row, col).ToString() << " (the column's top block is on row " << top << ")";
      }
    }
    EXPECT_TRUE(BoardIsConsistent()) << c.name;
  }
}

// Every block's cell, state and position after every frame of autoplayed
// stages, folded into one value per frame.
std::vector<std::uint64_t> PlayedFrames(const std::string& boardFile, std::uint64_t seed, bool resting,
                                        float slowingSeconds) {
  CBlockGroup::s_restingEnabled = resting;
  std::vector<std::uint64_t> frames;
  {
    autoplay::Options options;
    options.boardFile = boardFile;
    options.seed = seed;
    options.turns = 8;
    autoplay::Autoplay play(options);
    play.aroundFrame = [&frames, slowingSeconds](bool before) {
      if (before) {
        // A landed block slows down this long (the stage's set-up leaves none).
        __LOGIC_::SetDecelerationSecOfBlock(slowingSeconds);
        return;
      }
      std::uint64_t hash = 1469598103934665603ull;
      const auto mix = [&hash](std::uint64_t value) { hash = (hash ^ value) * 1099511628211ull; };
      for (const auto& ref : __LOGIC_::BlockGroup()) {
        const MatchBlock* block = ref.Get();
        if (block == nullptr) continue;
        mix(static_cast<std::uint64_t>(block->Point().m_row * 64 + block->Point().m_col));
        mix(static_cast<std::uint64_t>(block->CurrentState()));
        const glm::vec3 p = block->GetGameObject().WorldPosition();
        mix(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(p.x)));
        mix(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(p.z)));
        // The speed left from a landing shapes the next fall: resting blocks
        // still slowing down must keep it as their own passes would.
        if (const MatchBlockMovementCore* movement = block->Movement()) {
          mix(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(movement->CurrentSpeed())));
          mix(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(movement->RemainDecelerationSec())));
        }
      }
      mix(__LOGIC_::InStabilization ? 1 : 0);
      frames.push_back(hash);
    };
    const autoplay::Result result = play.Run();
    EXPECT_TRUE(result.decided) << boardFile << " seed " << seed << ": " << result.failure;
  }
  CBlockGroup::s_restingEnabled = true;
  return frames;
}

TEST(RestingBlocksPlay, PlaysTheSameFramesAsVisitingEveryBlock) {
  struct Case {
    const char* board;
    std::uint64_t seed;
  };
  for (const Case c : {Case{"boards/plain_9x9.json", 11}, Case{"boards/closed_slides_9x9.json", 12},
                       Case{"boards/barrier_9x9.json", 13}, Case{"boards/pillars_9x9.json", 14},
                       Case{"boards/narrow_7x9.json", 15}, Case{"boards/ladder_left9.json", 16},
                       Case{"boards/ladder_up9.json", 17}, Case{"boards/holes_9x9.json", 18},
                       Case{"boards/wormhole_9x9.json", 19}}) {
    // Without a slowing window and with one: landed blocks that rest while
    // they slow down must keep the speed their passes would have left.
    for (const float slowing : {0.0f, 0.3f}) {
      const std::vector<std::uint64_t> visitingAll = PlayedFrames(c.board, c.seed, false, slowing);
      const std::vector<std::uint64_t> withResting = PlayedFrames(c.board, c.seed, true, slowing);
      ASSERT_EQ(withResting.size(), visitingAll.size()) << c.board << ", slowing " << slowing << " s";
      for (std::size_t frame = 0; frame < visitingAll.size(); ++frame) {
        ASSERT_EQ(withResting[frame], visitingAll[frame])
            << c.board << ", slowing " << slowing << " s: the frames part at frame " << frame;
      }
    }
  }
}

}  // namespace

// The order the stage drives its blocks in one frame: the pre-step from the
// last block to the first, then the step and the post-step; a block added
// during the pre-step is stepped that frame but gets no pre-step until the
// next.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/match/logic/pomelo_stage_kit.h"

using pomelo_stage::CPomeloStage;

namespace {

// A block off the board that writes its passes to a shared trace.
class RecordingBlock : public MatchBlock {
 public:
  MatchUnitKind UnitKind() const override { return MatchUnitKind::BRICK; }
  MatchUnitKindBit UnitKindBit() const override { return MatchUnitKindBit::BRICK; }
  int UnitType() const override { return 0; }
  MatchGoalKind GoalKind() const override { return MatchGoalKind::BRICK; }
  int GoalHash() const override { return 1; }
  int HP() const override { return 1; }
  IMatchBlockAnimController* BlockAnimCTRL() const override { return nullptr; }
  void OnHintOn(CardinalDirection /*dir*/) override {}
  void OnHintOff() override {}
  void joinAvailableBlock() override {}
  void leaveAvailableBlock() override {}
  void _PreRun() override {
    record("pre");
    if (m_onPre) m_onPre();
  }
  void _Run() override { record("step"); }
  void _PostRun() override { record("late"); }

  std::function<void()> m_onPre;
  std::vector<std::string>* m_trace = nullptr;

 protected:
  MatchGridFlag _blockTypeBit() const override { return MatchGridFlag::BRICK_1; }
  void incBlockTotal() override {}
  void decBlockTotal() override {}
  void buildUnitFlags() override { m_unitFlags = GridLayerBit() | MatchGridFlag::BRICK_1; }

 private:
  void record(const char* what) { m_trace->push_back(UnitName(this) + "." + what); }
};

class FrameOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.Open());
    ASSERT_GE(s.StepUntilPlaying(), 0);
    ASSERT_GE(s.StepUntilSettled(), 0);
  }

  RecordingBlock& Add(const std::string& name) {
    platform::GameObject& object = s.world.CreateObject(name);
    auto& block = s.world.AddComponent<RecordingBlock>(object);
    block.m_trace = &trace;
    block.DoInitialize();
    __LOGIC_::BlockGroup().Add(platform::Ref<MatchBlock>(&block));
    return block;
  }

  CPomeloStage s;
  std::vector<std::string> trace;
};

}  // namespace

TEST_F(FrameOrder, PreStepRunsLastToFirstAndABlockAddedDuringItWaitsForTheNextFrame) {
  ASSERT_EQ(__LOGIC_::BlockGroup().Count(), 81);
  RecordingBlock& a = Add("A");
  Add("B");
  Add("C");
  bool added = false;
  a.m_onPre = [&] {
    if (added) return;
    added = true;
    Add("D");
  };
  s.runtime.Step(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"C.pre", "B.pre", "A.pre", "D.step", "C.step", "B.step", "A.step",
                                             "D.late", "C.late", "B.late", "A.late"}));
  trace.clear();
  s.runtime.Step(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"D.pre", "C.pre", "B.pre", "A.pre", "D.step", "C.step", "B.step",
                                             "A.step", "D.late", "C.late", "B.late", "A.late"}));
}

// The settle scheduler on the runtime's clock: one task per still frame,
// most urgent level first, LOW_2 ends the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_fixture.h"

namespace {

// Clears the nothing-happened flag in every frame while it has busy frames.
class Busy : public platform::Component {
 public:
  // Clearing the flag inside the frame is what makes the scheduler see it as not still, so each
  // counted frame pushes a waiting task back.
  void Update() override {
    if (frames > 0) {
      --frames;
      __LOGIC_::InStabilization = false;
    }
  }
  // Zero leaves the component idle, so a test can add it early and make the board busy later.
  int frames = 0;
};

class StabilizerTest : public FlowTest {
 protected:
  CMatchStabilizer& stabilizer = __LOGIC_::Stabilizer();
  std::vector<std::string> ran;

  CMatchStabilizer::Task Task(const std::string& name) {
    // The name is captured by value because the task runs long after this call returns. The frame
    // count is read when the task runs, so an entry such as "lv1@2" proves both order and time.
    return [this, name] { ran.push_back(name + "@" + std::to_string(platform::Time::FrameCount())); };
  }
};

// The levels are queued out of order on purpose. Two tasks on Lv4 show that tasks of one level
// keep the order in which they came.
TEST_F(StabilizerTest, UrgentLevelsFirstOneTaskPerStillFrame) {
  stabilizer.Evaluate(MatchStable::Lv3, Task("lv3"));
  stabilizer.Evaluate(MatchStable::Lv1, Task("lv1"));
  stabilizer.Evaluate(MatchStable::Lv4, Task("lv4a"));
  stabilizer.Evaluate(MatchStable::Lv4, Task("lv4b"));
  EXPECT_TRUE(stabilizer.IsRunning());
  runtime.Step(10);
  // A task queued outside a frame waits for the end of frame 1, then one
  // whole still frame; each task after it waits for two more frames.
  EXPECT_EQ(ran, (std::vector<std::string>{"lv1@2", "lv3@4", "lv4a@6", "lv4b@8"}));
  EXPECT_FALSE(stabilizer.IsRunning()) << "nothing but an empty LOW_2 left ends the run";
}

TEST_F(StabilizerTest, ABusyFrameDelaysTheNextTask) {
  auto& busy = world.AddComponent<Busy>(world.CreateObject("Busy"));
  stabilizer.Evaluate(MatchStable::Lv2, Task("first"));
  stabilizer.Evaluate(MatchStable::Lv2, Task("second"));
  runtime.Step(2);
  ASSERT_EQ(ran, std::vector<std::string>{"first@2"});
  // Frames 3, 4 and 5 are busy. The second task, which would have run at frame 4 on a still board,
  // runs at frame 8.
  busy.frames = 3;
  runtime.Step(10);
  EXPECT_EQ(ran, (std::vector<std::string>{"first@2", "second@8"}));
}

TEST_F(StabilizerTest, TasksQueuedByATaskJoinTheRunInLevelOrder) {
  stabilizer.Evaluate(MatchStable::Lv3, [&] {
    ran.push_back("lv3a");
    // Queued while lv3b is already waiting, yet it runs first, because the level is looked at
    // again for every task.
    stabilizer.Evaluate(MatchStable::Lv1, Task("lv1"));
  });
  stabilizer.Evaluate(MatchStable::Lv3, Task("lv3b"));
  runtime.Step(10);
  ASSERT_EQ(ran.size(), 3u);
  EXPECT_EQ(ran[0], "lv3a");
  EXPECT_EQ(ran[1].substr(0, 3), "lv1");
  EXPECT_EQ(ran[2].substr(0, 4), "lv3b");
}

TEST_F(StabilizerTest, LowSlotsHoldOneTaskEach) {
  stabilizer.Evaluate(MatchStable::LOW_1, Task("hint"));
  // A taken low slot refuses the newcomer and keeps its first task, so "second hint" never shows
  // up in the run below.
  stabilizer.Evaluate(MatchStable::LOW_1, Task("second hint"));
  EXPECT_EQ(log.Count("CMatchStabilizer::Evaluate - Already Exist Low_1 Event.."), 1);
  stabilizer.Evaluate(MatchStable::LOW_2, Task("decision"));
  stabilizer.Evaluate(MatchStable::LOW_2, Task("second decision"));
  EXPECT_EQ(log.Count("CMatchStabilizer::Evaluate - Already Exist Low_2 Event.."), 1);
  runtime.Step(10);
  EXPECT_EQ(ran, (std::vector<std::string>{"hint@2", "decision@4"}));
  EXPECT_FALSE(stabilizer.IsRunning());
}

TEST_F(StabilizerTest, TheDecisionEndsTheRunAndWhatItQueuesWaits) {
  stabilizer.Evaluate(MatchStable::LOW_2, [&] {
    ran.push_back("decision");
    stabilizer.Evaluate(MatchStable::Lv1, Task("after"));
  });
  runtime.Step(2);
  EXPECT_EQ(ran, std::vector<std::string>{"decision"});
  EXPECT_FALSE(stabilizer.IsRunning());
  runtime.Step(10);
  EXPECT_EQ(ran.size(), 1u) << "the ended run does not take it";
  EXPECT_EQ(stabilizer.QueuedCount(MatchStable::Lv1), 1u);
  // A new call is needed to start a run, and that run also picks up the Lv1 task left behind.
  // Twelve frames have passed, so the tasks run at 12 + 2 = 14 and then 16.
  stabilizer.Evaluate(MatchStable::Lv4, Task("next"));
  runtime.Step(10);
  EXPECT_EQ(ran, (std::vector<std::string>{"decision", "after@14", "next@16"}));
}

TEST_F(StabilizerTest, AnUnknownLevelStillStartsTheRun) {
  // The value 9 names no level, so nothing is queued. The run still starts, finds its queues empty
  // and ends by itself within three frames.
  stabilizer.Evaluate(static_cast<MatchStable>(9), Task("never"));
  EXPECT_EQ(log.Count("MatchStabilizier::Evaluate - Not Implement Type[9]"), 1);
  EXPECT_TRUE(stabilizer.IsRunning());
  runtime.Step(3);
  EXPECT_TRUE(ran.empty());
  EXPECT_FALSE(stabilizer.IsRunning());
}

TEST_F(StabilizerTest, CleanupStopsTheRunAndEmptiesTheQueues) {
  stabilizer.Evaluate(MatchStable::Lv2, Task("dropped"));
  stabilizer.Evaluate(MatchStable::LOW_1, Task("dropped too"));
  stabilizer.Cleanup();
  EXPECT_FALSE(stabilizer.IsRunning());
  runtime.Step(5);
  EXPECT_TRUE(ran.empty());
  EXPECT_FALSE(stabilizer.HasLow1());
  stabilizer.Evaluate(MatchStable::Lv2, Task("again"));
  // Clearing the LOW_1 slot leaves the Lv2 queue alone. Five frames went by after the cleanup, so
  // the new task runs at frame 5 + 2 = 7.
  stabilizer.ClearLow1();
  runtime.Step(5);
  EXPECT_EQ(ran, std::vector<std::string>{"again@7"});
}

}  // namespace

// Goal analyzers and the detector protocol.
#include "framework/foundation/goal_analyzer.h"

#include <gtest/gtest.h>

#include "framework/foundation/opal_errors.h"
#include "tests/support/log_capture.h"

namespace {

// Exercises detectors that write the active and goal state of one number into a shared analyzer. A
// detector registers in its first Reset, which then calls resetImpl to set the starting state
// silently through initActiveAndGoal. After that, changeGoal and changeActive are accepted, and a
// flip of the goal reaches the OnChangedGoal listeners. Mission opens the protected calls, and its
// public fields choose the starting state or provoke a nested reset.
class Mission : public CGoalAnalyzer::CDetector {
 public:
  Mission(CGoalAnalyzer& analyzer, int id) : CDetector(analyzer), m_id(id) {}

  int ID() const override { return m_id; }
  void Complete(bool done) { changeGoal(done); }
  void Activate(bool on) { changeActive(on); }
  void InitOutsideReset() { initActiveAndGoal(true, true); }

  // These fields are read inside resetImpl, so a new value takes effect at the next Reset.
  bool startActive = true;
  bool startComplete = false;
  bool resetInsideReset = false;
  int registered = 0;

 protected:
  void registerImpl() override { ++registered; }
  void resetImpl() override {
    // Runs before the initial state is set, so in the nested case the error comes from the inner
    // Reset.
    if (resetInsideReset) Reset();
    initActiveAndGoal(startActive, startComplete);
  }
  void unregisterImpl() override {}

 private:
  int m_id;
};

struct Change {
  int id;
  bool complete;
  // Lets whole lists of changes be compared, including their order.
  bool operator==(const Change&) const = default;
};

class GoalAnalyzerTest : public ::testing::Test {
 protected:
  GoalAnalyzerTest() {
    // Subscribed in the constructor body, when both the analyzer and the list it writes to have
    // been built.
    analyzer.OnChangedGoal += [this](int id, bool complete) { changes.push_back({id, complete}); };
  }

  CGoalAnalyzer analyzer{7};
  std::vector<Change> changes;
};

}  // namespace

TEST_F(GoalAnalyzerTest, ChangesAreRefusedBeforeResetAndReportedAfter) {
  LogCapture log;
  Mission mission(analyzer, 3);
  try {
    mission.Complete(true);
    ADD_FAILURE();
  } catch (const OpalError& e) {
    EXPECT_STREQ(e.what(), "Invalid call.");
  }
  EXPECT_THROW(mission.Activate(false), OpalError);
  EXPECT_EQ(log.errors, (std::vector<std::string>{"[Opal] Mission.changeGoal(): use after Reset(). id=3",
                                                  "[Opal] Mission.changeActive(): use after Reset(). id=3"}));
  // The refused calls must not have touched the mask on their way out.
  EXPECT_TRUE(analyzer.GoalMask().IsAllOFFs());

  mission.Reset();
  EXPECT_EQ(mission.registered, 1);
  EXPECT_TRUE(analyzer.ActiveMask()[3]);
  EXPECT_TRUE(changes.empty());

  mission.Complete(true);
  mission.Complete(true);  // no flip, no call
  EXPECT_EQ(changes, (std::vector<Change>{{3, true}}));
  EXPECT_TRUE(analyzer.GoalMask()[3]);

  // Active and goal are separate bits: switching the detector off leaves its goal as it was.
  mission.Activate(false);
  EXPECT_FALSE(analyzer.ActiveMask()[3]);
  EXPECT_TRUE(analyzer.GoalMask()[3]);

  // The detector is still inactive here, and the flip of its goal is reported all the same.
  mission.Complete(false);
  EXPECT_EQ(changes, (std::vector<Change>{{3, true}, {3, false}}));
}

TEST_F(GoalAnalyzerTest, AResetIsNotAChange) {
  Mission mission(analyzer, 5);
  mission.startComplete = true;
  // The goal starts out complete, so its bit is set without a call to the listener.
  mission.Reset();
  EXPECT_TRUE(analyzer.GoalMask()[5]);
  EXPECT_TRUE(changes.empty());

  // The second Reset takes the goal from true to false. That is a real difference in the mask, yet
  // it too stays silent.
  mission.startComplete = false;
  mission.startActive = false;
  mission.Reset();  // again: no second registration
  EXPECT_EQ(mission.registered, 1);
  EXPECT_FALSE(analyzer.GoalMask()[5]);
  EXPECT_FALSE(analyzer.ActiveMask()[5]);
  EXPECT_TRUE(changes.empty());
}

TEST_F(GoalAnalyzerTest, ADuplicateNumberIsRefused) {
  Mission first(analyzer, 2);
  // The first detector leaves both bits on while the second would start with both off, so bits
  // still set afterwards prove that the refused Reset wrote nothing.
  first.startComplete = true;
  first.Reset();
  Mission second(analyzer, 2);
  second.startActive = false;
  LogCapture log;
  try {
    second.Reset();
    ADD_FAILURE();
  } catch (const OpalError& e) {
    EXPECT_STREQ(e.what(), "Reject, register.");
  }
  EXPECT_EQ(log.errors, std::vector<std::string>{"[Opal] Mission.Reset(): Reject, Duplicate register. id=2"});
  EXPECT_TRUE(analyzer.GoalMask()[2]);
  EXPECT_TRUE(analyzer.ActiveMask()[2]);
  EXPECT_THROW(second.Complete(true), OpalError);  // still not ready
}

TEST_F(GoalAnalyzerTest, InitOnlyInsideAResetAndNoResetInsideOne) {
  LogCapture log;
  Mission mission(analyzer, 1);
  EXPECT_THROW(mission.InitOutsideReset(), OpalError);
  mission.resetInsideReset = true;
  // One line is logged although two Resets were under way: the inner one is refused and its error
  // passes out through the outer one.
  EXPECT_THROW(mission.Reset(), OpalError);
  EXPECT_EQ(log.errors, (std::vector<std::string>{"[Opal] Mission.initActiveAndGoal(): use only _resetImpl(). id=1",
                                                  "[Opal] Mission.Reset(): use only _resetImpl(). id=1"}));
  // The failed reset does not leave the detector inside one.
  mission.resetInsideReset = false;
  // A flag left on by the failed attempt would make this Reset look nested and be refused again.
  mission.Reset();
  EXPECT_TRUE(analyzer.ActiveMask()[1]);
  mission.Complete(true);
  EXPECT_EQ(changes, (std::vector<Change>{{1, true}}));
}

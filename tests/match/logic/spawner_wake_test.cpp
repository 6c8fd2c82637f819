// The spawners' waits through whole autoplayed stages. A spawner whose cell
// keeps it waiting parks until the cell's next change instead of testing
// its cell every frame. Played with the scheduler's park check, every parked
// spawner's test is still made at every frame, in its place: one found
// holding is a cell change that raised no notice (a missed wake). Played
// again without the check, the same seed must give the same frames: every
// cell's flags, every spawner's count and the live objects, frame by frame.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/routine/scheduler.h"
#include "tests/match/logic/seeded_play.h"

namespace {

using seeded_play::PlayCase;

struct Played {
  std::vector<std::uint64_t> frames;  // one print a frame of the turns
  std::size_t missedWakes = 0;
  long parkedSeen = 0;  // frames ending with a routine parked
  int turns = 0;
  std::string failure;
};

// What the spawners' waits decide shows in the cells' flags (a block
// marked in, a block arriving), the spawners' counts and the objects made.
std::uint64_t PrintOf(const pomelo_stage::CPomeloStage& stage) {
  seeded_play::Print print;
  seeded_play::MixCells(print, stage);
  for (int col = 0; col < stage.logic->ColNum; ++col) {
    if (const MatchBlockMaker* maker = stage.MakerOf(col)) print.Mix(static_cast<std::uint64_t>(maker->Spawned()));
  }
  print.Mix(platform::World::Current()->ObjectCount());
  return print.Value();
}

Played Play(const PlayCase& c, bool check) {
  Played played;
  pomelo_autoplay::Autoplay play(c.seed, 12, c.scene);
  platform::RoutineScheduler& routines = play.stage.runtime.Routines();
  routines.SetParkCheck(check);
  played.turns = seeded_play::PlayTurns(play, played.failure, [&] {
    played.frames.push_back(PrintOf(play.stage));
    if (routines.ParkedCount() > 0) ++played.parkedSeen;
  });
  played.missedWakes = routines.MissedWakes();
  return played;
}

class SpawnerWakePlay : public ::testing::TestWithParam<PlayCase> {};

TEST_P(SpawnerWakePlay, AParkedSpawnerResumesInTheFramesItsTestWouldHave) {
  const PlayCase& c = GetParam();
  const Played checked = Play(c, true);
  ASSERT_TRUE(checked.failure.empty()) << checked.failure;
  EXPECT_EQ(checked.missedWakes, 0u) << "a parked spawner's cell was ready with no notice";
  EXPECT_GT(checked.turns, 5);
  EXPECT_GT(checked.parkedSeen, static_cast<long>(checked.frames.size() / 2)) << "the spawners park most frames";

  const Played parked = Play(c, false);
  ASSERT_TRUE(parked.failure.empty()) << parked.failure;
  EXPECT_EQ(parked.missedWakes, 0u);
  ASSERT_TRUE(seeded_play::SameFrames(parked.frames, checked.frames));
  EXPECT_EQ(parked.turns, checked.turns);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SpawnerWakePlay,
                         ::testing::Values(PlayCase{"Stage1Seed3", "Stage_0001", 3},
                                           PlayCase{"Stage1Seed11", "Stage_0001", 11},
                                           PlayCase{"Stage2", "Stage_0002", 5},
                                           PlayCase{"Bench150", "Stage_Bench150", 7},
                                           PlayCase{"Shaped", "WW_Stage_0002", 9}),
                         seeded_play::CaseName);

}  // namespace

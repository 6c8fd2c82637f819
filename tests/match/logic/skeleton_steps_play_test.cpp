// The skeletons' short steps through whole autoplayed stages. A clip that
// plays once without keys, stepped short of its end, only moves its time,
// and an empty entry's time leaves the pose standing, so most of a unit's
// steps skip the whole step and the pose build. Played again with every
// step taken whole, the same seed must give the same frames: every block's
// skeletons (their poses and their tracks' times, to the bit), every
// cell's flags and the live objects, frame by frame.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/skeleton_animation.h"
#include "tests/match/logic/seeded_play.h"

namespace {

using seeded_play::PlayCase;

struct Played {
  std::vector<std::uint64_t> frames;  // one print a frame of the turns
  long poses = 0;                     // clips seen in the poses, all frames
  int turns = 0;
  std::string failure;
};

std::uint64_t PrintOf(const pomelo_stage::CPomeloStage& stage, long& poses) {
  seeded_play::Print print;
  for (const auto& ref : __LOGIC_::BlockGroup()) {
    const MatchBlock* block = ref.Get();
    if (block == nullptr) continue;
    print.Mix(static_cast<std::uint64_t>(block->Index()));
    for (platform::SkeletonAnimation* skel :
         block->GetGameObject().GetComponentsInChildren<platform::SkeletonAnimation>()) {
      print.Mix(skel->IsEnabled() ? 1 : 2);
      if (const platform::Skeleton* skeleton = skel->GetSkeleton()) {
        for (const platform::SkeletonTrackPose& pose : skeleton->Pose()) {
          ++poses;
          print.Mix(static_cast<std::uint64_t>(pose.track));
          print.Mix(std::hash<std::string_view>{}(pose.animation));
          print.Mix(std::bit_cast<std::uint32_t>(pose.time));
        }
      }
      if (const platform::AnimationState* state = skel->GetAnimationState()) {
        for (int track = 0; track < state->TrackCount(); ++track) {
          const platform::TrackEntryPtr current = state->GetCurrent(track);
          print.Mix(current ? std::bit_cast<std::uint32_t>(current->TrackTime()) : 3);
        }
      }
    }
  }
  seeded_play::MixCells(print, stage);
  print.Mix(platform::World::Current()->ObjectCount());
  return print.Value();
}

Played Play(const PlayCase& c, bool shortSteps) {
  Played played;
  const bool was = platform::AnimationState::s_shortSteps;
  platform::AnimationState::s_shortSteps = shortSteps;
  {
    pomelo_autoplay::Autoplay play(c.seed, 12, c.scene);
    played.turns = seeded_play::PlayTurns(play, played.failure,
                                          [&] { played.frames.push_back(PrintOf(play.stage, played.poses)); });
  }
  platform::AnimationState::s_shortSteps = was;
  return played;
}

class SkeletonStepsPlay : public ::testing::TestWithParam<PlayCase> {};

TEST_P(SkeletonStepsPlay, ShortStepsGiveTheFramesOfWholeSteps) {
  const PlayCase& c = GetParam();
  const Played whole = Play(c, false);
  ASSERT_TRUE(whole.failure.empty()) << whole.failure;
  EXPECT_GT(whole.turns, 5);
  EXPECT_GT(whole.poses, static_cast<long>(whole.frames.size())) << "the blocks play clips";

  const Played brief = Play(c, true);
  ASSERT_TRUE(brief.failure.empty()) << brief.failure;
  ASSERT_TRUE(seeded_play::SameFrames(brief.frames, whole.frames));
  EXPECT_EQ(brief.turns, whole.turns);
  EXPECT_EQ(brief.poses, whole.poses);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SkeletonStepsPlay,
                         ::testing::Values(PlayCase{"Stage1Seed3", "Stage_0001", 3},
                                           PlayCase{"Stage2", "Stage_0002", 5},
                                           PlayCase{"Bench150", "Stage_Bench150", 7}),
                         seeded_play::CaseName);

}  // namespace

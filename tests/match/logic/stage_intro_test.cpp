// The shipped first stage's opening: the camera stands on its intro's first
// frame from the start view on, settles on the board's framing, and only
// then does the mode play; a stage without the timeline plays at once. The
// dummy block a swipe into an empty cell swaps with comes from its template.
#include <gtest/gtest.h>

#include "match_engine/flow/block/block_movement.h"
#include "platform/world/camera.h"
#include "tests/match/logic/pomelo_stage_kit.h"
#include "tests/support/log_recorder.h"

using pomelo_stage::CPomeloStage;

namespace {

struct Framing {
  float size = 0.0f;
  glm::vec3 position{0.0f};
};

Framing FramingOf(const platform::Camera& camera) {
  return {camera.OrthographicSize(), camera.GetGameObject().WorldPosition()};
}

// Frames until the start view has deployed the camera (the intro plays).
int StepUntilDeployed(CPomeloStage& s, platform::PlayableDirector& intro, int maxFrames = 600) {
  for (int frame = 1; frame <= maxFrames; ++frame) {
    s.runtime.Step(1);
    if (intro.IsPlaying()) return frame;
  }
  return -1;
}

}  // namespace

TEST(StageIntro, TheCameraHoldsTheFirstFrameThenSettlesOnTheBoardBeforeTheModePlays) {
  CPomeloStage s;
  ASSERT_TRUE(s.Open());
  platform::PlayableDirector* intro = s.logic->m_cameraPD.Get();
  ASSERT_NE(intro, nullptr) << "the shipped stage carries its intro";
  EXPECT_FALSE(intro->IsPlaying()) << "stopped at set-up";
  EXPECT_FALSE(intro->m_playOnAwake);
  platform::Camera* camera = platform::Camera::Main();
  ASSERT_NE(camera, nullptr);
  const Framing rest = FramingOf(*camera);

  ASSERT_GE(StepUntilDeployed(s, *intro), 0);
  const Framing first = FramingOf(*camera);
  EXPECT_GT(first.size, rest.size * 1.2f) << "the intro starts wider";
  EXPECT_FALSE(__MODE_::IsStarted()) << "the mode waits for the intro";
  EXPECT_FALSE(__LOGIC_::IsPlaying());

  // Played out: the mode starts once the timeline stops, on the rest framing.
  int frames = 0;
  double stoppedAt = -1.0;
  intro->Stopped().Add([&](platform::PlayableDirector& d) { stoppedAt = d.Time(); });
  while (!__MODE_::IsStarted() && frames < 600) {
    s.runtime.Step(1);
    ++frames;
    if (!__MODE_::IsStarted()) {
      EXPECT_TRUE(intro->IsPlaying()) << "frame " << frames;
    }
  }
  ASSERT_TRUE(__MODE_::IsStarted());
  EXPECT_GE(frames, static_cast<int>(intro->Duration() * 60.0) - 2) << "the intro played at full speed, not held";
  EXPECT_FALSE(intro->IsPlaying());
  const Framing settled = FramingOf(*camera);
  EXPECT_FLOAT_EQ(settled.size, rest.size);
  EXPECT_FLOAT_EQ(settled.position.x, rest.position.x);
  EXPECT_FLOAT_EQ(settled.position.z, rest.position.z);
  ASSERT_GE(s.StepUntilPlaying(), 0);
  EXPECT_EQ(__LOGIC_::BlockGroup().Count(), 81);
}

TEST(StageIntro, AStageWithoutACameraTimelinePlaysTheModeAsTheStartViewEnds) {
  CPomeloStage s;
  ASSERT_TRUE(s.Open());
  platform::PlayableDirector* intro = s.logic->m_cameraPD.Get();
  ASSERT_NE(intro, nullptr);
  s.logic->m_cameraPD = nullptr;
  platform::Camera* camera = platform::Camera::Main();
  ASSERT_NE(camera, nullptr);
  const Framing rest = FramingOf(*camera);
  int frames = 0;
  while (!__MODE_::IsStarted() && frames < 600) {
    s.runtime.Step(1);
    ++frames;
  }
  ASSERT_TRUE(__MODE_::IsStarted());
  EXPECT_FALSE(intro->IsPlaying()) << "nothing plays it";
  EXPECT_FLOAT_EQ(FramingOf(*camera).size, rest.size);
  EXPECT_LT(frames, static_cast<int>(intro->Duration() * 60.0)) << "no intro to wait for";
}

TEST(StageIntro, DummyBlocksAreCopiesOfTheirLoadedTemplate) {
  CPomeloStage s;
  ASSERT_TRUE(s.Open());
  ASSERT_GE(s.StepUntilPlaying(), 0);
  MatchDummyBlock* prefab = s.logic->DummyBlockPrefab();
  ASSERT_NE(prefab, nullptr) << "loaded before play";
  EXPECT_FALSE(prefab->GetGameObject().ActiveSelf()) << "the template itself never plays";
  MatchBlock* dummy = s.logic->CreateDummyBlock(CPoint(4, 4));
  ASSERT_NE(dummy, nullptr);
  EXPECT_NE(dynamic_cast<MatchDummyBlock*>(dummy), prefab) << "a copy, not the template";
  EXPECT_NE(dummy->GetGameObject().GetComponent<MatchBlockMovement>(), nullptr) << "as the template carries it";
  EXPECT_EQ(dummy->GetGameObject().Name(), "Dummy__4_4");
  MatchBlock* second = s.logic->CreateDummyBlock(CPoint(4, 5));
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, dummy);
}

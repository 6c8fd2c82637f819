// The shipped stage drawn offscreen while its blocks play their skeletons'
// clips: a match's bricks in the middle of their break clip stand at their
// cells, the bricks above land in the cells they fell into while their
// landing clip plays, and an idling skill is drawn on its cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "match/logic/match_sprites.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "tests/match/units/skill_stage_kit.h"

namespace {

struct Rgb {
  int r, g, b;
};

constexpr Rgb kBrick[7] = {{204, 121, 167}, {230, 159, 0},  {0, 114, 178},  {213, 94, 0},
                           {120, 80, 190},  {0, 158, 115}, {240, 228, 66}};

// 72 pixels a cell with cell (4,4) in the middle of 720 x 1280; a cell's
// middle, a little below it to miss each shape's shine.
int X(int col) { return 360 + (col - 4) * 72; }
int Y(int row) { return 640 + (row - 4) * 72 + 8; }

platform::SkeletonAnimation* SkeletonOf(MatchBlock* block) {
  auto* ctrl = block != nullptr ? dynamic_cast<IMatchAnimController*>(block->BlockAnimCTRL()) : nullptr;
  return ctrl != nullptr ? ctrl->SkelAnim() : nullptr;
}

// The animation on a track now, or "" for none or an empty entry.
std::string Playing(platform::SkeletonAnimation* skel, int track) {
  if (skel == nullptr || skel->GetAnimationState() == nullptr) return "";
  platform::TrackEntryPtr e = skel->GetAnimationState()->GetCurrent(track);
  return e && !e->IsEmptyAnimation() ? e->AnimationName() : "";
}

class AnimatedBlocksDrawn : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Screen::Reset();
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 720, 1280, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    s = std::make_unique<skill_stage::CSkillStage>();
    ASSERT_TRUE(s->stage.LoadConfig());
    ASSERT_TRUE(s->stage.LoadScene());
    // A goal of another colour, so no goal brick flies over the match.
    auto* rule = s->stage.logic->GetGameObject().GetComponent<MatchRegularStageRule>();
    ASSERT_NE(rule, nullptr);
    for (CMatchGoalRule& goal : rule->m_goals) {
      goal.m_type = 0;
      goal.m_count = 1000;
    }
    ASSERT_GE(s->stage.StepUntilPlaying(), 0);
    ASSERT_GE(s->stage.StepUntilSettled(), 0);
    ASSERT_TRUE(CMatchSpriteAtlas::IsLoaded());
  }
  void TearDown() override {
    s.reset();
    backend.reset();
    platform::Screen::Reset();
  }

  void Draw(const std::string& png) {
    backend->DrawScene();
    ASSERT_TRUE(backend->ReadPixels(&pixels, &width, &height));
    std::string error;
    EXPECT_TRUE(backend->SavePng(::testing::TempDir() + png, &error)) << error;
  }
  Rgb At(int row, int col) const {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(Y(row)) * width + X(col)) * 4];
    return {p[0], p[1], p[2]};
  }
  static bool Near(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6;
  }
  static std::string Text(const Rgb& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
  }

  std::unique_ptr<platform::SdlBackend> backend;
  std::unique_ptr<skill_stage::CSkillStage> s;
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;
};

}  // namespace

// Row 4 of Stage_0001 reads 1 2 3 3 5 3 3 1 2 (colour numbers from 0):
// swapping (4,3) with (4,4) breaks the three BRICK_4 at (4,4) to (4,6);
// the bricks of row 3 above them, colours 4, 5 and 6, fall into row 4.
TEST_F(AnimatedBlocksDrawn, BreakingAndLandingBricksAndAnIdlingSkillAreDrawnAtTheirCells) {
  PomeloSkill* missile = s->Place(MatchSkillType::H_MISSILE, 8, 0);
  ASSERT_NE(missile, nullptr);
  ASSERT_GE(s->stage.StepUntilSettled(), 0);
  s->stage.runtime.Step(30);  // past its spawn clip
  EXPECT_EQ(Playing(SkeletonOf(missile), 0), "idle") << "the skill loops its idle";
  const Rgb missileBefore = [&] {
    Draw("animated_blocks_idle.png");
    return At(8, 0);
  }();
  EXPECT_FALSE(Near(missileBefore, kBrick[(0 + 2 * 8) % 7])) << "the missile, not the brick it replaced";

  std::vector<MatchBrick*> broken;
  for (int col : {3, 5, 6}) broken.push_back(s->stage.BrickAt(4, col));
  std::vector<platform::SkeletonAnimation*> breaking;
  for (MatchBrick* b : broken) breaking.push_back(SkeletonOf(b));
  std::vector<MatchBrick*> fallen;
  for (int col = 4; col <= 6; ++col) fallen.push_back(s->stage.BrickAt(3, col));
  std::vector<platform::SkeletonAnimation*> falling;
  for (MatchBrick* b : fallen) falling.push_back(SkeletonOf(b));
  s->stage.Swipe(4, 3, {100.0f, 0.0f});

  // Caught while all three break clips play.
  auto allBreaking = [&] {
    return std::all_of(breaking.begin(), breaking.end(), [](auto* k) { return Playing(k, 4) == "break"; });
  };
  for (int i = 0; i < 120 && !allBreaking(); ++i) s->stage.runtime.Step(1);
  ASSERT_TRUE(allBreaking());
  Draw("animated_blocks_breaking.png");
  // (4,4) lies under the match's count; its neighbours show their bricks.
  for (int col = 5; col <= 6; ++col) {
    EXPECT_TRUE(Near(At(4, col), kBrick[3])) << "a breaking brick stands at (4," << col << "): " << Text(At(4, col));
  }

  // Caught while all three landing clips play, the broken bricks gone:
  // each fallen brick is drawn where its object stands, by then within a
  // fifth of a cell of the cell it fell into.
  auto allLanding = [&] {
    return std::all_of(falling.begin(), falling.end(), [](auto* k) { return Playing(k, 3) == "down_move_end"; }) &&
           std::none_of(broken.begin(), broken.end(), [](MatchBrick* b) { return b->GetGameObject().ActiveSelf(); });
  };
  for (int i = 0; i < 240 && !allLanding(); ++i) s->stage.runtime.Step(1);
  ASSERT_TRUE(allLanding());
  Draw("animated_blocks_landing.png");
  for (int n = 0; n < 3; ++n) {
    const glm::vec3 at = fallen[static_cast<std::size_t>(n)]->GetGameObject().WorldPosition();
    EXPECT_NEAR(at.x, 4.0f + static_cast<float>(n), 0.01f);
    EXPECT_NEAR(at.z, 4.0f, 0.2f) << "row 4 lies at z 4";
    if (n == 0) continue;  // under the match's count
    const int px = static_cast<int>(360.0f + (at.x - 4.0f) * 72.0f);
    const int py = static_cast<int>(640.0f - (at.z - 4.0f) * 72.0f) + 8;
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(py) * width + px) * 4];
    const Rgb shown{p[0], p[1], p[2]};
    EXPECT_TRUE(Near(shown, kBrick[(n + 4 + 6) % 7])) << "the brick from (3," << n + 4 << "): " << Text(shown);
  }
  const Rgb missileNow = At(8, 0);
  EXPECT_TRUE(Near(missileNow, missileBefore)) << "the idling missile is still drawn: " << Text(missileNow);
}

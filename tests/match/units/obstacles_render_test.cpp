// The obstacles on screen: the shipped Stage_Obstacles01 drawn offscreen
// under the stage's own camera (72 pixels a cell, cell (4,4) in the middle
// of 720 x 1280). Floor tiles by their lives, a prop over its whole
// footprint, towers, singles, extensions over their bricks and a barrier on
// its cell's side, each from the match atlas.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "match/logic/match_sprites.h"
#include "match/units/pomelo_towers.h"
#include "match_engine/flow/stage/damage_manager.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "tests/match/logic/pomelo_stage_kit.h"

using pomelo_stage::CPomeloStage;

namespace {

struct Rgb {
  int r, g, b;
};

// The placeholder palette: what the atlas's pictures are painted with.
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBigStone{110, 110, 120};
constexpr Rgb kGrass{120, 200, 90};
constexpr Rgb kHoney{230, 160, 30};
constexpr Rgb kCookie{205, 150, 90};
constexpr Rgb kPaprika{200, 30, 70};
constexpr Rgb kBat{120, 80, 190};
constexpr Rgb kCoverPlank{200, 150, 95};
constexpr Rgb kSuperCoverPlank{150, 100, 60};
constexpr Rgb kTowerStone{150, 150, 155};
constexpr Rgb kGrillBrick{140, 90, 50};
constexpr Rgb kBarrier{140, 90, 50};
constexpr Rgb kArmour{140, 90, 50};
constexpr Rgb kBrick[7] = {{204, 121, 167}, {230, 159, 0},  {0, 114, 178},  {213, 94, 0},
                           {120, 80, 190},  {0, 158, 115}, {240, 228, 66}};

// The pixel of a point of the board given in cells: (row, col) is the
// cell's middle, fractions move right and down.
int X(float col) { return static_cast<int>(360.0f + (col - 4.0f) * 72.0f); }
int Y(float row) { return static_cast<int>(640.0f + (row - 4.0f) * 72.0f); }

class ObstaclesDrawn : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Screen::Reset();
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 720, 1280, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    pomelo_stage::Options options;
    options.scene = "Stage_Obstacles01";
    s = std::make_unique<CPomeloStage>(options);
    ASSERT_TRUE(s->Open());
    ASSERT_GE(s->StepUntilPlaying(), 0);
    ASSERT_GE(s->StepUntilSettled(), 0);
    ASSERT_TRUE(CMatchSpriteAtlas::IsLoaded());
    backend->DrawScene();
    ASSERT_TRUE(backend->ReadPixels(&pixels, &width, &height));
  }
  void TearDown() override {
    s.reset();
    backend.reset();
    platform::Screen::Reset();
  }

  void Redraw() {
    backend->DrawScene();
    ASSERT_TRUE(backend->ReadPixels(&pixels, &width, &height));
  }
  template <class TUnit>
  static TUnit* FindUnit(platform::GameObject& object) {
    if (auto* unit = object.GetComponent<TUnit>(); unit != nullptr && object.ActiveInHierarchy()) return unit;
    for (platform::GameObject* child : object.Children()) {
      if (TUnit* unit = FindUnit<TUnit>(*child)) return unit;
    }
    return nullptr;
  }
  // The showcase's one unit of that kind on the board.
  template <class TUnit>
  TUnit* Unit() {
    TUnit* found = nullptr;
    s->world.ForEachRoot([&found](platform::GameObject& root) {
      if (found == nullptr) found = FindUnit<TUnit>(root);
    });
    return found;
  }
  void Wait(double seconds) {
    const double until = platform::Time::GameTime() + seconds;
    while (platform::Time::GameTime() < until) s->runtime.Step(1);
  }

  Rgb At(float row, float col) const {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(Y(row)) * width + X(col)) * 4];
    return {p[0], p[1], p[2]};
  }
  static bool Near(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
  }
  static std::string Text(const Rgb& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
  }

  struct Case {
    float row, col;
    Rgb colour;
    bool shown;
    const char* what;
  };
  void Expect(const std::vector<Case>& cases) const {
    for (const Case& c : cases) {
      const Rgb seen = At(c.row, c.col);
      EXPECT_EQ(Near(seen, c.colour), c.shown) << c.what << ": " << Text(seen);
    }
  }

  std::unique_ptr<platform::SdlBackend> backend;
  std::unique_ptr<CPomeloStage> s;
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;
};

}  // namespace

// A tile's picture shows a white pip per life left in its lower right corner
// (pips at 0.36, 0.2 and 0.04 cells right of the middle, 0.36 below it).
TEST_F(ObstaclesDrawn, FloorTilesShowTheirKindAndTheirLives) {
  Expect({
      {1.43f, 1.43f, kGrass, true, "grass under the brick of (1,1), at a corner"},
      {1.4f, 5.4f, kHoney, true, "honey under the brick of (1,5), at a corner"},
      {3.0f, 4.0f, kCoverPlank, true, "a cover over the brick of (3,4)"},
      {3.2f, 5.0f, kSuperCoverPlank, true, "a super cover with 3 lives on (3,5)"},
      {3.36f, 5.36f, kWhite, true, "its first pip"},
      {3.36f, 5.04f, kWhite, true, "its third pip"},
      {4.36f, 7.36f, kWhite, true, "the first pip of a super cover with 1 life on (4,7)"},
      {4.36f, 7.04f, kWhite, false, "no third pip on it"},
      {1.43f, 4.43f, kGrass, false, "no tile on (1,4)"},
  });
}

TEST_F(ObstaclesDrawn, AnObstacleIsDrawnOverItsWholeFootprint) {
  // The big stone stands on (8,0) and covers rows 7..8 and columns 0..1.
  Expect({
      {7.2f, 0.2f, kBigStone, true, "upper left cell, towards the middle"},
      {7.2f, 0.8f, kBigStone, true, "upper right cell"},
      {7.8f, 0.2f, kBigStone, true, "lower left cell"},
      {7.8f, 0.8f, kBigStone, true, "lower right cell"},
      {7.5f, 2.0f, kBigStone, false, "beside the footprint"},
      {6.0f, 0.5f, kBigStone, false, "above the footprint"},
  });
}

TEST_F(ObstaclesDrawn, TowersAndSinglesStandOnTheirCells) {
  Expect({
      {4.9f, 5.8f, kTowerStone, true, "the extension tower on (5,6)"},
      {6.9f, 2.8f, kGrillBrick, true, "the grill on (7,3)"},
      {6.0f, 2.0f, kCookie, true, "the cookie on (6,2)"},
      {6.1f, 3.0f, kPaprika, true, "the paprika on (6,3)"},
      {6.0f, 6.0f, kBat, false, "the bat's body is dark"},
      {6.0f, 6.2f, kBat, true, "the bat's wing on (6,6)"},
  });
}

// Extensions lie over their bricks: the ice tints the brick under it, the
// armour frames it; the horizontal barrier lies on the south side of (7,4),
// the vertical one on the west side of (7,5).
TEST_F(ObstaclesDrawn, ExtensionsLieOverTheirBricksAndBarriersOnTheirSides) {
  ASSERT_NE(s->board->Item(4, 2), nullptr);
  const MatchBlock* iced = s->board->Item(4, 2)->Block();
  ASSERT_NE(iced, nullptr);
  ASSERT_TRUE(iced->UnitType() >= 0 && iced->UnitType() < 7);
  const Rgb brick = kBrick[iced->UnitType()];
  const Rgb seen = At(4.1f, 2.0f);
  EXPECT_FALSE(Near(seen, brick)) << "the ice lies over the brick: " << Text(seen);
  EXPECT_GT(seen.b, brick.b + 40) << "the ice's blue tints it: " << Text(seen);
  Expect({
      {4.0f, 3.4f, kArmour, true, "the armour's frame at the right edge of (4,3)"},
      {7.5f, 4.0f, kBarrier, true, "the horizontal barrier between (7,4) and (8,4)"},
      {7.0f, 4.5f, kBarrier, true, "the vertical barrier between (7,4) and (7,5)"},
      {7.0f, 4.0f, kBarrier, false, "the middle of (7,4) is its brick"},
  });
}


// The grill shows its level as white pips along its lower edge (as a tile
// its lives): the showcase's grill on (7,3) stands at its first level; hit
// there, it gives up its steak and, once its damage clip has played on its
// skeleton, stands at the fifth again.
TEST_F(ObstaclesDrawn, TheGrillShowsItsLevel) {
  MatchTowerGrill* grill = Unit<MatchTowerGrill>();
  ASSERT_NE(grill, nullptr);
  ASSERT_EQ(grill->LevelIndex(), 0);
  const auto* anim = grill->GetGameObject().GetComponent<MatchTowerGrillAnimController>();
  ASSERT_NE(anim, nullptr);
  ASSERT_NE(anim->SkelAnim(), nullptr) << "the grill plays on a skeleton";
  ASSERT_NE(anim->SkelAnim()->GetSkeleton(), nullptr);
  EXPECT_EQ(anim->SkelAnim()->GetSkeleton()->Skin(), "life_1");
  Expect({
      {7.36f, 3.36f, kWhite, true, "the pip of the first level"},
      {7.36f, 3.2f, kWhite, false, "no second pip at the first level"},
      {7.36f, 2.72f, kWhite, false, "no fifth pip at the first level"},
  });
  std::string error;
  EXPECT_TRUE(backend->SavePng(::testing::TempDir() + "grill_level_1.png", &error)) << error;
  grill->Ready();
  grill->TakeDamage(MatchDMG::GEN().Generate(MatchDamageType::HIT));
  EXPECT_EQ(grill->LevelIndex(), 4);
  Wait(0.5);
  ASSERT_NE(anim->SkelAnim()->GetSkeleton(), nullptr);
  EXPECT_EQ(anim->SkelAnim()->GetSkeleton()->Skin(), "life_5");
  Redraw();
  Expect({
      {7.36f, 3.36f, kWhite, true, "the first pip of the fifth level"},
      {7.36f, 3.2f, kWhite, true, "its second pip"},
      {7.36f, 2.72f, kWhite, true, "its fifth pip"},
      {6.9f, 2.8f, kGrillBrick, true, "the grill's body is still drawn"},
  });
  EXPECT_TRUE(backend->SavePng(::testing::TempDir() + "grill_level_5.png", &error)) << error;
}

// The extension tower on (5,6) writes the turns left until it fires (three)
// in dark figures over the middle of its grey body, and the figure follows
// the count.
TEST_F(ObstaclesDrawn, TheExtensionTowerShowsTheTurnsLeft) {
  MatchTowerExtension* tower = Unit<MatchTowerExtension>();
  ASSERT_NE(tower, nullptr);
  const auto* anim = tower->GetGameObject().GetComponent<MatchTowerAnimController>();
  ASSERT_NE(anim, nullptr);
  ASSERT_NE(anim->m_countText.Get(), nullptr) << "the tower carries its count";
  EXPECT_EQ(anim->m_countText.Get()->GetText(), "3");
  EXPECT_EQ(tower->TurnText(), "3");
  constexpr Rgb kFigure{41, 41, 48};
  int dark = 0;
  for (float row = 4.8f; row <= 5.2f; row += 0.02f) {
    for (float col = 5.8f; col <= 6.2f; col += 0.02f) dark += Near(At(row, col), kFigure) ? 1 : 0;
  }
  EXPECT_GT(dark, 20) << "the figure is drawn over the tower";
  tower->OnTurn();
  EXPECT_EQ(anim->m_countText.Get()->GetText(), tower->TurnText());
  EXPECT_EQ(tower->TurnText(), "2");
  std::string error;
  EXPECT_TRUE(backend->SavePng(::testing::TempDir() + "extension_tower_count.png", &error)) << error;
}

// The board's fixtures on the game's stage: a barrier template builds its
// barrier, which plays its break and goes; holes face their direction; a
// wormhole of a stacked board takes its rows into its own board.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "match/logic/match_hole_templates.h"
#include "match/units/pomelo_fixtures.h"
#include "match_engine/flow/stage/damage_manager.h"
#include "platform/anim/skeleton_data.h"
#include "tests/match/logic/pomelo_stage_kit.h"

using pomelo_stage::CPomeloStage;

namespace {

platform::SkeletonData::Ptr BarrierSkeleton() {
  // No blending and a break of 0.5 s, the time the test expects between the break and the
  // barrier's end.
  const nlohmann::json doc = nlohmann::json::parse(R"({
    "name": "barrier", "defaultMix": 0.0, "skins": ["default"],
    "animations": [{"name": "Barrier/idle", "duration": 1.0}, {"name": "Barrier/break", "duration": 0.5}]})");
  return platform::SkeletonData::Read(doc, "barrier");
}

// Brings the stage to a settled board on which fixtures can be built. The barrier and wormhole
// tests add a template object to the scene and step frames until the built object turns up among
// the scene's roots, because a template builds during a later frame and not when it is added. From
// there they read positions and flags, and the barrier tests also hit the cells beside the wall.
class BoardFixtures : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.Open());
    ASSERT_GE(s.StepUntilPlaying(), 0);
    ASSERT_GE(s.StepUntilSettled(), 0);
  }
  CPomeloStage s;
};

TEST_F(BoardFixtures, ABarrierTemplateBuildsABarrierThatPlaysItsBreakAndThenGoes) {
  platform::GameObject& holder = s.world.CreateObject("BarrierTemplate");
  auto& tmpl = s.world.AddComponent<MatchBarrierTemplate>(holder);
  tmpl.m_point = {4, 4};
  tmpl.m_type = BarrierType::HORI;
  // The template destroys itself after building, so the later check goes through a Ref, which then
  // reads null; tmpl must not be used after the loop.
  const platform::Ref<MatchBarrierTemplate> tmplRef(&tmpl);
  PomeloBarrier* barrier = nullptr;
  for (int i = 0; i < 30 && barrier == nullptr; ++i) {
    s.runtime.Step(1);
    for (platform::GameObject* root : s.world.RootObjects(s.world.ActiveScene())) {
      // The template has no parent, so the barrier appears among the roots. IsPlaced passes over
      // one that exists but is not on the board yet.
      if (auto* b = root->GetComponent<PomeloBarrier>(); b != nullptr && b->IsPlaced()) barrier = b;
    }
  }
  ASSERT_NE(barrier, nullptr) << "built once the barrier control was ready";
  EXPECT_EQ(tmplRef.Get(), nullptr) << "the template removed itself";
  EXPECT_EQ(barrier->GetGameObject().Parent(), nullptr) << "a template without a parent leaves it at the root";
  EXPECT_EQ(barrier->GetGameObject().WorldPosition(), s.logic->PointToWorld(CPoint{4, 4}, 0.0f));
  // A HORI barrier at (4,4) lies on the edge between rows 4 and 5, so it is recorded twice: south
  // of (4,4) and north of (5,4).
  EXPECT_TRUE(HasAny(s.board->Item(4, 4)->BarrierFlags(), CardinalDirectionBit::SOUTH));
  EXPECT_TRUE(HasAny(s.board->Item(5, 4)->BarrierFlags(), CardinalDirectionBit::NORTH));

  auto& skel = s.world.AddComponent<platform::SkeletonAnimation>(barrier->GetGameObject());
  skel.SetSkeletonData(BarrierSkeleton());
  skel.Initialize(true);
  barrier->SetSkeletonAnim(&skel);
  // Set up last, after the barrier has its new skeleton, so that the break plays the 0.5 s clip
  // above.
  barrier->AnimPlayer()->Initialize(*barrier);

  // One damage event reaching the wall from both of its cells breaks it.
  const CDamageInfoPtr dmg = MatchDMG::GEN().Generate(MatchDamageType::HIT);
  MatchDamageManager::Ext()->Hit(0.0f, s.board->Item(4, 4), dmg);
  MatchDamageManager::Ext()->Hit(0.0f, s.board->Item(5, 4), dmg);
  const platform::Ref<PomeloBarrier> kept(barrier);
  int frames = 0;
  while (barrier->IsPlaced() && frames++ < 10) s.runtime.Step(1);
  ASSERT_FALSE(barrier->IsPlaced());
  // The cell's flag is already gone here, while the object lives on to play its clip.
  EXPECT_FALSE(HasAny(s.board->Item(4, 4)->BarrierFlags(), CardinalDirectionBit::SOUTH));
  platform::TrackEntryPtr track = skel.GetAnimationState()->GetCurrent(0);
  ASSERT_TRUE(track);
  EXPECT_EQ(track->AnimationName(), "Barrier/break");
  const double brokeAt = platform::Time::GameTime();
  while (kept.Get() != nullptr && frames++ < 120) s.runtime.Step(1);
  EXPECT_EQ(kept.Get(), nullptr);
  EXPECT_NEAR(platform::Time::GameTime() - brokeAt, 0.5, 2.5 / 60.0) << "destroyed once the break has played";
}

// The shipped barrier names its skeleton data by address: built from its
// template it plays its idle, then its break, with nothing set in code.
TEST_F(BoardFixtures, TheShippedBarrierCarriesItsSkeletonAndPlaysItsBreak) {
  platform::GameObject& holder = s.world.CreateObject("BarrierTemplate");
  auto& tmpl = s.world.AddComponent<MatchBarrierTemplate>(holder);
  tmpl.m_point = {4, 4};
  tmpl.m_type = BarrierType::HORI;
  PomeloBarrier* barrier = nullptr;
  for (int i = 0; i < 30 && barrier == nullptr; ++i) {
    s.runtime.Step(1);
    for (platform::GameObject* root : s.world.RootObjects(s.world.ActiveScene())) {
      if (auto* b = root->GetComponent<PomeloBarrier>(); b != nullptr && b->IsPlaced()) barrier = b;
    }
  }
  ASSERT_NE(barrier, nullptr);
  platform::SkeletonAnimation* skel = barrier->SkelAnim();
  ASSERT_NE(skel, nullptr) << "the template links its skeleton";
  ASSERT_TRUE(skel->IsValid()) << "its data came from the catalogue";
  s.runtime.Step(1);  // the idle is queued after an empty entry
  platform::TrackEntryPtr idle = skel->GetAnimationState()->GetCurrent(0);
  ASSERT_TRUE(idle);
  EXPECT_EQ(idle->AnimationName(), "Barrier/idle");

  const CDamageInfoPtr dmg = MatchDMG::GEN().Generate(MatchDamageType::HIT);
  MatchDamageManager::Ext()->Hit(0.0f, s.board->Item(4, 4), dmg);
  MatchDamageManager::Ext()->Hit(0.0f, s.board->Item(5, 4), dmg);
  const platform::Ref<PomeloBarrier> kept(barrier);
  int frames = 0;
  while (barrier->IsPlaced() && frames++ < 10) s.runtime.Step(1);
  ASSERT_FALSE(barrier->IsPlaced());
  platform::TrackEntryPtr track = skel->GetAnimationState()->GetCurrent(0);
  ASSERT_TRUE(track);
  EXPECT_EQ(track->AnimationName(), "Barrier/break");
  const double brokeAt = platform::Time::GameTime();
  while (kept.Get() != nullptr && frames++ < 120) s.runtime.Step(1);
  EXPECT_EQ(kept.Get(), nullptr);
  // This 0.5 s rests on the shipped break clip and not on BarrierSkeleton, so changing that
  // asset's length can fail the check.
  EXPECT_NEAR(platform::Time::GameTime() - brokeAt, 0.5, 2.5 / 60.0) << "destroyed once the break has played";
}

TEST_F(BoardFixtures, ABlackHoleTurnsItsSkeletonToFaceItsDirection) {
  struct Case {
    CardinalDirection dir;
    float degrees;
  };
  // South is the unturned pose; from there the angle grows by 90 degrees through west, north and
  // east.
  const Case cases[] = {{CardinalDirection::NORTH, 180.0f}, {CardinalDirection::WEST, 90.0f},
                        {CardinalDirection::SOUTH, 0.0f}, {CardinalDirection::EAST, 270.0f}};
  for (const Case& c : cases) {
    platform::GameObject& hole = s.world.CreateObject("Hole");
    platform::GameObject& pivot = s.world.CreateObject("Pivot");
    platform::GameObject& body = s.world.CreateObject("Body");
    // The turn is read from the pivot, the body's parent, so the chain of hole, pivot and body has
    // to be in place before Init.
    s.world.SetParent(pivot, &hole, false);
    s.world.SetParent(body, &pivot, false);
    auto& comp = s.world.AddComponent<PomeloBlackHole>(hole);
    comp.m_skeletonAnim = &s.world.AddComponent<platform::SkeletonAnimation>(body);
    comp.Init({2, 2}, c.dir, CBlackHoleBlockMask());
    const glm::quat expected = glm::angleAxis(glm::radians(c.degrees), glm::vec3(0.0f, 1.0f, 0.0f));
    // q and -q are the same rotation, so the sign of the dot product is dropped. For 270 degrees
    // the expected w is cos 135 = -0.71, while a turn of -90 has w 0.71: the dot is -1, yet the
    // facing is the same.
    EXPECT_NEAR(std::abs(glm::dot(pivot.GetTransform().localRotation, expected)), 1.0f, 1e-5f) << c.degrees;
    s.world.Destroy(hole);
  }
}

TEST_F(BoardFixtures, AWormholeTemplateBuildsBothEndsAtTheirCells) {
  platform::GameObject& holder = s.world.CreateObject("WormholeTemplate");
  auto& tmpl = s.world.AddComponent<MatchWormholeTemplate>(holder);
  // The two ends differ in both row and column, so swapped ends or a mixed-up row and column would
  // show.
  tmpl.m_blackHolePoint = {8, 2};
  tmpl.m_whiteHolePoint = {0, 6};
  PomeloWormhole* worm = nullptr;
  for (int i = 0; i < 30 && worm == nullptr; ++i) {
    s.runtime.Step(1);
    for (platform::GameObject* root : s.world.RootObjects(s.world.ActiveScene())) {
      if (auto* w = root->GetComponent<PomeloWormhole>()) worm = w;
    }
  }
  ASSERT_NE(worm, nullptr);
  EXPECT_TRUE(worm->GetGameObject().ActiveSelf());
  EXPECT_EQ(worm->BlackHolePoint().ToString(), (CPoint{8, 2}).ToString());
  EXPECT_EQ(worm->WhiteHolePoint().ToString(), (CPoint{0, 6}).ToString());
  const auto white = worm->GetGameObject().GetComponentsInChildren<PomeloWhiteHole>();
  ASSERT_EQ(white.size(), 1u) << "the white hole hangs under the wormhole";
  EXPECT_EQ(white[0]->GetGameObject().WorldPosition(), s.logic->PointToWorld(CPoint{0, 6}, 0.0f));
}

TEST(WormholeRows, AStackedBoardsRowIsTakenIntoItsOwnBoard) {
  struct Case {
    int row, startRow, turnOnRowSize, expected;
  };
  // The expected rows follow (row - startRow) % (turnOnRowSize + 1). Row 21 with start 10 and size
  // 8 gives 11 % 9 = 2, row 19 gives 9 % 9 = 0, and row 30 with start 0 and size 9 gives 30 % 10 =
  // 0. A row before the start stays negative, as a C++ remainder takes the dividend's sign: -5 % 9
  // = -5.
  const Case cases[] = {{21, 10, 8, 2}, {10, 10, 8, 0}, {19, 10, 8, 0}, {5, 10, 8, -5}, {30, 0, 9, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(MatchWormholeTemplate::MilepostRow(c.row, c.startRow, c.turnOnRowSize), c.expected) << c.row;
  }
}

}  // namespace

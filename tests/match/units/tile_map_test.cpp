// The tile manager draws each tile with the rule tile of its kind and
// lives left, erases it when it goes, spreads a kind through the member in
// slot 0 of its container only, and match rule tiles join their siblings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "units_kit.h"

namespace {

using L = MatchUnitLayer;
using T = MatchTileType;
using units_kit::CUnitsStage;

// Places tiles through the units kit, then compares the name of the rule tile drawn in a cell with
// the tile object the stage holds there. The names asserted read as kind, then skin: tile_5_2 is
// kind 5 showing its second skin. The fixture's stage stays null until Make runs, so a test calls
// Make before anything else, passing options when it needs skins other than the default. The
// sibling test at the end needs no stage and asks RuleMatch directly on rule tiles made in a bare
// world.
class TileMapTest : public ::testing::Test {
 protected:
  void Make(const units_kit::Options& options = {}) {
    stage = std::make_unique<CUnitsStage>(options);
    ASSERT_TRUE(stage->Play());
  }
  std::unique_ptr<CUnitsStage> stage;
};

TEST_F(TileMapTest, ASuperTileShowsTheSkinOfItsLivesAndTheLastOneBeyondThem) {
  units_kit::Options options;
  // Two skins for a tile that gets three lives bring out the upper limit: 3 lives show skin min(3,
  // 2) = 2, and 1 life shows skin 1.
  options.skins = {{static_cast<int>(T::SUPER_BUBBLE), 2}};
  Make(options);
  stage->Fill({"01201", "12012", "20120", "01201", "12012"});
  stage->Tile(CPoint(2, 2), T::SUPER_BUBBLE, 3);
  // The drawn skin follows the 1 and not the 3 passed after it, which would have come out as
  // tile_3_2.
  stage->Tile(CPoint(0, 4), T::SUPER_BUBBLE, 1, 3);
  EXPECT_EQ(stage->Drawn(CPoint(2, 2), L::PLAYGROUND), "tile_3_2") << "3 lives, 2 skins: the last skin";
  EXPECT_EQ(stage->Drawn(CPoint(0, 4), L::PLAYGROUND), "tile_3_1");
  // The filled cells add nothing to this tilemap, so the count is exactly the two super tiles.
  EXPECT_EQ(stage->tiles->Tilemap(L::PLAYGROUND)->TileCount(), 2u);
}

TEST_F(TileMapTest, ATileIsRedrawnAfterALostLifeAndErasedWhenItDies) {
  Make();
  stage->Fill({"01201", "12012", "20120", "01201", "12012"});
  auto* cover = stage->Tile<MatchTileSuperCover>(CPoint(1, 1), T::SUPER_COVER, 2);
  // A second cover that is never hit, so a redraw or an erase reaching beyond the hit cell would
  // show.
  stage->Tile(CPoint(3, 3), T::SUPER_COVER, 3);
  stage->runtime.Step(2);
  EXPECT_EQ(stage->Drawn(CPoint(1, 1), L::SKY), "tile_5_2");

  // No frame is stepped between the hit and the checks: the life drops from 2 to 1 and the cell is
  // redrawn within the hit itself.
  stage->Hit(CPoint(1, 1));
  EXPECT_EQ(cover->Life(), 1);
  EXPECT_EQ(stage->Drawn(CPoint(1, 1), L::SKY), "tile_5_1");
  EXPECT_EQ(stage->Drawn(CPoint(3, 3), L::SKY), "tile_5_3") << "other cells untouched";

  stage->runtime.Step(1);
  stage->Hit(CPoint(1, 1));
  // The second hit takes the last life. The tile gets 60 frames to go, after which the tilemap
  // cell (an empty name) and the board's own slot must both be clear.
  stage->runtime.Step(60);
  EXPECT_EQ(stage->Drawn(CPoint(1, 1), L::SKY), "");
  EXPECT_EQ(stage->TileAt(CPoint(1, 1), L::SKY), nullptr);
  EXPECT_EQ(stage->Drawn(CPoint(3, 3), L::SKY), "tile_5_3");
}

TEST_F(TileMapTest, AKindWithoutRuleTilesIsRefusedWithOneLineAndDrawsNothing) {
  units_kit::Options options;
  options.skins = {};
  Make(options);
  // Capturing starts after Make, so lines logged while the stage was built do not count towards
  // the single one expected.
  LogCapture log;
  stage->Fill({"01201", "12012", "20120", "01201", "12012"});
  stage->Tile(CPoint(2, 2), T::HONEY);
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("has no rule tiles"), std::string::npos) << log.errors[0];
  EXPECT_EQ(stage->tiles->Tilemap(L::UNDERGROUND)->TileCount(), 0u);
}

TEST_F(TileMapTest, SpreadingOnceAsksOnlyTheMemberInSlotZero) {
  Make();
  EXPECT_FALSE(stage->tiles->DoCoverExpand()) << "no cover: nothing to ask";
  stage->Fill({"01201", "12012", "20120", "01201", "12012"});
  // The order of placing decides the slots: A takes slot 0, and B and C come after it.
  auto* a = stage->Tile<MatchTileCover>(CPoint(0, 0), T::COVER);
  auto* b = stage->Tile<MatchTileCover>(CPoint(0, 4), T::COVER);
  auto* c = stage->Tile<MatchTileCover>(CPoint(4, 4), T::COVER);
  auto& covers = stage->tiles->CoverOutlines();
  ASSERT_EQ(covers.Count(), 3);
  EXPECT_EQ(covers[0].Tile(), a);

  EXPECT_TRUE(stage->tiles->DoCoverExpand());
  EXPECT_NE(stage->TileAt(CPoint(0, 1), L::SKY), nullptr) << "A's first open side is east (north is off the board)";
  // This is the cell north of C, and the next one checked is south of B. Both staying empty shows
  // that the spread did not come from the other members.
  EXPECT_EQ(stage->TileAt(CPoint(3, 4), L::SKY), nullptr);
  EXPECT_EQ(stage->TileAt(CPoint(1, 4), L::SKY), nullptr);

  // Removing A must not shift the rest down, which would put B in slot 0. The last member is moved
  // into the gap instead, so the order of the container changes with a removal.
  a->Vanish();
  ASSERT_GE(covers.Count(), 1);
  EXPECT_NE(covers[0].Tile(), b);
  EXPECT_EQ(covers[0].Tile(), covers.ToReadOnly()[0].Tile());
  // Either answer is accepted: the cover just spread to (0, 1) if it joined the container behind
  // C, otherwise C.
  const MatchTile* first = covers[0].Tile();
  EXPECT_TRUE(first == c || first == stage->TileAt(CPoint(0, 1), L::SKY)) << "the last member moved into slot 0";
}

TEST(MatchRuleTileTest, SameTileAndSiblingRules) {
  platform::Runtime runtime{platform::RuntimeOptions{}};
  platform::World& world = runtime.GetWorld();
  auto make = [&world](MatchRuleTile::SiblingKind kind) {
    auto& tile = world.AddComponent<MatchRuleTile>(world.CreateObject("rule"));
    tile.m_SiblingKind = kind;
    return &tile;
  };
  using K = MatchRuleTile::SiblingKind;
  // Two separate assets of a kind are needed to tell "the same asset" from "a sibling": without a
  // sibling kind only the very same asset matches.
  MatchRuleTile* plain = make(K::NO_SIBLING);
  MatchRuleTile* plainOther = make(K::NO_SIBLING);
  MatchRuleTile* two = make(K::TYPE_2);
  MatchRuleTile* twoOther = make(K::TYPE_2);
  MatchRuleTile* three = make(K::TYPE_3);
  // A tile of the base class carries no sibling kind, so it can match a MatchRuleTile neither by
  // identity nor as a sibling.
  platform::RuleTile* foreign = &world.AddComponent<platform::RuleTile>(world.CreateObject("plain"));

  constexpr int kThis = CMatchSiblingNeighbor::ThisAndSibling;
  constexpr int kNot = CMatchSiblingNeighbor::NoThisAndNoSibling;
  struct Case {
    const char* name;
    const MatchRuleTile* tile;
    int neighbor;
    const platform::RuleTile* other;
    bool expected;
  };
  // The two conditions are opposites: TYPE_2 beside another TYPE_2 passes kThis and fails kNot,
  // while beside TYPE_3 it fails kThis and passes kNot. A null neighbour is an empty cell and
  // counts as not-this.
  const std::vector<Case> cases{
      {"no sibling: the same asset", plain, kThis, plain, true},
      {"no sibling: another asset", plain, kThis, plainOther, false},
      {"no sibling: an empty cell is not this", plain, kNot, nullptr, true},
      {"TYPE_2 accepts another TYPE_2", two, kThis, twoOther, true},
      {"TYPE_2 is accepted back", twoOther, kThis, two, true},
      {"TYPE_2 refuses TYPE_3 as this", two, kThis, three, false},
      {"TYPE_2 and TYPE_3 satisfy not-this", two, kNot, three, true},
      {"TYPE_3 and TYPE_2 satisfy not-this", three, kNot, two, true},
      {"a sibling is not not-this", two, kNot, twoOther, false},
      {"a plain rule tile is no sibling", two, kThis, foreign, false},
      {"an empty cell is no sibling", two, kThis, nullptr, false},
      {"other conditions always hold", three, 0, nullptr, true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.tile->RuleMatch(c.neighbor, c.other), c.expected) << c.name;
}

}  // namespace

// The unit builder's dispatch and refusals, and the stage templates that
// build their unit when the stage sets them up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "match_engine/board/unit_templates.h"

namespace {

class UnitBuilderTest : public UnitTest {
 protected:
  // The stage root is added first, then the builder on the same object. The world creates the
  // component; the fixture just keeps a pointer to it.
  void SetUp() override {
    UnitTest::SetUp();
    platform::GameObject& stage = world.CreateObject("Stage");
    world.AddComponent<BoardStageRoot>(stage);
    builder = &world.AddComponent<RecordingBuilder>(stage);
  }

  RecordingBuilder* builder = nullptr;
};

TEST_F(UnitBuilderTest, BuildDispatchesByKindAndRefusesBadRequests) {
  const auto tile =
      std::make_shared<CSpawnUnitInfo>(MatchUnitLayer::UNDERGROUND, MatchUnitKind::TILE, 5, SpawnUnitFlag::NONE);
  // The recording builder returns null for an accepted request as well, so the result cannot tell
  // success from refusal. The record and the log do.
  EXPECT_EQ(builder->Build(CPoint(2, 3), tile, true), nullptr);
  EXPECT_EQ(builder->built, std::vector<std::string>{"Row[2],Col[3] forced type 5"});

  struct Refusal {
    CPoint point;
    std::shared_ptr<CSpawnUnitInfo> info;
    const char* verdict;
  };
  const auto none = std::make_shared<CSpawnUnitInfo>();
  // Kind 42 is a value with no name in the enum, so it has no build routine to go to, and the log
  // prints it as a number.
  const auto foreign = std::make_shared<CSpawnUnitInfo>(MatchUnitLayer::PLAYGROUND, static_cast<MatchUnitKind>(42), 0,
                                                        SpawnUnitFlag::NONE);
  // The first case has both a bad point and a null info; its verdict shows that the point is
  // checked first.
  for (const Refusal& r :
       {Refusal{CPoint::Invalid, nullptr, "Invalid Point"}, Refusal{CPoint(1, 1), nullptr, "Invalid Info"},
        Refusal{CPoint(1, 1), none, "Invalid Info"}, Refusal{CPoint(1, 1), foreign, "Invalid Info"}}) {
    log.Clear();
    EXPECT_EQ(builder->Build(r.point, r.info, false), nullptr);
    EXPECT_EQ(log.ErrorCount(), 1) << r.verdict;
    EXPECT_TRUE(log.Contains(std::string("): ") + r.verdict)) << r.verdict;
  }
  // The log was last cleared before the final case, so it still holds the line for the unnamed
  // kind.
  EXPECT_TRUE(log.Contains(".Build(Row[1],Col[1],SpawnUnit[PLAYGROUND,42,0,NONE],False): Invalid Info"));
  // Still the one entry from the accepted tile: none of the refused requests reached a build
  // routine.
  EXPECT_EQ(builder->built.size(), 1u);
}

TEST_F(UnitBuilderTest, SpawnInfosDescribeThemselves) {
  const CSpawnUnitInfo info(MatchUnitLayer::SKY, MatchUnitKind::PROP, 3,
                            SpawnUnitFlag::AUTO_ACTION | SpawnUnitFlag::DEPLOY);
  EXPECT_EQ(info.ToString(), "SpawnUnit[SKY,PROP,3,AUTO_ACTION, DEPLOY]");
  EXPECT_EQ(info.SpawnLayerBit(), MatchUnitLayerBit::SKY);
  // The enum can hold a number that names no layer, so the conversion must answer NONE instead of
  // deriving a bit from 7.
  const CSpawnUnitInfo odd(static_cast<MatchUnitLayer>(7), MatchUnitKind::TILE, 0, SpawnUnitFlag::NONE);
  EXPECT_EQ(odd.SpawnLayerBit(), MatchUnitLayerBit::NONE) << "a layer from data outside the three names no slot";
}

// Records which build routine its kind starts.
class KindTemplate : public MatchUnitTemplateBase {
 public:
  // Borrowed from the test and null until it is set, so it must be assigned before the runtime
  // step that starts the routines.
  std::vector<std::string>* started = nullptr;

 protected:
  platform::Routine co_buildBrick() override { return note("brick"); }
  platform::Routine co_buildSkill() override { return note("skill"); }
  platform::Routine co_buildTile() override { return note("tile"); }
  platform::Routine co_buildProp() override { return note("prop"); }
  platform::Routine co_buildSingle() override { return note("single"); }
  platform::Routine co_buildTower() override { return note("tower"); }

 private:
  // The co_return makes this a coroutine, so the entry is added when its body runs. The names
  // passed in are string literals, which remain valid even if that happens later.
  platform::Routine note(const char* what) {
    started->push_back(what);
    co_return;
  }
};

TEST_F(UnitBuilderTest, TemplatesStartTheRoutineOfTheirKindWhenSetUp) {
  std::vector<std::string> started;
  for (const MatchUnitKind kind :
       {MatchUnitKind::BRICK, MatchUnitKind::SKILL, MatchUnitKind::SINGLE, MatchUnitKind::TILE, MatchUnitKind::PROP,
        MatchUnitKind::TOWER, MatchUnitKind::POINT, MatchUnitKind::FUSION, MatchUnitKind::NONE}) {
    auto& unitTemplate = world.AddComponent<KindTemplate>(world.CreateObject("Template"));
    // The kind is set after the component is added and still takes effect, because the routine is
    // chosen when the runtime steps.
    unitTemplate.Kind = kind;
    unitTemplate.started = &started;
  }
  // One step sets up all nine templates. The record follows the order of creation, which is why
  // single comes before tile.
  runtime.Step(1);
  EXPECT_EQ(started, (std::vector<std::string>{"brick", "skill", "single", "tile", "prop", "tower"}))
      << "points, fusions and NONE build nothing";

  class TileInfo : public MatchTileTemplateInfoBase {
   public:
    int UnitType() const override { return 2; }
    MatchUnitLayer UnitLayer() const override { return MatchUnitLayer::UNDERGROUND; }
    std::string UnitTypeName() const override { return "GRASS"; }
  };
  // Life and hit points are not overridden by the class above, so both checks read the defaults of
  // the base.
  const auto& info = world.AddComponent<TileInfo>(world.CreateObject("Tile"));
  EXPECT_EQ(info.TileLife(), 1);
  EXPECT_EQ(info.TileMaxHP(), 1);
}

}  // namespace

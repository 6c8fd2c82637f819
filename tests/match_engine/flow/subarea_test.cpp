// Subareas (named point lists with bulk operations) and squads (tagged
// holders that reset their block makers).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "match_engine/flow/features/match_subarea.h"
#include "stage_fixture.h"

namespace {

using F = MatchGridFlag;

// A unit of any layer that records when it vanishes.
class VanishRecorder final : public MatchGridUnit {
 public:
  MatchGridFlag UnitMask() const override { return F::NONE; }
  // Layer 2 reports TILE and any other layer TOWER. The layer number, the layer flag and the alive
  // bit are all derived from m_layer as well, so it must be set before the unit goes onto the
  // board.
  MatchUnitKind UnitKind() const override { return m_layer == 2 ? MatchUnitKind::TILE : MatchUnitKind::TOWER; }
  MatchUnitKindBit UnitKindBit() const override { return KindBitOf(UnitKind()); }
  int UnitType() const override { return 0; }
  int UnitLayer() const override { return m_layer; }
  MatchGridFlag GridLayerBit() const override { return LayerFlagOf(m_layer); }
  MatchUnitLayerBit UnitAliveBit() const override { return AliveBitOf(m_layer); }
  MatchGoalKind GoalKind() const override { return kNoGoalKind; }
  int GoalHash() const override { return static_cast<int>(kNoGoalKind); }
  int HP() const override { return 1; }
  void OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& /*info*/) override {}
  // Notes the name first, then frees the cell if the unit stands on one. The object itself is not
  // destroyed here, but once its marking is cleared a later bulk vanish no longer finds it on the
  // board. The trace pointer is used unchecked, so it has to be set beforehand.
  void Vanish() override {
    trace->push_back(UnitName(this));
    if (HasGrid()) ClearMarking();
  }

  int m_layer = 1;
  std::vector<std::string>* trace = nullptr;
};

// Writes its object's name into a list owned by the test, so the list shows the order in which a
// squad reaches its makers. The pointer must be set before the first ResetLimit.
class CountingMaker final : public platform::Component, public IMatchBlockMaker {
 public:
  void ResetLimit() override { order->push_back(GetGameObject().Name()); }
  std::vector<std::string>* order = nullptr;
};

class SubareaTest : public StageTest {
 protected:
  void SetUp() override {
    MakeStage();
    ASSERT_NE(stage->board, nullptr);
  }

  // Layer and trace are filled in before DoInitialize and DisposeUnit, because the overrides above
  // answer from m_layer and its default of 1 would otherwise be used for each unit.
  VanishRecorder& Place(const CPoint& point, MatchUnitLayer layer, const std::string& name) {
    auto& unit = stage->world.AddComponent<VanishRecorder>(stage->world.CreateObject(name));
    unit.m_layer = static_cast<int>(layer);
    unit.trace = &trace;
    unit.DoInitialize();
    stage->board->DisposeUnit(point, &unit);
    return unit;
  }

  MatchSubarea& MakeSubarea(std::vector<CPoint> points) {
    auto& subarea = stage->world.AddComponent<MatchSubarea>(stage->world.CreateObject("Subarea"));
    subarea.m_points = std::move(points);
    return subarea;
  }

  std::vector<std::string> trace;
};

// A block stands on the board, so the empty trace also shows that a list without points does not
// stand for the whole board.
TEST_F(SubareaTest, AnEmptySubareaDoesNothing) {
  MatchSubarea& subarea = MakeSubarea({});
  Place(CPoint(0, 0), MatchUnitLayer::PLAYGROUND, "Block");
  subarea.VanishForBlockLayerUnit();
  subarea.VanishAllUnits();
  subarea.SetSkipON();
  EXPECT_EQ(subarea.Count(), 0);
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(SubareaTest, VanishingGoesPointByPointAndLayerByLayer) {
  MatchSubarea& subarea = MakeSubarea({CPoint(2, 2), CPoint(5, 5), CPoint(1, 1)});
  Place(CPoint(2, 2), MatchUnitLayer::UNDERGROUND, "Tile22");
  Place(CPoint(2, 2), MatchUnitLayer::PLAYGROUND, "Block22");
  Place(CPoint(2, 2), MatchUnitLayer::SKY, "Cover22");
  Place(CPoint(1, 1), MatchUnitLayer::UNDERGROUND, "Tile11");
  Place(CPoint(1, 1), MatchUnitLayer::PLAYGROUND, "Block11");
  EXPECT_EQ(subarea.Count(), 3);
  EXPECT_EQ(subarea.AsReadOnly()[1].ToString(), "Row[5],Col[5]");

  // Points are taken in list order, not sorted: (2, 2) comes before (1, 1). The empty (5, 5)
  // between them does not end the pass.
  subarea.VanishForBlockLayerUnit();
  EXPECT_EQ(trace, (std::vector<std::string>{"Block22", "Block11"})) << "the playground only; (5, 5) is empty";
  trace.clear();
  // Block11 has cleared its marking, so the playground layer of (1, 1) can take a new block while
  // Tile11 is still under it.
  Place(CPoint(1, 1), MatchUnitLayer::PLAYGROUND, "Again11");
  // Block22 went in the first call and is not reported again, which leaves two names for (2, 2)
  // and two for (1, 1).
  subarea.VanishAllUnits();
  EXPECT_EQ(trace, (std::vector<std::string>{"Cover22", "Tile22", "Again11", "Tile11"}))
      << "sky, playground, underground; the block vanishes before the tile under it";
}

TEST_F(SubareaTest, SkipMarksOnlyCellsOutsideTheWindow) {
  // This window leaves rows 7 and 8 outside, so (8, 0) and (7, 4) may be skipped while (3, 3) may
  // not.
  stage->logic->SetAvailableArea(CRect(0, 0, 9, 7));
  MatchSubarea& subarea = MakeSubarea({CPoint(8, 0), CPoint(3, 3), CPoint(7, 4)});
  // Drops whatever the setup logged, so that the single error counted below comes from SetSkipON.
  log.Clear();
  // The refused point is the middle one of three; (7, 4) after it is still marked, so a refusal
  // does not stop the loop.
  subarea.SetSkipON();
  EXPECT_TRUE(stage->board->Item(8, 0)->IsFlagON(F::SKIP));
  EXPECT_TRUE(stage->board->Item(7, 4)->IsFlagON(F::SKIP));
  EXPECT_TRUE(stage->board->Item(3, 3)->IsFlagOFF(F::SKIP));
  EXPECT_EQ(log.ErrorCount(), 1) << "a cell inside the window is refused";
}

TEST_F(SubareaTest, ASquadTagsItselfAndResetsItsBlockMakersLastFirst) {
  platform::World& world = stage->world;
  // The holder stays inactive until its makers hang under it. The tag is read after activation.
  platform::GameObject& holder = world.CreateInactiveObject("Squad1");
  auto& squad = world.AddComponent<MatchSquad>(holder);
  std::vector<std::string> order;
  for (const char* name : {"MakerA", "MakerB", "MakerC"}) {
    // Creation order gives the child order A, B, C, and the expected reset order is its exact
    // reverse.
    platform::GameObject& child = world.CreateObject(name, &holder);
    world.AddComponent<CountingMaker>(child).order = &order;
  }
  world.SetActive(holder, true);
  EXPECT_EQ(holder.Tag(), MatchSquad::kTag);
  squad.ResetLimitOfBlockMakers();
  EXPECT_EQ(order, (std::vector<std::string>{"MakerC", "MakerB", "MakerA"}));

  platform::GameObject& empty = world.CreateObject("Squad2");
  auto& bare = world.AddComponent<MatchSquad>(empty);
  bare.ResetLimitOfBlockMakers();
  EXPECT_EQ(order.size(), 3u) << "a squad without makers changes nothing";

  // Holds the first maker through a Ref, which can be asked whether the object is gone; a plain
  // pointer would dangle after the squad vanishes. The question is put after one step of the
  // runtime.
  const platform::Ref<platform::GameObject> child(holder.Child(0));
  squad.Vanish();
  stage->runtime.Step(1);
  EXPECT_TRUE(child.IsNull()) << "everything under the squad goes with it";
}

}  // namespace

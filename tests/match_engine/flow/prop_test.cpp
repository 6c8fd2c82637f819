// Props lose a life per hit their rules count: a skill's hit on their own
// cell, or a brick or skill broken next to them (not across a barrier, not
// under a sky unit, not twice for a hit announced on their own cell). The
// last life plays the break; 0.25 s later the prop is counted, leaves the
// board and releases the unit it holds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "stage_fixture.h"
#include "unit_kit.h"

namespace {

using F = MatchGridFlag;
using H = MatchPropHitFlag;
using unit_kit::TestProp;

// Props are placed on a played stage and hit by hand. A break next to a prop is only announced to
// the cell's listeners, with no match being made, so each test decides the cell, the kind of break
// and the damage id for itself.
class PropTest : public StageTest {
 protected:
  void SetUp() override {
    MakeStage();
    __GOAL_::__Config({{}, {}, {}, {}, {false, true}});
    ASSERT_TRUE(stage->Play());
  }

  static std::shared_ptr<CPropSpawnInfo> Info(int life) {
    return std::make_shared<CPropSpawnInfo>(1, SpawnUnitFlag::NONE, life);
  }
  // The spawn info carries the info of the brick inside, and is returned as the base type so that
  // it can be used wherever a plain prop's info can.
  static std::shared_ptr<CPropSpawnInfo> GlassBox(int life, int brickType) {
    return std::make_shared<CPropBrickGBSpawnInfo>(1, SpawnUnitFlag::NONE, life,
                                                   std::make_shared<CBrickSpawnInfo>(brickType, SpawnUnitFlag::NONE));
  }

  // A brick on `point` broken by `dmg` the way `type` says, as its cell
  // tells its playground listeners.
  void BreakNeighbour(const CPoint& point, MatchBrokenType type, const CDamageInfoPtr& dmg) {
    CGrid* cell = stage->board->Item(point);
    MatchGridUnit* unit = cell->Item(MatchUnitLayer::PLAYGROUND);
    // A unit already on the cell is reused, otherwise a brick of type 0 is built. Only the message
    // is sent; this helper does not take the unit off the board.
    if (unit == nullptr) unit = stage->BuildBrick(point, 0);
    cell->NotifyEvent(static_cast<int>(MatchUnitLayer::PLAYGROUND), CGridBrokenMsg(unit, type, dmg));
  }
  // Every call draws a new damage from the generator. A test that needs one event to reach several
  // cells has to keep the result and pass it on.
  static CDamageInfoPtr Match() { return MatchDMG::GEN().Generate(MatchDamageType::MATCH); }
  static CDamageInfoPtr Skill() { return MatchDMG::GEN().Generate(MatchDamageType::HIT); }

  int PropCount() const { return stage->db->Item(MatchGoalKind::PROP, 1); }
  const platform::SkeletonAnimation& Skeleton(const TestProp& prop) const {
    return *prop.GetGameObject().GetComponent<platform::SkeletonAnimation>();
  }
  // Gives an empty string when no clip is on the life layer, so a comparison with a clip name
  // fails instead of reading a missing entry.
  std::string LifeClip(const TestProp& prop) const {
    const auto entry = Skeleton(prop).GetAnimationState()->GetCurrent(MatchPropAnimControllerCore::LAYER_LIFE);
    return entry ? entry->AnimationName() : std::string();
  }
};

TEST_F(PropTest, ABigPropLosesALifePerNeighbouringMatchThenLeavesAndReleasesItsBrick) {
  TestProp* prop = unit_kit::BuildProp(*stage, CPoint(3, 3), GlassBox(2, 5), H::INDIRECT_MATCH, true);
  // Follows the object without keeping it alive and reads null once it is destroyed. The raw prop
  // pointer cannot tell, so it is not used after the loop below.
  const platform::Ref<platform::GameObject> object(&prop->GetGameObject());
  ASSERT_EQ(prop->FakeProps().size(), 3u);
  for (const CPoint& cell : {CPoint(3, 3), CPoint(3, 4), CPoint(4, 3), CPoint(4, 4)}) {
    EXPECT_TRUE(stage->board->Item(cell)->HasUnit(F::LAYER_PLAYGROUND)) << cell.ToString();
    EXPECT_TRUE(stage->board->Item(cell)->IsClosedPipeline()) << "blocks do not flow through a prop";
  }
  EXPECT_EQ(stage->db->PropTable()[1].Count(), 4) << "one entry per covered cell";
  EXPECT_EQ(PropCount(), 1);

  // Row 5 touches the prop's lower right cell and not the cell it was built on. A break next to
  // any covered cell has to reach the owner, which alone holds the lives.
  BreakNeighbour(CPoint(5, 4), MatchBrokenType::MATCH, Match());
  EXPECT_EQ(prop->HP(), 1);
  EXPECT_EQ(LifeClip(*prop), "damage_1");
  EXPECT_EQ(prop->hooks, std::vector<std::string>{"procTakeDamage"});

  BreakNeighbour(CPoint(3, 2), MatchBrokenType::MATCH, Match());
  EXPECT_EQ(prop->HP(), 0);
  EXPECT_TRUE(prop->IsDied());
  EXPECT_EQ(LifeClip(*prop), "break");
  EXPECT_EQ(stage->db->PropTable()[1].Count(), 0) << "a broken prop leaves the database at once";
  BreakNeighbour(CPoint(2, 3), MatchBrokenType::MATCH, Match());
  EXPECT_EQ(prop->HP(), 0) << "a dead prop takes no more";

  const double broke = platform::Time::GameTime();
  int frames = 0;
  while (object.Get() != nullptr && frames < 60) {
    // Set to true before every step, so finding it false afterwards means something reported the
    // board busy during that frame. It is checked only while the object still exists.
    __LOGIC_::InStabilization = true;
    stage->runtime.Step(1);
    ++frames;
    if (object.Get() != nullptr) {
      EXPECT_FALSE(__LOGIC_::InStabilization) << "a dying prop keeps the board busy";
    }
  }
  EXPECT_NEAR(platform::Time::GameTime() - broke, 0.25, 1.5 / 60.0);
  EXPECT_EQ(object.Get(), nullptr);
  // The prop's own cell is left out of this list because the released brick stands there by now.
  for (const CPoint& cell : {CPoint(3, 4), CPoint(4, 3), CPoint(4, 4)}) {
    EXPECT_FALSE(stage->board->Item(cell)->HasUnit(F::LAYER_PLAYGROUND)) << cell.ToString();
    EXPECT_FALSE(stage->board->Item(cell)->IsClosedPipeline());
  }
  TestBrick* released = stage->BrickAt(3, 3);
  ASSERT_NE(released, nullptr) << "the glass box releases its brick on its own cell";
  EXPECT_EQ(released->UnitType(), 5);
  // Taken together, the current count of 0 and the running sum of 1 mean that the prop is gone and
  // was counted towards the goal; the vanish test below expects a sum of 0 instead.
  EXPECT_EQ(PropCount(), 0);
  EXPECT_EQ(stage->db->GetRunningSum(MatchGoalKind::PROP, 1), 1);
  EXPECT_EQ(stage->mode->goals,
            (std::vector<std::pair<int, bool>>{{CGoalHashHelper::ToGoalHash(MatchGoalKind::PROP, 1), true}}));
}

TEST_F(PropTest, TwoNeighboursBrokenByOneMatchTakeTwoLives) {
  TestProp* prop = unit_kit::BuildProp(*stage, CPoint(3, 3), Info(4), H::INDIRECT_MATCH, true);
  // One damage, and so one id, is used for both breaks. Lives are taken per broken neighbour and
  // not per id: 4 - 2 = 2.
  const auto dmg = Match();
  BreakNeighbour(CPoint(2, 3), MatchBrokenType::MATCH, dmg);
  BreakNeighbour(CPoint(2, 4), MatchBrokenType::MATCH, dmg);
  EXPECT_EQ(prop->HP(), 2);
}

TEST_F(PropTest, AHitAnnouncedForThePropsOwnCellDoesNotAlsoHitItThroughANeighbour) {
  TestProp* prop = unit_kit::BuildProp(*stage, CPoint(3, 3), Info(3), H::ALL_HIT_MASK, true);
  const auto dmg = Skill();
  // Announcing the hit on a covered cell makes the prop remember its id. The break with the same
  // id next to it is then ignored (3 lives stay), while the hit itself still lands (2 left).
  CGridControl::PredictHit(stage->board->Item(4, 4), dmg);
  EXPECT_EQ(prop->PredictHP(), 2) << "every covered cell answers the owner's predicted lives";
  BreakNeighbour(CPoint(5, 4), MatchBrokenType::HIT, dmg);
  EXPECT_EQ(prop->HP(), 3);
  CGridControl::Hit(stage->board->Item(4, 4), dmg);
  EXPECT_EQ(prop->HP(), 2) << "the announced hit itself lands";
  // 70 frames are about 1.17 s, just past the second for which the id is kept. The same damage
  // object then counts as an indirect hit and leaves 1 life.
  stage->runtime.Step(70);
  BreakNeighbour(CPoint(5, 4), MatchBrokenType::HIT, dmg);
  EXPECT_EQ(prop->HP(), 1) << "the id is forgotten a second after it was announced";
}

TEST_F(PropTest, HitRulesDecideWhatCounts) {
  struct Case {
    const char* name;
    MatchPropHitFlag flags;
    MatchBrokenType broken;
    bool counts;
  };
  // Suicides and side effects of a match get through whatever flag is set; for plain matches and
  // hits the flag has to name the indirect kind.
  const Case cases[] = {
      {"direct only ignores a match next to it", H::DIRECT_SKILL, MatchBrokenType::MATCH, false},
      {"indirect match ignores a hit next to it", H::INDIRECT_MATCH, MatchBrokenType::HIT, false},
      {"indirect skill counts a hit next to it", H::INDIRECT_SKILL, MatchBrokenType::HIT, true},
      {"a suicide always counts", H::INDIRECT_SKILL, MatchBrokenType::SUICIDE, true},
      {"a side effect always counts", H::INDIRECT_MATCH, MatchBrokenType::SIDE_EFFECT_OF_MATCH, true},
  };
  // The props stand in row 1 at columns 0, 2, 4, 6 and 8. The free column between them keeps a
  // break under one prop from touching the next.
  int col = 0;
  for (const Case& c : cases) {
    TestProp* prop = unit_kit::BuildProp(*stage, CPoint(1, col), Info(3), c.flags);
    BreakNeighbour(CPoint(2, col), c.broken, c.broken == MatchBrokenType::MATCH ? Match() : Skill());
    EXPECT_EQ(prop->HP(), c.counts ? 2 : 3) << c.name;
    col += 2;
  }
}

TEST_F(PropTest, ASkillsHitOnItsCellTakesALifeOnlyWithTheDirectRule) {
  TestProp* direct = unit_kit::BuildProp(*stage, CPoint(1, 1), Info(5), H::DIRECT_SKILL);
  TestProp* indirect = unit_kit::BuildProp(*stage, CPoint(1, 4), Info(5), H::INDIRECT_MATCH);
  // The return value is the damage left over for whatever lies below: 0 when the prop has taken
  // it, 1 when it passes on untouched. The prop without the direct rule lets the skill's hit
  // through in the same way.
  EXPECT_EQ(direct->TakeDamage(Skill()), 0);
  EXPECT_EQ(direct->TakeDamage(Match()), 1) << "a match's damage passes on";
  EXPECT_EQ(indirect->TakeDamage(Skill()), 1);
  EXPECT_EQ(direct->HP(), 4);
  EXPECT_EQ(LifeClip(*direct), "damage_4") << "five lives hit once: the damage clip of going to four";
  // Half a second lets the damage clip finish, since the new skin is put on only after it.
  stage->runtime.Step(30);
  EXPECT_EQ(Skeleton(*direct).GetSkeleton()->Skin(), "life_4") << "then the skin of index 3";
}

TEST_F(PropTest, NoIndirectHitThroughABarrierOrUnderASkyUnit) {
  TestProp* walled = unit_kit::BuildProp(*stage, CPoint(1, 1), Info(3), H::INDIRECT_MATCH);
  // The barrier is on the north side of the neighbour, which is the edge it shares with the prop
  // in row 1.
  stage->board->Item(2, 1)->BarrierON(CardinalDirectionBit::NORTH);
  BreakNeighbour(CPoint(2, 1), MatchBrokenType::MATCH, Match());
  EXPECT_EQ(walled->HP(), 3);
  TestProp* covered = unit_kit::BuildProp(*stage, CPoint(1, 4), Info(3), H::INDIRECT_MATCH);
  stage->board->Item(1, 4)->NoEntryON();
  BreakNeighbour(CPoint(2, 4), MatchBrokenType::MATCH, Match());
  EXPECT_EQ(covered->HP(), 3);
  stage->board->Item(1, 4)->NoEntryOFF();
  // The same prop with the cover taken away loses a life, so it was the cover that stopped the
  // break before and not the prop's place or rules.
  BreakNeighbour(CPoint(1, 5), MatchBrokenType::MATCH, Match());
  EXPECT_EQ(covered->HP(), 2);
}

TEST_F(PropTest, SwitchingTheCellOffTakesAPropOutUntilItIsOnAgain) {
  TestProp* prop = unit_kit::BuildProp(*stage, CPoint(6, 6), Info(3), H::INDIRECT_MATCH);
  // Switching off takes the prop out of the goal count, the table and its neighbours' listeners,
  // but its lives are kept: it comes back with 3 and the next break leaves 2.
  stage->board->Item(6, 6)->TurnOFF(F::NONE);
  EXPECT_EQ(PropCount(), 0);
  EXPECT_EQ(stage->db->PropTable()[1].Count(), 0);
  BreakNeighbour(CPoint(6, 5), MatchBrokenType::MATCH, Match());
  EXPECT_EQ(prop->HP(), 3) << "no listeners while switched off";
  stage->board->Item(6, 6)->TurnON();
  EXPECT_EQ(PropCount(), 1);
  BreakNeighbour(CPoint(6, 5), MatchBrokenType::MATCH, Match());
  EXPECT_EQ(prop->HP(), 2);
}

TEST_F(PropTest, AVanishedPropCountsForNothingAndFreesItsCells) {
  TestProp* prop = unit_kit::BuildProp(*stage, CPoint(3, 3), Info(2), H::INDIRECT_MATCH, true);
  // Vanishing frees the cells as a break does but reports nothing: the running sum stays 0 and no
  // goal is announced. The later break next to a freed cell has to find no listener and log no
  // error.
  prop->Vanish();
  stage->runtime.Step(1);
  EXPECT_EQ(PropCount(), 0);
  EXPECT_EQ(stage->db->GetRunningSum(MatchGoalKind::PROP, 1), 0);
  EXPECT_TRUE(stage->mode->goals.empty());
  EXPECT_FALSE(stage->board->Item(4, 4)->HasUnit(F::LAYER_PLAYGROUND));
  BreakNeighbour(CPoint(5, 4), MatchBrokenType::MATCH, Match());
  EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace

namespace {

// The announced id suppresses the indirect hit as before, but once the
// generator has handed every id out again since the announcement the
// suppression is logged: the break may come from another damage event.
TEST_F(PropTest, AnAnnouncedIdReusedAfterTheGeneratorWrappedIsLogged) {
  TestProp* prop = unit_kit::BuildProp(*stage, CPoint(3, 3), Info(3), H::ALL_HIT_MASK);
  const auto announced = Skill();
  CGridControl::PredictHit(stage->board->Item(3, 3), announced);
  BreakNeighbour(CPoint(2, 3), MatchBrokenType::HIT, announced);
  EXPECT_EQ(prop->HP(), 3);
  EXPECT_EQ(log.Count("wrapped within the memory"), 0) << "the same event, no wrap";

  // 127 ids are drawn here and the next damage takes the 128th, which equals the announced one. No
  // frame is stepped in between, so the prop's memory of the id has not run out and the break is
  // still ignored, but now with a log line.
  for (int i = 0; i < 127; ++i) MatchDMG::GEN().GenerateID();
  const auto reused = Skill();
  ASSERT_EQ(reused->ID, announced->ID);
  BreakNeighbour(CPoint(3, 2), MatchBrokenType::HIT, reused);
  EXPECT_EQ(prop->HP(), 3) << "the id is still held";
  EXPECT_EQ(log.Count(".onIndirect(" + std::to_string(announced->ID) + "): damage id wrapped within the memory"), 1);

  // INVALID_ID is shared by all damages without an id. If the prop remembered it, one announcement
  // would block every other such damage, so it is not kept and the break takes a life.
  const auto unnumbered = std::make_shared<CDamageInfo>(MatchDamageType::HIT, CDamageInfo::INVALID_ID,
                                                        CDamageInfo::INVALID_ID, true);
  prop->PredictDamage(unnumbered);
  BreakNeighbour(CPoint(3, 4), MatchBrokenType::HIT, unnumbered);
  EXPECT_EQ(prop->HP(), 2) << "a damage without an id is never held";
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}

}  // namespace

// Ships on the authored ships board: a loop of four fairways (7, 3) ->
// (7, 4) -> (8, 4) -> (8, 3) -> (7, 3). After each turn the ship manager
// moves every running ship, with the block on it, one fairway on, with the
// player's input locked until it exits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ship_kit.h"
#include "stage_fixture.h"

namespace {

using F = MatchGridFlag;
using ship_kit::FairwaySpec;
using ship_kit::TestFairway;

// The order is the sailing order: PlaceRoute links each entry to the next and the last back to the
// first. After PlaceLoop, an index here also names the same fairway in route, so kLoop[2] is the
// cell of route[2].
const std::vector<CPoint> kLoop{CPoint(7, 3), CPoint(7, 4), CPoint(8, 4), CPoint(8, 3)};

// Tests follow one order: SetUp builds the stage, serves the template and adds the manager, then
// the fairways are placed and started, and only then does Play open the game. The animation and
// folder tests need no fairways and stop short of that.
class ShipTest : public StageTest {
 protected:
  void SetUp() override {
    StageOptions options;
    options.boardFile = "boards/ships_9x9.json";
    MakeStage(options);
    ASSERT_NE(stage->board, nullptr);
    // The template has to be in the catalogue before a fairway with a ship is started, because
    // TestFairway names its ship only by the address served here.
    ship_kit::ServeShipTemplate(stage->runtime);
    manager = ship_kit::PlaceManager(*stage);
  }

  // The loop with ships on the given cells of it; the fairways set up in
  // the order of `setupOrder` (indices into the loop), by default the loop's.
  void PlaceLoop(const std::vector<int>& shipsAt, std::vector<int> setupOrder = {0, 1, 2, 3}) {
    std::vector<FairwaySpec> specs;
    for (std::size_t i = 0; i < kLoop.size(); ++i) {
      FairwaySpec spec{kLoop[i]};
      // The flag is gathered over the whole list, so PlaceLoop({0, 1}) puts ships on (7, 3) and
      // (7, 4). An index listed twice still gives one ship, and an index outside 0 to 3 matches no
      // cell.
      for (const int at : shipsAt) spec.ship = spec.ship || at == static_cast<int>(i);
      specs.push_back(spec);
    }
    route = ship_kit::PlaceRoute(*stage, specs);
    std::vector<TestFairway*> ordered;
    // The fairways are already linked in loop order, so reordering them here changes only which
    // one is initialised and set up first, not where a ship sails. Each index must be a valid one
    // for route; a fairway left out of the list is never started.
    for (const int i : setupOrder) ordered.push_back(route[static_cast<std::size_t>(i)]);
    ship_kit::StartFairways(stage->world, ordered);
  }

  void Play() {
    ASSERT_TRUE(ship_kit::PlayWithOpening(*stage));
    ASSERT_GT(stage->StepUntilSettled(), 0);
  }

  CGrid* Cell(const CPoint& point) const { return stage->board->Item(point); }
  // Gives null when no ship is anchored on the cell, which includes a ship that has weighed anchor
  // and is still sailing towards it. The point itself must lie on the board.
  MatchShip* ShipAt(const CPoint& point) const { return dynamic_cast<MatchShip*>(Cell(point)->ShipAtAnchor()); }

  // One turn and the frames until the board is still again; whether input
  // stayed locked on every frame the manager moved ships, and until the
  // process exited.
  struct Turn {
    int movingFrames = 0;
    // Starts true and can only be turned false, so a turn in which nothing moved also leaves it
    // true. It means something only together with movingFrames above 0.
    bool lockedWhileMoving = true;
    bool shipsArrivedBeforeUnlock = true;
  };
  // Spends a turn and steps until the first frame that ends with input unlocked, giving up after
  // 200 frames. The lock has to be on by the end of the first frame, otherwise the loop ends there
  // with movingFrames at 0 or 1. The log is cleared first, so message counts read afterwards
  // belong to this turn.
  Turn PlayTurn() {
    Turn turn;
    log.Clear();
    stage->mode->ConsumeTurn();
    for (int frame = 0; frame < 200; ++frame) {
      stage->runtime.Step(1);
      // Looked at before the lock, so that a last frame with the manager still moving but input
      // already unlocked is counted and turns lockedWhileMoving false before the loop ends.
      if (manager->IsMoving()) {
        ++turn.movingFrames;
        turn.lockedWhileMoving = turn.lockedWhileMoving && __LOGIC_::LockUserInput.IsON();
      }
      if (__LOGIC_::LockUserInput.IsON()) continue;
      for (const TestFairway* fairway : route) {
        // A refused fairway has no grid, so this helper is for routes whose fairways were all
        // accepted.
        const MatchShip* ship = dynamic_cast<MatchShip*>(fairway->Grid()->ShipAtAnchor());
        if (ship != nullptr && ship->Movement()->IsMoving()) turn.shipsArrivedBeforeUnlock = false;
      }
      break;
    }
    return turn;
  }

  // Owned by the stage's world, like the fairways in route. A test that builds a new stage has to
  // set both again before using them.
  MatchShipManager* manager = nullptr;
  std::vector<TestFairway*> route;
};

TEST_F(ShipTest, ALoopOfFairwaysMovesShipAndPassengerOneFairwayAfterEachTurn) {
  PlaceLoop({0});
  Play();
  ASSERT_EQ(manager->ShipCount(), 1);
  EXPECT_TRUE(manager->IsRegistered());
  EXPECT_TRUE(stage->logic->TurnIntervalControl().IsListening());
  EXPECT_TRUE(stage->logic->TurnIntervalControl().IsGoing());
  MatchShip* ship = ShipAt(kLoop[0]);
  ASSERT_NE(ship, nullptr);
  EXPECT_TRUE(Cell(kLoop[0])->IsFlagOFF(F::NO_ENTRY_REF)) << "the ship's cell takes blocks";
  for (std::size_t i = 1; i < kLoop.size(); ++i) {
    EXPECT_TRUE(Cell(kLoop[i])->IsFlagON(F::NO_ENTRY_REF)) << kLoop[i].ToString();
    EXPECT_TRUE(Cell(kLoop[i])->IsFlagON(F::NO_TILE));
  }
  TestBrick* passenger = stage->BuildBrick(kLoop[0], 2);
  ASSERT_NE(passenger, nullptr);
  ASSERT_GT(stage->StepUntilSettled(), 0);

  // Four turns bring the ship and its passenger right round the loop. Comparing pointers each time
  // shows that the same ship and the same brick are moved, not replaced by new ones.
  for (std::size_t turnIndex = 1; turnIndex <= kLoop.size(); ++turnIndex) {
    const CPoint from = kLoop[(turnIndex - 1) % kLoop.size()];
    // The remainder closes the loop: turn 1 goes from kLoop[0] to kLoop[1], and turn 4 from
    // kLoop[3], (8, 3), to kLoop[4 % 4], which is (7, 3) again.
    const CPoint to = kLoop[turnIndex % kLoop.size()];
    const Turn turn = PlayTurn();
    EXPECT_GT(turn.movingFrames, 0) << "turn " << turnIndex;
    EXPECT_TRUE(turn.lockedWhileMoving) << "turn " << turnIndex;
    EXPECT_TRUE(turn.shipsArrivedBeforeUnlock) << "turn " << turnIndex;
    EXPECT_FALSE(__LOGIC_::LockUserInput.IsON());
    EXPECT_FALSE(manager->IsMoving()) << "exited";
    EXPECT_EQ(ShipAt(to), ship) << "turn " << turnIndex;
    EXPECT_EQ(ShipAt(from), nullptr) << "turn " << turnIndex;
    EXPECT_EQ(stage->BrickAt(to.m_row, to.m_col), passenger) << "turn " << turnIndex;
    EXPECT_EQ(stage->BrickAt(from.m_row, from.m_col), nullptr) << "turn " << turnIndex;
    EXPECT_TRUE(Cell(from)->IsFlagON(F::NO_ENTRY_REF)) << "the cell left behind refuses blocks again";
    EXPECT_TRUE(Cell(to)->IsFlagOFF(F::NO_ENTRY_REF));
    const glm::vec3 at = ship->GetGameObject().WorldPosition();
    const glm::vec3 expected = stage->logic->PointToWorld(to, MatchShip::WORLD_Y);
    EXPECT_NEAR(at.x, expected.x, 1e-4f);
    EXPECT_NEAR(at.y, expected.y, 1e-4f) << "risen back after sailing lower";
    EXPECT_NEAR(at.z, expected.z, 1e-4f);
    // PlayTurn cleared the log at its start, so this asks for exactly one unlock in each turn.
    EXPECT_EQ(log.Count("CTurnIntervalProcessCtrl.onTurn(): ===== LockUserInput.OFF.!"), 1);
  }
  EXPECT_TRUE(BoardIsConsistent()) << BoardIsConsistent().message();
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}

// Ship A on (7, 3) sails onto (7, 4), which ship B leaves for (8, 4) in the
// same step, whichever ship the manager takes first.
TEST_F(ShipTest, EveryPassengerIsLiftedOffBeforeAnyIsPlaced) {
  // The second order starts the fairway at (7, 4) before the one at (7, 3), which swaps the set-up
  // of the two ships while the route stays the same.
  const std::vector<std::vector<int>> setupOrders{{0, 1, 2, 3}, {1, 0, 2, 3}};
  for (const std::vector<int>& order : setupOrders) {
    SCOPED_TRACE("first set up: " + kLoop[static_cast<std::size_t>(order[0])].ToString());
    // The manager and route of the previous round point into the stage dropped here; both are set
    // again below before anything reads them.
    stage.reset();
    MakeStage([] {
      StageOptions options;
      options.boardFile = "boards/ships_9x9.json";
      return options;
    }());
    ship_kit::ServeShipTemplate(stage->runtime);
    manager = ship_kit::PlaceManager(*stage);
    PlaceLoop({0, 1}, order);
    Play();
    ASSERT_EQ(manager->RunningCount(), 2);
    TestBrick* first = stage->BuildBrick(kLoop[0], 1);
    TestBrick* second = stage->BuildBrick(kLoop[1], 3);
    ASSERT_GT(stage->StepUntilSettled(), 0);
    log.Clear();
    PlayTurn();
    // If one ship were carried through from lift to landing before the other, the first brick
    // could be put on (7, 4) while the second still stood there. Lifting both first leaves (7, 4)
    // free, so the bricks end one fairway on and (7, 3) is empty.
    EXPECT_EQ(stage->BrickAt(7, 4), first);
    EXPECT_EQ(stage->BrickAt(8, 4), second);
    EXPECT_EQ(stage->BrickAt(7, 3), nullptr);
    EXPECT_NE(ShipAt(kLoop[1]), nullptr);
    EXPECT_NE(ShipAt(kLoop[2]), nullptr);
    EXPECT_EQ(ShipAt(kLoop[0]), nullptr);
    EXPECT_TRUE(BoardIsConsistent()) << BoardIsConsistent().message();
    EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
  }
}

TEST_F(ShipTest, ABlockFallsOntoAFairwayOnlyOnceAShipIsAnchoredThere) {
  PlaceLoop({0});
  Play();
  // The brick stands right above (7, 4), the second cell of the loop, while the only ship is at
  // (7, 3).
  TestBrick* waiting = stage->BuildBrick(CPoint(6, 4), 5);
  ASSERT_GT(stage->StepUntilSettled(), 0);
  EXPECT_EQ(stage->BrickAt(6, 4), waiting) << "no ship on (7, 4): its cell refuses the block";
  PlayTurn();
  // PlayTurn returns as soon as input unlocks, so the fall from (6, 4) onto the newly arrived ship
  // is given its own frames to finish.
  ASSERT_GT(stage->StepUntilSettled(), 0);
  EXPECT_EQ(stage->BrickAt(7, 4), waiting) << "the empty ship arrived and the block fell onto it";
  PlayTurn();
  EXPECT_EQ(stage->BrickAt(8, 4), waiting) << "and now sails with it";
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}

TEST_F(ShipTest, WhenTheLastShipStopsTheTurnNoLongerLocksInput) {
  PlaceLoop({0});
  Play();
  EXPECT_TRUE(stage->logic->TurnIntervalControl().IsGoing());
  // It is the fairway's object that is switched off, not the ship's. The checks that follow run
  // without stepping a frame, so the running count, the turn control and the cell's flag must all
  // change within this call.
  stage->world.SetActive(route[0]->GetGameObject(), false);
  EXPECT_FALSE(stage->logic->TurnIntervalControl().IsGoing()) << "the ship's engine stopped";
  EXPECT_EQ(manager->RunningCount(), 0);
  EXPECT_TRUE(Cell(kLoop[0])->IsFlagON(F::NO_ENTRY_REF));
  stage->mode->ConsumeTurn();
  // Read straight after the turn is spent: with no ship running, ConsumeTurn itself must not leave
  // input locked.
  EXPECT_FALSE(__LOGIC_::LockUserInput.IsON());
  stage->world.SetActive(route[0]->GetGameObject(), true);
  EXPECT_TRUE(stage->logic->TurnIntervalControl().IsGoing()) << "started again";
  EXPECT_TRUE(Cell(kLoop[0])->IsFlagOFF(F::NO_ENTRY_REF));
  // The ship kept its place at (7, 3) while stopped, so the first turn after the restart takes it
  // to (7, 4) as usual.
  const Turn turn = PlayTurn();
  EXPECT_GT(turn.movingFrames, 0);
  EXPECT_NE(ShipAt(kLoop[1]), nullptr);
}

TEST_F(ShipTest, GoingOnWhileStillSailingFirstArrivesThenSailsOn) {
  PlaceLoop({0});
  Play();
  MatchShip* ship = ShipAt(kLoop[0]);
  ASSERT_NE(ship, nullptr);
  stage->mode->ConsumeTurn();
  // The ship does not have to set off in the frame the turn is spent, so up to 20 frames are
  // allowed for it to start moving.
  for (int i = 0; i < 20 && !manager->IsMoving(); ++i) stage->runtime.Step(1);
  ASSERT_TRUE(ship->Movement()->IsMoving());
  // Called on the way from route[0] to route[1]. The ship is first put down at (7, 4), then leaves
  // at once for route[2], all inside this call, so Fairway() already names route[2] while the ship
  // is still moving.
  ship->GoToNext();
  EXPECT_EQ(ship->Fairway(), static_cast<IMatchFairway*>(route[2]));
  EXPECT_TRUE(ship->Movement()->IsMoving());
  EXPECT_EQ(ShipAt(kLoop[1]), nullptr) << "it anchored at (7, 4) and weighed anchor again";
  EXPECT_TRUE(Cell(kLoop[1])->IsFlagON(F::NO_ENTRY_REF));
  const glm::vec3 at = ship->GetGameObject().WorldPosition();
  EXPECT_NEAR(at.x, stage->logic->PointToWorld(kLoop[1]).x, 1e-4f) << "it starts from (7, 4)";
  ASSERT_GT(stage->StepUntilSettled(), 0);
  EXPECT_EQ(ShipAt(kLoop[2]), ship);
  EXPECT_TRUE(Cell(kLoop[2])->IsFlagOFF(F::NO_ENTRY_REF));
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}

// A route that ends would send its ship nowhere; so would a fairway off
// the board.
TEST_F(ShipTest, AFairwayWithoutANextFairwayOrACellIsRefusedAtLoad) {
  route = ship_kit::PlaceRoute(*stage, {{CPoint(7, 3), true}, {CPoint(7, 4)}}, false);
  std::vector<TestFairway*> offBoard = ship_kit::PlaceRoute(*stage, {{CPoint(20, 4)}}, false);
  // With a next fairway given, the missing cell is the only reason left to refuse this one. That
  // keeps the two messages apart, and each is expected exactly once.
  offBoard[0]->m_nextFairway = route[0];
  route.push_back(offBoard[0]);
  ship_kit::StartFairways(stage->world, route);
  EXPECT_EQ(log.Count("Reject, no next fairway!"), 1);
  EXPECT_EQ(log.Count("Reject, no cell on the board!"), 1);
  EXPECT_FALSE(route[0]->IsRefused());
  EXPECT_TRUE(route[1]->IsRefused()) << "the end of the route";
  EXPECT_EQ(route[1]->Grid(), nullptr);
  EXPECT_TRUE(route[2]->IsRefused()) << "off the board";
  EXPECT_TRUE(Cell(CPoint(7, 4))->IsFlagOFF(F::NO_ENTRY_REF)) << "a refused fairway leaves its cell alone";
  EXPECT_TRUE(Cell(CPoint(7, 4))->IsFlagOFF(F::NO_TILE));
  Play();
  MatchShip* ship = ShipAt(CPoint(7, 3));
  ASSERT_NE(ship, nullptr);
  log.Clear();
  // The fairway at (7, 3) was accepted because it does have a next one, but that next one was
  // refused. The refusal therefore reaches the ship only when it is told to sail, and it must stay
  // anchored.
  ship->GoToNext();
  EXPECT_EQ(log.Count(".GoToNext(): Reject, no fairway to sail to!"), 1) << "it stays where it is";
  EXPECT_EQ(ShipAt(CPoint(7, 3)), ship);
}

// A ship's animation holds its last frame: the skeleton stops updating and
// keeps its state; the next animation wakes it.
TEST_F(ShipTest, AFinishedShipAnimationFreezesOnItsLastFrame) {
  // Created inactive so that the skeleton data and the ship's link to the skeleton are in place
  // before activation, whose set-up initialises the skeleton.
  platform::GameObject& object = stage->world.CreateInactiveObject("Ship");
  auto& skel = stage->world.AddComponent<platform::SkeletonAnimation>(object);
  skel.SetSkeletonData(platform::SkeletonData::Read(
      nlohmann::json::parse(R"({"name": "ship", "skins": ["default"], "animations": [{"name": "warp", "duration": 0.5}]})"),
      "ship"));
  auto& ship = stage->world.AddComponent<MatchShip>(object);
  ship.m_skeletonAnim = &skel;
  stage->world.SetActive(object, true);
  stage->runtime.Step(1);
  ASSERT_TRUE(skel.IsValid()) << "initialised at set-up";
  EXPECT_FLOAT_EQ(ship.playAnim("warp", false), 0.5f);
  // An unknown name gives a length of 0 and must leave the running animation alone: "warp" is
  // still the current one further down.
  EXPECT_FLOAT_EQ(ship.playAnim("missing", false), 0.0f);
  // Enough frames to run past the 0.5 s animation, which was started without looping and so comes
  // to an end.
  stage->runtime.Step(40);
  EXPECT_FALSE(skel.IsEnabled());
  ASSERT_NE(skel.GetAnimationState()->GetCurrent(0), nullptr);
  EXPECT_EQ(skel.GetAnimationState()->GetCurrent(0)->AnimationName(), "warp") << "its state is kept";
  ship.playAnim("warp", true);
  EXPECT_TRUE(skel.IsEnabled());
}

// A warping step starts the ship (and its passenger) beside the next
// fairway on its entry side; the ship leaves an afterimage playing "warp"
// where it vanished, gone when the animation ends.
TEST_F(ShipTest, AWarpStepStartsBesideTheNextFairwayAndLeavesAnAfterimage) {
  // The entry side is set on the fairway the ship leaves, yet it is measured from the one it sails
  // to: one cell east of (8, 3) is (8, 4). The second fairway keeps the normal move, so its start
  // position is its own cell.
  route = ship_kit::PlaceRoute(*stage, {{CPoint(7, 3), true, FairwayMove::WARP, CardinalDirection::EAST},
                                        {CPoint(8, 3)}});
  ship_kit::StartFairways(stage->world, route);
  Play();
  EXPECT_EQ(route[0]->InPosition(), stage->logic->PointToWorld(CPoint(8, 4)));
  EXPECT_EQ(route[1]->InPosition(), stage->logic->PointToWorld(CPoint(8, 3)));
  MatchShip* ship = ShipAt(CPoint(7, 3));
  ASSERT_NE(ship, nullptr);
  // The served template holds only the ship and its movement, so the skeleton is added by hand.
  // The ship is already set up by now, which is why Initialize is called directly here.
  auto& skel = stage->world.AddComponent<platform::SkeletonAnimation>(ship->GetGameObject());
  skel.SetSkeletonData(platform::SkeletonData::Read(
      nlohmann::json::parse(R"({"name": "ship", "skins": ["default"], "animations": [{"name": "warp", "duration": 0.5}]})"),
      "ship"));
  skel.Initialize(false);
  ship->m_skeletonAnim = &skel;
  // Kept from before the turn, because the ship itself is moved beside (8, 3) when the step begins
  // and the afterimage must stay where it was.
  const glm::vec3 vanishedAt = ship->GetGameObject().WorldPosition();
  TestBrick* passenger = stage->BuildBrick(CPoint(7, 3), 4);
  ASSERT_GT(stage->StepUntilSettled(), 0);

  stage->mode->ConsumeTurn();
  for (int i = 0; i < 20 && !manager->IsMoving(); ++i) stage->runtime.Step(1);
  ASSERT_TRUE(manager->IsMoving());
  EXPECT_EQ(ShipAt(CPoint(7, 3)), nullptr) << "weighed anchor";
  // The tolerance leaves room for the distance already sailed by the time the manager is first
  // seen moving.
  EXPECT_NEAR(passenger->GetGameObject().WorldPosition().x, stage->logic->PointToWorld(CPoint(8, 4)).x, 0.2f)
      << "the passenger comes in from the east";
  stage->runtime.Step(1);
  platform::GameObject* afterimage = stage->world.FindRootObject(stage->world.ActiveScene(), "ShipAfterimage");
  ASSERT_NE(afterimage, nullptr);
  EXPECT_NEAR(afterimage->WorldPosition().x, vanishedAt.x, 1e-4f);
  EXPECT_NEAR(afterimage->WorldPosition().y, 9.0f, 1e-4f);
  EXPECT_EQ(stage->world.FindRootObject(stage->world.ActiveScene(), "PassengerAfterimage"), nullptr)
      << "the test brick has no skeleton to copy";
  ASSERT_GT(stage->StepUntilSettled(), 0);
  EXPECT_EQ(stage->BrickAt(8, 3), passenger);
  EXPECT_EQ(ShipAt(CPoint(8, 3)), ship);
  // Runs past the 0.5 s "warp" animation, at whose end the afterimage removes itself.
  stage->runtime.Step(40);
  EXPECT_EQ(stage->world.FindRootObject(stage->world.ActiveScene(), "ShipAfterimage"), nullptr) << "vanished";
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}

}  // namespace

namespace {

TEST_F(ShipTest, TheServedCatalogueFolderGoesWithItsStage) {
  // Held as a copy, since the runtime it is read from is gone by the time the path is checked
  // again.
  const std::filesystem::path first = stage->runtime.Catalog().Root();
  ASSERT_TRUE(std::filesystem::exists(first / "ship.json"));
  // Replaces the stage from SetUp. The old runtime's shutdown hook deletes its folder, and the
  // served count in the folder name gives the new stage a different one.
  MakeStage();
  ship_kit::ServeShipTemplate(stage->runtime);
  const std::filesystem::path second = stage->runtime.Catalog().Root();
  EXPECT_NE(second, first) << "each stage serves its own folder";
  EXPECT_FALSE(std::filesystem::exists(first)) << "the earlier stage's folder went with it";
  stage.reset();
  EXPECT_FALSE(std::filesystem::exists(second));
}

}  // namespace

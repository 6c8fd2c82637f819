#pragma once
// Ships on a headless stage: the ship's object template served from a
// catalogue entry the kit adds to the stage's runtime, fairways placed as
// the stage scene places them, and the opening the game gives the ship
// manager (it joins the between-turn control one frame after play starts,
// before the mode's opening view ends). Shared by the flow tests and the
// match engine benchmarks; knows nothing of the test framework.
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "match_engine/flow/features/match_fairway.h"
#include "match_engine/flow/features/match_ship.h"
#include "platform/object/component_registry.h"
#include "stage_kit.h"

namespace ship_kit {

inline constexpr const char* kShipAddress = "Assets/Contents/Local/Match/Prefabs/Ship";

class TestFairway final : public MatchFairway {
 protected:
  std::string getShipAssetReference() const override { return kShipAddress; }
};

struct FairwaySpec {
  CPoint point;
  bool ship = false;
  FairwayMove move = FairwayMove::NORMAL;
  CardinalDirection entry = CardinalDirection::NORTH;
};

// A folder of its own for each runtime served: the process id keeps
// parallel test binaries apart, the count keeps the stages of one apart.
inline std::filesystem::path ShipKitFolder() {
  static int s_served = 0;
  return std::filesystem::temp_directory_path() /
         ("pomelo_ship_kit_" + std::to_string(::getpid()) + "_" + std::to_string(s_served++));
}

// The ship template (a ship and its movement) and its catalogue entry. The
// catalogue reads the template when a ship is made, so the folder stays
// until the runtime goes.
inline void ServeShipTemplate(platform::Runtime& runtime) {
  platform::ComponentRegistry::Register<MatchShip>("MatchShip");
  platform::ComponentRegistry::Register<MatchShipMovement>("MatchShipMovement");
  const std::filesystem::path folder = ShipKitFolder();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder);
  runtime.AddShutdownHook([folder] {
    std::error_code failed;
    std::filesystem::remove_all(folder, failed);
  });
  const std::filesystem::path file = folder / "ship.json";
  std::ofstream(file) << R"({"objects": [{"name": "Ship", "components": [{"type": "MatchShip"}, {"type": "MatchShipMovement"}]}]})";
  std::ofstream(folder / "catalog.json") << std::string(R"({"entries": [{"address": ")") + kShipAddress +
                                                 R"(", "type": "Prefab", "file": "ship.json"}]})";
  std::string error;
  if (!runtime.Catalog().Load(folder, &error)) OpalLog::Error("[Test] ship catalogue: " + error);
}

// On the stage object, beside the logic component it extends.
inline MatchShipManager* PlaceManager(stage_kit::CTestStage& stage) {
  return &stage.world.AddComponent<MatchShipManager>(stage.logic->GetGameObject());
}

// The fairways of one route, each leading to the one after it (the last
// one back to the first when `loop`), in their order of set-up.
inline std::vector<TestFairway*> PlaceRoute(stage_kit::CTestStage& stage, const std::vector<FairwaySpec>& specs,
                                            bool loop = true) {
  platform::World& world = stage.world;
  std::vector<TestFairway*> route;
  for (const FairwaySpec& spec : specs) {
    platform::GameObject& object = world.CreateInactiveObject("Fairway" + spec.point.ToString());
    object.SetWorldPosition(stage.logic->PointToWorld(spec.point));
    auto& fairway = world.AddComponent<TestFairway>(object);
    fairway.m_point = spec.point;
    fairway.m_hasShip = spec.ship;
    fairway.m_moveType = spec.move;
    fairway.m_entryDirection = spec.entry;
    route.push_back(&fairway);
  }
  for (std::size_t i = 0; i + 1 < route.size(); ++i) route[i]->m_nextFairway = route[i + 1];
  if (loop && !route.empty()) route.back()->m_nextFairway = route.front();
  return route;
}

// What the stage scene does with its automatic components.
inline void StartFairways(platform::World& world, const std::vector<TestFairway*>& fairways) {
  for (TestFairway* fairway : fairways) {
    fairway->DoInitialize();
    world.SetActive(fairway->GetGameObject(), true);
    fairway->DoSetup();
  }
}

// Play as the game starts it: the logic plays, the opening view lasts
// `openingFrames`, then the mode starts (and with it the turn controls).
inline bool PlayWithOpening(stage_kit::CTestStage& stage, int openingFrames = 2, int maxFrames = 10) {
  for (int i = 0; i < maxFrames && stage.logic->HasBrickControl(); ++i) stage.runtime.Step(1);
  if (stage.logic->HasBrickControl()) return false;
  stage.mode->StartModeCallback([&stage] {
    stage.logic->StartTurnActionControl();
    stage.logic->playMatch();
  });
  stage.logic->PlayLogic();
  stage.runtime.Step(openingFrames);
  stage.mode->StartPlay();
  __LOGIC_::LockUserInput.OFF();
  return true;
}

}  // namespace ship_kit

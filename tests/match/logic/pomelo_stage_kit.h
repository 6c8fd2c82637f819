#pragma once
// The game's own stage, headless: the shipped content (match config, brick
// templates, a stage scene: Stage_0001 unless told) loaded into a runtime of its own,
// with the running stage's record filled as the ready popup and the match
// scene loader would. Shared by the tests and the benchmarks; knows nothing
// of the test framework.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/resources/opal_res.h"
#include "match/logic/goal_projectile.h"
#include "match/logic/match_block_maker.h"
#include "match/logic/match_config.h"
#include "match/logic/match_game.h"
#include "match/logic/match_input.h"
#include "match/logic/match_logic_types.h"
#include "tests/match/kit/match_mode_stubs.h"
#include "match/logic/pomelo_db.h"
#include "match/logic/pomelo_logic.h"
#include "match/logic/pomelo_unit_builder.h"
#include "match/logic/pomelo_unit_res.h"
#include "match/units/pomelo_brick.h"
#include "match_engine/board/barrier_helpers.h"
#include "match_engine/board/grid.h"
#include "match_engine/flow/block/match_block.h"
#include "match_engine/flow/stage/engine_state.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/runtime/runtime.h"

namespace pomelo_stage {

inline constexpr const char* kConfigAddress = "Assets/Contents/Remote/Puzzle/Match/Normal/Res/ScriptDatas/MatchNormalCfg";

struct Options {
  std::string scene = "Stage_0001";
  MatchModeType mode = MatchModeType::REGULAR;
  MatchViewType view = MatchViewType::BASIC;
  std::uint64_t seed = 7;
  int tryStageCount = 0;
};

inline std::filesystem::path ContentDir() { return std::filesystem::path(POMELO_SOURCE_DIR) / "content"; }

inline platform::RuntimeOptions RuntimeOf(const Options& options) {
  platform::RuntimeOptions r;
  r.contentDir = ContentDir();
  r.seed = options.seed;
  r.sceneLoadFrames = 0;
  return r;
}

// Process-wide state of a stage back to a fresh run; `keepBricks` leaves
// the bricks' templates and pools kept by the stage's end to the next stage
// of the same runtime, as the game does.
inline void ResetStageStatics(bool keepBricks = false) {
  __LOGIC_::Purge();
  __LOGIC_::Reset();
  __MODE_::Reset();
  MatchBlock::__ResetConfig();
  CCastHelper::Clear();
  CCastHelper::Init();
  if (keepBricks) {
    PomeloUnitRes::__Cleanup();
  } else {
    PomeloUnitRes::__Purge();
  }
  MatchUnitTemplate::__ResetPending();
  MatchGame::__Reset();
  CMatchScreenSpace::__Reset();
  PomeloUnitBuilder::__ResetPropFootprints();
  PomeloLogic::__tryStageCountOverride.reset();
  platform::Input::Reset();
}

// Bricks and goal projectiles made and waiting in the bricks' pools, which
// outlive a stage.
struct BrickPoolCounts {
  std::size_t bricksMade = 0;
  std::size_t bricksWaiting = 0;
  int projectilesMade = 0;
  std::size_t projectilesWaiting = 0;
};

inline BrickPoolCounts CountBrickPools() {
  BrickPoolCounts counts;
  CPomeloBrickResControl& bricks = PomeloUnitRes::Brick();
  for (int type = 0; type < bricks.SlotCount(); ++type) {
    if (const COpalObjectPoolT<MatchBrick>* pool = bricks.Pool(type)) {
      counts.bricksMade += pool->Made();
      counts.bricksWaiting += pool->Count();
    }
    if (const CPomeloBrickGoalProjectilePool* goals = bricks.GoalPool(type)) {
      counts.projectilesMade += goals->Built();
      counts.projectilesWaiting += goals->Count();
    }
  }
  return counts;
}

// The types and runtime hooks a stage's scene needs, registered once a
// runtime.
inline void RegisterStageTypes() {
  RegisterFrameworkTypes();
  RegisterMatchLogicTypes();
  RegisterMatchUnitTypes();
  UseStubModesWhereMissing();
  OpalApp::__runtimeInitialize();
  OpalAppHelper::__runtimeInitialize();
}

// One runtime for stage after stage, as the game keeps one from town to
// stage and back: each stage opened on it (`CPomeloStage(options, &host)`)
// loads its scene into it and unloads it at its end, handing the board's
// bricks back to their pools first, so the next stage finds the bricks'
// templates, pools and waiting bricks of the last one. The last stage's
// config is held until the next stage has loaded its own, as the match
// loader holds it, so the next stage is handed the loaded one.
class CStageHost {
 public:
  explicit CStageHost(std::uint64_t seed = 7) : runtime(RuntimeOf(optionsOf(seed))) {
    RegisterStageTypes();
  }
  // What the stages kept goes with the runtime (its shutdown hook).
  ~CStageHost() { LetConfigGo(); }
  CStageHost(const CStageHost&) = delete;
  CStageHost& operator=(const CStageHost&) = delete;

  void HoldConfig(std::shared_ptr<COpalPrefabT<MatchConfig>> config) {
    LetConfigGo();
    m_heldConfig = std::move(config);
  }
  void LetConfigGo() {
    if (m_heldConfig) m_heldConfig->Dispose();
    m_heldConfig.reset();
  }

  platform::Runtime runtime;

 private:
  std::shared_ptr<COpalPrefabT<MatchConfig>> m_heldConfig;

  static Options optionsOf(std::uint64_t seed) {
    Options options;
    options.seed = seed;
    return options;
  }
};

class CPomeloStage {
  // A stage of its own runtime holds it here; a hosted one holds none.
  std::unique_ptr<platform::Runtime> m_ownRuntime;

 public:
  // A stage in a runtime of its own, unless a host is given: then in the
  // host's runtime.
  explicit CPomeloStage(const Options& options = {}, CStageHost* host = nullptr)
      : m_ownRuntime(host == nullptr ? std::make_unique<platform::Runtime>(RuntimeOf(options)) : nullptr),
        m_options(options), m_host(host), runtime(host != nullptr ? host->runtime : *m_ownRuntime) {
    platform::Random::Seed(options.seed);
    if (hosted()) {
      runtime.Clock().RestartTime();
    } else {
      RegisterStageTypes();
    }
    ResetStageStatics(hosted());
    PomeloLogic::__tryStageCountOverride = options.tryStageCount;
    MatchGame::SetViewType(options.view);
    CPersistentMatchStageData row;
    row.m_mode = options.mode;
    row.m_sceneName = options.scene;
    MatchGame::SetupStage(std::make_shared<CMatchRegularStageData>(row));
  }

  ~CPomeloStage() {
    // As the game's quit from a stage does: the board's units vanish,
    // bricks back to their pools, before the scene goes.
    if (hosted() && m_scene && logic != nullptr) __LOGIC_::AllGridUnitsVanish();
    Unload();
    if (m_config && hosted()) {
      m_host->HoldConfig(std::move(m_config));
    } else if (m_config) {
      m_config->Dispose();
    }
    ResetStageStatics(hosted());
  }

  CPomeloStage(const CPomeloStage&) = delete;
  CPomeloStage& operator=(const CPomeloStage&) = delete;

  // The theme's config, as the match scene loader loads it: over a frame at
  // least, as the loader waits for it, even when the last stage's is still
  // held and hands it over at once; that one goes once this one is in.
  bool LoadConfig(int maxFrames = 10) {
    m_config = OpalRes::GetPrefabT<MatchConfig>(kConfigAddress, false);
    int frames = 0;
    do {
      runtime.Step(1);
    } while (++frames < maxFrames && !m_config->IsDone());
    if (hosted()) m_host->LetConfigGo();
    if (m_config->CompT() == nullptr) return false;
    MatchGame::SetConfig(m_config->CompT());
    return true;
  }

  // The theme's side pictures, fetched into the record as the match scene
  // loader does before the stage scene loads.
  bool FetchThemeSides(const std::string& atlasAddress, int maxFrames = 10) {
    auto done = std::make_shared<bool>(false);
    OpalRes::GMgr().SingleAssetAsyncT<platform::SpriteAtlas>(atlasAddress, [done](platform::SpriteAtlas* atlas) {
      *done = true;
      if (atlas == nullptr) return;
      MatchGame::LeftBGImg = atlas->GetSprite("T_BG_L");
      MatchGame::RightBGImg = atlas->GetSprite("T_BG_R");
    });
    for (int i = 0; i < maxFrames && !*done; ++i) runtime.Step(1);
    return !MatchGame::LeftBGImg.IsNull() && !MatchGame::RightBGImg.IsNull();
  }

  // The stage scene, loaded in the frame of the call.
  bool LoadScene() {
    const std::optional<std::string> address = PomeloLogic::StageSceneAddress(m_options.scene);
    if (!address) return false;
    const std::optional<platform::SceneHandle> scene = runtime.Scenes().LoadNow(*address, platform::LoadSceneMode::Additive);
    if (!scene) return false;
    m_scene = *scene;
    world.SetActiveScene(*scene);
    // A spawner authored inactive would never start: the scene's automatic
    // components are set up, but their objects are not activated for them.
    for (platform::GameObject* object : world.RootObjects(*scene)) {
      if (object->GetComponent<MatchBlockMaker>() != nullptr && !object->ActiveSelf()) object->SetActive(true);
    }
    logic = PomeloLogic::Inst();
    mode = dynamic_cast<MatchStubTurnMode*>(__LOGIC_::Mode());
    board = logic != nullptr ? logic->Board() : nullptr;
    return logic != nullptr;
  }

  bool Open() { return LoadConfig() && LoadScene(); }

  // The board's open cells: it keeps no cell where a shaped stage is closed.
  int CellCount() const {
    int cells = 0;
    const int rows = logic != nullptr ? logic->RowNum : 0;
    const int cols = logic != nullptr ? logic->ColNum : 0;
    for (int row = 0; row < rows; ++row) {
      for (int col = 0; col < cols; ++col) {
        const CGrid* cell = board != nullptr ? board->Item(row, col) : nullptr;
        if (cell != nullptr && cell->IsFlagOFF(MatchGridFlag::CLOSED)) ++cells;
      }
    }
    return cells;
  }

  // Frames until the engine plays and every cell holds its block (or a
  // prop or tower standing there).
  int StepUntilPlaying(int maxFrames = 600) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
      runtime.Step(1);
      if (__LOGIC_::IsPlaying() && __MODE_::IsStarted() && BoardFull()) return frame;
    }
    return -1;
  }

  // Cells of the board whose playground holds a unit that is no block.
  int CellsOfOtherUnits() const {
    int cells = 0;
    const int rows = logic != nullptr ? logic->RowNum : 0;
    const int cols = logic != nullptr ? logic->ColNum : 0;
    for (int row = 0; row < rows; ++row) {
      for (int col = 0; col < cols; ++col) {
        CGrid* cell = board != nullptr ? board->Item(row, col) : nullptr;
        if (cell != nullptr && cell->HasUnit(MatchGridFlag::LAYER_PLAYGROUND) && cell->Block() == nullptr) ++cells;
      }
    }
    return cells;
  }

  bool BoardFull() const { return __LOGIC_::BlockGroup().Count() + CellsOfOtherUnits() == CellCount(); }

  // Frames until the board has stayed still with no turn work left.
  int StepUntilSettled(int maxFrames = 2000) {
    auto settled = std::make_shared<bool>(false);
    __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv4, [settled] { *settled = true; });
    for (int frame = 1; frame <= maxFrames; ++frame) {
      runtime.Step(1);
      if (*settled) return frame;
    }
    return -1;
  }

  void Unload() {
    if (!m_scene) return;
    world.SetActiveScene(runtime.GetWorld().ActiveScene());
    runtime.Scenes().Unload(*m_scene);
    m_scene.reset();
    logic = nullptr;
    mode = nullptr;
    board = nullptr;
  }

  MatchBrick* BrickAt(int row, int col) const {
    CGrid* cell = board != nullptr ? board->Item(row, col) : nullptr;
    return cell != nullptr ? cell->Block<MatchBrick>() : nullptr;
  }

  // The screen point of the middle of the region the board maps to a cell.
  glm::vec2 ScreenOf(int row, int col) const {
    const float x = (static_cast<float>(col) + 0.5f) * logic->BlockWidth - logic->m_roundingFactorW;
    const float z = (static_cast<float>(logic->RowNum - 1 - row) + 0.5f) * logic->BlockHeight - logic->m_roundingFactorH;
    return CMatchScreenSpace::WorldToScreen({x, 0.0f, z});
  }

  MatchBlockMaker* MakerOf(int col) const {
    if (logic == nullptr) return nullptr;
    if (!m_scene) return nullptr;
    for (platform::GameObject* object : world.RootObjects(*m_scene)) {
      auto* maker = object->GetComponent<MatchBlockMaker>();
      if (maker != nullptr && maker->m_spawnPoint.m_col == col) return maker;
    }
    return nullptr;
  }

  // A one-finger swipe from a cell's centre by a screen offset, over frames.
  void Swipe(int row, int col, const glm::vec2& offset) {
    const glm::vec2 start = ScreenOf(row, col);
    platform::Input::SetTouches({{0, platform::TouchPhase::Began, start}});
    runtime.Step(1);
    platform::Input::SetTouches({{0, platform::TouchPhase::Moved, start + offset}});
    runtime.Step(1);
    platform::Input::SetTouches({{0, platform::TouchPhase::Ended, start + offset}});
    runtime.Step(1);
    platform::Input::SetTouches({});
  }

  const Options m_options;
  bool hosted() const { return m_host != nullptr; }
  // The host whose runtime a hosted stage plays in; none for its own.
  CStageHost* const m_host;
  platform::Runtime& runtime;
  platform::World& world = runtime.GetWorld();
  PomeloLogic* logic = nullptr;
  MatchStubTurnMode* mode = nullptr;
  CMatchBoard* board = nullptr;

 private:
  std::shared_ptr<COpalPrefabT<MatchConfig>> m_config;
  std::optional<platform::SceneHandle> m_scene;
};

}  // namespace pomelo_stage

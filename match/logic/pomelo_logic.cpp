/*
 * Runs a stage from loading its board to clearing it away. initialize loads the board, sets up the
 * engine and asks registered adders for the play mode and its views; setup then starts the
 * pipeline routine. DeployCamera holds the intro on its first frame, StartGame lets it run, and
 * its end starts the mode. During play, Update and LateUpdate step the blocks in fixed phases
 * while the pipeline routine updates the board once a frame. A failed load sets m_loadFailed,
 * which turns setup and both updates into no-ops.
 */
#include "match/logic/pomelo_logic.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "framework/app/resources/opal_res.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "match/logic/goal_projectile.h"
#include "match/logic/match_assist.h"
#include "match/logic/match_config.h"
#include "match/logic/match_block_maker.h"
#include "match/logic/match_input.h"
#include "match/logic/match_unit_template.h"
#include "match/logic/pomelo_unit_res.h"
#include "match/logic/skill_projectile_res.h"
#include "match_engine/board/barrier_helpers.h"
#include "match_engine/flow/block/block_movement.h"
#include "match_engine/board/match_tile.h"
#include "match_engine/flow/block/match_dummy.h"
#include "match_engine/flow/features/match_ship.h"
#include "match_engine/flow/stage/engine_state.h"
#include "platform/anim/sprite_renderer.h"
#include "platform/content/content_service.h"
#include "platform/input/screen.h"
#include "platform/world/camera.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"

namespace {
constexpr const char* kSceneFolder = "Assets/Contents/Remote/Puzzle/Match/Scenes/";

// From the last slot to the first: a block that leaves the group during a
// pass moves only an already visited block into its slot, and a block
// added during the pass sits beyond the count read at its start.
// Resting blocks are left out (`CBlockGroup`).
template <class Pass>
void ForEachBlock(Pass pass) {
  __LOGIC_::BlockGroup().ForEachAwake(pass);
}

const char* ModeName(MatchModeType mode) {
  switch (mode) {
    case MatchModeType::REGULAR: return "REGULAR";
    case MatchModeType::TIME_SCORE: return "TIME_SCORE";
    case MatchModeType::WEEKLY_CHALLENGE: return "WEEKLY_CHALLENGE";
  }
  return "?";
}

const char* ViewName(MatchViewType view) {
  switch (view) {
    case MatchViewType::BASIC: return "BASIC";
    case MatchViewType::FAVOR_MISSION: return "FAVOR_MISSION";
    case MatchViewType::WITCH: return "WITCH";
    case MatchViewType::WEEKLY_CHALLENGE: return "WEEKLY_CHALLENGE";
  }
  return "?";
}

// Kept inside a function so that the map exists at the first registration, even one made during
// static initialisation in another source file.
std::map<MatchModeType, PomeloLogic::ModeAdder>& ModeAdders() {
  static std::map<MatchModeType, PomeloLogic::ModeAdder> adders;
  return adders;
}

std::map<MatchViewType, PomeloLogic::ViewAdder>& ViewAdders() {
  static std::map<MatchViewType, PomeloLogic::ViewAdder> adders;
  return adders;
}

// Play starts with a board's worth of waiting bricks beyond those on the
// board, shared among the colours the spawners' bags pool, and a line's
// worth of goal projectiles a colour: the refills and breaks of play then
// take them from their pools instead of copying a template's whole tree in
// the middle of a frame.
void ReadyBrickPools(int rows, int cols) {
  CPomeloBrickResControl& bricks = PomeloUnitRes::Brick();
  int colours = 0;
  // The colours this stage pools: a pool kept from an earlier stage for a
  // colour this one does not ask for just waits.
  const auto pooled = [&bricks](int type) { return bricks.IsPooled(type) ? bricks.Pool(type) : nullptr; };
  for (int type = 0; type < bricks.SlotCount(); ++type) colours += pooled(type) != nullptr ? 1 : 0;
  if (colours == 0 || rows <= 0 || cols <= 0) return;
  // Rounds up, so the colours together hold at least one full board: 9 x 9 cells over 5 colours
  // give (81 + 4) / 5 = 17 waiting bricks each.
  const int waiting = (rows * cols + colours - 1) / colours;
  for (int type = 0; type < bricks.SlotCount(); ++type) {
    if (COpalObjectPoolT<MatchBrick>* pool = pooled(type)) {
      bricks.ShareClips(type);
      pool->Capacity(waiting);
    }
    // Stands outside the brick-pool check: a type with a goal pool gets its projectiles readied
    // even when this stage does not pool its bricks.
    if (CPomeloBrickGoalProjectilePool* goals = bricks.GoalPool(type)) goals->Capacity(std::max(rows, cols));
  }
}
}  // namespace

// A second registration for the same mode replaces the first.
void PomeloLogic::__SetModeAdder(MatchModeType mode, ModeAdder adder) { ModeAdders()[mode] = std::move(adder); }
void PomeloLogic::__SetViewAdder(MatchViewType view, ViewAdder adder) { ViewAdders()[view] = std::move(adder); }
bool PomeloLogic::__HasModeAdder(MatchModeType mode) {
  const auto it = ModeAdders().find(mode);
  // An entry that holds an empty adder counts as not registered, the same test initMode makes
  // before it calls one.
  return it != ModeAdders().end() && it->second;
}
bool PomeloLogic::__HasViewAdder(MatchViewType view) {
  const auto it = ViewAdders().find(view);
  return it != ViewAdders().end() && it->second;
}

PomeloLogic::PomeloLogic() : m_comboCtrl(std::make_unique<CMatchComboControl>()) {}

PomeloLogic* PomeloLogic::Inst() {
  if (!MatchLogicCore::IsExist()) return nullptr;
  return dynamic_cast<PomeloLogic*>(MatchLogicCore::Inst());
}

IMatchInput* PomeloLogic::Input() {
  PomeloLogic* logic = Inst();
  return logic != nullptr ? dynamic_cast<IMatchInput*>(logic->m_input.Get()) : nullptr;
}

IMatchSceneLightListener* PomeloLogic::LightListener() {
  PomeloLogic* logic = Inst();
  return logic != nullptr ? dynamic_cast<IMatchSceneLightListener*>(logic->m_lightListener.Get()) : nullptr;
}

CMatchComboControl* PomeloLogic::ComboCTRL() {
  PomeloLogic* logic = Inst();
  return logic != nullptr ? logic->m_comboCtrl.get() : nullptr;
}

// Accepts 1 to 64 ASCII letters, digits, underscores or hyphens. A slash or a dot is refused, so a
// name cannot lead to another folder: "Stage_01" becomes the scene folder followed by Stage_01,
// while "../Stage_01" gives no address.
std::optional<std::string> PomeloLogic::StageSceneAddress(const std::string& sceneName) {
  if (sceneName.empty() || sceneName.size() > 64) return std::nullopt;
  for (const char c : sceneName) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return std::nullopt;
  }
  return std::string(kSceneFolder) + sceneName;
}

int PomeloLogic::SavedTryStageCount() {
  // A set override wins over the save. Without a running game or save data the count is 0, which
  // initialize treats like a player with no tries.
  if (__tryStageCountOverride) return *__tryStageCountOverride;
  if (!PomeloGame::__IsExist()) return 0;
  const SaveGameData* save = PomeloGame::FW()->SaveData();
  return save != nullptr ? save->TryStageCnt : 0;
}

bool PomeloLogic::loadBoard() {
  // A board that is already set is kept, and the catalogue is not consulted.
  if (Board() != nullptr) return true;
  const platform::ContentService* content = platform::ContentService::Current();
  const platform::CatalogEntry* entry = content != nullptr ? content->Catalog().Find(m_stageBoard) : nullptr;
  if (entry == nullptr) {
    _ERR(".initialize(): Reject, no stage board \"" + m_stageBoard + "\" in the catalogue!");
    return false;
  }
  std::unique_ptr<CStageBoard> board = CStageBoardFile::Load(content->Catalog().PathOf(*entry));
  if (!board) {
    _ERR(".initialize(): Reject, the stage board did not load: " + CStageBoardFile::LastError());
    return false;
  }
  SetStageBoard(std::move(board));
  return true;
}

// The order matters: the board must be in place before the base class initialises, and the mode is
// added only after that. Each early return leaves m_loadFailed set, so the later lifecycle calls
// do not run on a half-built stage.
void PomeloLogic::initialize() {
  MatchConfig::__StaticInit();
  MatchGame::__BeginStage();
  if (!loadBoard()) {
    m_loadFailed = true;
    return;
  }
  MatchLogicCore::initialize();
  applyBackground();
  if (!initMode()) {
    m_loadFailed = true;
    // The engine is already initialised at this point, unlike after a failed board load, so it is
    // also told to quit.
    __LOGIC_::Quit();
    return;
  }
  // The main-type probabilities apply from m_tryStageCount tries onwards; with a threshold of 3, a
  // saved count of 2 still passes none and 3 passes them.
  if (SavedTryStageCount() >= m_tryStageCount) {
    initBrickControl(m_brickMainTypeProbabilities);
  } else {
    initBrickControl(nullptr);
  }
  m_input = GetGameObject().GetComponent<MatchInput>();
  m_dummyBlockRes = OpalRes::GetExtraPrefabT<MatchDummyBlock>(GetGameObject(), kDummyBlockAddress, true);
  // The load may finish after this object is destroyed, so the callback holds a Ref and checks it
  // instead of capturing the raw pointer.
  const platform::Ref<PomeloLogic> self(this);
  m_dummyBlockRes->SetCompleted(VoidDelegate<COpalPrefabT<MatchDummyBlock>&>([self](COpalPrefabT<MatchDummyBlock>& res) {
    PomeloLogic* logic = self.Get();
    if (logic == nullptr) return;
    logic->m_dummyBlockPrefab = res.CompT();
    if (logic->m_dummyBlockPrefab.IsNull()) logic->_ERR(std::string(".initialize(): Reject, no dummy block in ") + kDummyBlockAddress + "!");
  }));
  platform::GameObject& comboOwner = platform::World::Current()->CreateObject("_PoolObjectAgent");
  m_comboCtrl->Init(&comboOwner);
  const double v = MatchBlock::__BlockSpeed;
  const double a = MatchBlock::__BlockAcceleration;
  const double d = std::sqrt(static_cast<double>(BlockWidth) * BlockWidth + static_cast<double>(BlockHeight) * BlockHeight);
  // Time to cover one cell diagonal d from speed v under acceleration a, lengthened by half. It
  // solves d = v*t + a*t*t/2: with v = 3, a = 2 and d = 4, the root is 5, t = (5 - 3) / 2 = 1
  // second, and 1.5 seconds are stored. The acceleration must not be zero, since it is the
  // divisor.
  __LOGIC_::SetDecelerationSecOfBlock(static_cast<float>(1.5 * (std::sqrt(v * v + 2.0 * a * d) - v) / a));
}

void PomeloLogic::applyBackground() {
  // The stage's theme pictures go on the side objects; a scene without one
  // keeps its own picture there. The record's pictures serve one stage.
  if (!MatchGame::LeftBGImg.IsNull() && !MatchGame::RightBGImg.IsNull()) {
    const platform::World& world = *platform::World::Current();
    const std::pair<const char*, platform::Sprite*> sides[] = {{"BG_L", MatchGame::LeftBGImg.Get()},
                                                               {"BG_R", MatchGame::RightBGImg.Get()}};
    for (const auto& [tag, sprite] : sides) {
      platform::GameObject* side = world.FindWithTag(tag);
      platform::SpriteRenderer* renderer = side != nullptr ? side->GetComponent<platform::SpriteRenderer>() : nullptr;
      if (renderer != nullptr) renderer->SetSprite(sprite);
    }
  }
  // Cleared on both paths, so a picture that was not used does not carry over to the next stage
  // either.
  MatchGame::LeftBGImg = nullptr;
  MatchGame::RightBGImg = nullptr;
}

// Accepts three pairings: REGULAR with BASIC or WITCH, WEEKLY_CHALLENGE with its own view, and
// TIME_SCORE with FAVOR_MISSION. Effects and skills are registered before the adders run, and the
// adders before the mode component is looked up, because it is expected on this object only after
// its adder has run.
bool PomeloLogic::initMode() {
  const CMatchStageDataPtr& stage = MatchGame::StageData();
  const MatchModeType mode = stage ? stage->m_mode : MatchModeType::REGULAR;
  const MatchViewType view = MatchGame::ViewType();
  const bool regular = mode == MatchModeType::REGULAR && (view == MatchViewType::BASIC || view == MatchViewType::WITCH);
  const bool weekly = mode == MatchModeType::WEEKLY_CHALLENGE && view == MatchViewType::WEEKLY_CHALLENGE;
  const bool timeScore = mode == MatchModeType::TIME_SCORE && view == MatchViewType::FAVOR_MISSION;
  // Refused before anything is added, so a bad pair leaves no half stage.
  if (!regular && !weekly && !timeScore) {
    _ERR(std::string(".initMode(): Reject, not implemented: mode ") + ModeName(mode) + " with view " + ViewName(view) + "!");
    return false;
  }
  // The play modes and the stage screens stand in the layers above and
  // register themselves; a stage without them cannot be played.
  const auto modeAdder = ModeAdders().find(mode);
  if (modeAdder == ModeAdders().end() || !modeAdder->second) {
    _ERR(std::string(".initMode(): Reject, no play mode is registered for mode ") + ModeName(mode) + "!");
    return false;
  }
  const auto viewAdder = ViewAdders().find(view);
  if (viewAdder == ViewAdders().end() || !viewAdder->second) {
    _ERR(std::string(".initMode(): Reject, no views are registered for view ") + ViewName(view) + "!");
    return false;
  }
  PomeloUnitRes::FX().Register(static_cast<int>(PomeloFXResIDs::PATH_NOTI), false);
  platform::World& world = *platform::World::Current();
  platform::GameObject& object = GetGameObject();
  if (timeScore) {
    // 5 is the value of MatchSkillType::TOUCH_BOMB. This branch registers no other skill and
    // returns before the static skills, the fusions, the assist and the light listener are set up.
    PomeloUnitRes::Skill().Register(static_cast<int>(5), true);
    modeAdder->second(world, object);
    viewAdder->second(world, object);
    if (auto* m = object.GetComponent<MatchModeBase>()) {
      m->StartModeCallback([this] {
        ReadyBrickPools(RowNum, ColNum);
        playMatch();
      });
    }
    return true;
  }
  PomeloUnitRes::FX().Register(static_cast<int>(PomeloFXResIDs::MIRROR_BALL_READY), false);
  PomeloUnitRes::RegisterUseStaticSkills();
  PomeloUnitRes::RegisterUseStaticFusions();
  PomeloUnitRes::SkillProjectile().RegisterUseStaticProjectiles();
  platform::Component* main = nullptr;
  modeAdder->second(world, object);
  if (auto* m = object.GetComponent<MatchModeBase>()) {
    // Runs when the mode starts, not here. The pools are filled before playMatch so that copying
    // templates does not fall into play, and user input is unlocked last, once the match is
    // running.
    m->StartModeCallback([this] {
      StartTurnActionControl();
      ReadyBrickPools(RowNum, ColNum);
      playMatch();
      __LOGIC_::LockUserInput.OFF();
    });
  }
  main = viewAdder->second(world, object);
  if (weekly) {
    world.AddComponent<MatchRegularAssist_Basic>(object).m_matchMode = MatchModeType::WEEKLY_CHALLENGE;
  } else if (view == MatchViewType::WITCH) {
    world.AddComponent<MatchRegularAssist_Witch>(object);
  } else {
    world.AddComponent<MatchRegularAssist_Basic>(object).m_matchMode = MatchModeType::REGULAR;
  }
  // The component the view adder returned; LightListener casts it on request and answers null if
  // it does not implement the listener interface.
  m_lightListener = main;
  return true;
}

void PomeloLogic::setup() {
  if (m_loadFailed) return;
  MatchLogicCore::setup();
  MatchLogicCore::__SetCameraHalfWidth(16.0f / 9.0f);
  platform::StartRoutine(*this, co_pipeline());
  if (platform::PlayableDirector* camera = m_cameraPD.Get()) {
    // The director is kept from running by itself, since DeployCamera is what puts it on its first
    // frame.
    camera->m_playOnAwake = false;
    camera->Stop();
  }
}

// Collects the centres of the open cells and of the block makers that show a preview, then widens
// the box by half a cell, as the centres lie inside their cells. World x and z become the
// rectangle's two axes. With BlockWidth 100, centres from x = 0 to x = 800 give a box from -50 to
// 850. Without any centre the result is a default rectangle.
CMatchBoardRect PomeloLogic::BoardRect() const {
  const CMatchBoard* board = Board();
  glm::vec2 lo(0.0f), hi(0.0f);
  bool any = false;
  const auto take = [&](const glm::vec3& centre) {
    const glm::vec2 p(centre.x, centre.z);
    lo = any ? glm::min(lo, p) : p;
    hi = any ? glm::max(hi, p) : p;
    any = true;
  };
  for (int row = 0; row < RowNum; ++row) {
    for (int col = 0; col < ColNum; ++col) {
      const CGrid* grid = board != nullptr ? board->Item(row, col) : nullptr;
      // Closed cells do not count, so a board with closed outer columns is framed by its open
      // part.
      if (grid == nullptr || grid->IsFlagON(MatchGridFlag::CLOSED)) continue;
      take(_pointToWorld(row, col));
    }
  }
  if (platform::World* world = platform::World::Current()) {
    world->ForEachRoot([&](platform::GameObject& root) {
      root.GetComponentsInChildren(m_makers);
      for (const MatchBlockMaker* maker : m_makers) {
        if (maker->m_preview && maker->m_previewView.Get() != nullptr) take(maker->GetGameObject().WorldPosition());
      }
    });
  }
  if (!any) return {};
  const glm::vec2 half(BlockWidth * 0.5f, BlockHeight * 0.5f);
  return {lo - half, hi + half};
}

bool PomeloLogic::frameInPlayArea() {
  const MatchPlayArea* area = MatchPlayArea::Current();
  platform::Camera* camera = platform::Camera::Main();
  const glm::vec2 screen(static_cast<float>(platform::Screen::Width()), static_cast<float>(platform::Screen::Height()));
  // Recorded even when the framing then fails, so LateUpdate does not try again every frame at the
  // same window size.
  m_framedScreen = screen;
  if (area == nullptr || camera == nullptr || !camera->Orthographic()) return false;
  area->Covers(m_covers);
  const std::optional<CMatchFraming> framing =
      FrameBoard(BoardRect(), screen, area->Area(), m_covers, camera->GetGameObject().WorldPosition());
  if (!framing) return false;
  camera->SetOrthographicSize(framing->orthographicSize);
  camera->GetGameObject().SetWorldPosition(framing->position);
  return true;
}

void PomeloLogic::DeployCamera() {
  // The board's framing is the HUD's play area at this window's size; the
  // intro eases to it.
  frameInPlayArea();
  // From here on LateUpdate may reframe the board after a change of window size.
  m_deployed = true;
  // The camera stands on the intro's first frame until the start view ends.
  if (platform::PlayableDirector* camera = m_cameraPD.Get()) {
    camera->Play();
    camera->SetTime(0.0);
    camera->Evaluate();
    // Speed 0 keeps the director playing but still; StartGame sets it to 1. The screen mapping and
    // the swipe distance are taken afterwards, from the pose just evaluated.
    camera->SetRootSpeed(0.0);
  }
  CMatchScreenSpace::FollowMainCamera();
  if (auto* input = dynamic_cast<MatchInput*>(m_input.Get())) input->RemeasureSwipe();
}

void PomeloLogic::StartGame() {
  platform::PlayableDirector* camera = m_cameraPD.Get();
  // A stage without an intro director starts its mode at once, as there is no stop event to wait
  // for.
  if (camera == nullptr) {
    if (auto* mode = dynamic_cast<IMatchMode*>(__LOGIC_::Mode())) mode->Play();
    return;
  }
  // The kept token stops a repeated call from adding a second handler, which would call Play on
  // the mode twice.
  if (!m_cameraStopped) {
    const platform::Ref<PomeloLogic> self(this);
    m_cameraStopped = camera->Stopped().Add([self](platform::PlayableDirector&) {
      if (PomeloLogic* logic = self.Get()) logic->onCameraStopped();
    });
  }
  camera->SetRootSpeed(1.0);
}

void PomeloLogic::onCameraStopped() {
  // The handler removes itself first, so a later stop of the same director does not start the mode
  // again.
  if (platform::PlayableDirector* camera = m_cameraPD.Get(); camera != nullptr && m_cameraStopped) {
    camera->Stopped().Remove(*m_cameraStopped);
  }
  m_cameraStopped.reset();
  // Touches map to cells through the camera's framing at rest.
  CMatchScreenSpace::FollowMainCamera();
  if (auto* input = dynamic_cast<MatchInput*>(m_input.Get())) input->RemeasureSwipe();
  if (auto* mode = dynamic_cast<IMatchMode*>(__LOGIC_::Mode())) mode->Play();
}

void PomeloLogic::PlayLogic() { platform::StartRoutine(*this, co_playLogic()); }

platform::Routine PomeloLogic::co_playLogic() {
  // A swipe into an empty cell needs the dummy block: play waits for its
  // template as for the units'.
  while (!PomeloUnitRes::IsReady() || (m_dummyBlockRes && !m_dummyBlockRes->IsDone() && !m_dummyBlockRes->IsDisposed())) {
    co_yield platform::WaitNextFrame{};
  }
  __LOGIC_::Play();
}

void PomeloLogic::InputReset() {
  if (IMatchInput* input = Input()) input->Reset();
}

// One frame of block logic, in an order the phases rely on: the pre-run of the blocks, the board's
// switching moves, the run of the blocks, then the combo control. _PostRun follows in LateUpdate,
// after the blocks have run.
void PomeloLogic::Update() {
  if (m_loadFailed) return;
  __LOGIC_::BlockGroup().PrePass([](MatchBlock& block) { block._PreRun(); });
  if (CMatchBoard* board = Board()) board->SwitchingMoveBlock();
  __LOGIC_::BlockGroup().StepPass([](MatchBlock& block) { block._Run(); });
  m_comboCtrl->Run();
}

void PomeloLogic::LateUpdate() {
  if (m_loadFailed) return;
  ForEachBlock([](MatchBlock& block) { block._PostRun(); });
  // A window that changed size frames the board again once the intro has
  // settled (the intro eases to the framing it read as it began).
  const platform::PlayableDirector* intro = m_cameraPD.Get();
  const glm::vec2 screen(static_cast<float>(platform::Screen::Width()), static_cast<float>(platform::Screen::Height()));
  // frameInPlayArea stands last because it moves the camera: the checks before it must all pass
  // first. The mapping and swipe distance are renewed only if it succeeds.
  if (m_deployed && screen != m_framedScreen && (intro == nullptr || !intro->IsPlaying()) && frameInPlayArea()) {
    CMatchScreenSpace::FollowMainCamera();
    if (auto* input = dynamic_cast<MatchInput*>(m_input.Get())) input->RemeasureSwipe();
  }
}

// Started once by setup and never ends by itself. It waits before its first update, and frames
// without a board are not counted in m_pipelineUpdates.
platform::Routine PomeloLogic::co_pipeline() {
  for (;;) {
    co_yield platform::WaitNextFrame{};
    if (CMatchBoard* board = Board()) {
      board->PipelineUpdate();
      ++m_pipelineUpdates;
    }
  }
}

// Stops the logic first, so the board is not taken apart during play. The squads and ships go at
// once; the units, the tile map and the grid object follow after 0.2 seconds and the end of that
// frame.
platform::Routine PomeloLogic::Co_QuitLogic() {
  __LOGIC_::Quit();
  platform::World& world = *platform::World::Current();
  // Each pass switches off the tagged object it found and searches again, until none is left. The
  // bound ends the loop even if the search keeps returning the same object.
  for (int guard = 0; guard < 1024; ++guard) {
    platform::GameObject* squad = world.FindWithTag("Squad");
    if (squad == nullptr) break;
    squad->SetActive(false);
  }
  if (MatchShipManager::IsExist()) MatchShipManager::Ext()->Cleanup();
  co_yield platform::WaitForSeconds{0.2f};
  co_yield platform::WaitForEndOfFrame{};
  __LOGIC_::AllGridUnitsVanish();
  if (MatchTileMap::IsExist()) MatchTileMap::Ext()->HideTileMap();
  if (platform::GameObject* grid = world.FindRootObject(GetGameObject().Scene(), "Grid")) grid->SetActive(false);
}

MatchBlock* PomeloLogic::_spawnDummBlock(const CPoint& point) {
  MatchDummyBlock* prefab = m_dummyBlockPrefab.Get();
  if (prefab == nullptr) {
    _ERR(platform::Format("._spawnDummBlock({0}): Reject, the dummy block template is not loaded!", point.ToString()));
    return nullptr;
  }
  // Each call makes a new instance from the template; the null return above is a case the caller
  // has to handle.
  return COpalAutoCore::Inst().InstantiateT<MatchDummyBlock>(prefab);
}

void PomeloLogic::onCleanup() {
  MatchLogic::onCleanup();
  PomeloUnitRes::__Cleanup();
  // The pending count is static and outlives the scene; left above zero, it would keep the next
  // stage's opening waiting for templates that are gone.
  MatchUnitTemplate::__ResetPending();
}

/*
 * Runs a board tile through its life as a state machine and builds one tilemap for each unit
 * layer. Update calls the current state's function, and LateUpdate puts a requested state into
 * force, so the new function first runs on a later Update. Spawning sets the lives and counts the
 * tile; decHP takes lives away and, at zero, enters DIE directly. After the die animation's time,
 * death_s uncounts the tile, reports it broken, detaches it and destroys its object. The tile map
 * may be absent, so its pointer is tested before each use.
 */
#include "match_engine/board/match_tile.h"

#include "framework/foundation/opal_log.h"
#include "match_engine/board/board_space.h"
#include "match_engine/board/grid.h"
#include "match_engine/board/match_board.h"
#include "match_engine/board/unit_stage.h"
#include "platform/core/clock.h"
#include "platform/core/type_name.h"
#include "platform/object/world.h"
#include "platform/text/format.h"

using F = MatchGridFlag;

CTileSpawnInfo::CTileSpawnInfo(MatchUnitLayer layer, int type, SpawnUnitFlag flags, int maxHP, int life,
                               TileSpawnOriginType origin)
    : CSpawnUnitInfo(layer, MatchUnitKind::TILE, type, flags), Life(life), MaxHP(maxHP), m_spawnOrigin(origin) {
  // Inconsistent lives are only logged; the object keeps the values as given.
  if (!ConsistentLives(maxHP, life)) {
    OpalLog::Error(platform::Format("[Opal] {0}.constructor(), Invalid Life={1}, MaxHP={2}!",
                                    platform::TypeName<CTileSpawnInfo>(), life, maxHP));
  }
}

// ---- lifecycle and states ------------------------------------------------------------

void MatchTile::initialize() {
  // Comes before the base initialization, so a state function is already set while that runs.
  initState();
  MatchGridUnit::initialize();
}

void MatchTile::initState() {
  // Indexed by the value of TileState, so the order here must match that enumeration.
  m_stateTable = {&MatchTile::init_s, &MatchTile::ready_s, &MatchTile::start_s, &MatchTile::idle_s,
                  &MatchTile::done_s, &MatchTile::die_s,   &MatchTile::death_s};
  m_currStateFunc = m_stateTable[static_cast<std::size_t>(TileState::INIT)];
}

void MatchTile::Update() {
  // The pointer is null once death_s has run; onUpdate is still called then.
  if (m_currStateFunc != nullptr) (this->*m_currStateFunc)();
  onUpdate();
}

void MatchTile::LateUpdate() {
  // Besides saving work, this keeps death_s from running twice: current and next are both DEATH by
  // then, so the pointer it cleared is not filled in again.
  if (m_nextState == m_currState) return;
  m_currState = m_nextState;
  m_currStateFunc = m_stateTable[static_cast<std::size_t>(m_currState)];
}

void MatchTile::init_s() {
  if (m_point.IsValid()) {
    // A tile that appears during play skips READY, which only waits for play to begin.
    changeState(IMatchUnitStage::Current().IsPlaying() ? TileState::START : TileState::READY);
    return;
  }
  _ERR(".init_s(), Invalid Point[" + m_point.ToString() + "]!");
  if (HasGrid()) cleanup();
  destroySceneObject();
}

void MatchTile::ready_s() {
  if (IMatchUnitStage::Current().IsPlaying()) changeState(TileState::START);
}

void MatchTile::start_s() { changeState(TileState::IDLE); }

void MatchTile::die_s() {
  if (platform::Time::GameTime() >= m_dieStamp) changeState(TileState::DEATH);
}

void MatchTile::death_s() {
  // Runs once: the tile is gone from the next frame.
  m_currStateFunc = nullptr;
  // The total drops here and not in decHP, so a tile still counts while its die animation runs.
  // The reports go out before cleanup detaches the tile from its cell.
  decTileTotal();
  notifyBroken();
  notifyBorkenToMode();
  if (HasGrid()) cleanup();
  destroySceneObject();
}

// ---- what reaches a tile ---------------------------------------------------------------------

void MatchTile::OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) {
  // The cast gives null for an empty pointer as well as for another kind of spawn info, so one
  // test rejects both.
  const auto* info = dynamic_cast<const CTileSpawnInfo*>(spawnInfo.get());
  if (info == nullptr) {
    _ERR(".OnDynamicSpawned(): Reject, Not tile spawn info!");
    return;
  }
  _resetDeployPos();
  setHP(info->MaxHP, info->Life);
  if (m_life < 1) OpalLog::Error("[Opal] - MatchTile Err!! Life -> 0");
  platform::GameObject& object = GetGameObject();
  if (!object.ActiveSelf()) platform::World::Current()->SetActive(object, true);
  if (MatchTileMap* map = MatchTileMap::Ext()) map->AddTile(*this);
  // A tile that fails this test stays uncounted for now; OnChangedTurnSwitch(true) makes the same
  // two calls later.
  if (HasGrid() && m_ownerGrid->IsFlagOFF(F::CLOSED | F::TURNOFF)) {
    joinAvailableTile();
    incTileTotal();
  }
  if (info->m_spawnOrigin != TileSpawnOriginType::EXPAND) return;
  if (IMatchTileAnimController* anim = tileAnimCtrl()) anim->PlaySpawn();
}

void MatchTile::setHP(int maxHP, int life) {
  m_maxHP = maxHP;
  m_life = life;
}

// With 2 lives the first call leaves 1, plays the hit animation and hands the tile to the map
// again. The second leaves 0: the tile stops being available and alive at once, but its removal
// waits for death_s.
void MatchTile::decHP() {
  --m_life;
  if (m_life > 0) {
    if (IMatchTileAnimController* anim = tileAnimCtrl()) anim->DecreaseHP();
    if (MatchTileMap* map = MatchTileMap::Ext()) map->AddTile(*this);
    return;
  }
  leaveAvailableTile();
  if (HasGrid()) m_ownerGrid->AliveFlagOFF(UnitAliveBit());
  enterDie();
}

void MatchTile::enterDie() {
  // All three state fields are set by hand so that DIE holds immediately and replaces any state
  // still waiting for LateUpdate.
  m_currState = TileState::DIE;
  m_nextState = TileState::DIE;
  m_currStateFunc = m_stateTable[static_cast<std::size_t>(TileState::DIE)];
  IMatchTileAnimController* anim = tileAnimCtrl();
  const float duration = anim != nullptr ? anim->DieDuration() : 0.0f;
  // Entered at time 10 with a duration of 0.5, the tile asks for DEATH on the first Update at or
  // after 10.5. Without an animation the duration is 0 and the next Update in DIE does so.
  m_dieStamp = platform::Time::GameTime() + duration;
  // A positive duration implies that anim is not null.
  if (duration > 0.0f) anim->PlayDie();
}

void MatchTile::OnChangedTurnSwitch(bool on) {
  if (on) {
    joinAvailableTile();
    incTileTotal();
    return;
  }
  leaveAvailableTile();
  decTileTotal();
}

// Removes the tile without the broken reports that death_s sends, so nothing is added to the
// goals. A tile that has already died is not withdrawn from the counts here.
void MatchTile::Vanish() {
  if (!IsDied()) {
    leaveAvailableTile();
    decTileTotal();
  }
  if (HasGrid()) cleanup();
  destroySceneObject();
}

void MatchTile::Reset() {
  m_currState = TileState::INIT;
  m_nextState = TileState::INIT;
  // Also restores the function pointer that death_s sets to null, so the state machine can run
  // again.
  m_currStateFunc = m_stateTable[static_cast<std::size_t>(TileState::INIT)];
  purge();
}

// ---- helpers -----------------------------------------------------------------------------------

void MatchTile::_resetDeployPos() {
  // One unit above the height of the layer's own tilemap. The point has to be set before this
  // call.
  const float height = MatchTileMap::__YPOS[static_cast<std::size_t>(UnitLayer())] + 1.0f;
  GetGameObject().SetWorldPosition(CBoardSpace::Current().PointToWorld(m_point, height));
}

void MatchTile::incTileTotal() { IMatchUnitStage::Current().IncTile(UnitType()); }

void MatchTile::decTileTotal() { IMatchUnitStage::Current().DecTile(UnitType()); }

void MatchTile::notifyBroken() { IMatchUnitStage::Current().IncRunningSum(MatchGoalKind::TILE, UnitType()); }

void MatchTile::notifyBorkenToMode() {
  IMatchUnitStage::Current().NotifyGoal(MatchGoalKind::TILE, UnitType(), GoalHash(), true);
}

void MatchTile::cleanup() {
  if (MatchTileMap* map = MatchTileMap::Ext()) map->RemoveTile(*this);
  // The marking is cleared through the board when the cell has one; a tile with no cell or no
  // board clears its own.
  CMatchBoard* board = m_ownerGrid != nullptr ? m_ownerGrid->Owner() : nullptr;
  if (board != nullptr) {
    board->ClearMarking(this);
  } else {
    ClearMarking();
  }
}

void MatchTile::destroySceneObject() {
  platform::World& world = *platform::World::Current();
  platform::GameObject& object = GetGameObject();
  world.SetActive(object, false);
  world.Destroy(object);
}

// ---- the tile map --------------------------------------------------------------------------------

void MatchTileMap::initialize() {
  platform::GameObject* grid = platform::World::Current()->FindWithTag(kMatchGridTag);
  if (grid == nullptr) {
    _ERR(".initialize(): Not found MatchGrid!");
    return;
  }
  m_matchGrid = grid;
  // In the order of MatchUnitLayer, since Tilemap uses the layer's value as the index.
  static constexpr std::array<const char*, kUnitLayerCount> kNames{"SkygroundTilemap", "PlaygroundTilemap",
                                                                   "UndergroundTilemap"};
  for (std::size_t layer = 0; layer < m_tilemaps.size(); ++layer) {
    m_tilemaps[layer] = __CreateTileMap(*grid, kNames[layer], __YPOS[layer]);
  }
}

platform::Tilemap* MatchTileMap::Tilemap(MatchUnitLayer layer) const {
  // A negative layer turns into a huge unsigned number, so the single comparison covers both ends
  // of the range.
  const auto index = static_cast<std::size_t>(layer);
  return index < m_tilemaps.size() ? m_tilemaps[index].Get() : nullptr;
}

void MatchTileMap::HideTileMap() {
  // Switches off the parent of the layer maps; does nothing if initialize found no grid object.
  if (platform::GameObject* grid = m_matchGrid.Get()) platform::World::Current()->SetActive(*grid, false);
}

platform::Tilemap* MatchTileMap::__CreateTileMap(platform::GameObject& parent, const std::string& name, float height) {
  platform::World& world = *platform::World::Current();
  platform::GameObject& object = world.CreateObject(name);
  object.GetTransform().localPosition = glm::vec3(0.0f, height, 0.0f);
  auto& map = world.AddComponent<platform::Tilemap>(object);
  // XZ is the board's plane: columns run along world x and rows along z, which leaves y for the
  // layer height.
  map.SetOrientation(platform::TilemapOrientation::XZ);
  world.AddComponent<platform::TilemapRenderer>(object);
  world.SetParent(object, &parent, false);
  return &map;
}

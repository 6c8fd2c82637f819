#pragma once
// Tiles: units that never move, a floor or cover with lives, taking one
// life per hit that reaches them and counted as a TILE goal when they
// break; their spawn record (also the paint tile a hit may carry); and the
// tile map that makes one tilemap per layer under the board's root, into
// which the game's tile manager draws and erases tiles.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/index_container.h"
#include "match_engine/board/grid_unit.h"
#include "platform/object/ref.h"
#include "platform/world/tilemap.h"

enum class TileSpawnOriginType : std::int32_t { NATIVE = 0, EXPAND = 1 };

class CTileSpawnInfo : public CSpawnUnitInfo {
 public:
  // Inconsistent lives are logged and kept as given.
  CTileSpawnInfo(MatchUnitLayer layer, int type, SpawnUnitFlag flags, int maxHP, int life, TileSpawnOriginType origin);
  // At least one life, and no more than the most the tile can have.
  static bool ConsistentLives(int maxHP, int life) { return life >= 1 && maxHP >= life; }

  int Life = 1;
  int MaxHP = 1;
  TileSpawnOriginType m_spawnOrigin = TileSpawnOriginType::NATIVE;
};

enum class TileState : std::int32_t {
  INIT = 0,
  READY = 1,
  START = 2,
  IDLE = 3,
  DONE = 4,
  DIE = 5,
  DEATH = 6,
  COUNT = 7
};

class IMatchTileAnimController {
 public:
  virtual ~IMatchTileAnimController() = default;
  virtual float DieDuration() const = 0;
  virtual void PlaySpawn() = 0;
  virtual void PlayDie() = 0;
  virtual void DecreaseHP() = 0;
};

// The base of every tile. A state requested during a frame becomes current
// in the late step and runs from the next frame.
class MatchTile : public MatchGridUnit, public IIndexedValue<MatchTile> {
 public:
  MatchUnitKind UnitKind() const override { return MatchUnitKind::TILE; }
  MatchUnitKindBit UnitKindBit() const override { return MatchUnitKindBit::TILE; }
  MatchGridFlag UnitMask() const override { return MatchGridFlag::NONE; }
  int UnitLayer() const override { return static_cast<int>(MatchUnitLayer::UNDERGROUND); }
  MatchGridFlag GridLayerBit() const override { return LayerFlagOf(UnitLayer()); }
  MatchUnitLayerBit UnitAliveBit() const override { return AliveBitOf(UnitLayer()); }
  MatchGoalKind GoalKind() const final { return MatchGoalKind::TILE; }
  int GoalHash() const override { return static_cast<int>(MatchGoalKind::TILE) | (UnitType() << 4); }
  int HP() const override { return m_life; }
  bool IsDied() const override { return m_life < 1; }
  int Life() const { return m_life; }
  int MaxHP() const { return m_maxHP; }
  TileState CurrentState() const { return m_currState; }
  TileState NextState() const { return m_nextState; }

  int Index() const override { return m_tileIndex; }
  void Indexed(int index) override { m_tileIndex = index; }

  void OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) override;
  void OnChangedTurnSwitch(bool on) override;
  void Vanish() override;
  // Back to INIT and off any cell, for a pooled tile being reused.
  virtual void Reset();

  void Update() override;
  void LateUpdate() override;

  int m_maxHP = 1;
  int m_life = 1;

 protected:
  using StepFunc = void (MatchTile::*)();

  // The tile's presentation; a tile without one shows nothing and dies at
  // once when its last life goes.
  virtual IMatchTileAnimController* tileAnimCtrl() const { return nullptr; }
  virtual void notifyBroken();
  virtual void setHP(int maxHP, int life);
  virtual void initState();
  virtual void onUpdate() {}
  virtual void joinAvailableTile() {}
  virtual void leaveAvailableTile() {}
  virtual void destroySceneObject();

  void initialize() override;
  void notifyBorkenToMode() override;
  void _resetDeployPos() override;

  // Takes one life: a redraw while lives remain, else the tile dies.
  void decHP();
  void changeState(TileState state) { m_nextState = state; }
  void incTileTotal();
  void decTileTotal();
  void cleanup();

  std::array<StepFunc, static_cast<std::size_t>(TileState::COUNT)> m_stateTable{};
  StepFunc m_currStateFunc = nullptr;
  TileState m_currState = TileState::INIT;
  TileState m_nextState = TileState::INIT;
  double m_dieStamp = 0.0;

 private:
  void init_s();
  void ready_s();
  void start_s();
  void idle_s() {}
  void done_s() {}
  void die_s();
  void death_s();
  void enterDie();

  int m_tileIndex = -1;
};

class MatchTileMap : public OpalSingletonBehaviour<MatchTileMap> {
 public:
  static constexpr std::array<float, kUnitLayerCount> __YPOS{50.0f, 0.0f, -50.0f};
  static constexpr const char* kMatchGridTag = "MatchGrid";

  // Draws a tile into its layer's tilemap, or redraws it after its lives
  // changed; the game's tile manager chooses what to draw.
  virtual void AddTile(MatchTile& tile) = 0;
  virtual void RemoveTile(MatchTile& tile) = 0;

  platform::GameObject* MatchGrid() const { return m_matchGrid.Get(); }
  platform::Tilemap* Tilemap(MatchUnitLayer layer) const;
  void HideTileMap();

  static platform::Tilemap* __CreateTileMap(platform::GameObject& parent, const std::string& name, float height);

 protected:
  void initialize() override;

  platform::Ref<platform::GameObject> m_matchGrid;
  std::array<platform::Ref<platform::Tilemap>, kUnitLayerCount> m_tilemaps;
};

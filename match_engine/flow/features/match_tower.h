#pragma once
// Towers: playground units that stand on their cell for the whole stage.
// A tower never dies through the engine, lets every hit through to the
// layer below and offers the game's tower kinds hooks for hits, frames and
// the cell being switched on or off. Like every playground unit that is not
// a block, it stops blocks from flowing through its cell.
#include <memory>

#include "framework/foundation/index_container.h"
#include "match_engine/board/grid_unit.h"
#include "match_engine/board/spawn_unit_info.h"

class CTowerSpawnInfo : public CSpawnUnitInfo {
 public:
  CTowerSpawnInfo(int type, SpawnUnitFlag flags)
      : CSpawnUnitInfo(MatchUnitLayer::PLAYGROUND, MatchUnitKind::TOWER, type, flags) {}
};

class MatchTower : public MatchGridUnit, public IIndexedValue<MatchTower> {
 public:
  MatchGridFlag UnitMask() const override { return MatchGridFlag::NONE; }
  MatchUnitKind UnitKind() const override { return MatchUnitKind::TOWER; }
  MatchUnitKindBit UnitKindBit() const override { return MatchUnitKindBit::TOWER; }
  int UnitLayer() const override { return static_cast<int>(MatchUnitLayer::PLAYGROUND); }
  MatchGridFlag GridLayerBit() const override { return MatchGridFlag::LAYER_PLAYGROUND; }
  MatchUnitLayerBit UnitAliveBit() const override { return MatchUnitLayerBit::PLAYGROUND; }
  MatchGoalKind GoalKind() const override { return MatchGoalKind::TOWER; }
  bool IsDied() const override { return false; }

  // The slot in the unit database's tower table.
  int Index() const override { return _m_indexedIndex; }
  void Indexed(int index) override { _m_indexedIndex = index; }

  void OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) final;
  void OnChangedTurnSwitch(bool on) final;
  // Nothing stops a hit here: it goes on to the layer below.
  int TakeDamage(const CDamageInfoPtr& dmg) final;
  void Vanish() final;

  void Update() override;

 protected:
  virtual void joinAvailableTower() = 0;
  virtual void leaveAvailableTower() = 0;
  virtual void destroySceneObject();
  virtual void onUpdate() {}
  virtual void procDynamicSpawned(const std::shared_ptr<CTowerSpawnInfo>& /*spawnInfo*/) {}
  virtual void postDynamicSpawned() {}
  virtual void initTurnON() {}
  virtual void onTurnON() {}
  virtual void onTurnOFF() {}
  virtual void onTakeDamage(const CDamageInfoPtr& /*dmg*/) {}
  virtual void preVanish() {}

  int _m_indexedIndex = -1;
};

#pragma once
// The unit that stands on a cell while the effect of a fused pair of
// special pieces plays: it shows itself, asks the mode to run the effect,
// waits, reports itself as a broken goal unit and removes itself. The
// board is not settled while one stands. The game's fusion kinds derive
// from it.
#include <memory>

#include "match_engine/board/grid_unit.h"
#include "match_engine/board/pending_units.h"
#include "match_engine/board/spawn_unit_info.h"
#include "match_engine/flow/features/unit_anim.h"
#include "platform/routine/routine.h"
#include "platform/routine/scheduler.h"

class CFusionSpawnInfo : public CSpawnUnitInfo {
 public:
  CFusionSpawnInfo(int type, SpawnUnitFlag flags, std::shared_ptr<CTileSpawnInfo> paintTile = nullptr)
      : CSpawnUnitInfo(MatchUnitLayer::PLAYGROUND, MatchUnitKind::FUSION, type, flags),
        m_paintTile(std::move(paintTile)) {}

  std::shared_ptr<CTileSpawnInfo> m_paintTile;
};

class MatchFusion : public MatchGridUnit {
 public:
  static constexpr MatchUnitLayer LAYER = MatchUnitLayer::PLAYGROUND;
  static constexpr MatchGridFlag LAYER_FLAG = MatchGridFlag::LAYER_PLAYGROUND;
  static constexpr float kActionDelay = 0.2f;
  static constexpr float kDeathDelay = 2.0f;

  MatchGridFlag UnitMask() const override { return MatchGridFlag::NONE; }
  MatchUnitKind UnitKind() const override { return MatchUnitKind::FUSION; }
  MatchUnitKindBit UnitKindBit() const override { return MatchUnitKindBit::FUSION; }
  int UnitLayer() const override { return static_cast<int>(LAYER); }
  MatchGridFlag GridLayerBit() const override { return LAYER_FLAG; }
  MatchUnitLayerBit UnitAliveBit() const override { return MatchUnitLayerBit::PLAYGROUND; }
  MatchGoalKind GoalKind() const override { return kNoGoalKind; }
  int GoalHash() const override { return m_goalHash; }
  int HP() const override { return -1; }
  bool IsDied() const override { return m_ownerGrid == nullptr; }

  const CDamageInfoPtr& BrokenDmgInfo() const { return m_brokenDmgInfo; }
  float ActionDelay() const { return m_actionDelay; }
  float DeathDelay() const { return m_deathDelay; }
  virtual void OnBeforeSerialize() {}
  virtual void OnAfterDeserialize();
  virtual IMatchFusionAnimController* AnimCTRL() const = 0;
  virtual void Reset();

  void OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) override;
  void SetActionDelay(float seconds) { m_actionDelay = seconds; }
  // The modes set it per effect, from `OnFusionAction`.
  void SetDeathDelay(float seconds) { m_deathDelay = seconds; }
  // Paints the cell; the hit passes on.
  int TakeDamage(const CDamageInfoPtr& dmg) override;
  void Vanish() override { vanish(); }
  void Update() override;

 protected:
  virtual void destroySceneObject();
  void vanish();
  void cleanup();
  void prepareAction();
  void notifyBorkenToMode() override;

  float m_actionDelay = kActionDelay;
  float m_deathDelay = kDeathDelay;
  std::shared_ptr<CTileSpawnInfo> m_paintTile;
  CDamageInfoPtr m_brokenDmgInfo;
  int m_goalHash = 9;

 private:
  platform::Routine co_execute();

  platform::RoutineHandle m_executeCO;
};

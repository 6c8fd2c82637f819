#pragma once
// Props: fixed obstacles in the playground layer with lives, covering one
// cell or a block of cells (each further cell holds a fake prop that
// forwards everything to its owner). A prop loses a life to a skill's hit
// on its cell or to a brick or skill breaking next to it, by its hit
// rules; its last life plays its break, and a quarter of a second later it
// is counted, leaves the board and may release a unit on its cell.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/foundation/index_container.h"
#include "match_engine/board/damage_info.h"
#include "match_engine/board/flag_ops.h"
#include "match_engine/board/grid.h"
#include "match_engine/board/grid_unit.h"
#include "match_engine/flow/features/unit_anim.h"

enum class MatchPropHitFlag : std::uint32_t {
  NONE = 0,
  DIRECT_SKILL = 1,
  INDIRECT_SKILL = 2,
  INDIRECT_MATCH = 4,
  DIRECT_HIT_MASK = 1,
  INDIRECT_HIT_MASK = 6,
  INDIRECT_SKILL_HIT_MASK = 3,
  INDIRECT_MATCH_HIT_MASK = 5,
  ALL_HIT_MASK = 7,
};
template <>
struct MatchFlagEnum<MatchPropHitFlag> : std::true_type {};

class CPropSpawnInfo : public CSpawnUnitInfo {
 public:
  CPropSpawnInfo(int type, SpawnUnitFlag flags, int life)
      : CSpawnUnitInfo(MatchUnitLayer::PLAYGROUND, MatchUnitKind::PROP, type, flags), Life(life) {}
  int Life = 1;
};

class CPropBrickGBSpawnInfo : public CPropSpawnInfo {
 public:
  CPropBrickGBSpawnInfo(int type, SpawnUnitFlag flags, int life, std::shared_ptr<CSpawnUnitInfo> brickSpawnInfo)
      : CPropSpawnInfo(type, flags, life), m_brickSpawnInfo(std::move(brickSpawnInfo)) {}
  std::shared_ptr<CSpawnUnitInfo> m_brickSpawnInfo;
};

class CPropSkillGBSpawnInfo : public CPropSpawnInfo {
 public:
  CPropSkillGBSpawnInfo(int type, SpawnUnitFlag flags, int life, std::shared_ptr<CSpawnUnitInfo> skillSpawnInfo)
      : CPropSpawnInfo(type, flags, life), m_skillSpawnInfo(std::move(skillSpawnInfo)) {}
  std::shared_ptr<CSpawnUnitInfo> m_skillSpawnInfo;
};

// What the unit database keeps per prop cell.
class IMatchPropDB : public IIndexedValue<IMatchPropDB> {
 public:
  virtual CGrid* Grid() const = 0;
  // Lives left after the hits already announced.
  virtual int PredictHP() const = 0;
};

class MatchPropBase;

// A further cell of a large prop: answers with its owner and forwards hits
// and removal to it.
class MatchFakeProp final : public MatchGridUnit, public IMatchPropDB {
 public:
  MatchGridFlag UnitMask() const override;
  MatchUnitKind UnitKind() const override { return MatchUnitKind::PROP; }
  MatchUnitKindBit UnitKindBit() const override { return MatchUnitKindBit::PROP; }
  int UnitType() const override;
  int UnitLayer() const override { return static_cast<int>(MatchUnitLayer::PLAYGROUND); }
  MatchGridFlag GridLayerBit() const override { return MatchGridFlag::LAYER_PLAYGROUND; }
  MatchUnitLayerBit UnitAliveBit() const override { return MatchUnitLayerBit::PLAYGROUND; }
  MatchGoalKind GoalKind() const override { return MatchGoalKind::PROP; }
  int GoalHash() const override;
  int HP() const override;

  CGrid* Grid() const override { return m_ownerGrid; }
  int PredictHP() const override;
  int Index() const override { return m_propIndex; }
  void Indexed(int index) override { m_propIndex = index; }

  int TakeDamage(const CDamageInfoPtr& dmg) override;
  void PredictDamage(const CDamageInfoPtr& dmg) override;
  void Vanish() override;
  void OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) override;

  MatchPropBase* Owner() const { return m_ownerProp.Get(); }
  // Owner, base set-up, placed on the cell, then shown there.
  void Spawn(MatchPropBase& owner, const CPoint& point);
  // Tells the cell of the owner's break.
  void NotifyBroken(const CDamageInfoPtr& dmg);

 protected:
  void initialize() override {}

 private:
  int m_propIndex = -1;
  platform::Ref<MatchPropBase> m_ownerProp;
};

class MatchPropBase : public MatchGridUnit, public IMatchPropDB {
 public:
  static constexpr float _POPR_DEATH_DELAY = 0.25f;
  static constexpr int PROP_LAYER = 1;
  static constexpr MatchGridFlag PROP_GRID_LAYER_BIT = MatchGridFlag::LAYER_PLAYGROUND;
  static constexpr float PROP_DEPTH = -3.0f;
  static constexpr float PROP_DEPTH_STEP = 0.001f;

  MatchGridFlag UnitMask() const override { return MatchGridFlag::NONE; }
  MatchUnitKind UnitKind() const override { return MatchUnitKind::PROP; }
  MatchUnitKindBit UnitKindBit() const override { return MatchUnitKindBit::PROP; }
  int UnitLayer() const override { return PROP_LAYER; }
  MatchGridFlag GridLayerBit() const override { return PROP_GRID_LAYER_BIT; }
  MatchUnitLayerBit UnitAliveBit() const override { return MatchUnitLayerBit::PLAYGROUND; }
  MatchGoalKind GoalKind() const final { return MatchGoalKind::PROP; }
  int HP() const override { return m_life; }
  bool IsDied() const override { return m_life < 1; }

  CGrid* Grid() const override { return m_ownerGrid; }
  int PredictHP() const override;
  int Index() const override { return m_propIndex; }
  void Indexed(int index) override { m_propIndex = index; }
  virtual MatchPropHitFlag HitFlags() const { return MatchPropHitFlag::NONE; }

  void OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) final;
  int TakeDamage(const CDamageInfoPtr& dmg) override;
  void PredictDamage(const CDamageInfoPtr& dmg) override;
  void Vanish() override;
  void OnChangedTurnSwitch(bool on) override;
  void DoGesture(int gesture) override;

  // The direct-hit test a fake prop makes on its owner, and one damage.
  bool TakesDirectHit(const CDamageInfo& dmg) const;
  int ApplyDamage(const CDamageInfoPtr& dmg);

  const std::vector<platform::Ref<MatchFakeProp>>& FakeProps() const { return m_fakeProps; }
  const CDamageInfoPtr& LastDamageInfo() const { return m_lastDamageInfo; }
  double NextStamp() const { return m_nextStamp; }
  IMatchPropAnimController* AnimController() const;

  void Update() override;
  void LateUpdate() override;

 protected:
  void initialize() override;
  void setup() override {}
  void notifyBorkenToMode() override;
  // Listeners on neighbours never outlive the prop while its board lives.
  void onDestroy() override;

  virtual void onTurnON();
  virtual void onTurnOFF();
  virtual void procDynamicSpawned(const CPropSpawnInfo& /*info*/) {}
  virtual void notifyBroken();
  // One listener per neighbouring cell of the visible area (west, east,
  // north, south); large kinds override both with their own outline.
  virtual void addIndirectEvent();
  virtual void removeIndirectEvent();
  virtual void procTakeDamage(const CDamageInfoPtr& /*dmg*/) {}
  virtual void death_in() {}
  virtual void procDeath(const CPoint& /*point*/) {}
  virtual void createSpawnUnit(const CPoint& /*point*/) {}
  virtual void destroySceneObject();

  // For the kinds: a fake prop on `point` (called from `postMarking`), and
  // one indirect listener on a neighbour, `toProp` pointing at the prop.
  MatchFakeProp* buildFakeProp(const CPoint& point);
  void addIndirectListener(CGrid* neighbour, MatchMilepost toProp);
  void removeIndirectListeners();

  std::vector<platform::Ref<MatchFakeProp>> m_fakeProps;
  int m_life = 1;
  bool m_updateGoalUI = true;
  platform::Ref<IMatchPropAnimController> m_animController;
  double m_nextStamp = 0.0;
  CDamageIDContainer m_indirectDmgIDs;
  // How many ids the generator had issued when each id was announced, so a
  // reuse of the id after the generator wrapped can be told apart.
  std::array<std::uint64_t, CDamageInfo::MAX_ID + 1> m_predictedAt{};
  CDamageInfoPtr m_lastDamageInfo;

 private:
  struct IndirectListener {
    CGrid* cell;  // a cell of the board, which outlives its units
    CGrid::EventListener listener;
  };

  void onIndirect(const CGridMessage& message, const CGrid& from, MatchMilepost toProp);
  void warnIfWrapped(int id) const;
  bool countsIndirect(const CGridBrokenMsg& msg, const CGrid& from, MatchMilepost toProp) const;
  void joinDB();
  void leaveDB();
  void leaveBoard();
  void death();
  bool hasIndirect() const { return HasAny(HitFlags(), MatchPropHitFlag::INDIRECT_HIT_MASK); }
  bool cellOn() const { return m_ownerGrid != nullptr && m_ownerGrid->IsTurnON(); }

  int m_propIndex = -1;
  std::vector<IndirectListener> m_indirectListeners;
};

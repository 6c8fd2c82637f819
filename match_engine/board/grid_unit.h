#pragma once
// The base of everything that occupies one layer of a cell: blocks, tiles,
// towers, points, props and fusions. A unit records the cell it is marked
// on, writes its bits into the cell's flags and its alive bit into the
// cell's alive set, raises the cell's enter and leave events and closes the
// cell's pipelines when something that is not a block holds the playground.
//
// The unit and its cell refer to each other; neither owns the other. The
// board is the only caller of `Marking`; units leave through the board's
// `ClearMarking` (a moving block calls its own).
#include <cstdint>
#include <memory>
#include <string>

#include "framework/app/spawn/opal_auto_component.h"
#include "match_engine/board/match_grid_types.h"
#include "match_engine/board/match_point.h"
#include "match_engine/board/spawn_unit_info.h"

class CGrid;
class CGridBrokenMsg;
class CDamageInfo;
using CDamageInfoPtr = std::shared_ptr<CDamageInfo>;

enum class MatchUnitKindBit : std::uint32_t {
  NONE = 0,
  BRICK = 1,
  SKILL = 2,
  SINGLE = 4,
  TILE = 8,
  PROP = 16,
  TOWER = 32,
  POINT = 64,
  FUSION = 128,
  BLOCK_MASK = 7,
};
template <>
struct MatchFlagEnum<MatchUnitKindBit> : std::true_type {};

constexpr MatchUnitKindBit KindBitOf(MatchUnitKind kind) {
  return static_cast<MatchUnitKindBit>(1u << static_cast<std::uint32_t>(kind));
}

// How a unit was broken.
enum class MatchBrokenType : std::int32_t { MATCH = 0, HIT = 1, SUICIDE = 2, SIDE_EFFECT_OF_MATCH = 3 };
enum class MatchBrokenBit : std::uint32_t { NONE = 0, MATCH = 1, HIT = 2, SUICIDE = 4, SIDE_EFFECT_OF_MATCH = 8 };
template <>
struct MatchFlagEnum<MatchBrokenBit> : std::true_type {};

// The goal kinds; a unit whose goal kind is 9 counts for no goal.
enum class MatchGoalKind : std::int32_t {
  EXTENSION = 0,
  BRICK = 1,
  SKILL = 2,
  TILE = 3,
  PROP = 4,
  SINGLE = 5,
  TOWER = 6,
  FUSION = 7,
};
constexpr int kGoalKindCount = 8;
constexpr MatchGoalKind kNoGoalKind = static_cast<MatchGoalKind>(9);

class MatchBlock;

class MatchGridUnit : public OpalAutoComponent {
 public:
  // The unit as a block, answered by the unit itself: cell look-ups run many
  // times a frame and in every hint search, where a run-time type search
  // would cost more than the look-up. Null for units that are not blocks.
  virtual MatchBlock* AsMatchBlock() { return nullptr; }

  // ---- identity; each kind answers these -------------------------------
  // The cell flags the unit owns besides its layer bit.
  virtual MatchGridFlag UnitMask() const = 0;
  virtual MatchUnitKind UnitKind() const = 0;
  // 1 shifted by `UnitKind`.
  virtual MatchUnitKindBit UnitKindBit() const = 0;
  // The type within the kind (colour, tile type, prop type ...).
  virtual int UnitType() const = 0;
  // A `MatchUnitLayer` value.
  virtual int UnitLayer() const = 0;
  // LAYER_SKY shifted by `UnitLayer`.
  virtual MatchGridFlag GridLayerBit() const = 0;
  // 1 shifted by `UnitLayer`.
  virtual MatchUnitLayerBit UnitAliveBit() const = 0;
  virtual MatchGoalKind GoalKind() const = 0;
  virtual int GoalHash() const = 0;
  virtual int HP() const = 0;
  virtual bool IsDied() const { return m_isDied; }

  // ---- what reaches a unit ----------------------------------------------
  // The cell calls it on each of its units when the cell is switched.
  virtual void OnChangedTurnSwitch(bool /*on*/) {}
  // The damage passed on to the next layer down; 0 or less stops it here.
  virtual int TakeDamage(const CDamageInfoPtr& /*dmg*/) { return 0; }
  virtual void OnHit(const CDamageInfoPtr& /*dmg*/) {}
  // Removes the unit at once, without a break.
  virtual void Vanish() {}
  // A hit on the unit's cell is announced.
  virtual void PredictDamage(const CDamageInfoPtr& /*dmg*/) {}
  virtual void DoGesture(int /*gesture*/) {}
  virtual void DoDamageFX(int /*dmgFx*/) {}
  // A block on the cell tells the underground unit one of its extensions broke.
  virtual void OnBrokenExtension(std::uint32_t /*extensionBit*/) {}
  // The builder's last step after placing the unit.
  virtual void OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) = 0;
  // An underground unit hears that the playground unit above it broke.
  virtual void onBrokenPlayground(const CGridBrokenMsg& /*msg*/) {}

  // ---- on and off cells ---------------------------------------------------
  // Board-only: puts the unit on a cell.
  virtual void Marking(const CPoint& point, CGrid& grid);
  // Takes the unit off its cell (the board, or a moving block itself).
  void ClearMarking();
  // Moves the unit's object to the world position of `point`, marking nothing.
  void SetPosition(const CPoint& point);
  void ResetDeployPos() { _resetDeployPos(); }

  // The board that owns the cell is going: the unit keeps no pointer to it.
  void _ForgetGrid() {
    m_ownerGrid = nullptr;
    m_point = CPoint::Invalid;
  }

  bool HasGrid() const { return m_ownerGrid != nullptr; }
  const CPoint& Point() const { return m_point; }
  CGrid* Grid() const { return m_ownerGrid; }
  MatchGridFlag UnitFlags() const { return m_unitFlags; }
  MatchGridFlag UnitFlagMask() const { return m_unitFlagMask; }

  std::string ToString() const;

 protected:
  // Checks the constants, fixes the flag mask and builds the unit flags.
  void initialize() override;
  virtual void buildUnitFlags() { m_unitFlags = GridLayerBit(); }
  virtual void postMarking() {}
  virtual void preClearMarking() {}
  virtual void markingPipeline();
  virtual void clearPipeline();
  // The kinds report a broken goal unit to the mode here.
  virtual void notifyBorkenToMode() {}
  virtual void _resetDeployPos();

  // Drops the unit from its cell silently (a pooled unit being reset).
  void purge();
  // A broken playground unit tells its cell's underground unit and listeners.
  void notifyBrokenPlayground(const CGridBrokenMsg& msg);

  bool m_isDied = false;
  CPoint m_point;
  CGrid* m_ownerGrid = nullptr;  // set while marked; the board clears it when it goes
  MatchGridFlag m_unitFlags = MatchGridFlag::NONE;
  MatchGridFlag m_unitFlagMask = MatchGridFlag::NONE;

 private:
  bool heldByNonBlock() const;
};

// A unit is named by its scene object.
inline std::string UnitName(const MatchGridUnit* unit) {
  return unit != nullptr ? unit->GetGameObject().Name() : std::string("null");
}

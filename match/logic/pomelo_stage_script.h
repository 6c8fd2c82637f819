/*
 * Declares the script types as thin layers over the engine's condition and decorator bases. For
 * goals and sums, a template holds the typed m_type and answers the engine's queries, and each
 * final class only picks the enum, the goal kind and the default. A maker family has a base that
 * owns the unit's fields, registers resources and creates the spawn record, while its two final
 * classes add the target, a point or a sub-area, and carry out the action. Each concrete type's
 * FIELDS list names inherited members too.
 */
#pragma once
// The game's stage-script conditions and decorators on the engine's bases:
// goal counts and running sums by unit kind and type, singles resting on a
// cell or on every cell of a sub-area, and makers of props (gift boxes
// with their rewards), singles and floor tiles on a cell or a sub-area.
#include <cstdint>
#include <string>
#include <vector>

#include "match/logic/match_unit_template.h"
#include "match/logic/pomelo_db.h"
#include "match/logic/prop_box_reward.h"
#include "match_engine/flow/turns/stage_condition_kinds.h"
#include "match_engine/flow/turns/stage_decorator.h"
#include "platform/core/type_name.h"
#include "platform/text/format.h"

// ---- goal conditions ----------------------------------------------------------------------------

template <class TTYPE, MatchGoalKind KIND, TTYPE DEFAULT>
class CMatchCondGoalOf : public MatchCondGoal {
 public:
  // GoalHash packs this type with the kind as type * 16 + kind: type 3 with kind 2 gives 50. Kinds
  // must stay within 0 to 15, or two different pairs could share a hash. Count and comparison are
  // not part of it, so goals that differ only in those hash alike.
  TTYPE m_type = DEFAULT;
  FIELDS(m_goalCount, m_comparison, m_type)
  int GoalHash() const override { return static_cast<int>(m_type) * 16 + static_cast<int>(KIND); }
};

// The final classes have no body of their own, but each is a distinct C++ type, which lets it be
// registered under its own name.
class MatchCondGoalExtension final
    : public CMatchCondGoalOf<MatchExtensionType, MatchGoalKind::EXTENSION, MatchExtensionType::CHAIN> {};
class MatchCondGoalBrick final : public CMatchCondGoalOf<MatchBrickType, MatchGoalKind::BRICK, MatchBrickType::BRICK_1> {};
class MatchCondGoalSkill final
    : public CMatchCondGoalOf<MatchSkillType, MatchGoalKind::SKILL, MatchSkillType::AIRPLANE> {};
// `m_availableArea` is read by the first check only: grass passes when it
// covers every paintable cell, any other kind when none is left.
class MatchCondGoalTile final : public CMatchCondGoalOf<MatchTileType, MatchGoalKind::TILE, MatchTileType::GRASS> {
 public:
  bool m_availableArea = false;
  // This list stands in for the template's, so it has to repeat the three inherited entries before
  // adding the new one.
  FIELDS(m_goalCount, m_comparison, m_type, m_availableArea)

 protected:
  // Falls back to the inherited count comparison when m_availableArea is off.
  bool firstCheckCondition() override;
};
class MatchCondGoalProp final : public CMatchCondGoalOf<MatchPropType, MatchGoalKind::PROP, MatchPropType::STEAK> {};
class MatchCondGoalSingle final
    : public CMatchCondGoalOf<MatchSingleType, MatchGoalKind::SINGLE, MatchSingleType::COOKIE> {};
class MatchCondGoalTower final
    : public CMatchCondGoalOf<MatchTowerType, MatchGoalKind::TOWER, MatchTowerType::GRILL> {};
class MatchCondGoalFusion final
    : public CMatchCondGoalOf<MatchFusionType, MatchGoalKind::FUSION, MatchFusionType::AIRPLANE_AIRPLANE> {};

// ---- sum conditions -------------------------------------------------------------------------------

template <class TTYPE, MatchGoalKind KIND, TTYPE DEFAULT>
class CMatchCondSumOf : public MatchCondSum {
 public:
  TTYPE m_type = DEFAULT;
  FIELDS(m_sum, m_comparison, m_type)
  MatchGoalKind GoalKind() const override { return KIND; }
  // The type leaves as a plain int, so it identifies a unit only together with GoalKind: the same
  // number can occur in several enums.
  int UnitType() const override { return static_cast<int>(m_type); }
  // "{type}:{unit type}, sum={sum}, OP={comparison}".
  std::string ToString() const {
    // typeid of a dereferenced polymorphic object gives the most derived class, so the text names
    // the final condition and not this template.
    return platform::Format("{0}:{1}, sum={2}, OP={3}", platform::TypeName(typeid(*this)), m_type, m_sum, m_comparison);
  }
};

class MatchCondSumExtension final
    : public CMatchCondSumOf<MatchExtensionType, MatchGoalKind::EXTENSION, MatchExtensionType::CHAIN> {};
class MatchCondSumBrick final : public CMatchCondSumOf<MatchBrickType, MatchGoalKind::BRICK, MatchBrickType::BRICK_1> {};
class MatchCondSumSkill final : public CMatchCondSumOf<MatchSkillType, MatchGoalKind::SKILL, MatchSkillType::AIRPLANE> {};
class MatchCondSumTile final : public CMatchCondSumOf<MatchTileType, MatchGoalKind::TILE, MatchTileType::GRASS> {};
// The default here is DELIVERY_BOX, while the goal condition for props starts at STEAK, so the two
// do not agree when m_type is left unset.
class MatchCondSumProp final
    : public CMatchCondSumOf<MatchPropType, MatchGoalKind::PROP, MatchPropType::DELIVERY_BOX> {};
class MatchCondSumSingle final
    : public CMatchCondSumOf<MatchSingleType, MatchGoalKind::SINGLE, MatchSingleType::COOKIE> {};
// Here too the default differs from the goal form, which starts at GRILL.
class MatchCondSumTower final
    : public CMatchCondSumOf<MatchTowerType, MatchGoalKind::TOWER, MatchTowerType::EXTENSION> {};
class MatchCondSumFusion final
    : public CMatchCondSumOf<MatchFusionType, MatchGoalKind::FUSION, MatchFusionType::AIRPLANE_AIRPLANE> {};

// ---- stay conditions ------------------------------------------------------------------------------

// A single whose type is in the mask (one bit per `MatchSingleType`).
bool IsMaskedSingle(const MatchBlock* block, std::uint32_t singleMask);

class MatchCondStaySingle final : public MatchCondStay {
 public:
  // Bit n stands for the single type with value n: mask 6 accepts types 1 and 2. The default 0
  // accepts none, so the condition cannot match until a mask is set.
  std::uint32_t m_singleMask = 0;
  FIELDS(m_point, m_singleMask)

 protected:
  bool checkCondition(MatchBlock* block) override { return IsMaskedSingle(block, m_singleMask); }
};

// Applies the same mask test as the one-cell form, and adds Count to tell the base how many cells
// the area holds, 0 when no area is set.
class MatchCondStaySingleSubarea final : public MatchCondStaySubarea {
 public:
  std::uint32_t m_singleMask = 0;
  FIELDS(m_subArea, m_singleMask)
  int Count() const override;

 protected:
  bool checkCondition(MatchBlock* block) override { return IsMaskedSingle(block, m_singleMask); }
};

// ---- decorators -------------------------------------------------------------------------------------

// What a prop maker builds: its kind and life, and a gift box's reward.
class MatchDecoMakePropBase : public MatchDecoMaker {
 public:
  MatchPropType m_type = MatchPropType::DELIVERY_BOX;
  int m_hp = 1;
  // This field and the next two reach the spawn record for a GIFT_BOX only.
  AFFECT_TYPE m_affectType = AFFECT_TYPE::NONE;
  int m_affectCount = 0;
  int m_rewardBoxID = 0;

 protected:
  void initialize() override;
  // Creates a new record from the current field values on each call, so a field changed after
  // initialize still shows in the next build. The resources registered by initialize do not follow
  // such a change.
  std::shared_ptr<CSpawnUnitInfo> spawnInfo() const;
};

class MatchDecoMakeProp final : public MatchDecoMakePropBase {
 public:
  // For a prop larger than one cell this is the corner with the highest row and the lowest column;
  // the footprint extends from it to lower rows and higher columns.
  CPoint m_point;
  FIELDS(m_pendingStable, m_point, m_type, m_hp, m_affectType, m_affectCount, m_rewardBoxID)

 protected:
  bool doAction() override;
};

class MatchDecoMakePropSubarea final : public MatchDecoMakePropBase {
 public:
  // When unset, doAction builds nothing and still returns true.
  platform::Ref<MatchSubarea> m_subarea;
  FIELDS(m_pendingStable, m_subarea, m_type, m_hp, m_affectType, m_affectCount, m_rewardBoxID)

 protected:
  bool doAction() override;
};

class MatchDecoMakeSingleBase : public MatchDecoMaker {
 public:
  MatchSingleType m_type = MatchSingleType::COOKIE;
  int m_hp = 1;
  // Has to be filled before initialize, which registers the resources of the types it finds here
  // at that moment.
  std::vector<CMatchBlockExtData> m_extension;

 protected:
  void initialize() override;
  std::shared_ptr<CSpawnUnitInfo> spawnInfo() const;
};

class MatchDecoMakeSingle final : public MatchDecoMakeSingleBase {
 public:
  CPoint m_point;
  FIELDS(m_pendingStable, m_point, m_type, m_hp, m_extension)

 protected:
  bool doAction() override;
};

class MatchDecoMakeSingleSubarea final : public MatchDecoMakeSingleBase {
 public:
  platform::Ref<MatchSubarea> m_subarea;
  FIELDS(m_pendingStable, m_subarea, m_type, m_hp, m_extension)

 protected:
  bool doAction() override;
};

class MatchDecoMakeTileBase : public MatchDecoMaker {
 public:
  MatchTileType m_type = MatchTileType::GRASS;
  // Passed to the spawn record apart from m_hp, so a tile can start below its full life, for
  // example with 1 of 3.
  int m_maxHP = 1;
  int m_hp = 1;

 protected:
  void initialize() override;
  std::shared_ptr<CSpawnUnitInfo> spawnInfo() const;
};

class MatchDecoMakeTile final : public MatchDecoMakeTileBase {
 public:
  CPoint m_point;
  FIELDS(m_pendingStable, m_point, m_type, m_maxHP, m_hp)

 protected:
  bool doAction() override;
};

class MatchDecoMakeTileSubarea final : public MatchDecoMakeTileBase {
 public:
  platform::Ref<MatchSubarea> m_subarea;
  FIELDS(m_pendingStable, m_subarea, m_type, m_maxHP, m_hp)

 protected:
  bool doAction() override;
};

// Call this before any of these types is looked up by name in the component registry.
void RegisterStageScriptTypes();

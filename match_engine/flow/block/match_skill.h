#pragma once
// The special piece: made by a match of four or more, a booster or an
// assist, or placed by the stage. It falls and rests like any block but
// never groups; it fires an effect (ACTION) when swapped, double-clicked,
// hit, mixed or told to, and the mode runs the effect and then tells it
// when to die. Two skills mixed fire one combined effect named by a mix
// hash; the second of the two is used up silently. The game's skill kinds
// derive from it.
#include <cstdint>
#include <memory>

#include "match_engine/flow/block/block_records.h"
#include "match_engine/flow/block/match_block.h"
#include "match_engine/flow/stage/unit_table.h"

class CSkillSpawnInfo : public CBlockSpawnInfo {
 public:
  CSkillSpawnInfo(int skillType, SpawnUnitFlag flags, CMatchBlockExtInfos extInfos = {},
                  std::shared_ptr<CTileSpawnInfo> paintTile = nullptr, int skipDmgID = -1, int spawnOrigin = 0)
      : CBlockSpawnInfo(MatchUnitKind::SKILL, skillType, flags, std::move(extInfos)),
        m_skipDmgID(skipDmgID),
        m_paintTile(std::move(paintTile)),
        m_spawnOrigin(spawnOrigin) {}

  // Virtual: a description may draw its type anew on every read.
  virtual int SkillType() const { return m_unitType; }

  int m_skipDmgID = -1;
  std::shared_ptr<CTileSpawnInfo> m_paintTile;
  int m_spawnOrigin = 0;
};

class MatchSkill : public MatchBlock {
 public:
  static constexpr int NATIVE_ORIGIN = 0;
  static constexpr std::uint32_t NONE_MIX_HASH = 4294967295u;
  // Seconds after its creation during which the skill ignores its skip id.
  static constexpr float kSkipDmgSeconds = 1.0f;
  static constexpr int kSwapActionTicks = 5;
  // How far the scene object is lifted while the effect plays.
  static constexpr float kActionLift = 5.0f;

  MatchUnitKind UnitKind() const override { return MatchUnitKind::SKILL; }
  MatchUnitKindBit UnitKindBit() const override { return MatchUnitKindBit::SKILL; }
  MatchGoalKind GoalKind() const override { return MatchGoalKind::SKILL; }
  int GoalHash() const override { return m_goalHash; }

  CTableSlot<MatchSkill>& TableSlot() { return m_skillSlot; }
  int SkillIndexedIndex() const { return m_skillSlot.Index(); }

  // Stored-field hooks: the goal hash follows the type.
  virtual void OnBeforeSerialize() {}
  virtual void OnAfterDeserialize();
  virtual bool IsLockedAction() const = 0;

  // The player double-clicked it: false when done or locked.
  bool DoUserAction();
  // The mode or a result view fires it.
  void DoAction();
  // The mode calls it once the effect is under way.
  void SwitchToDie(float seconds) { switchToDelay(BlockState::DIE, seconds); }
  void SetBrokenDamageInfo(MatchBrokenType brokenType, const CDamageInfoPtr& dmg);

  bool IsMixed() const { return m_mixHash != NONE_MIX_HASH; }
  std::uint32_t MixHash() const { return m_mixHash; }
  MatchUnitKind SwappedKind() const { return m_swappedKind; }
  int SwappedType() const { return m_swappedType; }
  int SpawnOrigin() const { return m_spawnOrigin; }
  bool IsNative() const { return m_spawnOrigin == NATIVE_ORIGIN; }
  bool isInvulnerable() const { return m_invulnerable; }
  void SetInvulnerable(bool invulnerable) { m_invulnerable = invulnerable; }
  // Fired by a swap or by the user: the modes count it as the turn's action.
  bool IsTurnAction() const { return m_swapAction || m_userAction; }
  int SkipSwappedDmgID() const { return m_skipSwappedDmgID; }
  const std::shared_ptr<CTileSpawnInfo>& PaintTileInfo() const { return m_paintTile; }
  // The smaller type in the upper 16 bits, the larger in the lower.
  std::uint32_t toMixHash(int otherType) const;

  int TakeDamage(const CDamageInfoPtr& dmg) override;
  void OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) override;
  void Suicide(bool brokenNoti) override;
  void joinAvailableBlock() override;
  void leaveAvailableBlock() override;
  void Reset() override;
  void switchToRematch() override;

 protected:
  virtual bool isSkipSwapAction() const = 0;
  virtual bool procUserAction();
  // Whether the kind is listed in the database's skill table.
  virtual bool isUsedDB() const = 0;

  MatchGridFlag _blockTypeBit() const override { return MatchGridFlag::SKILL; }
  void incBlockTotal() override;
  void decBlockTotal() override;
  void notifyBorkenToMode() override;
  void procLateMatchState() override;
  void procLateSwapMatchState() override;
  void prepareSwapWithSecond(MatchBlock* second) override;
  void prepareSwapWithFirst(MatchBlock* first) override;
  void prepareMixWithSecond(MatchBlock* second) override;
  void prepareMixWithFirst(MatchBlock* first) override;
  bool mixing(MatchBlock* target, bool exchangePoint) override;
  void onUpdate() override;
  bool updatesEveryFrame() const override { return m_skipSwappedDmgID != -1; }
  void initState() override;
  void prepareAction() override;

  void switchToAction() { switchTo(BlockState::ACTION); }
  void skill_action_s();
  void skill_condition_s();
  void idle_s() {}

  bool m_swapAction = false;
  bool m_skipBrokenNoti = true;
  bool m_invulnerable = false;
  MatchUnitKind m_swappedKind = MatchUnitKind::NONE;
  int m_swappedType = 0;
  float m_skipSwappedDmgStamp = 0.0f;
  std::shared_ptr<CTileSpawnInfo> m_paintTile;
  int m_spawnOrigin = NATIVE_ORIGIN;
  bool m_userAction = false;
  std::uint32_t m_mixHash = NONE_MIX_HASH;
  int m_goalHash = 9;
  int m_skipSwappedDmgID = -1;

 private:
  void takeSwapPartner(const MatchBlock* partner);
  void formMixGroup(MatchBlock* second);
  const std::shared_ptr<CTileSpawnInfo>& brokenPaintTile() const;
  void takePaintTileOf(const CGrid* cell);

  CTableSlot<MatchSkill> m_skillSlot;
};

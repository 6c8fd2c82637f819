#pragma once
// The game's skill block: the engine's special piece bound to its type and
// animation controller. It settles what the engine leaves open: a skill
// wrapped in CHAIN, ICE or ARMOR is locked (no double click, no action on a
// swap, unseen by hints); a skill swapped onto a character skill keeps
// still while that one acts; only skills other than the touch bomb are
// listed in the board database; and it takes damage by its own rule:
//   HIT fires it, ALL_HIT breaks it without firing, a hit flagged ASSIST
//   only paints its cell, MATCH does nothing.
// A mirror ball mixed with a brick holds the brick for its own damage. A
// used skill goes back to its pool.
#include <cstdint>

#include "match/logic/pomelo_db.h"
#include "match_engine/flow/block/match_skill.h"
#include "match_engine/flow/features/unit_anim.h"

class PomeloSkill : public MatchSkill {
 public:
  // CHAIN | ICE | ARMOR; a TURN counter does not lock a skill.
  static constexpr std::uint32_t _LOCKED_SKILL_MASK = 11;

  MatchSkillType m_skillType = MatchSkillType::AIRPLANE;
  platform::Ref<MatchSkillAnimCtrlBase> m_animCtrl;
  FIELDS(m_skillType, m_animCtrl)

  // Every type but the touch bomb.
  static bool InDBMask(int type) { return type >= 0 && type < 16 && type != static_cast<int>(MatchSkillType::TOUCH_BOMB); }
  // The character skills.
  static bool InAssistMask(int type) { return type >= 6 && type <= 15; }

  int UnitType() const override { return static_cast<int>(m_skillType); }
  IMatchBlockAnimController* BlockAnimCTRL() const override { return m_animCtrl.Get(); }
  MatchSkillAnimCtrlBase* AnimCtrl() const { return m_animCtrl.Get(); }
  int TakeDamage(const CDamageInfoPtr& dmg) override;
  void OnHintOn(CardinalDirection dir) override;
  void OnHintOff() override;
  bool IsLockedAction() const override { return (ExtensionFlags() & _LOCKED_SKILL_MASK) != 0; }
  bool SkipAction() const { return m_skipAction; }

 protected:
  void initialize() override;
  bool mixing(MatchBlock* target, bool exchangePoint) override;
  void destroySceneObject() override;
  void prepareSwapWithSecond(MatchBlock* second) override;
  void prepareSwapWithFirst(MatchBlock* first) override;
  bool isSkipSwapAction() const override { return m_skipAction; }
  bool isUsedDB() const override { return InDBMask(UnitType()); }

  bool m_skipAction = false;
};

// The character skills (types 6..15) the assistant puts on the board. Their
// effect belongs to the play mode, which reads the timings: with a magic
// sphere the block dies after `MagicReadySec` with a death delay of
// `MagicBreakSec` (a ranger's pattern `OffsetFXSec` later); without one it
// dies after `MissReadySec` with no effect. A swap with a character skill
// never fires it, and the damage it deals carries the ASSIST flag, so the
// skills it reaches are only painted.
class PomeloAssistSkill final : public PomeloSkill {
 public:
  float m_magicReadySec = 0.2f;
  float m_magicBreakSec = 0.25f;
  float m_missReadySec = 0.2f;
  float m_offsetFXSec = 0.1f;
  FIELDS(m_skillType, m_animCtrl, m_magicReadySec, m_magicBreakSec, m_missReadySec, m_offsetFXSec)

  float MagicReadySec() const { return m_magicReadySec; }
  float MagicBreakSec() const { return m_magicBreakSec; }
  float MissReadySec() const { return m_missReadySec; }
  float OffsetFXSec() const { return m_offsetFXSec; }

 protected:
  void prepareSwapWithFirst(MatchBlock* first) override;
  void prepareAction() override;
};

void RegisterSkillTypes();

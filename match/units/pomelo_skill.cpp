/*
 * Decides how a skill block answers swaps, damage and mixing. The swap methods settle
 * m_skipAction, which the engine reads through isSkipSwapAction. TakeDamage passes each hit
 * through a row of guards, then either kills the block outright or prepares and starts its action.
 * The assist variant widens the swap rule and marks the damage its action prepares, and that mark
 * is what TakeDamage looks for in the skills it reaches.
 */
#include "match/units/pomelo_skill.h"

#include "match/logic/pomelo_logic.h"
#include "match/logic/pomelo_unit_res.h"
#include "match/units/skill_anim_controllers.h"
#include "match_engine/board/match_directions.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/match_mode.h"
#include "platform/object/component_registry.h"

void PomeloSkill::initialize() {
  OnAfterDeserialize();
  MatchSkill::initialize();
}

void PomeloSkill::OnHintOn(CardinalDirection /*dir*/) {
  if (MatchSkillAnimCtrlBase* anim = m_animCtrl.Get()) anim->PlayHint();
}

void PomeloSkill::OnHintOff() {
  if (MatchSkillAnimCtrlBase* anim = m_animCtrl.Get()) anim->PlayIdle();
}

void PomeloSkill::destroySceneObject() { PomeloUnitRes::Skill().Release(this, UnitType()); }

void PomeloSkill::prepareSwapWithSecond(MatchBlock* second) {
  MatchSkill::prepareSwapWithSecond(second);
  // The flag stays on the block between swaps, so it is reset here; otherwise an earlier swap with
  // a character skill would still suppress the action.
  m_skipAction = false;
}

void PomeloSkill::prepareSwapWithFirst(MatchBlock* first) {
  MatchSkill::prepareSwapWithFirst(first);
  // The kind is tested as well as the number: a skill of type 7 sets the flag, another kind of
  // unit with type 7 does not.
  m_skipAction = m_swappedKind == MatchUnitKind::SKILL && InAssistMask(m_swappedType);
}

// Returns 0 when the hit costs the skill nothing, 1 when the block is already done, and -1 when
// the hit breaks or fires it. The order of the guards matters, since each one returns before the
// later ones can act.
int PomeloSkill::TakeDamage(const CDamageInfoPtr& dmg) {
  if (!dmg) return 0;
  if (isDone()) return 1;
  const bool possessed = IsPossessed();
  // A held block answers only to the damage whose ID reserved it.
  if (possessed && m_possessedDmgID != dmg->ID) return 0;
  if (dmg->ID == m_skipSwappedDmgID) {
    // The skip is used up by one hit; a second damage with the same ID goes through.
    m_skipSwappedDmgID = -1;
    return 0;
  }
  if (m_invulnerable) {
    if (m_ownerGrid != nullptr) m_ownerGrid->PaintTile(dmg->m_paintTile);
    return 0;
  }
  if (m_extensionMgr.TakeDamage(dmg) <= 0) {
    // The damage this block was held for has arrived and ended at the extension, so the hold must
    // be released here.
    if (possessed) {
      releasePossessed();
      switchToRematch();
    }
    return 0;
  }
  const bool assist = (dmg->Flags & static_cast<int>(PomeloDamageFlags::ASSIST)) != 0;
  const bool hit = dmg->Type == MatchDamageType::HIT || dmg->Type == MatchDamageType::ALL_HIT;
  if (!hit) return 0;
  if (assist) {
    if (m_ownerGrid != nullptr) m_ownerGrid->PaintTile(dmg->m_paintTile);
    return 0;
  }
  if (dmg->Type == MatchDamageType::ALL_HIT) {
    --m_hp;
    if (m_ownerGrid != nullptr) m_ownerGrid->PaintTile(dmg->m_paintTile);
    m_brokenType = MatchBrokenType::HIT;
    m_brokenDmgInfo = dmg;
    addDamageSpawnUnit(dmg);
    if (MatchSkillAnimCtrlBase* anim = m_animCtrl.Get()) anim->SetBreakByAllHit();
    clearAliveBit();
    setDoneFlag();
    switchToDie();
    return -1;
  }
  loseLifeToHit(dmg, possessed);
  // Read before prepareAction, so that OnSwapOk depends on the state in which the hit arrived.
  const bool swapping = IsSwapping();
  prepareAction();
  if (swapping) {
    if (IMatchMode* mode = __LOGIC_::Mode()) mode->OnSwapOk(m_swappedID);
  }
  addDamageSpawnUnit(dmg);
  switchToAction();
  return -1;
}

bool PomeloSkill::mixing(MatchBlock* target, bool exchangePoint) {
  if (target == nullptr) return false;
  // The action's damage is made by the engine's mixing; the brick is held
  // for it before the mix shows.
  MatchSkill::mixing(target, exchangePoint);
  // The hold is keyed by the damage ID, so without a broken damage the brick is left free.
  if (m_skillType == MatchSkillType::MIRROR_BALL && target->UnitKind() == MatchUnitKind::BRICK && m_brokenDmgInfo) {
    target->Possess(m_brokenDmgInfo->ID);
  }
  const MatchDirection dir = MatchPointHelper::ToDirection(target->Point(), m_point);
  if (MatchSkillAnimCtrlBase* anim = m_animCtrl.Get()) {
    auto* targetAnim = dynamic_cast<IMatchAnimController*>(target->BlockAnimCTRL());
    anim->PlayMix(dir, targetAnim, exchangePoint);
  }
  return true;
}

void PomeloAssistSkill::prepareSwapWithFirst(MatchBlock* first) {
  PomeloSkill::prepareSwapWithFirst(first);
  // Its own type is enough here: a type 8 swapped with a plain brick already skips its action.
  if (InAssistMask(UnitType()) || (m_swappedKind == MatchUnitKind::SKILL && InAssistMask(m_swappedType))) {
    m_skipAction = true;
  }
}

void PomeloAssistSkill::prepareAction() {
  PomeloSkill::prepareAction();
  if (m_brokenDmgInfo) m_brokenDmgInfo->Flags |= static_cast<int>(PomeloDamageFlags::ASSIST);
}

void RegisterSkillTypes() {
  platform::ComponentRegistry::Register<PomeloSkill>("PomeloSkill");
  platform::ComponentRegistry::Register<PomeloAssistSkill>("PomeloAssistSkill");
  RegisterSkillAnimTypes();
}

/*
 * Gives the board's singles a common damage gate and their own reactions to it. A hit enters
 * TakeDamage(), which checks the done state and the hold, asks the extensions and passes it to the
 * kind's respond(); a fatal one ends in dieBy(), which marks the single done before it switches to
 * dying. Listening singles are also hurt by bricks broken beside them, a path that goes around
 * TakeDamage() and therefore repeats the checks it needs. The after-effects, such as the ash's
 * throw and the note's flight to the goal, hang on death_in().
 */
#include "match/units/match_singles.h"

#include "framework/foundation/opal_log.h"
#include "match/logic/goal_projectile.h"
#include "match/logic/match_game.h"
#include "match/logic/pomelo_unit_builder.h"
#include "match/logic/pomelo_unit_res.h"
#include "match/logic/prop_box_reward.h"
#include "match/units/ash_throw.h"
#include "match/units/unit_registration.h"
#include "match_engine/board/barrier_helpers.h"
#include "match_engine/board/match_board.h"
#include "match_engine/flow/block/block_movement.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/match_db.h"
#include "match_engine/flow/stage/match_mode.h"
#include "platform/core/random.h"
#include "platform/object/component_registry.h"
#include "platform/object/world.h"

namespace {

using F = MatchGridFlag;

// A null spawn info, one of another type, or a life below 1 all give one life, so a single does
// not start with none.
int livesOf(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) {
  const auto* info = dynamic_cast<const CSingleSpawnInfo*>(spawnInfo.get());
  return info != nullptr ? std::max(info->life, 1) : 1;
}

bool isBrick(const MatchGridUnit* unit) {
  return unit != nullptr && HasAny(unit->UnitKindBit(), MatchUnitKindBit::BRICK);
}

}  // namespace

// ---- the common rule ---------------------------------------------------------------------------

void MatchSingleBase::initialize() {
  MatchSingle::initialize();
  m_animCtrl = GetGameObject().GetComponent<MatchSingleAnimControlBase>();
}

// UnitType() is the table index, and types outside the table are ignored. leaveAvailableBlock()
// has to use the same key and test, or an entry added here would stay behind.
void MatchSingleBase::joinAvailableBlock() {
  if (!MatchDB::IsExist()) return;
  auto& tables = MatchDB::Ext()->SingleTable();
  const auto type = static_cast<std::size_t>(UnitType());
  if (type < tables.size()) tables[type].Add(MatchDB::SingleRef(this));
}

void MatchSingleBase::leaveAvailableBlock() {
  if (!MatchDB::IsExist()) return;
  auto& tables = MatchDB::Ext()->SingleTable();
  const auto type = static_cast<std::size_t>(UnitType());
  if (type < tables.size()) tables[type].Remove(MatchDB::SingleRef(this));
}

void MatchSingleBase::destroySceneObject() { PomeloUnitRes::Single().Release(this, UnitType()); }

// The damage's type is not looked at: whatever reaches the single counts.
int MatchSingleBase::TakeDamage(const CDamageInfoPtr& dmg) {
  if (!dmg) return 0;
  // A single that is already dying answers 1 and changes nothing, so it cannot die twice.
  if (isDone()) return 1;
  const bool possessed = IsPossessed();
  // A held single admits only the damage that holds it: with m_possessedDmgID at 7, a hit with ID
  // 9 ends here before the extensions see it.
  if (possessed && dmg->ID != m_possessedDmgID) return 0;
  if (m_extensionMgr.TakeDamage(dmg) > 0) {
    const int result = respond(dmg);
    if (result != 0) return result;
  }
  // Reached when the extensions kept the hit or respond() returned 0, so the single outlived the
  // damage that held it. The hold has to be lifted now, or hits with other ids would still be
  // turned away. IsPossessed() is asked again because the steps above may have ended the hold.
  if (possessed && IsPossessed()) {
    releasePossessed();
    switchToRematch();
  }
  return 0;
}

void MatchSingleBase::dieBy(const CDamageInfoPtr& dmg) {
  if (IsPossessed()) {
    cellFlagOFF(F::BLOCK_POSSESSED);
    m_possessedDmgID = -1;
  } else if (MatchBlockMovementCore* movement = Movement()) {
    // The callback goes before Finish(): the done flag is not set yet, so a stop callback run by
    // Finish() would pass its isDone() test and begin listening on a dying single.
    movement->SetOnStopMove(nullptr);
    movement->Finish();
  }
  // The done flag and the break details have to be in place before switchToDie(), since further
  // hits are turned away by the flag and death_in() reads the damage info.
  setDoneFlag();
  m_brokenType = MatchBrokenType::HIT;
  m_brokenDmgInfo = dmg;
  addDamageSpawnUnit(dmg);
  switchToDie();
}

void MatchSingleBase::setUpLives(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo, int& skinLife) {
  const int lives = livesOf(spawnInfo);
  // A spawn life of 3 adds 2 HP and starts skinLife at 3. loseLife() lowers both, but skinLife
  // alone decides when the single dies.
  AddHP(lives - 1);
  skinLife = lives;
  if (MatchSingleAnimControlBase* anim = AnimCtrl()) anim->OnDynamicSpawned(lives);
}

// With skinLife at 2, the first hit leaves 1, updates the look and returns 0, which lets
// TakeDamage() go on to lift a hold; the second reaches 0, kills the single and returns -1.
int MatchSingleBase::loseLife(int& skinLife, const CDamageInfoPtr& dmg) {
  DecHP();
  --skinLife;
  if (skinLife <= 0) {
    dieBy(dmg);
    return -1;
  }
  if (MatchSingleAnimControlBase* anim = AnimCtrl()) anim->DecreaseLife(skinLife);
  return 0;
}

// ---- neighbour listening ---------------------------------------------------------------------------

void MatchListeningSingle::initialize() {
  MatchSingleBase::initialize();
  m_sides.Make([this](const CGridMessage& message, MatchMilepost entry) {
    // The type has to be checked first, because the cast below is static and verifies nothing.
    if (message.m_msgType != GridMsgType::BROKEN) return;
    onNeighbourBroken(static_cast<const CGridBrokenMsg&>(message), entry);
  });
}

bool MatchListeningSingle::IsListening() const { return m_sides.IsListening(); }

void MatchListeningSingle::listen() { m_sides.Listen(*this, m_ownerGrid, m_point); }

void MatchListeningSingle::stopListening() { m_sides.Stop(); }

// Listening starts when the block first comes to rest; the callback then
// disarms itself.
void MatchListeningSingle::armStopCallback() {
  MatchBlockMovementCore* movement = Movement();
  if (movement == nullptr) return;
  // The callback keeps a Ref and resolves it when called, since the single may be gone by the time
  // the movement stops.
  platform::Ref<MatchListeningSingle> self(this);
  movement->SetOnStopMove([self] {
    MatchListeningSingle* single = self.Get();
    if (single == nullptr) return;
    // This replaces the callback that is now running and may destroy its captures, so the code
    // after it uses the local `single` and no longer `self`.
    if (MatchBlockMovementCore* own = single->Movement()) own->SetOnStopMove(nullptr);
    if (single->cellTurnedOn() && !single->isDone()) single->listen();
  });
}

void MatchListeningSingle::OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) {
  MatchSingleBase::OnDynamicSpawned(spawnInfo);
  armStopCallback();
}

void MatchListeningSingle::prepareMove() {
  MatchSingleBase::prepareMove();
  // The subscriptions belong to the cell being left, so they are dropped before the move and taken
  // up again where the block stops.
  stopListening();
  armStopCallback();
}

void MatchListeningSingle::OnChangedTurnSwitch(bool on) {
  MatchSingleBase::OnChangedTurnSwitch(on);
  // Without this test, switching the turn on could make a dying single listen again after dieBy()
  // had stopped it.
  if (isDone()) return;
  if (on) {
    listen();
  } else {
    stopListening();
  }
}

void MatchListeningSingle::cleanup() {
  stopListening();
  MatchSingleBase::cleanup();
}

void MatchListeningSingle::dieBy(const CDamageInfoPtr& dmg) {
  // Listening ends before the death begins, so breaks that follow from it do not come back as new
  // hits.
  stopListening();
  MatchSingleBase::dieBy(dmg);
}

// ---- cookie ------------------------------------------------------------------------------------

void MatchSingleCookie::OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) {
  MatchSingleBase::OnDynamicSpawned(spawnInfo);
  setUpLives(spawnInfo, m_skinLife);
  // Armed after the lives are set, so a neighbour's break cannot reach a cookie whose skinLife is
  // not yet filled.
  armStopCallback();
}

int MatchSingleCookie::respond(const CDamageInfoPtr& dmg) { return loseLife(m_skinLife, dmg); }

// Each qualifying neighbour break costs a life, so one match breaking two
// bricks beside the cookie costs two; a hit announced on the cookie's own
// cell does not reach it again through the bricks it breaks.
void MatchSingleCookie::onNeighbourBroken(const CGridBrokenMsg& msg, MatchMilepost entry) {
  if (isDone() || m_ownerGrid == nullptr) return;
  if (!CBarrierHelper::IN(m_ownerGrid->BarrierFlags(), entry)) return;
  if (!isBrick(msg.m_unit.Get())) return;
  if (HasAny(m_ownerGrid->Flags(), F::BLOCK_EXTENSION | F::LAYER_SKY)) return;
  if (msg.m_brokenType != MatchBrokenType::MATCH) return;
  // If id 12 was announced through PredictDamage(), a neighbour's match carrying 12 costs nothing
  // here, while one carrying 13 costs a life. A break without damage info is not filtered.
  if (msg.m_dmgInfo && m_damagedIDs.Has(msg.m_dmgInfo->ID)) return;
  if (loseLife(m_skinLife, msg.m_dmgInfo) < 0) return;
  // This path does not pass through TakeDamage(), so a cookie that survives has to end its hold
  // here itself.
  if (IsPossessed()) {
    releasePossessed();
    switchToRematch();
  }
}

void MatchSingleCookie::PredictDamage(const CDamageInfoPtr& dmg) {
  if (dmg) m_damagedIDs.Push(dmg->ID);
}

void MatchSingleCookie::postMarking() {
  MatchSingleBase::postMarking();
  // The wall follows the base marking and is taken down before the base clears it, so the two
  // methods mirror each other.
  if (m_ownerGrid != nullptr) m_ownerGrid->WallON();
}

void MatchSingleCookie::preClearMarking() {
  if (m_ownerGrid != nullptr) m_ownerGrid->WallOFF();
  MatchSingleBase::preClearMarking();
}

// ---- paprika -----------------------------------------------------------------------------------

void MatchSinglePaprika::OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) {
  MatchSingleBase::OnDynamicSpawned(spawnInfo);
  setUpLives(spawnInfo, m_skinLife);
}

int MatchSinglePaprika::respond(const CDamageInfoPtr& dmg) { return loseLife(m_skinLife, dmg); }

// ---- ash ------------------------------------------------------------------------------------------

int MatchSingleAshBase::respond(const CDamageInfoPtr& dmg) {
  // There are no lives to count: one admitted hit burns the ash, and -1 tells TakeDamage() that it
  // died.
  dieBy(dmg);
  return -1;
}

// No damage-id memory and no extensions asked: a neighbour's break burns
// the ash at once.
void MatchSingleAshBase::onNeighbourBroken(const CGridBrokenMsg& msg, MatchMilepost entry) {
  if (isDone() || m_ownerGrid == nullptr) return;
  if (!CBarrierHelper::IN(m_ownerGrid->BarrierFlags(), entry)) return;
  if (m_ownerGrid->IsDisposed(F::LAYER_SKY)) return;
  if (!isBrick(msg.m_unit.Get())) return;
  // Unlike the cookie, ash also reacts to bricks broken by a hit and not just by a match.
  if (msg.m_brokenType != MatchBrokenType::MATCH && msg.m_brokenType != MatchBrokenType::HIT) return;
  dieBy(msg.m_dmgInfo);
}

void MatchSingleAsh::death_in() {
  MatchSingleAshBase::death_in();
  if (!MatchDB::IsExist() || m_ownerGrid == nullptr) return;
  // The mini ash is built lap + ready after the throw: with a ready delay of 0.1 and a lap of 0.5,
  // that is 0.6. The end delay does not count towards it.
  const float lap = MatchGame::AshProjectileLapTime;
  const float ready = MatchGame::AshProjectileReadyDelay;
  const float end = MatchGame::AshProjectileEndDelay;
  // The throw is seen flying to the brick; the mini ash lands with it.
  ThrowAsh(m_ownerGrid->Point(), {kThrowName, kThrowSprite, MatchSingleType::MINI_ASH, CDamageInfo::INFINITE_POSSESS_ID,
                                  lap, ready, end, lap + ready});
}

// ---- note and bat -------------------------------------------------------------------------------------

void MatchSingleNoteBase::initialize() {
  MatchSingleBase::initialize();
  // A listener that exists is kept when initialize() runs again, so the one a cell may still hold
  // is the one handed back for removal.
  if (m_lockListener) return;
  m_lockListener = [this](bool on) {
    if (on) return;
    forgetLockON();
  };
}

void MatchSingleNoteBase::OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) {
  MatchSingleBase::OnDynamicSpawned(spawnInfo);
  m_hp = -1;
}

int MatchSingleNoteBase::respond(const CDamageInfoPtr& dmg) {
  // Damage costs a note no life; it only passes its paint on to the cell, and the 1 ends
  // TakeDamage() at once.
  if (m_ownerGrid != nullptr) m_ownerGrid->PaintTile(dmg->m_paintTile);
  return 1;
}

void MatchSingleNoteBase::SetLastLockON(CGrid* grid) {
  // Setting the same cell again must not register the listener twice. For a different cell the old
  // registration is dropped first, so a note is registered with one cell at most.
  if (grid == m_lastLockON) return;
  forgetLockON();
  m_lastLockON = grid;
  if (grid != nullptr) grid->AddChangedLockONListener(m_lockListener);
}

void MatchSingleNoteBase::forgetLockON() {
  CGrid* grid = m_lastLockON;
  // The member is cleared before the removal, so a repeated or nested call finds null and does
  // nothing. An unlock, vanish() and death_in() can each get here for the same note.
  m_lastLockON = nullptr;
  if (grid != nullptr) grid->RemoveChangedLockONListener(m_lockListener);
}

void MatchSingleNoteBase::vanish() {
  MatchSingleBase::vanish();
  forgetLockON();
}

void MatchSingleNoteBase::death_in() {
  MatchSingleBase::death_in();
  forgetLockON();
  if (!__GOAL_::IsGoal(MatchGoalKind::SINGLE, UnitType())) return;
  // A break without damage info, or one whose NotiBroken is off, sends no copy to the goal.
  if (!m_brokenDmgInfo || !m_brokenDmgInfo->NotiBroken) return;
  flyGoalCopy();
}

void MatchSingleNoteBase::flyGoalCopy() {
  IMatchMode* mode = __LOGIC_::Mode();
  if (mode == nullptr) return;
  platform::World& world = *platform::World::Current();
  platform::GameObject* object = nullptr;
  if (auto* anim = dynamic_cast<MatchAnimControllerCore*>(AnimCtrl())) object = anim->CloneSkelAnim();
  // Without a skeleton to clone, an empty object carries the projectile, so the flight is still
  // launched.
  if (object == nullptr) object = &world.CreateInactiveObject("GoalProjectile");
  object->SetName("GoalProjectile_" + std::to_string(UnitType()));
  // A quarter turn about x (pi/2 radians), for a flight that runs in x and z at a fixed height of
  // 100.
  object->GetTransform().localRotation = glm::quat(glm::vec3(1.5707963267948966f, 0.0f, 0.0f));
  auto& projectile = world.AddComponent<PomeloGoalProjectile>(*object);
  projectile.Init(MatchGoalKind::SINGLE, UnitType(), MatchGame::GoalProjectilePathCurve,
                  MatchGame::GoalProjectileSpeedCurve);
  world.SetActive(*object, false);
  const glm::vec3 start = GetGameObject().WorldPosition();
  const glm::vec3 target = mode->GoalPosition();
  float weight = platform::Random::Looks().Range(0.7f, 1.0f);
  // A target at the same or a larger z gets a negative weight half of the time, so a drawn 0.8 may
  // become -0.8; for a target at a smaller z it stays positive.
  if (target.z >= start.z && platform::Random::Looks().Range(0, 2) == 0) weight = -weight;
  m_lastGoalWeight = weight;
  m_updateGoalUI = false;
  projectile.Launch({start.x, 100.0f, start.z}, {target.x, 100.0f, target.z}, weight, MatchGame::GoalProjectileLapTime,
                    0.05f);
}

// ---- content names --------------------------------------------------------------------------------------

void RegisterMatchSingleTypes() {
  using platform::ComponentRegistry;
  // Content refers to the types by these strings, so a string has to stay as it is even when its
  // class is renamed.
  ComponentRegistry::Register<MatchSingleCookieFXRes>("MatchSingleCookieFXRes");
  ComponentRegistry::Register<MatchSinglePaprikaFXRes>("MatchSinglePaprikaFXRes");
  ComponentRegistry::Register<MatchSingleAshFXRes>("MatchSingleAshFXRes");
  ComponentRegistry::Register<MatchSingleNoteFXRes>("MatchSingleNoteFXRes");
  ComponentRegistry::Register<MatchSingleBatFXRes>("MatchSingleBatFXRes");
  ComponentRegistry::Register<MatchSingleCookie>("MatchSingleCookie");
  ComponentRegistry::Register<MatchSinglePaprika>("MatchSinglePaprika");
  ComponentRegistry::Register<MatchSingleAsh>("MatchSingleAsh");
  ComponentRegistry::Register<MatchSingleMiniAsh>("MatchSingleMiniAsh");
  ComponentRegistry::Register<MatchSingleNote>("MatchSingleNote");
  ComponentRegistry::Register<MatchSingleBat>("MatchSingleBat");
  ComponentRegistry::Register<MatchSingleCookieAnimController>("MatchSingleCookieAnimController");
  ComponentRegistry::Register<MatchSinglePaprikaAnimController>("MatchSinglePaprikaAnimController");
  ComponentRegistry::Register<MatchSingleAshAnimController>("MatchSingleAshAnimController");
  ComponentRegistry::Register<MatchSingleNoteAnimController>("MatchSingleNoteAnimController");
  ComponentRegistry::Register<MatchSingleCookieAnimConfig>("MatchSingleCookieAnimConfig");
  ComponentRegistry::Register<MatchSinglePaprikaAnimConfig>("MatchSinglePaprikaAnimConfig");
  ComponentRegistry::Register<MatchSingleAshAnimConfig>("MatchSingleAshAnimConfig");
  ComponentRegistry::Register<MatchSingleNoteAnimConfig>("MatchSingleNoteAnimConfig");
  ComponentRegistry::Register<MatchSingleCookieSkinData>("MatchSingleCookieSkinData");
  ComponentRegistry::Register<MatchSinglePaprikaSkinData>("MatchSinglePaprikaSkinData");
}

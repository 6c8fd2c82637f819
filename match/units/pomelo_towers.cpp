/*
 * Runs two board towers and their animation controllers: one counts turns down and then extends
 * the blocks around it, the other loses a level to hits and to matches beside it and regrows
 * between turns. Control comes in through the mode's turn listener, messages from neighbouring
 * cells, damage calls and the turn action, and the towers detach from these before they are
 * released. The grill changes its level at once, while its skin, and the goal for the last hit,
 * wait for the controller's callback. Delayed callbacks hold a Ref and look it up again, because
 * the object may be gone when they run.
 */
#include "match/units/pomelo_towers.h"

#include "match/units/ash_throw.h"
#include "match/units/pomelo_anim_player.h"
#include "match/units/pomelo_props.h"

#include "match/logic/goal_projectile.h"
#include "match/logic/match_game.h"
#include "match/logic/match_sprites.h"
#include "match/logic/pomelo_unit_builder.h"
#include "match/logic/pomelo_unit_res.h"
#include "match/logic/skill_projectiles.h"
#include "match/logic/prop_box_reward.h"
#include "match_engine/board/barrier_helpers.h"
#include "match_engine/board/match_board.h"
#include "match_engine/flow/block/match_block.h"
#include "match_engine/flow/block/match_single.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/job_manager.h"
#include "match_engine/flow/stage/logic_core.h"
#include "match_engine/flow/stage/match_db.h"
#include "match_engine/flow/stage/match_mode.h"
#include "match_engine/flow/stage/stabilizer.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/object/component_registry.h"
#include "platform/object/world.h"

using F = MatchGridFlag;

namespace {

// The extension tower possesses blocks under the ID its extension job defines, and the grill
// passes the same ID to its ash throw.
constexpr int kPossessID = CBlockExtensionJob::kPossessID;


float now() { return static_cast<float>(platform::Time::GameTime()); }

// Gives null when no logic core exists, so callers can skip their work instead of touching a
// missing instance.
MatchLogicCore* logic() { return MatchLogicCore::IsExist() ? MatchLogicCore::Inst() : nullptr; }

}  // namespace

// ---- presentation ------------------------------------------------------------------------------------

std::unique_ptr<CMatchAnimPlayerCore> MatchTowerAnimController::instanceAnimPlayer() {
  return std::make_unique<CPomeloAnimPlayer<MatchAnimLayer>>();
}

// The count goes up before the checks, so a firing is recorded even when no skeleton can show it.
// doExtensions calls this for each block it accepts, so one firing that reaches three blocks adds
// three.
void MatchTowerAnimController::PlayExtension() {
  ++m_extensionPlays;
  const MatchAnimConfig<MatchTowerAnimType>* cfg = m_animConfig.Get();
  CMatchAnimPlayerCore* player = AnimPlayer();
  if (cfg == nullptr || player == nullptr || SkelAnim() == nullptr) return;
  const std::string* clip = cfg->Item(MatchTowerAnimType::EXTENSION);
  const std::string* idle = cfg->Item(MatchTowerAnimType::IDLE);
  if (clip != nullptr) player->PlayKeep(0, *clip);
  // Idle is queued behind the extension clip on the same track, so the tower returns to it without
  // a further call.
  if (idle != nullptr) player->AddAnimation(0, *idle, true, 0.0f);
}

void MatchTowerAnimController::ShowTurns(const std::string& text) {
  if (platform::TextMeshLabel* label = m_countText.Get()) label->SetText(text);
}

std::unique_ptr<CMatchAnimPlayerCore> MatchTowerGrillAnimController::instanceAnimPlayer() {
  return std::make_unique<CPomeloAnimPlayer<MatchAnimLayer>>();
}

// The skin and the picture follow the level: skin "life_3" and picture
// "match/tower_2_3" at the third.
void MatchTowerGrillAnimController::SetSkin(int index) {
  m_skin = index;
  if (platform::SkeletonAnimation* skel = SkelAnim()) {
    const std::string name = "life_" + std::to_string(index + 1);
    CSkeletonHelper::ApplySkin(skel, name);
  }
  MatchSprite::ShowCount(GetGameObject(), index + 1);
}

void MatchTowerGrillAnimController::Play(MatchTowerGrillAnimType clip) {
  // The entry is recorded even if nothing can be played, so LastEntry reports what was asked for,
  // not what was shown.
  m_lastEntry = static_cast<int>(clip);
  const MatchAnimConfig<MatchTowerGrillAnimType>* cfg = m_animConfig.Get();
  CMatchAnimPlayerCore* player = AnimPlayer();
  if (cfg == nullptr || player == nullptr || SkelAnim() == nullptr) return;
  if (const std::string* name = cfg->Item(clip)) player->Play(LAYER_LIFE, *name);
}

// Without a skeleton to play on, the change is applied at once.
void MatchTowerGrillAnimController::playForSkin(int entry, std::function<void()> applied) {
  m_lastEntry = entry;
  m_changingSkin = true;
  const MatchAnimConfig<MatchTowerGrillAnimType>* cfg = m_animConfig.Get();
  CMatchAnimPlayerCore* player = AnimPlayer();
  const std::string* clip = cfg != nullptr ? cfg->Item(entry) : nullptr;
  // The callback can run after the controller is destroyed, so it holds a Ref and not a bare
  // pointer.
  const platform::Ref<MatchTowerGrillAnimController> self(this);
  auto done = [self, applied] {
    if (MatchTowerGrillAnimController* ctrl = self.Get()) ctrl->m_changingSkin = false;
    // This runs even when the controller is gone, so every function passed as applied has to check
    // its own Ref before using it.
    applied();
  };
  if (clip == nullptr || player == nullptr || SkelAnim() == nullptr) {
    done();
    return;
  }
  player->PlayForSkin(LAYER_LIFE, *clip, done);
}

void MatchTowerGrillAnimController::OnTakeDamage(int newIndex) {
  // A negative index means the lowest level was hit. The flag stays up until the skin change is
  // applied, and the tower's LateUpdate reads it meanwhile.
  if (newIndex < 0) m_lastHit = true;
  const platform::Ref<MatchTowerGrillAnimController> self(this);
  // The damage clips start at entry 4 and the index at -1, hence the offset of 5. A drop to index
  // 3 plays entry 8, DAMAGE_05, and the final hit with -1 plays entry 4, DAMAGE_01.
  playForSkin(newIndex + 5, [self, newIndex] {
    MatchTowerGrillAnimController* ctrl = self.Get();
    if (ctrl == nullptr) return;
    if (newIndex >= 0) {
      ctrl->SetSkin(newIndex);
      return;
    }
    // The flag is cleared and the fresh steak shown before the tower is told, so the goal
    // projectile's cloned skeleton is taken after the skin has been set back to the top level.
    ctrl->m_lastHit = false;
    ctrl->SetSkin(4);
    ctrl->Play(MatchTowerGrillAnimType::SPAWN);
    if (ctrl->m_onLastTakeDamage) ctrl->m_onLastTakeDamage();
  });
}

void MatchTowerGrillAnimController::OnIncLevel(int newIndex) {
  const platform::Ref<MatchTowerGrillAnimController> self(this);
  // Index 3 selects entry 9, INC_03, and index 4 selects entry 10, INC_04.
  playForSkin(newIndex + 6, [self, newIndex] {
    if (MatchTowerGrillAnimController* ctrl = self.Get()) ctrl->SetSkin(newIndex);
  });
}

void MatchTowerGrillAnimController::OnRecovery() {
  const platform::Ref<MatchTowerGrillAnimController> self(this);
  playForSkin(static_cast<int>(MatchTowerGrillAnimType::RECOVERY), [self] {
    // Recovery goes straight to the top skin; 4 has to match the tower's m_maxLvlIndex.
    if (MatchTowerGrillAnimController* ctrl = self.Get()) ctrl->SetSkin(4);
  });
}

// ---- extension tower -----------------------------------------------------------------------------------

void MatchTowerExtension::initialize() {
  MatchTower::initialize();
  m_animCtrl = GetGameObject().GetComponent<MatchTowerAnimController>();
  // The delegate is built once and kept, so that listenTurns adds and removes the same one. It
  // captures a bare this and must be removed before the tower goes away.
  m_turnListener = [this] { OnTurn(); };
}

void MatchTowerExtension::destroySceneObject() {
  listenTurns(false);
  PomeloUnitRes::Tower().Release(this, UnitType());
}

void MatchTowerExtension::procDynamicSpawned(const std::shared_ptr<CTowerSpawnInfo>& spawnInfo) {
  // Done before the type check, so the cell is marked even when the spawn info is of another kind.
  if (IMatchBoard* board = __LOGIC_::Board()) board->SetNoTile(Point());
  const auto* info = dynamic_cast<const CTowerExtSpawnInfo*>(spawnInfo.get());
  if (info == nullptr) return;
  m_maxLife = info->Turn;
  m_extInfo = CMatchBlockExtInfo(static_cast<int>(info->Ext), info->ExtLife);
  m_curLife = m_maxLife;
  // One bit per extension kind, tested against a block's ExtensionFlags in applyBlock; a kind with
  // value 2 gives the bit 4.
  m_extTypeBit = 1u << static_cast<unsigned>(info->Ext);
  show();
}

// Repeated calls with the same value do nothing, so the turn-on, turn-off, vanish and destroy
// hooks can call it in any combination. Without a mode the flag stays unchanged, and a later call
// can try again.
void MatchTowerExtension::listenTurns(bool on) {
  if (on == m_listening) return;
  IMatchMode* mode = __LOGIC_::Mode();
  if (mode == nullptr) return;
  m_listening = on;
  if (on) {
    mode->AddTurnListener(m_turnListener);
  } else {
    mode->RemoveTurnListener(m_turnListener);
  }
}

void MatchTowerExtension::show() {
  m_turnText = std::to_string(m_curLife);
  if (MatchTowerAnimController* anim = m_animCtrl.Get()) anim->ShowTurns(m_turnText);
}

// A firing counts in the running sum whenever it happens: also one taken
// early because the next turn came before the board settled.
void MatchTowerExtension::OnTurn() {
  MatchDB* db = MatchDB::Ext();
  // Covers a count that reached zero while its settle callback was still outstanding. With a
  // maximum of 3, the early firing resets the count to 3 and the decrement below makes it 2, so
  // the new turn is still charged.
  if (m_pendingStable && m_curLife < 1) {
    doExtensions();
    if (db != nullptr) db->IncRunningSum(MatchGoalKind::TOWER, UnitType());
  }
  --m_curLife;
  show();
  m_pendingStable = true;
  const platform::Ref<MatchTowerExtension> self(this);
  // Firing waits for the board to reach this stability level, so a count of zero can stay visible
  // for a while.
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv1, [self] {
    if (MatchTowerExtension* tower = self.Get()) tower->onSettled();
  });
}

void MatchTowerExtension::onSettled() {
  m_pendingStable = false;
  // Also the exit for a callback whose firing OnTurn has already taken, since the count was reset
  // by then.
  if (m_curLife >= 1) return;
  doExtensions();
  if (MatchDB* db = MatchDB::Ext()) db->IncRunningSum(MatchGoalKind::TOWER, UnitType());
}

void MatchTowerExtension::doExtensions() {
  // The count restarts before the board is looked up and whether or not a neighbour qualifies, so
  // a firing with no eligible block still uses up the cycle. The callers count it in the running
  // sum too.
  m_curLife = m_maxLife;
  show();
  IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr) return;
  const CPoint p = Point();
  static constexpr int kOffsets[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
  for (const auto& o : kOffsets) {
    // applyBlock has to stay first in the condition: the extension must be sent even when there is
    // no controller to animate it. It also accepts the null cells found past the board's edge.
    if (applyBlock(board->Area(p.m_row + o[0], p.m_col + o[1])) && m_animCtrl.Get() != nullptr) {
      m_animCtrl->PlayExtension();
    }
  }
}

bool MatchTowerExtension::applyBlock(CGrid* cell) {
  constexpr F kRefused = F::CLOSED | F::TURNOFF | F::STUN_REF | F::LAYER_SKY | F::BLOCK_MOVING | F::BLOCK_DONE |
                         F::BLOCK_POSSESSED;
  // The cell must hold a block and carry none of the refused flags, such as a moving, finished or
  // already possessed block.
  if (cell == nullptr || cell->IsFlagOFF(F::BLOCK_TYPE_MASK) || !cell->IsFlagOFF(kRefused)) return false;
  MatchBlock* block = cell->Block();
  if (block == nullptr || !HasAny(block->UnitKindBit(), MatchUnitKindBit::BRICK | MatchUnitKindBit::SKILL)) {
    return false;
  }
  // A block that already has this kind of extension is passed over, so it gets neither projectile
  // nor job.
  if ((block->ExtensionFlags() & m_extTypeBit) != 0) return false;
  // The block is possessed now, before the projectile's flight, and not when the job falls due.
  block->Possess(kPossessID);
  if (MatchTowerProjectile* projectile = PomeloUnitRes::Tower().AssignTowerProjectile()) {
    projectile->Launch(Point(), cell->Point(), MatchGame::TowerLapTime, MatchGame::TowerReadyDelay,
                       MatchGame::TowerEndDelay);
  }
  // The sum of the three times given to the projectile, so the job falls due when the flight and
  // its delays are over. The job is queued even if no projectile could be assigned.
  const float stamp = now() + MatchGame::TowerReadyDelay + MatchGame::TowerLapTime + MatchGame::TowerEndDelay;
  if (MatchJobManagerCore* jobs = MatchJobManagerCore::Ext()) {
    jobs->AddUnstableJob(std::make_shared<CBlockExtensionJob>(stamp, cell->Point(), CMatchBlockExtInfos{m_extInfo}));
  }
  return true;
}

// ---- grill ----------------------------------------------------------------------------------------

void MatchTowerGrill::initialize() {
  MatchTower::initialize();
  m_animCtrl = GetGameObject().GetComponent<MatchTowerGrillAnimController>();
  if (MatchTowerGrillAnimController* anim = m_animCtrl.Get()) anim->SetLastTakeDamage([this] { onLastTakeDamage(); });
  m_inDirectDmgIDs.Clear();
}

void MatchTowerGrill::joinAvailableTower() {
  MatchDB* db = MatchDB::Ext();
  // Entry 1 is used, so the table needs at least two entries; a smaller one is left alone.
  if (db == nullptr || db->TowerTable().size() <= 1) return;
  db->TowerTable()[1].Add(this);
}

void MatchTowerGrill::leaveAvailableTower() {
  MatchDB* db = MatchDB::Ext();
  if (db == nullptr || db->TowerTable().size() <= 1) return;
  db->TowerTable()[1].Remove(this);
}

void MatchTowerGrill::destroySceneObject() {
  registerTurnAction(false);
  listen(false);
  PomeloUnitRes::Tower().Release(this, UnitType());
}

void MatchTowerGrill::procDynamicSpawned(const std::shared_ptr<CTowerSpawnInfo>& spawnInfo) {
  if (const auto* info = dynamic_cast<const CTowerGrillSpawnInfo*>(spawnInfo.get())) {
    // Levels count from 1 and indices from 0, so level 5 becomes index 4.
    m_currentLvlIndex = info->Level - 1;
  }
}

void MatchTowerGrill::postDynamicSpawned() {
  // An index outside the range, such as the -1 that level 0 gives, is replaced by the top level.
  if (m_currentLvlIndex < 0 || m_currentLvlIndex > m_maxLvlIndex) {
    m_currentLvlIndex = m_maxLvlIndex;
    return;
  }
  if (MatchTowerGrillAnimController* anim = m_animCtrl.Get()) {
    anim->SetSkin(m_currentLvlIndex);
    // Clears a last-hit flag left from earlier use, which would otherwise make LateUpdate keep
    // resetting InStabilization.
    anim->Reset();
  }
}

void MatchTowerGrill::initTurnON() {
  registerTurnAction(true);
  listen(true);
  if (MatchTowerGrillAnimController* anim = m_animCtrl.Get()) anim->Play(MatchTowerGrillAnimType::SPAWN);
}

void MatchTowerGrill::onTurnON() {
  listen(true);
  registerTurnAction(true);
  if (MatchTowerGrillAnimController* anim = m_animCtrl.Get()) anim->Play(MatchTowerGrillAnimType::ENABLE);
}

void MatchTowerGrill::onTurnOFF() {
  registerTurnAction(false);
  listen(false);
  if (MatchTowerGrillAnimController* anim = m_animCtrl.Get()) anim->Play(MatchTowerGrillAnimType::DISABLE);
}

void MatchTowerGrill::preVanish() {
  registerTurnAction(false);
  listen(false);
}

void MatchTowerGrill::registerTurnAction(bool on) {
  if (on == m_registered) return;
  MatchLogicCore* core = logic();
  if (core == nullptr) return;
  // Set only once the core is found, so the flag matches what the core was really told and a
  // failed attempt can be repeated.
  m_registered = on;
  if (on) {
    core->RegisterTurnAction(this);
  } else {
    core->UnregisterTurnAction(this);
  }
}

void MatchTowerGrill::listen(bool on) {
  if (!on) {
    // Each listener is stored with its cell, so removal needs neither the board nor the tower's
    // position.
    for (const Listener& l : m_listeners) l.cell->RemoveEventListener(static_cast<int>(MatchUnitLayer::PLAYGROUND), l.listener);
    m_listeners.clear();
    return;
  }
  // A filled list means the tower is already listening; adding again would handle every break
  // twice.
  if (!m_listeners.empty()) return;
  IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr) return;
  const CPoint p = Point();
  const struct {
    int dr, dc;
    CardinalDirection from;
  } sides[] = {{-1, 0, CardinalDirection::NORTH}, {0, -1, CardinalDirection::WEST}, {1, 0, CardinalDirection::SOUTH},
               {0, 1, CardinalDirection::EAST}};
  for (const auto& side : sides) {
    CGrid* cell = board->Area(p.m_row + side.dr, p.m_col + side.dc);
    // A tower at the board's edge simply has fewer listeners.
    if (cell == nullptr) continue;
    const CardinalDirection from = side.from;
    CGrid::EventListener listener = [this, from](const CGridMessage& message) { onNeighbour(message, from); };
    cell->AddEventListener(this, static_cast<int>(MatchUnitLayer::PLAYGROUND), listener);
    m_listeners.push_back({cell, listener});
  }
}

// Lowers the grill when a brick beside it is broken by a match, provided the hit can enter the
// tower's own cell. Barriers on the entry side, a unit in the sky layer or a no-entry flag stop
// it.
void MatchTowerGrill::onNeighbour(const CGridMessage& message, CardinalDirection from) {
  if (message.m_msgType != GridMsgType::BROKEN || m_ownerGrid == nullptr) return;
  const auto* broken = dynamic_cast<const CGridBrokenMsg*>(&message);
  if (broken == nullptr || broken->m_brokenType != MatchBrokenType::MATCH || !broken->m_dmgInfo) return;
  // Indexed by the value of CardinalDirection, so its order must follow that enum.
  static constexpr MatchMilepost kEntry[] = {MatchMilepost::DOWN, MatchMilepost::RIGHT, MatchMilepost::UP,
                                             MatchMilepost::LEFT};
  if (!CBarrierHelper::IN(m_ownerGrid->FullBarrierFlags(), kEntry[static_cast<int>(from)])) return;
  if (m_ownerGrid->HasUnit(F::LAYER_SKY) || m_ownerGrid->IsFlagON(F::NO_ENTRY_REF)) return;
  const MatchGridUnit* unit = broken->m_unit.Get();
  if (unit == nullptr || unit->UnitKind() != MatchUnitKind::BRICK) return;
  const int id = broken->m_dmgInfo->ID;
  // One damage ID counts once. If a match with ID 7 breaks bricks to the north and to the west,
  // the first message lowers the level and the second is refused. The range is checked before the
  // ID reaches the container.
  if (id < 0 || id > CDamageInfo::MAX_ID || !m_inDirectDmgIDs.TryPush(id)) return;
  lowerLevel();
}

void MatchTowerGrill::PredictDamage(const CDamageInfoPtr& dmg) {
  if (!dmg || dmg->ID < 0 || dmg->ID > CDamageInfo::MAX_ID) return;
  // Recording the ID in advance makes onNeighbour ignore breaks from the same damage, so a tower
  // that is hit directly does not also lose a level to its neighbours.
  m_inDirectDmgIDs.Push(dmg->ID);
}

void MatchTowerGrill::onTakeDamage(const CDamageInfoPtr& dmg) {
  // Other damage types leave the level alone.
  if (!dmg || (dmg->Type != MatchDamageType::HIT && dmg->Type != MatchDamageType::ALL_HIT)) return;
  lowerLevel();
}

void MatchTowerGrill::lowerLevel() {
  // Passed to RegrowSteak in Do, and cleared again by Ready.
  m_turnDone = true;
  --m_currentLvlIndex;
  // The controller needs the value before it wraps. From index 0 the level drops to -1, which is
  // shown as the last hit, while the tower itself already stands at 4 again.
  const int shown = m_currentLvlIndex;
  if (m_currentLvlIndex < 0) m_currentLvlIndex = m_maxLvlIndex;
  if (MatchTowerGrillAnimController* anim = m_animCtrl.Get()) {
    anim->OnTakeDamage(shown);
  } else if (shown < 0) {
    // Without a controller there is no callback to wait for, so the steak is counted here.
    onLastTakeDamage();
  }
}

void MatchTowerGrill::onLastTakeDamage() {
  // The running sum grows for every steak taken; the projectile and the goal report below happen
  // only when this tower is a goal.
  if (MatchDB* db = MatchDB::Ext()) db->IncRunningSum(MatchGoalKind::TOWER, UnitType());
  if (!__GOAL_::IsGoal(MatchGoalKind::TOWER, UnitType())) return;
  IMatchMode* mode = __LOGIC_::Mode();
  if (mode == nullptr) return;
  const glm::vec3 target = mode->GoalPosition();
  const glm::vec3 start = GetGameObject().WorldPosition();
  platform::World& world = *platform::World::Current();
  platform::GameObject* object = nullptr;
  if (MatchTowerGrillAnimController* anim = m_animCtrl.Get()) object = anim->CloneSkelAnim();
  // An empty object stands in when there is no skeleton to clone, so the goal is still launched
  // and reported.
  if (object == nullptr) object = &world.CreateInactiveObject("GoalProjectile");
  object->SetName("GoalProjectile_1");
  object->GetTransform().localRotation = CMatchConstant::__XROT_90();
  // The clone is switched off first, so the component is added and initialised on an inactive
  // object.
  if (object->ActiveSelf()) world.SetActive(*object, false);
  auto& item = world.AddComponent<PomeloGoalProjectile>(*object);
  item.Init(MatchGoalKind::TOWER, UnitType(), MatchGame::GoalProjectilePathCurve, MatchGame::GoalProjectileSpeedCurve);
  float weight = platform::Random::Looks().Range(0.7f, 1.0f);
  // The weight is drawn from 0.7 to 1.0, and its sign can flip only if the target's z is not below
  // the start's.
  if (target.z >= start.z && platform::Random::Looks().Range(0, 2) == 0) weight = -weight;
  item.Launch({start.x, 100.0f, start.z}, {target.x, 100.0f, target.z}, weight, MatchGame::GoalProjectileLapTime,
              0.05f);
  mode->OnGoal(GoalHash(), false);
}

void MatchTowerGrill::LateUpdate() {
  const MatchTowerGrillAnimController* anim = m_animCtrl.Get();
  // Repeated every frame while the last hit is being shown, because the goal is reported only when
  // that animation's callback runs.
  if (anim != nullptr && anim->IsLastHit()) __LOGIC_::InStabilization = false;
}

void MatchTowerGrill::Do() {
  MatchTowerGrillAnimController* anim = m_animCtrl.Get();
  switch (RegrowSteak(m_turnDone, m_currentLvlIndex, 0, m_maxLvlIndex)) {
    case SteakRegrowth::GREW:
      if (anim != nullptr) anim->OnIncLevel(m_currentLvlIndex);
      break;
    case SteakRegrowth::RECOVERED:
      if (anim != nullptr) anim->OnRecovery();
      // The ash belongs to the recovery itself and is thrown with or without a controller.
      spawnAsh();
      break;
    case SteakRegrowth::NONE:
      break;
  }
}

void MatchTowerGrill::spawnAsh() {
  // ThrowAsh receives this list through a pointer; clearing it first means AshTargets holds the
  // latest throw only.
  m_ashTargets.clear();
  const float lap = MatchGame::AshProjectileLapTime;
  const float ready = MatchGame::AshProjectileReadyDelay;
  const float end = MatchGame::AshProjectileEndDelay;
  // The last time in the list is lap plus ready and leaves out the end delay, unlike the job stamp
  // in applyBlock.
  ThrowAsh(Point(), {"AshProjectile", "match/single_4", MatchSingleType::ASH, kPossessID, lap, ready, end, lap + ready},
           &m_ashTargets);
}

void RegisterTowerTypes() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<MatchTowerExtensionFXRes>("MatchTowerExtensionFXRes");
  ComponentRegistry::Register<MatchTowerGrillFXRes>("MatchTowerGrillFXRes");
  ComponentRegistry::Register<MatchTowerExtension>("MatchTowerExtension");
  ComponentRegistry::Register<MatchTowerGrill>("MatchTowerGrill");
  ComponentRegistry::Register<MatchTowerAnimController>("MatchTowerAnimController");
  ComponentRegistry::Register<MatchTowerGrillAnimController>("MatchTowerGrillAnimController");
  // The config templates are registered under plain names that differ from their C++ types, so a
  // lookup has to use these strings exactly.
  ComponentRegistry::Register<MatchAnimConfig<MatchTowerAnimType>>("MatchTowerAnimConfig");
  ComponentRegistry::Register<MatchAnimConfig<MatchTowerGrillAnimType>>("MatchTowerGrillAnimConfig");
}

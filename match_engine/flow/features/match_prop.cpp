/*
 * Runs a prop's life on the board: it spawns, takes direct hits and hits from blocks that break
 * next to it, and dies after a delay. Further cells of the prop are held by `MatchFakeProp`
 * pieces, which pass hits to the owner and answer from its state. Both hit paths end in
 * `ApplyDamage`, which takes one life; the last one sets `m_nextStamp`, and `Update` calls `death`
 * once that time is reached. Table entries, the prop count and the neighbour listeners belong to a
 * prop on a switched-on cell and are taken back when the cell switches off or the prop goes.
 */
#include "match_engine/flow/features/match_prop.h"

#include "match_engine/board/barrier_helpers.h"
#include "match_engine/board/board_space.h"
#include "match_engine/board/match_board.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/match_db.h"
#include "platform/core/clock.h"
#include "platform/object/world.h"
#include "platform/text/format.h"

using F = MatchGridFlag;

namespace {

void clearMarkingOf(MatchGridUnit& unit) {
  CGrid* cell = unit.Grid();
  if (cell == nullptr) return;
  if (CMatchBoard* board = cell->Owner()) {
    board->ClearMarking(&unit);
  } else {
    unit.ClearMarking();
  }
}

void activate(platform::GameObject& object) {
  if (!object.ActiveSelf()) platform::World::Current()->SetActive(object, true);
}

MatchDB::PropTable_t* propTable(int type) {
  MatchDB* db = MatchDB::Ext();
  if (db == nullptr) return nullptr;
  auto& tables = db->PropTable();
  if (type < 0 || type >= static_cast<int>(tables.size())) return nullptr;
  return &tables[static_cast<std::size_t>(type)];
}

}  // namespace

// ---- fake prop -----------------------------------------------------------------------------

MatchGridFlag MatchFakeProp::UnitMask() const {
  const MatchPropBase* owner = m_ownerProp.Get();
  return owner != nullptr ? owner->UnitMask() : MatchGridFlag::NONE;
}

int MatchFakeProp::UnitType() const {
  const MatchPropBase* owner = m_ownerProp.Get();
  return owner != nullptr ? owner->UnitType() : -1;
}

int MatchFakeProp::GoalHash() const {
  const MatchPropBase* owner = m_ownerProp.Get();
  return owner != nullptr ? owner->GoalHash() : 0;
}

int MatchFakeProp::HP() const {
  const MatchPropBase* owner = m_ownerProp.Get();
  return owner != nullptr ? owner->HP() : 0;
}

int MatchFakeProp::PredictHP() const {
  const MatchPropBase* owner = m_ownerProp.Get();
  return owner != nullptr ? owner->PredictHP() : 0;
}

int MatchFakeProp::TakeDamage(const CDamageInfoPtr& dmg) {
  MatchPropBase* owner = m_ownerProp.Get();
  // The result 1 means the hit was not taken, as in `ApplyDamage`. The owner's direct-hit test has
  // to be made here, because `ApplyDamage` itself checks nothing but whether the prop has died.
  if (owner == nullptr || !dmg || !owner->TakesDirectHit(*dmg)) return 1;
  return owner->ApplyDamage(dmg);
}

void MatchFakeProp::PredictDamage(const CDamageInfoPtr& dmg) {
  if (MatchPropBase* owner = m_ownerProp.Get()) owner->PredictDamage(dmg);
}

void MatchFakeProp::Vanish() {
  if (MatchPropBase* owner = m_ownerProp.Get()) owner->Vanish();
}

void MatchFakeProp::OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& /*spawnInfo*/) {
  _resetDeployPos();
  activate(GetGameObject());
}

void MatchFakeProp::Spawn(MatchPropBase& owner, const CPoint& point) {
  m_ownerProp = &owner;
  MatchGridUnit::initialize();
  if (IMatchBoard* board = __LOGIC_::Board()) board->Disposing(point, this);
  OnDynamicSpawned(nullptr);
}

void MatchFakeProp::NotifyBroken(const CDamageInfoPtr& dmg) {
  if (!HasGrid()) return;
  notifyBrokenPlayground(CGridBrokenMsg(this, MatchBrokenType::HIT, dmg));
}

// ---- prop: set-up and spawning --------------------------------------------------------------

void MatchPropBase::initialize() {
  MatchGridUnit::initialize();
  m_animController = GetGameObject().GetComponent<IMatchPropAnimController>();
  m_indirectDmgIDs.Clear();
}

IMatchPropAnimController* MatchPropBase::AnimController() const { return m_animController.Get(); }

int MatchPropBase::PredictHP() const {
  // Subtracts the stun counts of all the cells the prop holds. A life of 3 with one stun on its
  // own cell and one on a fake's cell gives 1; the result can fall below zero.
  int hp = m_life - (m_ownerGrid != nullptr ? m_ownerGrid->StunCount() : 0);
  for (const auto& ref : m_fakeProps) {
    const MatchFakeProp* fake = ref.Get();
    if (fake != nullptr && fake->Grid() != nullptr) hp -= fake->Grid()->StunCount();
  }
  return hp;
}

void MatchPropBase::OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) {
  const auto* info = dynamic_cast<const CPropSpawnInfo*>(spawnInfo.get());
  if (info == nullptr) return;
  m_life = info->Life;
  IMatchPropAnimController* anim = AnimController();
  if (anim != nullptr) {
    // Orders props by row first, then by column: row 2, column 3 takes 100 * 2 - 3 = 197 steps off
    // `PROP_DEPTH`, and row 2, column 4 takes 196. Rows and columns do not collide as long as a
    // row has no more than 100 columns.
    const float height = PROP_DEPTH - PROP_DEPTH_STEP * static_cast<float>(100 * m_point.m_row - m_point.m_col);
    anim->OnDynamicSpawned(m_life, height);
  }
  // Runs before `joinDB`, so that fakes entered in `m_fakeProps` by then reach the table together
  // with the prop.
  procDynamicSpawned(*info);
  // On a cell that is off the prop joins nothing yet; `OnChangedTurnSwitch` does the same joining
  // when the cell comes on.
  const bool on = cellOn();
  if (on) {
    if (hasIndirect()) addIndirectEvent();
    joinDB();
    if (MatchDB* db = MatchDB::Ext()) db->IncProp(UnitType());
  }
  activate(GetGameObject());
  if (anim == nullptr) return;
  if (on) {
    anim->PlaySpawn();
  } else {
    anim->PlayDisable();
  }
}

MatchFakeProp* MatchPropBase::buildFakeProp(const CPoint& point) {
  platform::World& world = *platform::World::Current();
  // Created inactive, so that the piece is initialised and on the board before `Spawn` activates
  // it. The caller has to enter the returned piece in `m_fakeProps`: the table, the break messages
  // and `PredictHP` go by that list.
  platform::GameObject& object = world.CreateInactiveObject("FakeProp", &GetGameObject());
  auto& fake = world.AddComponent<MatchFakeProp>(object);
  fake.DoInitialize();
  fake.Spawn(*this, point);
  return &fake;
}

// ---- the database ------------------------------------------------------------------------------

void MatchPropBase::joinDB() {
  MatchDB::PropTable_t* table = propTable(UnitType());
  if (table == nullptr) return;
  table->Add(this);
  for (auto it = m_fakeProps.rbegin(); it != m_fakeProps.rend(); ++it) {
    if (MatchFakeProp* fake = it->Get()) table->Add(fake);
  }
}

void MatchPropBase::leaveDB() {
  MatchDB::PropTable_t* table = propTable(UnitType());
  if (table == nullptr) return;
  table->Remove(this);
  for (auto it = m_fakeProps.rbegin(); it != m_fakeProps.rend(); ++it) {
    if (MatchFakeProp* fake = it->Get()) table->Remove(fake);
  }
}

// ---- hits ----------------------------------------------------------------------------------------

bool MatchPropBase::TakesDirectHit(const CDamageInfo& dmg) const {
  return !IsDied() && HasAny(HitFlags(), MatchPropHitFlag::DIRECT_SKILL) &&
         (dmg.Type == MatchDamageType::HIT || dmg.Type == MatchDamageType::ALL_HIT);
}

int MatchPropBase::TakeDamage(const CDamageInfoPtr& dmg) {
  if (!dmg || !TakesDirectHit(*dmg)) return 1;
  return ApplyDamage(dmg);
}

// Returns 1 if the prop was dead already, 0 if it lives on and -1 if this hit broke it. A hit
// takes one life whatever the damage info holds, so a prop with life 2 returns 0 and then -1.
int MatchPropBase::ApplyDamage(const CDamageInfoPtr& dmg) {
  if (IsDied()) return 1;
  --m_life;
  m_lastDamageInfo = dmg;
  IMatchPropAnimController* anim = AnimController();
  if (m_life < 1) {
    if (anim != nullptr) anim->OnBreak();
    // The table drops the prop at once, but it stays on its cell and in the prop count until
    // `death` runs.
    m_nextStamp = platform::Time::GameTime() + _POPR_DEATH_DELAY;
    leaveDB();
    return -1;
  }
  procTakeDamage(dmg);
  if (anim != nullptr) anim->DecreaseLife(m_life);
  return 0;
}

void MatchPropBase::PredictDamage(const CDamageInfoPtr& dmg) {
  if (!dmg || dmg->ID < 0 || dmg->ID > CDamageInfo::MAX_ID) return;
  // Remembers the damage event as announced, so that a neighbour breaking under the same id costs
  // no life in `onIndirect`. The issue count stored beside it tells later whether the id may have
  // been reused.
  m_indirectDmgIDs.Push(dmg->ID);
  m_predictedAt[static_cast<std::size_t>(dmg->ID)] = MatchDMG::GEN().Issued();
}

void MatchPropBase::DoGesture(int /*gesture*/) {
  if (IsDied()) return;
  if (IMatchPropAnimController* anim = AnimController()) anim->PlayGesture();
}

// ---- indirect hits --------------------------------------------------------------------------------

void MatchPropBase::addIndirectListener(CGrid* neighbour, MatchMilepost toProp) {
  if (neighbour == nullptr) return;
  const CGrid* from = neighbour;
  // The listener holds a bare `this`, so it must be off the cell before the prop goes; the copy
  // stored with its cell is what the removal uses.
  CGrid::EventListener listener = [this, from, toProp](const CGridMessage& message) {
    onIndirect(message, *from, toProp);
  };
  neighbour->AddEventListener(this, PROP_LAYER, listener);
  m_indirectListeners.push_back({neighbour, listener});
}

void MatchPropBase::removeIndirectListeners() {
  for (const IndirectListener& l : m_indirectListeners) l.cell->RemoveEventListener(PROP_LAYER, l.listener);
  m_indirectListeners.clear();
}

void MatchPropBase::addIndirectEvent() {
  IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr || !m_point.IsValid()) return;
  const int row = m_point.m_row;
  const int col = m_point.m_col;
  // Each direction points from the neighbour to the prop: for a prop at row 4, column 4, the cell
  // at column 3 uses RIGHT and the cell at row 3 uses DOWN. A null neighbour is skipped.
  addIndirectListener(board->Area(row, col - 1), MatchMilepost::RIGHT);
  addIndirectListener(board->Area(row, col + 1), MatchMilepost::LEFT);
  addIndirectListener(board->Area(row - 1, col), MatchMilepost::DOWN);
  addIndirectListener(board->Area(row + 1, col), MatchMilepost::UP);
}

void MatchPropBase::removeIndirectEvent() { removeIndirectListeners(); }

void MatchPropBase::onIndirect(const CGridMessage& message, const CGrid& from, MatchMilepost toProp) {
  if (message.m_msgType != GridMsgType::BROKEN) return;
  const auto* broken = dynamic_cast<const CGridBrokenMsg*>(&message);
  if (broken == nullptr || !countsIndirect(*broken, from, toProp)) return;
  if (!broken->m_dmgInfo) return;
  const int id = broken->m_dmgInfo->ID;
  if (id >= 0 && id <= CDamageInfo::MAX_ID && m_indirectDmgIDs.Has(id)) {
    warnIfWrapped(id);
    return;
  }
  ApplyDamage(broken->m_dmgInfo);
}

void MatchPropBase::warnIfWrapped(int id) const {
  // Accepted ids run from 0 to `MAX_ID`. For an announcement stored at count 50, a count of 50 +
  // `MAX_ID` is still quiet and one more warns. The warning does not change the outcome:
  // `onIndirect` ignores the break either way.
  const std::uint64_t since = MatchDMG::GEN().Issued() - m_predictedAt[static_cast<std::size_t>(id)];
  if (since <= static_cast<std::uint64_t>(CDamageInfo::MAX_ID)) return;
  // Every id was handed out again since the announcement: this break may
  // belong to another damage event.
  _WARN(platform::Format(".onIndirect({0}): damage id wrapped within the memory, {1} ids since!", id, since));
}

bool MatchPropBase::countsIndirect(const CGridBrokenMsg& msg, const CGrid& from, MatchMilepost toProp) const {
  if (IsDied() || m_ownerGrid == nullptr) return false;
  if (!CBarrierHelper::OUT(from.FullBarrierFlags(), toProp)) return false;
  if (m_ownerGrid->IsDisposed(MatchGridFlag::LAYER_SKY)) return false;
  const MatchGridUnit* unit = msg.m_unit.Get();
  if (unit == nullptr || !HasAny(unit->UnitKindBit(), MatchUnitKindBit::BRICK | MatchUnitKindBit::SKILL)) return false;
  switch (msg.m_brokenType) {
    case MatchBrokenType::MATCH:
      return HasAny(HitFlags(), MatchPropHitFlag::INDIRECT_MATCH);
    case MatchBrokenType::HIT:
      return HasAny(HitFlags(), MatchPropHitFlag::INDIRECT_SKILL);
    case MatchBrokenType::SUICIDE:
    // These two count whatever `HitFlags` says.
    case MatchBrokenType::SIDE_EFFECT_OF_MATCH:
      return true;
  }
  return false;
}

// ---- frames and death --------------------------------------------------------------------------------

void MatchPropBase::Update() {
  if (__LOGIC_::IsAllGridUnitsVanish()) {
    m_fakeProps.clear();
    __LOGIC_::InStabilization = false;
    destroySceneObject();
    return;
  }
  m_indirectDmgIDs.Run();
  // Zero means that no death is pending. Clearing the stamp before `death` keeps it from running
  // again.
  if (m_nextStamp == 0.0 || m_nextStamp > platform::Time::GameTime()) return;
  m_nextStamp = 0.0;
  if (!IsDied()) return;
  death();
}

void MatchPropBase::LateUpdate() {
  // Between the last hit and `death` the board must not settle, or the delayed break would come
  // too late.
  if (IsDied()) __LOGIC_::InStabilization = false;
}

// The order matters. Break messages go out while the prop and its fakes still have their cells,
// because units without a cell send none. The point is copied before `leaveBoard` clears the
// marking, and the follow-up unit is made last, when the cell has been given up.
void MatchPropBase::death() {
  death_in();
  if (MatchDB* db = MatchDB::Ext()) db->DecProp(UnitType());
  notifyBroken();
  notifyBorkenToMode();
  const CPoint point = m_point;
  leaveBoard();
  procDeath(point);
  m_fakeProps.clear();
  __LOGIC_::InStabilization = false;
  destroySceneObject();
  createSpawnUnit(point);
}

void MatchPropBase::notifyBroken() {
  for (auto it = m_fakeProps.rbegin(); it != m_fakeProps.rend(); ++it) {
    if (MatchFakeProp* fake = it->Get()) fake->NotifyBroken(m_lastDamageInfo);
  }
  if (HasGrid()) notifyBrokenPlayground(CGridBrokenMsg(this, MatchBrokenType::HIT, m_lastDamageInfo));
  // Outside the loop, so a prop counts once however many pieces it has.
  if (MatchDB* db = MatchDB::Ext()) db->IncRunningSum(MatchGoalKind::PROP, UnitType());
}

void MatchPropBase::notifyBorkenToMode() {
  if (!__GOAL_::IsGoal(MatchGoalKind::PROP, UnitType())) return;
  if (IMatchMode* mode = __LOGIC_::Mode()) mode->OnGoal(GoalHash(), m_updateGoalUI);
}

void MatchPropBase::leaveBoard() {
  if (!HasGrid()) return;
  for (auto it = m_fakeProps.rbegin(); it != m_fakeProps.rend(); ++it) {
    MatchFakeProp* fake = it->Get();
    if (fake != nullptr && fake->HasGrid()) clearMarkingOf(*fake);
  }
  if (hasIndirect()) removeIndirectEvent();
  __LOGIC_::InStabilization = false;
  clearMarkingOf(*this);
}

void MatchPropBase::Vanish() {
  // Vanishing sends no break message and adds nothing to the goal. The count is lowered here
  // because `death`, which does it for a broken prop, is not run.
  if (HasGrid()) {
    leaveDB();
    if (MatchDB* db = MatchDB::Ext()) db->DecProp(UnitType());
  }
  leaveBoard();
  m_fakeProps.clear();
  __LOGIC_::InStabilization = false;
  destroySceneObject();
}

void MatchPropBase::OnChangedTurnSwitch(bool on) {
  // The last hit has already taken a dying prop out of the table, and the switch must not put it
  // back.
  if (IsDied()) return;
  MatchDB* db = MatchDB::Ext();
  if (on) {
    onTurnON();
    joinDB();
    if (hasIndirect()) addIndirectEvent();
    if (db != nullptr) db->IncProp(UnitType());
    return;
  }
  onTurnOFF();
  if (hasIndirect()) removeIndirectEvent();
  leaveDB();
  if (db != nullptr) db->DecProp(UnitType());
}

void MatchPropBase::onTurnON() {
  if (IMatchPropAnimController* anim = AnimController()) anim->PlayEnable();
}

void MatchPropBase::onTurnOFF() {
  if (IMatchPropAnimController* anim = AnimController()) anim->PlayDisable();
}

void MatchPropBase::onDestroy() {
  // With no board left the cells are not touched, and the list is just dropped.
  if (__LOGIC_::Board() != nullptr) removeIndirectListeners();
  m_indirectListeners.clear();
}

void MatchPropBase::destroySceneObject() {
  removeIndirectListeners();
  platform::World& world = *platform::World::Current();
  platform::GameObject& object = GetGameObject();
  world.SetActive(object, false);
  world.Destroy(object);
}

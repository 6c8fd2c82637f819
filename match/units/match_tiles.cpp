/*
 * Runs the life of the floor tiles: they lose lives to hits, spread copies of themselves, and list
 * their outlines and life displays with the tile manager. Joining the available tiles sets up a
 * spreading tile's control, and leaving clears it, so spreading works only between the two. Honey
 * and the side-hit tiles lose lives through loseLife, which lowers the HP and then tells the match
 * mode. Side-hit tiles also listen to their neighbours, from marking until unmarking and only
 * while the cell is switched on. The animation controllers look their clips up in config tables,
 * and a missing clip plays nothing and lasts 0 seconds.
 */
#include "match/units/match_tiles.h"

#include "framework/foundation/opal_log.h"
#include "match/logic/pomelo_unit_res.h"
#include "match/units/pomelo_anim_player.h"
#include "match_engine/board/barrier_helpers.h"
#include "match_engine/board/match_board.h"
#include "match_engine/board/unit_builder.h"
#include "match_engine/board/unit_stage.h"
#include "match_engine/flow/block/match_brick.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/match_db.h"
#include "match_engine/flow/stage/match_mode.h"
#include "platform/core/type_name.h"

namespace {

using F = MatchGridFlag;

// Null and empty names both come out as null, so play and lengthOf have a single case to test for
// "no clip".
const std::string* named(const std::string* clip) { return clip != nullptr && !clip->empty() ? clip : nullptr; }

PomeloTileManager* manager() { return PomeloTileManager::Ext(); }

// A bubble kind's container in one of the manager's tables by the kind's
// type, or none (no tile manager, or a stored type that is no bubble).
template <class I>
CTileContainer<I>* tableEntry(std::array<CTileContainer<I>, 2>& (PomeloTileManager::*table)(), int type) {
  // The table comes in as a pointer to the manager's member function, so it is called only after
  // the manager is known to exist.
  PomeloTileManager* map = manager();
  if (map == nullptr || type == kNoBubbleType) return nullptr;
  // The index is not range checked: a type other than kNoBubbleType has to be 0 or 1, as the array
  // holds two containers.
  return &(map->*table)()[static_cast<std::size_t>(type)];
}

// A clip of a presentation's table, or none (no table, or an empty entry).
template <class Config, class Type>
const std::string* clipOf(const platform::Ref<Config>& configRef, Type type) {
  const Config* config = configRef.Get();
  return config != nullptr ? named(config->Item(type)) : nullptr;
}

// A null damage counts as no hit, so code that runs after this test may use `dmg` without checking
// it again, as afterHit does.
bool isHit(const CDamageInfoPtr& dmg) {
  return dmg && (dmg->Type == MatchDamageType::HIT || dmg->Type == MatchDamageType::ALL_HIT);
}

}  // namespace

// ---- presentation ------------------------------------------------------------------------

std::unique_ptr<CMatchAnimPlayerCore> MatchTileAnimControllerBase::instanceAnimPlayer() {
  return std::make_unique<CPomeloAnimPlayer<MatchTileAnimLayer>>();
}

// Every gap gives 0: no clip name, no skeleton, no skeleton data, or a name the data does not
// hold. A caller cannot tell these from a clip of zero length.
float MatchTileAnimControllerBase::lengthOf(const std::string* clip) const {
  const platform::SkeletonAnimation* skel = SkelAnim();
  if (clip == nullptr || skel == nullptr || !skel->GetSkeletonData()) return 0.0f;
  const platform::SkeletonAnimationData* animation = skel->GetSkeletonData()->FindAnimation(*clip);
  return animation != nullptr ? animation->duration : 0.0f;
}

// `form` is the player's method to start the clip with, so spawn and break clips share the same
// null checks and the same default layer.
void MatchTileAnimControllerBase::play(const std::string* clip,
                                       void (CMatchAnimPlayerCore::*form)(int, const std::string&)) {
  CMatchAnimPlayerCore* player = AnimPlayer();
  if (clip == nullptr || player == nullptr) return;
  (player->*form)(LAYER_DEFAULT, *clip);
}

// Only logs, with the object's name and the refused operation; the caller goes on and must still
// return something usable.
void MatchTileAnimControllerBase::notSupported(const char* operation) const {
  OpalLog::Error("[Match] " + GetGameObject().Name() + "." + operation + "(): Reject, not supported!");
}

const std::string* MatchTileBasicAnimController::clip(MatchTileBasicAnimType type) const {
  return clipOf(m_animConfig, type);
}

// Measures the same BREAK clip that PlayDie plays. If one of them changes its clip the other has
// to follow, or the reported time no longer fits what is shown.
float MatchTileBasicAnimController::DieDuration() const { return lengthOf(clip(MatchTileBasicAnimType::BREAK)); }

void MatchTileBasicAnimController::PlaySpawn() { play(clip(MatchTileBasicAnimType::SPAWN), &CMatchAnimPlayerCore::Play); }

void MatchTileBasicAnimController::PlayDie() {
  play(clip(MatchTileBasicAnimType::BREAK), &CMatchAnimPlayerCore::PlayKeepAfterClear);
}

// Paint has no timed death: the call is logged as an error and answers 0, the same value a missing
// clip gives.
float MatchTilePaintAnimController::DieDuration() const {
  notSupported("DieDuration");
  return 0.0f;
}

void MatchTilePaintAnimController::PlaySpawn() {
  play(clipOf(m_animConfig, MatchTilePaintAnimType::SPAWN), &CMatchAnimPlayerCore::Play);
}

const std::string* MatchTileSuperAnimController::clip(MatchTileSuperAnimType type) const {
  return clipOf(m_animConfig, type);
}

float MatchTileSuperAnimController::DieDuration() const { return lengthOf(clip(MatchTileSuperAnimType::BREAK)); }

void MatchTileSuperAnimController::PlaySpawn() { play(clip(MatchTileSuperAnimType::SPAWN), &CMatchAnimPlayerCore::Play); }

void MatchTileSuperAnimController::PlayDie() {
  play(clip(MatchTileSuperAnimType::BREAK), &CMatchAnimPlayerCore::PlayKeepAfterClear);
}

void MatchTileSuperAnimController::DecreaseHP() { play(clip(MatchTileSuperAnimType::DEC_HP), &CMatchAnimPlayerCore::Play); }

void MatchTileSuperAnimController::IncHP() { play(clip(MatchTileSuperAnimType::INC_HP), &CMatchAnimPlayerCore::Play); }

// ---- the common tile ---------------------------------------------------------------------

void MatchTileBase::initialize() {
  MatchTile::initialize();
  // Looked up by the base type, so one field serves whichever tile controller sits on the object.
  m_animCtrl = GetGameObject().GetComponent<MatchTileAnimControllerBase>();
}

void MatchTileBase::joinAvailableTile() {
  if (MatchDB::IsExist()) {
    auto& tables = MatchDB::Ext()->TileTable();
    // A negative type turns into a huge number in this cast, so the single size test below keeps
    // out both negative types and those past the table's end.
    const auto type = static_cast<std::size_t>(UnitType());
    if (type < tables.size()) tables[type].Add(platform::Ref<MatchTile>(this));
  }
  // Runs even without a database or a table for the type, so a spreading tile's control is set up
  // in either case.
  onJoin();
}

void MatchTileBase::leaveAvailableTile() {
  // Comes before the early return, so what onJoin set up is cleared even when the database is
  // already gone. The order is the reverse of joining.
  onLeave();
  if (!MatchDB::IsExist()) return;
  auto& tables = MatchDB::Ext()->TileTable();
  const auto type = static_cast<std::size_t>(UnitType());
  if (type < tables.size()) tables[type].Remove(platform::Ref<MatchTile>(this));
}

void MatchTileBase::destroySceneObject() { PomeloUnitRes::Tile().ReleaseTile(this); }

void MatchTileBase::reportDamage() {
  if (IMatchMode* mode = __LOGIC_::Mode()) mode->OnTakeDamageToTile(this);
}

void MatchTileBase::loseLife() {
  // The HP drops before the mode is told, so a mode that reads the tile sees its new life. Callers
  // test IsDied() afterwards to learn whether this was the last one.
  decHP();
  reportDamage();
}

// ---- grass ----------------------------------------------------------------------------------

void MatchTileGrass::OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) {
  MatchTile::OnDynamicSpawned(spawnInfo);
  const auto* info = dynamic_cast<const CTileSpawnInfo*>(spawnInfo.get());
  // Only grass made by a spread adds to the goal here. The cast gives null for an empty record or
  // one of another kind, and both end the method.
  if (info == nullptr || info->m_spawnOrigin != TileSpawnOriginType::EXPAND) return;
  if (m_ownerGrid == nullptr || !m_ownerGrid->IsFlagOFF(F::CLOSED | F::TURNOFF)) return;
  IMatchUnitStage& stage = IMatchUnitStage::Current();
  // The running sum is raised before the goal is announced, so whoever reacts to the notice finds
  // the new tile already counted.
  stage.IncRunningSum(MatchGoalKind::TILE, UnitType());
  stage.NotifyGoal(MatchGoalKind::TILE, UnitType(), GoalHash(), true);
}

void MatchTileGrass::postMarking() {
  MatchTileBase::postMarking();
  // The flag goes on after the base marking and, in preClearMarking, off before the base clears,
  // so it is nested inside the base's marking.
  if (m_ownerGrid != nullptr) m_ownerGrid->SetFlagON(F::PAINT_TILE);
}

void MatchTileGrass::preClearMarking() {
  if (m_ownerGrid != nullptr) m_ownerGrid->SetFlagOFF(F::PAINT_TILE);
  MatchTileBase::preClearMarking();
}

// ---- spreading ----------------------------------------------------------------------------------

void MatchSpreadingTile::initialize() {
  MatchTileBase::initialize();
  // A repeated initialize keeps the existing control; its conditions capture `this`, which stays
  // valid as long as the tile owns the control.
  if (m_expandCtrl) return;
  m_expandCtrl = std::make_unique<COutlineUnitCtrl<MatchSpreadingTile>>(this);
  // canEnter is asked when the control tests a cell, so each kind brings its own rule. A null cell
  // is refused before it is dereferenced.
  m_expandCtrl->SetConditionIn(
      [this](CGrid* grid, MatchMilepost milepost) { return grid != nullptr && canEnter(*grid, milepost); });
  m_expandCtrl->SetConditionOut([](CGrid* /*grid*/, MatchMilepost /*milepost*/) { return false; });
}

void MatchSpreadingTile::Bind(CGrid* grid, CardinalDirection dir) {
  if (m_expandCtrl) m_expandCtrl->ToBind(grid, dir);
}

void MatchSpreadingTile::Cut(CGrid* grid, CardinalDirection dir) {
  if (m_expandCtrl) m_expandCtrl->ToCut(grid, dir);
}

void MatchSpreadingTile::onJoin() {
  if (m_expandCtrl) m_expandCtrl->Setup();
}

void MatchSpreadingTile::onLeave() {
  if (m_expandCtrl) m_expandCtrl->Cleanup();
}

// The copy carries the parent's lives: a damaged tile spreads damaged.
bool MatchSpreadingTile::expand() {
  // Fails when the tile has not joined, or has left, since Setup and Cleanup run from onJoin and
  // onLeave; it also fails when the control offers no valid point.
  if (!m_expandCtrl || !m_expandCtrl->IsSetup()) return false;
  const CPoint point = m_expandCtrl->GetExpandPoint();
  if (!point.IsValid()) return false;
  if (MatchUnitBuilderCore* builder = MatchUnitBuilderCore::IsExist() ? MatchUnitBuilderCore::Ext() : nullptr) {
    builder->Build(point, expandRecord(), true);
  }
  return true;
}

// Tiles spread every turn, and the builder only reads the record while it
// builds, so one record serves every spread of every tile (one main thread).
// A record somebody kept, or one a spread under way is building from, is
// left to them; lives the record's constructor would log are built anew so
// that each spread still logs them.
std::shared_ptr<CTileSpawnInfo> MatchSpreadingTile::expandRecord() {
  static std::shared_ptr<CTileSpawnInfo> s_record;
  const auto layer = static_cast<MatchUnitLayer>(UnitLayer());
  // A count of 1 means only the static pointer holds the record. While Build runs, the returned
  // pointer makes it at least 2, so a spread started inside it gets a fresh record. The static
  // then moves to the new one, and the old one lives on with its holders.
  if (!s_record || s_record.use_count() != 1 || !CTileSpawnInfo::ConsistentLives(m_maxHP, m_life)) {
    s_record = std::make_shared<CTileSpawnInfo>(layer, UnitType(), SpawnUnitFlag::NONE, m_maxHP, m_life,
                                                TileSpawnOriginType::EXPAND);
    return s_record;
  }
  CTileSpawnInfo& record = *s_record;
  // The record may last have served a tile of another kind, so each value the constructor call
  // above passes is written again. A field added there has to be set here too, or it would leak
  // from the previous spread.
  record.m_unitLayer = layer;
  record.m_unitKind = MatchUnitKind::TILE;
  record.m_unitType = UnitType();
  record.m_flags = SpawnUnitFlag::NONE;
  record.MaxHP = m_maxHP;
  record.Life = m_life;
  record.m_spawnOrigin = TileSpawnOriginType::EXPAND;
  return s_record;
}

// ---- honey ----------------------------------------------------------------------------------------

int MatchTileHoney::TakeDamage(const CDamageInfoPtr& dmg) {
  // The result is 1 when the damage did not touch the honey, 0 when it lost a life and held, -1
  // when it died. A hit that kills it gives -1, and the next one gives 1.
  if (IsDied() || !isHit(dmg)) return 1;
  loseLife();
  return IsDied() ? -1 : 0;
}

void MatchTileHoney::onBrokenPlayground(const CGridBrokenMsg& msg) {
  const MatchGridUnit* broken = msg.m_unit.Get();
  // Only a broken tile is ignored; a message without a unit still costs a life. No damage ID is
  // compared here.
  if (IsDied() || (broken != nullptr && broken->UnitKind() == MatchUnitKind::TILE)) return;
  loseLife();
}

bool MatchTileHoney::canEnter(const CGrid& grid, MatchMilepost milepost) const {
  if (!CBarrierHelper::IN(grid.BarrierFlags(), milepost)) return false;
  // Any one of these flags is enough to refuse the cell.
  if (HasAny(grid.Flags(), F::NO_TILE | F::LAYER_SKY | F::LAYER_UNDERGROUND | F::BLOCK_DONE | F::BLOCK_POSSESSED |
                               F::BLOCK_EXTENSION)) {
    return false;
  }
  // An empty playground layer is refused as well: honey enters only where a brick lies.
  const MatchGridUnit* unit = grid.Item(MatchUnitLayer::PLAYGROUND);
  return unit != nullptr && unit->UnitKind() == MatchUnitKind::BRICK;
}

void MatchTileHoney::Join() {
  // The entry is made from the tile's address and that of its own outline. Leave builds the same
  // pair to take it out, so the two must stay alike. Without a manager both do nothing.
  if (PomeloTileManager* map = manager()) map->HoneyOutlines().Add({this, &m_outline});
}

void MatchTileHoney::Leave() {
  if (PomeloTileManager* map = manager()) map->HoneyOutlines().Remove({this, &m_outline});
}

// ---- tiles hit from the side ----------------------------------------------------------------------

void MatchSideDamageTile::initialize() {
  MatchSpreadingTile::initialize();
  m_sides.Make([this](const CGridMessage& message, MatchMilepost entry) { onNeighbour(message, entry); });
}

void MatchSideDamageTile::listen() { m_sides.Listen(*this, m_ownerGrid, m_point); }

void MatchSideDamageTile::stopListening() { m_sides.Stop(); }

void MatchSideDamageTile::postMarking() {
  MatchSpreadingTile::postMarking();
  // On a cell that is switched off listening waits for OnChangedTurnSwitch, which starts it when
  // the cell comes on.
  if (m_ownerGrid != nullptr && m_ownerGrid->IsTurnON()) listen();
}

void MatchSideDamageTile::preClearMarking() {
  // Listening ends before the base clears its marking, so no neighbour's message reaches a tile
  // that is half unmarked.
  stopListening();
  MatchSpreadingTile::preClearMarking();
}

void MatchSideDamageTile::OnChangedTurnSwitch(bool on) {
  MatchSpreadingTile::OnChangedTurnSwitch(on);
  // A dead tile does not start listening again when its cell is switched on; it takes the stopping
  // branch instead.
  if (on && !IsDied()) {
    listen();
  } else {
    stopListening();
  }
}

// Side damage leaves the filter alone: two neighbours breaking in one match
// take two lives.
void MatchSideDamageTile::onNeighbour(const CGridMessage& message, MatchMilepost entry) {
  // The type test has to come first, because the static_cast below is unchecked and valid only for
  // a BROKEN message.
  if (message.m_msgType != GridMsgType::BROKEN || IsDied() || m_ownerGrid == nullptr) return;
  const auto& broken = static_cast<const CGridBrokenMsg&>(message);
  const MatchGridUnit* unit = broken.m_unit.Get();
  if (unit == nullptr || !HasAny(unit->UnitKindBit(), MatchUnitKindBit::BRICK | MatchUnitKindBit::SKILL)) return;
  // A barrier on the side the message enters by shields the tile from that neighbour.
  if (!CBarrierHelper::IN(m_ownerGrid->BarrierFlags(), entry)) return;
  if (broken.m_brokenType != MatchBrokenType::MATCH && broken.m_brokenType != MatchBrokenType::HIT) return;
  // The filter holds the IDs that PredictDamage announced for this tile. If damage 7 was predicted
  // here and also breaks a neighbour, the side loss is skipped and the life is left to TakeDamage.
  // If damage 8 was not predicted and breaks two neighbours, both messages pass and two lives go.
  if (broken.m_dmgInfo && m_damageFilter.Has(broken.m_dmgInfo->ID)) return;
  beforeLoss();
  loseLife();
}

int MatchSideDamageTile::TakeDamage(const CDamageInfoPtr& dmg) {
  if (IsDied() || !isHit(dmg)) return 1;
  // beforeLoss still sees the old life, afterHit the new one. The filter is not consulted here: a
  // direct hit costs a life even though its ID was predicted.
  beforeLoss();
  loseLife();
  afterHit(dmg);
  return IsDied() ? -1 : 0;
}

void MatchSideDamageTile::PredictDamage(const CDamageInfoPtr& dmg) {
  if (!IsDied() && dmg) m_damageFilter.Push(dmg->ID);
}

void MatchSideDamageTile::Reset() {
  // Stops the listeners before the state is reset, so no message lands in between. The filter is
  // emptied so that IDs from the previous use cannot block side damage in the next.
  stopListening();
  MatchSpreadingTile::Reset();
  m_damageFilter.Clear();
}

bool MatchSideDamageTile::bubbleEntry(const CGrid& grid, MatchMilepost milepost, MatchUnitKindBit kinds) const {
  if (!CBarrierHelper::IN(grid.BarrierFlags(), milepost)) return false;
  constexpr F kTested = F::NO_TILE | F::LAYER_SKY | F::LAYER_PLAYGROUND | F::BLOCK_DONE | F::BLOCK_POSSESSED |
                        F::BLOCK_EXTENSION;
  // One comparison tests six flags: LAYER_PLAYGROUND must be on and the other five off. Playground
  // alone passes; playground with LAYER_SKY leaves two bits and fails, and so does a cell with
  // none of the six. Flags outside the mask play no part.
  if ((grid.Flags() & kTested) != F::LAYER_PLAYGROUND) return false;
  const MatchGridUnit* unit = grid.Item(MatchUnitLayer::PLAYGROUND);
  return unit != nullptr && HasAny(unit->UnitKindBit(), kinds);
}

// ---- bubble ------------------------------------------------------------------------------------------

int MatchTileBubble::BubbleType() const {
  // Turns the tile type into the index of the manager's bubble tables. Any other type gives
  // kNoBubbleType, for which tableEntry returns no container, so Join and Leave do nothing.
  switch (m_tileType) {
    case MatchTileType::BUBBLE:
      return static_cast<int>(MatchTileBubbleType::ONE);
    case MatchTileType::BUBBLE_TWO:
      return static_cast<int>(MatchTileBubbleType::TWO);
    default:
      return kNoBubbleType;
  }
}

void MatchTileBubble::Join() {
  if (auto* container = tableEntry(&PomeloTileManager::BubbleOutlineTable, BubbleType())) {
    container->Add({this, &m_outline});
  }
}

void MatchTileBubble::Leave() {
  if (auto* container = tableEntry(&PomeloTileManager::BubbleOutlineTable, BubbleType())) {
    container->Remove({this, &m_outline});
  }
}

// ---- cover -------------------------------------------------------------------------------------------

void MatchTileCover::Join() {
  if (PomeloTileManager* map = manager()) map->CoverOutlines().Add({this, &m_outline});
}

void MatchTileCover::Leave() {
  if (PomeloTileManager* map = manager()) map->CoverOutlines().Remove({this, &m_outline});
}

void MatchTileCover::postMarking() {
  MatchSideDamageTile::postMarking();
  if (m_ownerGrid == nullptr) return;
  // Each of these three calls has its OFF partner in preClearMarking; a mark added here needs one
  // there, or the cell keeps it after the cover is gone.
  m_ownerGrid->NotSwapON();
  m_ownerGrid->FreezeON();
  m_ownerGrid->SoloON();
}

void MatchTileCover::preClearMarking() {
  MatchSideDamageTile::preClearMarking();
  if (m_ownerGrid == nullptr) return;
  m_ownerGrid->NotSwapOFF();
  m_ownerGrid->FreezeOFF();
  m_ownerGrid->SoloOFF();
  // Comes last, once the three marks are off, so the brick rematches as an uncovered one.
  if (MatchBrick* brick = CGridHelper::ToBrick(m_ownerGrid)) brick->Rematch();
}

// Reached only from TakeDamage, not from side damage, so a breaking neighbour does not release the
// block. `dmg` is not null here, as isHit has already tested it.
void MatchTileCover::afterHit(const CDamageInfoPtr& dmg) {
  if (m_ownerGrid == nullptr) return;
  if (MatchBlock* block = m_ownerGrid->Block()) block->ReleasePossessed(dmg->ID);
}

// ---- multi-life tiles ----------------------------------------------------------------------------------

int MatchTileSuperBubble::SuperBubbleType() const {
  // The same mapping as BubbleType, but for the super bubble tables; the two indexes are not
  // interchangeable.
  switch (m_tileType) {
    case MatchTileType::SUPER_BUBBLE:
      return static_cast<int>(MatchTileSuperBubbleType::ONE);
    case MatchTileType::SUPER_BUBBLE_TWO:
      return static_cast<int>(MatchTileSuperBubbleType::TWO);
    default:
      return kNoBubbleType;
  }
}

void MatchTileSuperBubble::Join() {
  if (auto* container = tableEntry(&PomeloTileManager::SuperBubbleOutlineTable, SuperBubbleType())) {
    container->Add({this, &m_outline});
  }
}

void MatchTileSuperBubble::Leave() {
  if (auto* container = tableEntry(&PomeloTileManager::SuperBubbleOutlineTable, SuperBubbleType())) {
    container->Remove({this, &m_outline});
  }
}

CTileContainer<ISuperBubbleHP>* MatchTileSuperBubble::hpContainer() const {
  // Uses the same index as the outlines, so the manager has to keep its outline and HP tables in
  // the same order of types.
  return tableEntry(&PomeloTileManager::SuperBubbleHPTable, SuperBubbleType());
}

void MatchTileSuperCover::Join() {
  if (PomeloTileManager* map = manager()) map->SuperCoverOutlines().Add({this, &m_outline});
}

void MatchTileSuperCover::Leave() {
  if (PomeloTileManager* map = manager()) map->SuperCoverOutlines().Remove({this, &m_outline});
}

CTileContainer<ISuperCoverHP>* MatchTileSuperCover::hpContainer() const {
  PomeloTileManager* map = manager();
  // Null without a tile manager, as with the super bubble's container, so the caller has to test
  // the result.
  return map != nullptr ? &map->SuperCoverHPs() : nullptr;
}

// ---- content names ------------------------------------------------------------------------------------

#include "match/units/match_rule_tile.h"
#include "match/units/unit_registration.h"
#include "platform/object/component_registry.h"

void RegisterMatchTileTypes() {
  using platform::ComponentRegistry;
  // The strings are the names content knows the types by, so a renamed class has to keep its
  // string. A new concrete tile, effect resource, controller or config needs its own line here.
  ComponentRegistry::Register<PomeloTileManager>("PomeloTileManager");
  ComponentRegistry::Register<MatchRuleTile>("MatchRuleTile");
  ComponentRegistry::Register<MatchTileGrassFXRes>("MatchTileGrassFXRes");
  ComponentRegistry::Register<MatchTileHoneyFXRes>("MatchTileHoneyFXRes");
  ComponentRegistry::Register<MatchTileBubbleFXRes>("MatchTileBubbleFXRes");
  ComponentRegistry::Register<MatchTileBubbleTwoFXRes>("MatchTileBubbleTwoFXRes");
  ComponentRegistry::Register<MatchTileCoverFXRes>("MatchTileCoverFXRes");
  ComponentRegistry::Register<MatchTileSuperBubbleFXRes>("MatchTileSuperBubbleFXRes");
  ComponentRegistry::Register<MatchTileSuperBubbleTwoFXRes>("MatchTileSuperBubbleTwoFXRes");
  ComponentRegistry::Register<MatchTileSuperCoverFXRes>("MatchTileSuperCoverFXRes");
  ComponentRegistry::Register<MatchTileGrass>("MatchTileGrass");
  ComponentRegistry::Register<MatchTileHoney>("MatchTileHoney");
  // One class serves both BUBBLE and BUBBLE_TWO, told apart by m_tileType, so only the effect
  // resources have a second entry. The super bubble works the same way.
  ComponentRegistry::Register<MatchTileBubble>("MatchTileBubble");
  ComponentRegistry::Register<MatchTileCover>("MatchTileCover");
  ComponentRegistry::Register<MatchTileSuperBubble>("MatchTileSuperBubble");
  ComponentRegistry::Register<MatchTileSuperCover>("MatchTileSuperCover");
  ComponentRegistry::Register<MatchTileBasicAnimController>("MatchTileBasicAnimController");
  ComponentRegistry::Register<MatchTilePaintAnimController>("MatchTilePaintAnimController");
  ComponentRegistry::Register<MatchTileSuperAnimController>("MatchTileSuperAnimController");
  ComponentRegistry::Register<MatchTileBasicAnimConfig>("MatchTileBasicAnimConfig");
  ComponentRegistry::Register<MatchTilePaintAnimConfig>("MatchTilePaintAnimConfig");
  ComponentRegistry::Register<MatchTileSuperAnimConfig>("MatchTileSuperAnimConfig");
}

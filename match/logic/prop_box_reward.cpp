/*
 * Opens a reward box: draws one reward by weight from the box's table, chooses the cells it goes
 * to, and sends a projectile and a timed job to each cell. A box reaches the manager through
 * `Reward`; until the reward tables have loaded it waits in a list, which `onLoaded` then empties
 * through `open`. `open` passes the drawn reward to `chooseTargets` and `deliver`. The projectile
 * is the picture alone, while the job changes the board, and the two agree because both are built
 * from the same three `MatchGame` delays. `CheckUseResource` should come before play, so that the
 * units a box can give are loaded.
 */
#include "match/logic/prop_box_reward.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "framework/app/resources/opal_res.h"
#include "framework/foundation/opal_log.h"
#include "match/logic/match_game.h"
#include "match/logic/match_sprites.h"
#include "match/logic/pomelo_unit_res.h"
#include "match_engine/board/grid.h"
#include "match_engine/board/match_board.h"
#include "match_engine/board/match_tile.h"
#include "match_engine/board/unit_builder.h"
#include "match_engine/flow/block/match_block.h"
#include "match_engine/flow/block/match_single.h"
#include "match_engine/flow/block/match_skill.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/job_manager.h"
#include "match_engine/flow/stage/logic_core.h"
#include "platform/anim/sprite_renderer.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/text/enum_traits.h"

using F = MatchGridFlag;

namespace {

constexpr F kCheckAffectBlockBit = F::CLOSED | F::TURNOFF | F::STUN_REF | F::LAYER_SKY | F::BLOCK_MOVING |
                                   F::BLOCK_DONE | F::BLOCK_POSSESSED | F::BLOCK_EXTENSION;
// Differs from the block mask by leaving out BLOCK_MOVING: a cell whose block is moving can still
// take an underground tile, but not a block, an extension or a tile of another layer.
constexpr F kCheckAffectUndergroundTileBit = F::CLOSED | F::TURNOFF | F::STUN_REF | F::LAYER_SKY | F::BLOCK_DONE |
                                             F::BLOCK_POSSESSED | F::BLOCK_EXTENSION;
// Shared with `CBlockExtensionJob`, because the possession that `deliver` takes under this id is
// released by that job under the same id.
constexpr int kPossessID = CBlockExtensionJob::kPossessID;


bool samePoint(const CPoint& a, const CPoint& b) { return a.m_row == b.m_row && a.m_col == b.m_col; }

bool contains(const std::vector<CPoint>& points, const CPoint& p) {
  return std::any_of(points.begin(), points.end(), [&p](const CPoint& q) { return samePoint(p, q); });
}

bool holdsBlockType(const CGrid& cell) { return !cell.IsFlagOFF(F::BLOCK_TYPE_MASK); }

bool isSingle(const MatchBlock* block) { return block != nullptr && block->UnitKind() == MatchUnitKind::SINGLE; }

float now() { return static_cast<float>(platform::Time::GameTime()); }

// Builds the reward's unit when the projectile has vanished.
class CRewardBlockJob final : public ITimeStampJob {
 public:
  CRewardBlockJob(float stamp, const CPoint& point, std::shared_ptr<CSpawnUnitInfo> info)
      : m_timeStamp(stamp), m_point(point), m_spawnUnitInfo(std::move(info)) {}
  // Returns false until the stamp is reached and true on the other paths, so a board or builder
  // that is gone by then ends the job instead of keeping it waiting.
  bool Run(float currentTime) override {
    if (currentTime < m_timeStamp) return false;
    IMatchBoard* board = __LOGIC_::Board();
    if (board == nullptr) return true;
    // Takes back the `NoEntryON` that `deliver` set before it queued this job. The two calls must
    // stay paired, and this one comes before the build.
    if (CGrid* cell = board->_At(m_point)) cell->NoEntryOFF();
    if (MatchUnitBuilderCore* builder = MatchUnitBuilderCore::Ext()) builder->Build(m_point, m_spawnUnitInfo, true);
    return true;
  }

 private:
  float m_timeStamp;
  CPoint m_point;
  std::shared_ptr<CSpawnUnitInfo> m_spawnUnitInfo;
};

}  // namespace

bool CBlockExtensionJob::Run(float currentTime) {
  if (currentTime < m_timeStamp) return false;
  IMatchBoard* board = __LOGIC_::Board();
  // The block is looked up when the job runs, not when it is queued, so a cell that has lost its
  // block by then ends the job with no effect.
  CGrid* cell = board != nullptr ? board->_At(m_point) : nullptr;
  MatchBlock* block = cell != nullptr ? cell->Block() : nullptr;
  if (block == nullptr) return true;
  block->ApplyExntension(m_extension);
  block->ReleasePossessed(kPossessID);
  return true;
}

// Types 0 and 1 lie underground, 4 and 5 in the sky, and any other number, 2 and 3 included, falls
// to the playground. `canAffect` and `deliver` both ask here, so a tile is built on the layer it
// was checked for.
MatchUnitLayer TileLayerOf(int tileType) {
  switch (tileType) {
    case 0:
    case 1:
      return MatchUnitLayer::UNDERGROUND;
    case 4:
    case 5:
      return MatchUnitLayer::SKY;
    default:
      return MatchUnitLayer::PLAYGROUND;
  }
}

// IntValue1 is a bit mask of extension types, and the three values after it belong to bits 0, 1
// and 2 in turn. With IntValue1 = 5 the result is type 0 with IntValue2 and type 2 with IntValue4;
// IntValue3 is ignored. A mask of 0 gives an empty list.
CMatchBlockExtInfos RewardExtensions(const CPropBoxRewardInfo& reward) {
  CMatchBlockExtInfos ext;
  if ((reward.IntValue1 & 1) != 0) ext.emplace_back(0, reward.IntValue2);
  if ((reward.IntValue1 & 2) != 0) ext.emplace_back(1, reward.IntValue3);
  if ((reward.IntValue1 & 4) != 0) ext.emplace_back(2, reward.IntValue4);
  return ext;
}

// ---- the box --------------------------------------------------------------------------------------

void RewardBoxComponent::Setup(const CPropBoxSpawnInfo& info) {
  m_affectType = info.AffectType;
  m_affectCount = info.AffectCount;
  m_rewardBoxID = info.RewardBoxID;
  // Creating the manager at set-up starts the load of the reward tables before the box is opened.
  // An id of 0 or less means a box without a reward.
  if (m_rewardBoxID > 0) MatchPropRewardManager::Ensure();
}

void RewardBoxComponent::Reward(const CPoint& point, const std::vector<CPoint>& fakePoints) const {
  if (m_rewardBoxID <= 0) return;
  if (MatchPropRewardManager* manager = MatchPropRewardManager::Ensure()) {
    manager->Reward(m_rewardBoxID, point, fakePoints, m_affectType, m_affectCount);
  }
}

// ---- the projectile ----------------------------------------------------------------------------------

MatchPropRewardProjectile* MatchPropRewardProjectile::Make(const std::string& name, std::string_view sprite) {
  platform::World& world = *platform::World::Current();
  platform::GameObject& object = world.CreateInactiveObject(name);
  // The picture is a child with its own active state, so the flight can be live while nothing is
  // seen: `fire` shows the picture and `arrive` hides it.
  platform::GameObject& picture = world.CreateInactiveObject("Projectile", &object);
  auto& projectile = world.AddComponent<MatchPropRewardProjectile>(object);
  projectile.m_projectile = &picture;
  if (!sprite.empty()) {
    // Flat on the board whichever way the flight turns its object.
    platform::GameObject& face = world.CreateObject("Sprite", &picture);
    face.GetTransform().localRotation = glm::quat(glm::vec3(1.5707963267948966f, 0.0f, 0.0f));
    AddMatchSprite(face, sprite, kFlightPixelsPerUnit, kFlightSortingOrder);
  }
  return &projectile;
}

void MatchPropRewardProjectile::Launch(const CPoint& start, const CPoint& target, float lapTime, float fireDelay,
                                       float vanishDelay) {
  m_elapsedTime = 0.0f;
  MatchLogicCore* logic = MatchLogicCore::Inst();
  // Without the logic core both positions keep the values they had before the call.
  if (logic != nullptr) {
    // Where the blocks of the two cells stand, so the flight is drawn from
    // one to the other.
    m_startPos = logic->PointToWorld(start, 50.0f);
    m_targetPos = logic->PointToWorld(target, 50.0f);
  }
  m_lapTime = lapTime;
  m_vanishDelay = vanishDelay;
  platform::GameObject& object = GetGameObject();
  object.SetWorldPosition(m_startPos);
  // The height is dropped so that the flight turns about the vertical axis only. A box that
  // rewards its own cell has start equal to target; the length is then 0, and normalizing it would
  // give an invalid rotation, hence the test below.
  const glm::vec3 look(m_targetPos.x - m_startPos.x, 0.0f, m_targetPos.z - m_startPos.z);
  if (glm::length(look) > 0.0f) object.GetTransform().localRotation = glm::quatLookAtLH(glm::normalize(look), glm::vec3(0.0f, 1.0f, 0.0f));
  // The board stays unsettled from the launch: the projectile is live
  // through its fire delay.
  platform::World::Current()->SetActive(object, true);
  unstable();
  if (fireDelay <= 0.0f) {
    fire();
    return;
  }
  platform::RoutineScheduler::Current()->Invoke(*this, fireDelay, [this] { fire(); });
}

void MatchPropRewardProjectile::fire() {
  unstable();
  m_isMoving = true;
  if (platform::GameObject* picture = m_projectile.Get()) platform::World::Current()->SetActive(*picture, true);
}

void MatchPropRewardProjectile::onUpate() {
  // Holds the flight still through the fire delay and again after arrival, while the object itself
  // is active.
  if (!m_isMoving) return;
  m_elapsedTime += static_cast<float>(platform::Time::DeltaTime());
  // Tested before the position is worked out, so a lap time of 0 arrives at the first update.
  // Otherwise the path is a straight line at even speed: with a lap of 0.5 and 0.2 elapsed, t is
  // 0.4.
  if (m_elapsedTime >= m_lapTime) {
    arrive();
    return;
  }
  const float t = std::clamp(m_lapTime > 0.0f ? m_elapsedTime / m_lapTime : 1.0f, 0.0f, 1.0f);
  GetGameObject().SetWorldPosition(m_startPos + (m_targetPos - m_startPos) * t);
}

// Clearing `m_isMoving` first keeps `onUpdate` from arriving a second time during the vanish
// delay. The object outlives its picture by that delay and calls `stable` just before it is
// destroyed, so the `unstable` state from `Launch` lasts until then.
void MatchPropRewardProjectile::arrive() {
  m_isMoving = false;
  GetGameObject().SetWorldPosition(m_targetPos);
  if (platform::GameObject* picture = m_projectile.Get()) platform::World::Current()->SetActive(*picture, false);
  platform::RoutineScheduler::Current()->Invoke(*this, m_vanishDelay, [this] {
    stable();
    platform::World::Current()->Destroy(GetGameObject());
  });
}

// ---- the manager ------------------------------------------------------------------------------------

MatchPropRewardManager::MatchPropRewardManager()
    : REWARD_JOB_DELAY(MatchGame::PropRewardLapTime + MatchGame::PropRewardReadyDelay + MatchGame::PropRewardEndDelay),
      m_offsets{CPoint(-1, -1), CPoint(-1, 0), CPoint(-1, 1), CPoint(0, -1), CPoint(0, 1), CPoint(1, -1),
                CPoint(1, 0), CPoint(1, 1)} {}

// Returns the existing manager or spawns one, and answers none when there is no current world, so
// a caller that uses the result has to test it.
MatchPropRewardManager* MatchPropRewardManager::Ensure() {
  if (IsExist()) return Inst();
  if (platform::World::Current() == nullptr) return nullptr;
  return __SelfSpawn(kObjectName);
}

void MatchPropRewardManager::initialize() {
  m_cfgAsset = OpalRes::GetPrefabT<MatchPropBoxRewardConfig>(kConfigAddress, false);
  m_cfgAsset->SetCompleted([this] { onLoaded(); });
}

void MatchPropRewardManager::onDestroy() {
  if (m_cfgAsset) m_cfgAsset->Dispose();
  m_cfgAsset.reset();
}

// None before the load has ended and also after a failed one; `m_loaded` alone does not tell that
// the tables are there.
const MatchPropBoxRewardConfig* MatchPropRewardManager::config() const {
  return m_cfgAsset ? m_cfgAsset->CompT() : nullptr;
}

void MatchPropRewardManager::onLoaded() {
  // Set even when the tables failed to load: later calls then go straight on and stop at the
  // missing config, instead of piling up in a list that nothing would empty again.
  m_loaded = true;
  if (config() == nullptr) OpalLog::Error(std::string("[Match] MatchPropRewardManager: no reward tables at ") + kConfigAddress);
  std::sort(m_rewardIDs.begin(), m_rewardIDs.end());
  for (const int index : m_rewardIDs) registerResources(index);
  std::vector<WaitingBox> boxes;
  // The list is emptied before the boxes are opened, so the loop runs over its own copy and no box
  // can be opened twice.
  boxes.swap(m_waitingBoxes);
  for (const WaitingBox& box : boxes) open(box);
}

void MatchPropRewardManager::CheckUseResource(int rewardBoxID) {
  if (rewardBoxID < 1) return;
  // Every reward flies to its cell.
  PomeloUnitRes::Prop().RegisterRewardProjectile();
  // Box ids count from 1 and the tables from 0, so box 3 uses table 2.
  const int index = rewardBoxID - 1;
  const bool remembered = std::find(m_rewardIDs.begin(), m_rewardIDs.end(), index) != m_rewardIDs.end();
  if (!m_loaded) {
    // Before the load there is no table to read, so the index is kept, once per box, for
    // `onLoaded`. After the load a repeated call simply registers again, which the guarded slots
    // of the resource controls allow.
    if (!remembered) m_rewardIDs.push_back(index);
    return;
  }
  if (!remembered) registerResources(index);
}

void MatchPropRewardManager::registerResources(int index) {
  const MatchPropBoxRewardConfig* cfg = config();
  // An id beyond the tables is ignored here just as in `open`, so such a box registers nothing and
  // gives nothing.
  if (cfg == nullptr || index < 0 || index >= static_cast<int>(cfg->m_infos.size())) return;
  const auto& rewards = cfg->m_infos[static_cast<std::size_t>(index)].Rewards;
  for (auto it = rewards.rbegin(); it != rewards.rend(); ++it) {
    switch (it->RewardKind) {
      case MatchBoxRewardKind::BRICK:
        PomeloUnitRes::Brick().RegisterUseBrick(it->UnitType, false);
        break;
      case MatchBoxRewardKind::SINGLE:
        PomeloUnitRes::Single().Register(it->UnitType, false);
        break;
      case MatchBoxRewardKind::TILE:
        PomeloUnitRes::Tile().Register(it->UnitType, false);
        break;
      default:
        break;
    }
    // A tile's IntValue1 is handed to its spawn info as a plain value, not as an extension mask,
    // so reading its bits here would register extensions the reward never uses.
    if (it->RewardKind == MatchBoxRewardKind::TILE || it->RewardKind == MatchBoxRewardKind::NONE) continue;
    for (int bit = 0; bit < 3; ++bit) {
      if ((it->IntValue1 >> bit & 1) != 0) PomeloUnitRes::Extension().Register(bit, false);
    }
  }
}

int MatchPropRewardManager::WeightSum(const CPropBoxRewardTableInfo& table) {
  int sum = 0;
  // Negative weights count as 0. `PickReward` must clamp in the same way, or draws below this sum
  // could run past the last reward.
  for (const CPropBoxRewardInfo& reward : table.Rewards) sum += std::max(reward.Weight, 0);
  return sum;
}

// Walks the table, taking each weight off the draw until one exceeds what is left. With weights 3,
// 0 and 5, draws 0 to 2 give the first reward and 3 to 7 the third: a draw of 4 becomes 1 after
// the first, passes the 0, and 5 is greater than 1. A weight of 0 is never picked, and a draw at
// or above the sum gives none.
const CPropBoxRewardInfo* MatchPropRewardManager::PickReward(const CPropBoxRewardTableInfo& table, int draw) {
  for (const CPropBoxRewardInfo& reward : table.Rewards) {
    const int weight = std::max(reward.Weight, 0);
    if (weight > draw) return &reward;
    draw -= weight;
  }
  return nullptr;
}

void MatchPropRewardManager::Reward(int rewardBoxID, const CPoint& point, const std::vector<CPoint>& fakePoints,
                                    AFFECT_TYPE affectType, int affectCount) {
  if (rewardBoxID < 1 || affectType == AFFECT_TYPE::NONE) return;
  // REPLACE has exactly one target, the box's own cell, so its count is not looked at; the other
  // kinds need at least one.
  if (affectType != AFFECT_TYPE::REPLACE && affectCount < 1) return;
  WaitingBox box{rewardBoxID, point, fakePoints, affectType, affectCount};
  if (!m_loaded) {
    m_waitingBoxes.push_back(std::move(box));
    return;
  }
  open(box);
}

void MatchPropRewardManager::open(const WaitingBox& box) {
  const MatchPropBoxRewardConfig* cfg = config();
  // Only the upper bound is tested, because `Reward` has already turned away ids below 1.
  if (cfg == nullptr || box.id > static_cast<int>(cfg->m_infos.size())) return;
  const CPropBoxRewardTableInfo& table = cfg->m_infos[static_cast<std::size_t>(box.id - 1)];
  const int total = WeightSum(table);
  if (total < 1) return;
  const CPropBoxRewardInfo* reward = PickReward(table, platform::Random::Range(0, total));
  m_lastReward = reward;
  m_lastTargets.clear();
  if (reward == nullptr) return;
  // The lists keep one box from choosing a cell twice on the same layer; they do not carry over
  // from one box to the next.
  for (auto& used : m_usedCells) used.clear();
  m_lastTargets = chooseTargets(*reward, box);
  for (const CPoint& target : m_lastTargets) deliver(*reward, box.point, target);
}

std::vector<CPoint> MatchPropRewardManager::chooseTargets(const CPropBoxRewardInfo& reward, const WaitingBox& box) {
  std::vector<CPoint> targets;
  if (box.affectType == AFFECT_TYPE::REPLACE) {
    // The box's own cell is taken without asking `canAffect`.
    targets.push_back(box.point);
    return targets;
  }
  if (box.affectType == AFFECT_TYPE::AROUND) {
    const int n = static_cast<int>(m_offsets.size());
    for (int i = 0; i < n; ++i) {
      // Shuffles by swapping random pairs in the member itself, so the next box starts from the
      // order left here. The order matters when more neighbours qualify than the count asks for.
      std::swap(m_offsets[static_cast<std::size_t>(platform::Random::Range(0, n))],
                m_offsets[static_cast<std::size_t>(platform::Random::Range(0, n))]);
    }
    for (const CPoint& offset : m_offsets) {
      if (static_cast<int>(targets.size()) >= box.affectCount) break;
      const CPoint cell(box.point.m_row + offset.m_row, box.point.m_col + offset.m_col);
      if (canAffect(reward, cell, box)) targets.push_back(cell);
    }
    return targets;
  }
  MatchLogicCore* logic = MatchLogicCore::Inst();
  IMatchBoard* board = __LOGIC_::Board();
  if (logic == nullptr || board == nullptr) return targets;
  // The candidates are the cells of the turned-on window, counted from its first row and column.
  // The box's own cell can be among them and is left to `canAffect`.
  const CPoint top = board->MinTurnON();
  std::vector<CPoint> window;
  for (int r = 0; r < logic->TurnOnRowSize; ++r) {
    for (int c = 0; c < logic->TurnOnColSize; ++c) window.emplace_back(top.m_row + r, top.m_col + c);
  }
  // Cells are drawn without repeats until the count is met or the window
  // is spent.
  while (!window.empty() && static_cast<int>(targets.size()) < box.affectCount) {
    const auto pick = static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(window.size())));
    const CPoint cell = window[pick];
    // The last cell fills the drawn slot and the list shrinks by one, which removes the drawn cell
    // without shifting the rest. The order is lost, but the draws are random anyway. Refused cells
    // are removed too, so the loop ends even if none qualifies.
    window[pick] = window.back();
    window.pop_back();
    if (canAffect(reward, cell, box)) targets.push_back(cell);
  }
  return targets;
}

// Not a pure test: a cell that passes is recorded as used, so asking twice about the same cell for
// one box answers true and then false.
bool MatchPropRewardManager::canAffect(const CPropBoxRewardInfo& reward, const CPoint& point, const WaitingBox& box) {
  IMatchBoard* board = __LOGIC_::Board();
  CGrid* cell = board != nullptr ? board->Area(point) : nullptr;
  if (cell == nullptr) return false;
  // The cells in `fakePoints` count as the box's own. Own cells skip the flag checks for blocks
  // and tiles, but can never take an extension.
  const bool own = samePoint(point, box.point) || contains(box.fakePoints, point);
  int layer = static_cast<int>(MatchUnitLayer::PLAYGROUND);
  if (reward.RewardKind == MatchBoxRewardKind::TILE) layer = static_cast<int>(TileLayerOf(reward.UnitType));
  std::vector<CPoint>& used = m_usedCells[static_cast<std::size_t>(layer)];
  if (contains(used, point)) return false;
  bool ok = false;
  switch (reward.RewardKind) {
    case MatchBoxRewardKind::BRICK:
    case MatchBoxRewardKind::SKILL:
    case MatchBoxRewardKind::SINGLE:
      ok = own || (holdsBlockType(*cell) && cell->IsFlagOFF(kCheckAffectBlockBit) && !isSingle(cell->Block()));
      break;
    case MatchBoxRewardKind::BLOCK_EXT: {
      const MatchBlock* block = cell->Block();
      // An extension needs a block to sit on: singles are refused, and so are skills of type 5 and
      // up.
      ok = !own && holdsBlockType(*cell) && cell->IsFlagOFF(kCheckAffectBlockBit) && block != nullptr &&
           !isSingle(block) && (block->UnitKind() != MatchUnitKind::SKILL || block->UnitType() < 5);
      break;
    }
    case MatchBoxRewardKind::TILE: {
      if (own) {
        ok = true;
        break;
      }
      const bool playgroundTaken = cell->HasUnit(F::LAYER_PLAYGROUND);
      const bool blockNotSingle = cell->Block() != nullptr && !isSingle(cell->Block());
      // An underground tile can go beneath a block that is not a single, but needs a free
      // underground layer and no entry ban. In the other branch the ban matters only where the
      // playground is empty; a cell with such a block passes without that test.
      if (layer == static_cast<int>(MatchUnitLayer::UNDERGROUND)) {
        ok = cell->IsFlagOFF(kCheckAffectUndergroundTileBit) && (!playgroundTaken || blockNotSingle) &&
             !cell->HasUnit(F::LAYER_UNDERGROUND) && cell->IsFlagOFF(F::NO_ENTRY_REF);
      } else {
        ok = cell->IsFlagOFF(kCheckAffectBlockBit) &&
             ((!playgroundTaken && cell->IsFlagOFF(F::NO_ENTRY_REF)) || blockNotSingle);
      }
      break;
    }
    default:
      OpalLog::Error("__checkSpawn_TILE::canAffect - Not Implement... RewardKind[" +
                     std::string(platform::EnumToString(reward.RewardKind)) + "]");
      return false;
  }
  if (ok) used.push_back(point);
  return ok;
}

void MatchPropRewardManager::deliver(const CPropBoxRewardInfo& reward, const CPoint& from, const CPoint& target) {
  IMatchBoard* board = __LOGIC_::Board();
  MatchJobManagerCore* jobs = MatchJobManagerCore::Ext();
  CGrid* cell = board != nullptr ? board->_At(target) : nullptr;
  if (cell == nullptr || jobs == nullptr) return;
  // The flight is optional: when no projectile can be assigned, the job below is still queued and
  // the reward arrives unseen.
  if (MatchPropRewardProjectile* projectile =
          PomeloUnitRes::Prop().AssignRewardProjectile()) {
    projectile->Launch(from, target, MatchGame::PropRewardLapTime, MatchGame::PropRewardReadyDelay,
                       MatchGame::PropRewardEndDelay);
  }
  // The delay is the sum of lap, ready and end times, the same three given to `Launch`. If they
  // were 0.5, 0.2 and 0.3, the job would fall due 1.0 after this moment, about when the projectile
  // vanishes.
  const float stamp = now() + REWARD_JOB_DELAY;
  MatchBlock* block = cell->Block();
  switch (reward.RewardKind) {
    case MatchBoxRewardKind::BRICK:
    case MatchBoxRewardKind::SKILL:
    case MatchBoxRewardKind::SINGLE: {
      std::shared_ptr<CSpawnUnitInfo> info;
      if (reward.RewardKind == MatchBoxRewardKind::BRICK) {
        info = std::make_shared<CBrickSpawnInfo>(reward.UnitType, SpawnUnitFlag::NONE, RewardExtensions(reward));
      } else if (reward.RewardKind == MatchBoxRewardKind::SKILL) {
        info = std::make_shared<CSkillSpawnInfo>(reward.UnitType, SpawnUnitFlag::NONE, RewardExtensions(reward));
      } else {
        info = std::make_shared<CSingleSpawnInfo>(reward.UnitType, SpawnUnitFlag::NONE, reward.IntValue2,
                                                  RewardExtensions(reward));
      }
      // Closes the cell until `CRewardBlockJob` opens it again just before building there.
      cell->NoEntryON();
      if (block != nullptr) block->Possess(kPossessID);
      jobs->AddUnstableJob(std::make_shared<CRewardBlockJob>(stamp, target, std::move(info)));
      break;
    }
    case MatchBoxRewardKind::BLOCK_EXT:
      // The cell is not closed here, since the block stays and merely gains extensions;
      // `CBlockExtensionJob` accordingly releases the block and leaves the entry count alone.
      if (block != nullptr) block->Possess(kPossessID);
      jobs->AddUnstableJob(std::make_shared<CBlockExtensionJob>(stamp, target, RewardExtensions(reward)));
      break;
    case MatchBoxRewardKind::TILE: {
      cell->NoEntryON();
      auto info = std::make_shared<CTileSpawnInfo>(TileLayerOf(reward.UnitType), reward.UnitType, SpawnUnitFlag::NONE,
                                                   reward.IntValue2, reward.IntValue1, TileSpawnOriginType::EXPAND);
      jobs->AddUnstableJob(std::make_shared<CRewardBlockJob>(stamp, target, std::move(info)));
      break;
    }
    default:
      break;
  }
}

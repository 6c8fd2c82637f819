/*
 * Turns a fired skill, a fusion or a projectile's action into damage on board cells. Fire is the
 * way in for skills: it tries a fusion first, then picks the effect by unit type, and every path
 * for a non-null skill ends in SwitchToDie. Shots and their hits are timed separately from the
 * same delays and speeds, so a change to one side must be made to the other or the damage drifts
 * from the picture.
 */
#include "match/logic/match_skill_firing.h"

#include <memory>
#include <vector>

#include "match/logic/damage_fx.h"
#include "match/logic/match_game.h"
#include "match/logic/pomelo_unit_builder.h"
#include "match/logic/pomelo_unit_res.h"
#include "match/logic/skill_projectile_res.h"
#include "match_engine/board/grid.h"
#include "match_engine/flow/block/match_brick.h"
#include "match_engine/flow/block/match_fusion.h"
#include "match_engine/flow/block/match_skill.h"
#include "match_engine/flow/stage/damage_manager.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/logic_core.h"

namespace {

constexpr int kAirplane = 0;
constexpr int kHMissile = 1;
constexpr int kVMissile = 2;
constexpr int kBomb = 3;
constexpr int kMirrorBall = 4;
// A fusion type, not a skill type like the constants above: it is what FusionOfMix returns for
// 0x30003.
constexpr int kBombBomb = 9;
constexpr float kFusionHitDelay = 0.1f;
// A skill whose effect the stand-in does not have waits this long.
constexpr float kPlainDeathDelay = 0.1f;

IMatchBoard* Board() { return __LOGIC_::Board(); }

float CellWidth() { return MatchLogicCore::IsExist() ? MatchLogicCore::Inst()->BlockWidth : 1.0f; }

// A null cell is dropped here, so callers can pass what the board returns for a place beyond its
// edge without testing it.
void HitLater(float delay, CGrid* cell, const CDamageInfoPtr& dmg) {
  MatchDamageManager* damage = MatchDamageManager::Ext();
  if (damage != nullptr && cell != nullptr) damage->Hit(delay, cell, dmg);
}

// The damage that broke the skill is passed on when there is one, so its m_paintTile reaches the
// cells the skill hits; otherwise a new HIT is made.
CDamageInfoPtr DamageOf(MatchSkill* skill) {
  if (skill->BrokenDmgInfo()) return skill->BrokenDmgInfo();
  return MatchDMG::GEN().Generate(MatchDamageType::HIT);
}

void HitSquare(const CPoint& center, int radius, float delay, const CDamageInfoPtr& dmg) {
  IMatchBoard* board = Board();
  if (board == nullptr) return;
  for (int dr = -radius; dr <= radius; ++dr) {
    for (int dc = -radius; dc <= radius; ++dc) {
      // The centre is the skill's or fusion's own cell and is left out: radius 1 covers up to 8
      // cells, radius 2 up to 24. All of them share one damage object.
      if (dr == 0 && dc == 0) continue;
      HitLater(delay, board->Area(center.m_row + dr, center.m_col + dc), dmg);
    }
  }
}

// The colour of the bricks a mirror ball turns: its swap partner's, else
// the colour most present on the board.
int BrickTypeAt(const CGrid* cell) {
  // No cell, or a cell without a brick, gives -1, so callers test for a brick with >= 0.
  const MatchBrick* brick = cell != nullptr ? cell->Block<MatchBrick>() : nullptr;
  return brick != nullptr ? brick->UnitType() : -1;
}

int MirrorColour(const MatchSkill* skill) {
  if (skill->SwappedKind() == MatchUnitKind::BRICK) return skill->SwappedType();
  IMatchBoard* board = Board();
  int counts[7] = {};
  for (int r = 0; board != nullptr; ++r) {
    // The scan asks for no board size: a null at column 0 ends the rows, except in row 0, and a
    // null further on ends the current row.
    if (board->Area(r, 0) == nullptr && r > 0) break;
    for (int c = 0;; ++c) {
      CGrid* cell = board->Area(r, c);
      if (cell == nullptr) break;
      const int type = BrickTypeAt(cell);
      if (type >= 0 && type < 7) ++counts[type];
    }
  }
  int best = 0;
  for (int t = 1; t < 7; ++t) {
    // The strict comparison gives a tie to the lowest type: counts of 4, 6, 6 pick type 1. A board
    // without bricks gives 0.
    if (counts[t] > counts[best]) best = t;
  }
  return best;
}

void FireMirrorBall(MatchSkill* skill) {
  IMatchBoard* board = Board();
  const int colour = MirrorColour(skill);
  std::vector<CGrid*> targets;
  for (int r = 0; board != nullptr; ++r) {
    if (board->Area(r, 0) == nullptr && r > 0) break;
    for (int c = 0;; ++c) {
      CGrid* cell = board->Area(r, c);
      if (cell == nullptr) break;
      if (BrickTypeAt(cell) == colour) targets.push_back(cell);
    }
  }
  // The lap depends on how many targets there are, so the whole list must be gathered before the
  // first shot is timed.
  const float lap = MatchGame::MirrorballLap(static_cast<int>(targets.size()));
  const float start = MatchGame::MirrorballReadyStart;
  const glm::vec3 from = CellCenter(skill->Point(), 50.0f);
  const CDamageInfoPtr dmg = DamageOf(skill);
  CPomeloSkillProjectileResControl& res = PomeloUnitRes::SkillProjectile();
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const float fireDelay = start + lap * static_cast<float>(i);
    if (MatchMirrorBallProjectile* shot = res.AssignMirrorBallProjectile()) {
      const glm::vec3 to = CellCenter(targets[i]->Point(), 50.0f);
      // Distance over lap as velocity makes each shot arrive after exactly one lap, near or far.
      shot->Launch(from, (to - from) / lap, lap, fireDelay, 0.0f);
    }
    // The hit is due as its shot arrives, and is queued even when no projectile could be assigned.
    // With three targets, the hits fall at start + 1, 2 and 3 laps.
    HitLater(fireDelay + lap, targets[i], dmg);
  }
  // This is the moment the last hit is due, so the ball stays until its final target is struck;
  // with no targets it dies at start.
  skill->SwitchToDie(start + lap * static_cast<float>(targets.size()));
}

void FireAirplane(MatchSkill* skill) {
  const CPoint target = CMatchSkillFiring::AirplaneTarget(skill->Point());
  IMatchBoard* board = Board();
  CGrid* cell = board != nullptr && target.IsValid() ? board->Item(target.m_row, target.m_col) : nullptr;
  MatchAirplaneProjectile* plane =
      cell != nullptr ? PomeloUnitRes::SkillProjectile().AssignAirplaneProjectile(AirplaneProjectileType::AIRPLANE)
                      : nullptr;
  // No target, no cell or no projectile all end here: the skill still has to die, only without a
  // flight.
  if (plane == nullptr) {
    skill->SwitchToDie(kPlainDeathDelay);
    return;
  }
  // AirplaneTarget passes over cells flagged LOCK_ON_REF, so the lock keeps a second airplane off
  // this target. It is taken only once a plane is in hand, so a failed launch leaves no cell
  // locked.
  cell->LockON();
  plane->Launch(skill->UnitType(), skill->Point(), target, MatchGame::AirplaneReadyDelay, MatchGame::AirplaneLapTime,
                MatchGame::AirplaneVelocity, MatchGame::AirplaneEndDelay, DamageOf(skill)->m_paintTile,
                skill->SpawnOrigin());
  skill->SwitchToDie(MatchGame::AirplaneReadyDelay);
}

bool MakeFusion(MatchSkill* skill) {
  const int type = CMatchSkillFiring::FusionOfMix(skill->MixHash());
  // False leaves the skill untouched, and Fire goes on to the skill's own effect.
  if (type < 0) return false;
  // Built on the cell once the skill has left it, as a dying block's spawn.
  skill->SetSpawnUnit(std::make_shared<CFusionSpawnInfo>(type, SpawnUnitFlag::NONE, DamageOf(skill)->m_paintTile));
  skill->SetDeathDelay(0.0f);
  skill->SwitchToDie(0.0f);
  return true;
}

}  // namespace

// The cases read as two skill types, the lower in the high 16 bits: 0x10003 is 1 with 3 and gives
// fusion 7. The reverse order, 0x30001, matches nothing and gives -1.
int CMatchSkillFiring::FusionOfMix(std::uint32_t mixHash) {
  switch (mixHash) {
    case 0x0u:
      return 0;
    case 0x1u:
      return 1;
    case 0x2u:
      return 3;
    case 0x3u:
      return 6;
    case 0x10001u:
    case 0x10002u:
    case 0x20002u:
      return 2;
    case 0x10003u:
    case 0x20003u:
      return 7;
    case 0x30003u:
      return 9;
    case 0x40004u:
      return 10;
    default:
      return -1;
  }
}

CPoint CMatchSkillFiring::AirplaneTarget(const CPoint& origin) {
  IMatchBoard* board = Board();
  for (int r = 0; board != nullptr; ++r) {
    if (board->Area(r, 0) == nullptr && r > 0) break;
    for (int c = 0;; ++c) {
      CGrid* cell = board->Area(r, c);
      if (cell == nullptr) break;
      if ((cell->Point().m_row == origin.m_row && cell->Point().m_col == origin.m_col) || cell->IsFlagON(MatchGridFlag::LOCK_ON_REF)) continue;
      if (BrickTypeAt(cell) >= 0) return cell->Point();
    }
  }
  return CPoint::Invalid;
}

// Only queues the hits and launches the missiles; ending the skill is left to the caller. The
// origin cell itself is not hit, since both directions start one cell away.
void CMatchSkillFiring::Sweep(MatchSkill* skill, bool row, float startDelay) {
  IMatchBoard* board = Board();
  if (board == nullptr) return;
  const CPoint origin = skill->Point();
  const float width = CellWidth();
  const float speed = MatchGame::MissileVelocity;
  const CDamageInfoPtr dmg = DamageOf(skill);
  CPomeloSkillProjectileResControl& res = PomeloUnitRes::SkillProjectile();
  for (const int dir : {+1, -1}) {
    MatchMissileProjectile* missile = row ? res.AssignHMissileProjectile() : res.AssignVMissileProjectile();
    IDamageFX* fx = row ? static_cast<IDamageFX*>(CHMissileDamageFX::__Make()) : CVMissileDamageFX::__Make();
    auto hits = std::make_shared<CMissileHitControl>(fx);
    int n = 0;
    // After the loop n is the number of cells crossed, and the flight time below uses it. With
    // width 1 and speed 10, three cells are hit at 0.05, 0.15 and 0.25 after the start delay and
    // the flight lasts 0.3.
    for (;; ++n) {
      const int r = row ? origin.m_row : origin.m_row + dir * (n + 1);
      const int c = row ? origin.m_col + dir * (n + 1) : origin.m_col;
      CGrid* cell = board->Area(r, c);
      if (cell == nullptr) break;
      hits->AddTarget(cell, dmg, startDelay + (static_cast<float>(n) + 0.5f) * width / speed, true, true);
    }
    if (missile == nullptr) continue;
    // Rows grow down the board, world z up it.
    const glm::vec3 velocity = row ? glm::vec3(static_cast<float>(dir) * speed, 0.0f, 0.0f)
                                   : glm::vec3(0.0f, 0.0f, -static_cast<float>(dir) * speed);
    missile->SetHitControl(hits);
    missile->Launch(CellCenter(origin, 50.0f), velocity, static_cast<float>(n) * width / speed, startDelay,
                    MatchGame::MissileEndDelay, dir < 0);
  }
}

void CMatchSkillFiring::Fire(MatchSkill* skill) {
  if (skill == nullptr) return;
  // The fusion must be tried before the switch, or a mixed skill would fire its own effect
  // instead. A pair without a fusion falls through and does just that.
  if (skill->IsMixed() && MakeFusion(skill)) return;
  switch (skill->UnitType()) {
    case kHMissile:
    case kVMissile:
      Sweep(skill, skill->UnitType() == kHMissile, MatchGame::MissileReadyDelay);
      skill->SwitchToDie(MatchGame::MissileReadyDelay);
      return;
    case kAirplane:
      FireAirplane(skill);
      return;
    case kBomb:
      HitSquare(skill->Point(), 1, MatchGame::BombReadyDelay, DamageOf(skill));
      skill->SwitchToDie(MatchGame::BombReadyDelay);
      return;
    case kMirrorBall:
      FireMirrorBall(skill);
      return;
    default:
      skill->SwitchToDie(kPlainDeathDelay);
      return;
  }
}

void CMatchSkillFiring::OnFusionAction(MatchFusion* fusion) {
  if (fusion == nullptr || fusion->Grid() == nullptr) return;
  CDamageInfoPtr dmg = fusion->BrokenDmgInfo() ? fusion->BrokenDmgInfo() : MatchDMG::GEN().Generate(MatchDamageType::HIT);
  HitSquare(fusion->Grid()->Point(), fusion->UnitType() == kBombBomb ? 2 : 1, kFusionHitDelay, dmg);
}

// Makes a new damage for this one hit and copies the projectile's paint flag onto it, as the
// skill's own damage is not at hand here. The board is looked up again, and a point without a cell
// is ignored.
void CMatchSkillFiring::OnProjectileAction(const ProjectileInfo_t& info, const CPoint& point) {
  IMatchBoard* board = Board();
  CGrid* cell = board != nullptr ? board->Item(point.m_row, point.m_col) : nullptr;
  if (cell == nullptr) return;
  CDamageInfoPtr dmg = MatchDMG::GEN().Generate(MatchDamageType::HIT);
  dmg->m_paintTile = info.m_paintTile;
  HitLater(0.0f, cell, dmg);
}

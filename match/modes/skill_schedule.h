#pragma once
// The timed hits of special pieces, fusions and assistant skills, worked
// out over the board as plain values before anything is queued: each entry
// names a cell, a delay from now, how it is hit and which of the effect's
// damage records it carries. The modes hand a schedule to the damage
// manager; tests and benchmarks read it as it is. A schedule keeps its
// storage between uses, so a warm one allocates nothing.
#include <cstdint>
#include <span>
#include <vector>

#include "match_engine/board/match_board.h"
#include "match_engine/board/match_point.h"

enum class ScheduledHitKind : std::uint8_t { HIT, FX_HIT, PRE_FX_HIT, SHAKE_HIT };

// The shared damage effects of the logic, by what they show.
enum class HitFX : std::uint8_t {
  NONE,
  BOMB_ONE,
  H_MISSILE,
  V_MISSILE,
  V_MISSILE_RIGHT,
  V_MISSILE_LEFT,
  H_MISSILE_DOWN,
  H_MISSILE_UP,
  ASSIST,
};

struct CScheduledHit {
  CPoint point;
  float delay = 0.0f;
  ScheduledHitKind kind = ScheduledHitKind::HIT;
  HitFX fx = HitFX::NONE;
  // The shake index of a shake hit.
  std::int8_t shake = 0;
  // Which damage record of the effect: 0 the one that set it off, 1 its
  // copy, 2 and on the side copies.
  std::uint8_t damage = 0;
  // A missile target below its first hit index only shows its effect.
  bool hit = true;
  // Seconds the effect of a pre-effect hit starts before the hit.
  float fxLead = 0.0f;
  // The missile line that delivers the hit (an index into the schedule's
  // lines); -1 for a hit the damage manager delivers.
  std::int8_t line = -1;
};

// One missile of a line: it flies from its origin cell in one direction and
// carries the hits of its half of the line.
struct CScheduledMissile {
  CPoint origin;
  bool horizontal = true;
  // +1: right (or down the board, rows growing); -1: left (or up).
  std::int8_t direction = 1;
  float delay = 0.0f;
  HitFX fx = HitFX::NONE;
};

// One projectile an effect sends off.
struct CScheduledLaunch {
  int projectileKind = 0;
  int carriedType = 0;
  CPoint from;
  CPoint to;
  float delay = 0.0f;
};

// The tuning the schedules read (the running stage's values by default).
struct CSkillTuning {
  float blockWidth = 1.0f;
  float blockHeight = 1.0f;
  float missileReadyDelay = 0.5f;
  float missileVelocity = 10.0f;
  float airplaneReadyDelay = 0.5f;
  float bombReadyDelay = 0.5f;
  float mirrorballReadyStart = 0.4f;
  float mirrorballReadyDelay = 2.0f;
  float mirrorballEndDelay = 3.0f;
  float airplaneAirplaneReadyDelay = 0.25f;
  float missileAirplaneReadyDelay = 0.1f;
  float missileMissileReadyDelay = 0.1f;
  float bombAirplaneReadyDelay = 0.1f;
  float bombBombReadyDelay = 0.3f;
  float mirrorballMirrorballReadyDelay = 0.3f;

  static CSkillTuning FromStage();
};

// The 11 bomb jitter delays 0 .. 0.16 s; the cursor moves before each
// read and wraps, so the first value a stage uses is the one at index 1.
class CBombLapTable {
 public:
  static constexpr int kCount = 11;
  static constexpr float kStep = 0.016f;

  CBombLapTable();
  // The table in place, in a new order.
  void Shuffle();
  float Next();
  float At(int index) const { return m_laps[static_cast<std::size_t>(index)]; }
  int Cursor() const { return m_index; }

 private:
  float m_laps[kCount];
  int m_index = 0;
};

class CSkillSchedule {
 public:
  CSkillSchedule();

  void Clear();
  void Add(const CScheduledHit& hit) { m_hits.push_back(hit); }
  void Launch(const CScheduledLaunch& launch) { m_launches.push_back(launch); }
  // The index of the new line.
  std::int8_t Missile(const CScheduledMissile& missile) {
    m_missiles.push_back(missile);
    return static_cast<std::int8_t>(m_missiles.size() - 1);
  }
  // The highest damage slot used, so the applier knows how many copies to make.
  void UseDamage(std::uint8_t slot) {
    if (slot >= m_damageSlots) m_damageSlots = static_cast<std::uint8_t>(slot + 1);
  }

  const std::vector<CScheduledHit>& Hits() const { return m_hits; }
  const std::vector<CScheduledLaunch>& Launches() const { return m_launches; }
  const std::vector<CScheduledMissile>& Missiles() const { return m_missiles; }
  std::uint8_t DamageSlots() const { return m_damageSlots; }

 private:
  std::vector<CScheduledHit> m_hits;
  std::vector<CScheduledLaunch> m_launches;
  std::vector<CScheduledMissile> m_missiles;
  std::uint8_t m_damageSlots = 1;
};

// The board patterns. Every cell is in the board's visible window and
// exists; the origin or centre itself is never part of a line or circle.
namespace skill_schedule {

struct CLine {
  float delay = 0.0f;
  std::uint8_t damageForward = 0;
  std::uint8_t damageBackward = 0;
  int firstHit = 0;
  HitFX fx = HitFX::NONE;
  int firstFx = 0;
};

// Right then left of the origin; k-th cell (missing cells count) due at
// delay + (k + 0.5) x cell time. Each direction is a missile of its own
// that carries its cells' hits; a line whose origin lies outside the window
// walks nothing, but its missiles still fly.
void HMissile(const IMatchBoard& board, const CPoint& origin, const CLine& line, const CSkillTuning& tuning,
              CSkillSchedule& out);
// Down then up.
void VMissile(const IMatchBoard& board, const CPoint& origin, const CLine& line, const CSkillTuning& tuning,
              CSkillSchedule& out);
// Every cell of the circle pattern, each after delay + the next jitter; a
// centre outside the window or a radius below 1 schedules nothing.
void Bomb(const IMatchBoard& board, const CPoint& centre, float radius, float delay, std::uint8_t damage,
          CBombLapTable& laps, CSkillSchedule& out);

// The four special pieces acting on their own; the answer is the delay
// after which the piece dies. An airplane's projectiles are left to the
// caller, which owns the targeting.
float Airplane(const IMatchBoard& board, const CPoint& point, bool native, const CSkillTuning& tuning,
               CBombLapTable& laps, CSkillSchedule& out);
// With a paint tile both directions carry the one damage; without, the
// backward line carries a copy (slot 1).
float Missile(const IMatchBoard& board, const CPoint& point, bool horizontal, bool native,
              const CSkillTuning& tuning, CSkillSchedule& out, bool paintTile = false);
float BombSkill(const IMatchBoard& board, const CPoint& point, const CSkillTuning& tuning, CBombLapTable& laps,
                CSkillSchedule& out);

// The mirror ball's timing for n bricks of its colour.
struct CMirrorBallTiming {
  float lap = 0.0f;
  float total = 0.0f;
  float firstStart = 0.0f;
};
CMirrorBallTiming MirrorBallTiming(int count, const CSkillTuning& tuning);
// Each brick's cell is hit at its start + total, one lap after the one
// before; the answer is the timing used.
CMirrorBallTiming MirrorBall(std::span<const CPoint> bricks, const CSkillTuning& tuning, CSkillSchedule& out);

// The airplanes of one launch: `count` of the launch's kind and carried
// type, then plain airplanes for the rest of the targets, 0.2 s apart.
void AirplaneLaunches(const CPoint& from, std::span<const CPoint> targets, int count, int kind, int carriedType,
                      float delay, CSkillSchedule& out);
constexpr float kAirplaneLaunchStep = 0.2f;

// A fusion's own hits; the answer is its ready delay. The airplane fusions
// name in `airplanes` how many projectiles of which kind and carried type
// they send (kind -1: none).
struct CAirplaneOrder {
  int kind = -1;
  int carriedType = 0;
  int count = 0;
};
float Fusion(int fusionType, const IMatchBoard& board, const CPoint& point, const CSkillTuning& tuning,
             CBombLapTable& laps, CSkillSchedule& out, CAirplaneOrder* airplanes);

// The assistant skills' patterns around (r, c): `type` 6-15.
void AssistPattern(int skillType, const IMatchBoard& board, const CPoint& centre, float delay, float fxLead,
                   CSkillSchedule& out);

}  // namespace skill_schedule

/*
 * Turns a special piece, a fusion or an assistant pattern into timed hits, missiles and airplane
 * launches appended to a schedule the caller owns. The piece and fusion functions build on the
 * line walkers and the circle walker, and the assistant patterns use a small cursor of their own.
 * The board is only read here, for its window and for which cells exist. The builders append
 * without clearing, so a reused schedule has to be cleared first. The jitter table is shared too:
 * its cursor runs on from one bomb to the next, so the order of calls decides which cell gets
 * which delay.
 */
#include "match/modes/skill_schedule.h"

#include "match/logic/match_game.h"
#include "match/logic/pomelo_db.h"
#include "match_engine/board/barrier_helpers.h"
#include "match_engine/board/grid.h"
#include "match_engine/flow/stage/logic_core.h"
#include "platform/core/random.h"

CSkillTuning CSkillTuning::FromStage() {
  CSkillTuning t;
  t.missileReadyDelay = MatchGame::MissileReadyDelay;
  t.missileVelocity = MatchGame::MissileVelocity;
  t.airplaneReadyDelay = MatchGame::AirplaneReadyDelay;
  t.bombReadyDelay = MatchGame::BombReadyDelay;
  t.mirrorballReadyStart = MatchGame::MirrorballReadyStart;
  t.mirrorballReadyDelay = MatchGame::MirrorballReadyDelay;
  t.mirrorballEndDelay = MatchGame::MirrorballEndDelay;
  t.airplaneAirplaneReadyDelay = MatchGame::Airplane_Airplane_ReadyDelay;
  t.missileAirplaneReadyDelay = MatchGame::Missile_Airplane_ReadyDelay;
  t.missileMissileReadyDelay = MatchGame::Missile_Missile_ReadyDelay;
  t.bombAirplaneReadyDelay = MatchGame::Bomb_Airplane_ReadyDelay;
  t.bombBombReadyDelay = MatchGame::Bomb_Bomb_ReadyDelay;
  t.mirrorballMirrorballReadyDelay = MatchGame::Mirrorball_Mirrorball_ReadyDelay;
  return t;
}

CBombLapTable::CBombLapTable() {
  for (int i = 0; i < kCount; ++i) m_laps[i] = kStep * static_cast<float>(i);
}

// A Fisher-Yates pass: each position swaps with itself or a later one, so every delay stays in the
// table exactly once. The cursor is left where it was, and the next read goes on from there in the
// new order.
void CBombLapTable::Shuffle() {
  for (int i = 0; i < kCount - 1; ++i) {
    const int j = platform::Random::Range(i, kCount);
    std::swap(m_laps[i], m_laps[j]);
  }
}

// Between shuffles, 11 reads in a row give 11 different delays; from cursor 10 the next read wraps
// to index 0.
float CBombLapTable::Next() {
  m_index = m_index + 1 < kCount ? m_index + 1 : 0;
  return m_laps[m_index];
}

CSkillSchedule::CSkillSchedule() {
  // Room for a whole 9 x 9 window and more, so a stage never grows it.
  m_hits.reserve(160);
  m_launches.reserve(16);
  m_missiles.reserve(16);
}

// Clearing the vectors keeps their capacity. The slot count goes back to 1, not 0, because slot 0
// is the damage that set the effect off and always counts as used.
void CSkillSchedule::Clear() {
  m_hits.clear();
  m_launches.clear();
  m_missiles.clear();
  m_damageSlots = 1;
}

namespace skill_schedule {
namespace {

// Both corners belong to the window, so loops over it run with <=.
bool InWindow(const IMatchBoard& board, const CPoint& p) {
  const CPoint lo = board.MinTurnON();
  const CPoint hi = board.MaxTurnON();
  return p.m_row >= lo.m_row && p.m_row <= hi.m_row && p.m_col >= lo.m_col && p.m_col <= hi.m_col;
}

void LineTarget(const IMatchBoard& board, int row, int col, int k, float cellTime, const CLine& line,
                std::uint8_t damage, std::int8_t missile, CSkillSchedule& out) {
  if (board.Area(row, col) == nullptr) return;
  CScheduledHit hit;
  hit.point = CPoint(row, col);
  hit.delay = line.delay + (static_cast<float>(k) + 0.5f) * cellTime;
  hit.hit = k >= line.firstHit;
  hit.fx = k >= line.firstFx ? line.fx : HitFX::NONE;
  // The kind follows from the effect just chosen, so the effect has to be settled first.
  hit.kind = hit.fx != HitFX::NONE ? ScheduledHitKind::FX_HIT : ScheduledHitKind::HIT;
  hit.damage = damage;
  hit.line = missile;
  // A cell that neither hits nor shows anything is dropped before its damage slot is claimed, so
  // it cannot raise the number of copies the applier makes.
  if (!hit.hit && hit.fx == HitFX::NONE) return;
  out.UseDamage(damage);
  out.Add(hit);
}

// The hit on the piece's own cell, which lines and circles leave out. It keeps the defaults of
// damage slot 0 and line -1, so the damage manager delivers it and not a missile.
void OwnHit(const CPoint& point, float delay, ScheduledHitKind kind, HitFX fx, CSkillSchedule& out) {
  CScheduledHit hit;
  hit.point = point;
  hit.delay = delay;
  hit.kind = kind;
  hit.fx = fx;
  if (kind == ScheduledHitKind::SHAKE_HIT) hit.shake = 1;
  out.Add(hit);
}

// What a circle visit needs, gathered so that the functor captures a single pointer. It points
// into the caller's stack frame, so the functor is only valid during the ForEachByCircle call.
struct CCircleVisit {
  float delay;
  std::uint8_t damage;
  CBombLapTable* laps;
  CSkillSchedule* out;
};

// Registers the missile and returns the index its hits store in `line`. That index is a signed
// byte and counts from the last Clear, so one schedule can address at most 128 missiles.
std::int8_t MissileOf(const CPoint& origin, bool horizontal, int direction, const CLine& line, CSkillSchedule& out) {
  CScheduledMissile missile;
  missile.origin = origin;
  missile.horizontal = horizontal;
  missile.direction = static_cast<std::int8_t>(direction);
  missile.delay = line.delay;
  missile.fx = line.fx;
  return out.Missile(missile);
}

}  // namespace

void HMissile(const IMatchBoard& board, const CPoint& origin, const CLine& line, const CSkillTuning& tuning,
              CSkillSchedule& out) {
  const std::int8_t right = MissileOf(origin, true, 1, line, out);
  const std::int8_t left = MissileOf(origin, true, -1, line, out);
  // Both missiles are registered by now, so leaving here drops only the hits.
  if (!InWindow(board, origin)) return;
  const float cellTime = tuning.blockWidth / tuning.missileVelocity;
  const CPoint hi = board.MaxTurnON();
  const CPoint lo = board.MinTurnON();
  for (int col = origin.m_col + 1; col <= hi.m_col; ++col) {
    LineTarget(board, origin.m_row, col, col - origin.m_col - 1, cellTime, line, line.damageForward, right, out);
  }
  // k grows away from the origin on this side as well: from column 4, column 2 gives k = 1, just
  // as column 6 does on the right.
  for (int col = origin.m_col - 1; col >= lo.m_col; --col) {
    LineTarget(board, origin.m_row, col, origin.m_col - 1 - col, cellTime, line, line.damageBackward, left, out);
  }
}

// The same walk as HMissile along a column, timed by block height instead of width. Forward means
// growing rows, so `damageForward` goes to the downward half.
void VMissile(const IMatchBoard& board, const CPoint& origin, const CLine& line, const CSkillTuning& tuning,
              CSkillSchedule& out) {
  const std::int8_t down = MissileOf(origin, false, 1, line, out);
  const std::int8_t up = MissileOf(origin, false, -1, line, out);
  if (!InWindow(board, origin)) return;
  const float cellTime = tuning.blockHeight / tuning.missileVelocity;
  const CPoint hi = board.MaxTurnON();
  const CPoint lo = board.MinTurnON();
  for (int row = origin.m_row + 1; row <= hi.m_row; ++row) {
    LineTarget(board, row, origin.m_col, row - origin.m_row - 1, cellTime, line, line.damageForward, down, out);
  }
  for (int row = origin.m_row - 1; row >= lo.m_row; --row) {
    LineTarget(board, row, origin.m_col, origin.m_row - 1 - row, cellTime, line, line.damageBackward, up, out);
  }
}

void Bomb(const IMatchBoard& board, const CPoint& centre, float radius, float delay, std::uint8_t damage,
          CBombLapTable& laps, CSkillSchedule& out) {
  CCircleVisit visit{delay, damage, &laps, &out};
  CCircleVisit* v = &visit;
  // The slot is claimed before the visit, so it counts even when the circle turns out to hold no
  // cell.
  out.UseDamage(damage);
  board.ForEachByCircle(centre, radius, IMatchBoard::GridFunctor([v](CGrid* grid) {
    CScheduledHit hit;
    hit.point = grid->Point();
    hit.delay = v->delay + v->laps->Next();
    hit.damage = v->damage;
    v->out->Add(hit);
  }));
}

// The centre is hit exactly at the ready delay and the circle around it after that plus jitter, so
// 0.5 and then 0.5 to 0.66 with the default tuning. Only a native airplane shows the bomb effect
// on its own cell.
float Airplane(const IMatchBoard& board, const CPoint& point, bool native, const CSkillTuning& tuning,
               CBombLapTable& laps, CSkillSchedule& out) {
  const float delay = tuning.airplaneReadyDelay;
  OwnHit(point, delay, native ? ScheduledHitKind::FX_HIT : ScheduledHitKind::HIT, native ? HitFX::BOMB_ONE : HitFX::NONE,
         out);
  Bomb(board, point, 1.0f, delay, 0, laps, out);
  return delay;
}

// A missile that is not native has no effect, which turns its own hit and both lines into plain
// hits. Slot 1 is claimed only when a backward cell is really scheduled: a horizontal missile in
// the window's first column leaves the slot count at 1.
float Missile(const IMatchBoard& board, const CPoint& point, bool horizontal, bool native,
              const CSkillTuning& tuning, CSkillSchedule& out, bool paintTile) {
  const float delay = tuning.missileReadyDelay;
  const HitFX fx = !native ? HitFX::NONE : (horizontal ? HitFX::H_MISSILE : HitFX::V_MISSILE);
  OwnHit(point, delay, fx != HitFX::NONE ? ScheduledHitKind::FX_HIT : ScheduledHitKind::HIT, fx, out);
  CLine line;
  line.delay = delay;
  line.fx = fx;
  line.damageForward = 0;
  line.damageBackward = paintTile ? 0 : 1;
  if (horizontal) {
    HMissile(board, point, line, tuning, out);
  } else {
    VMissile(board, point, line, tuning, out);
  }
  return delay;
}

float BombSkill(const IMatchBoard& board, const CPoint& point, const CSkillTuning& tuning, CBombLapTable& laps,
                CSkillSchedule& out) {
  const float die = tuning.bombReadyDelay;
  const float delay = die + 0.1f;
  OwnHit(point, delay, ScheduledHitKind::SHAKE_HIT, HitFX::NONE, out);
  Bomb(board, point, 2.3f, delay, 0, laps, out);
  // The piece's death delay is returned, not the hit time. With the default 0.5 the piece dies at
  // 0.5 while the hits land from 0.6 on.
  return die;
}

// For 5 bricks, the default tuning and a lap of 0.1, total is 0.4 + 0.5 + 2 + 3 = 5.9 and
// firstStart is 0.4 + 2 = 2.4.
CMirrorBallTiming MirrorBallTiming(int count, const CSkillTuning& tuning) {
  CMirrorBallTiming timing;
  timing.lap = MatchGame::MirrorballLap(count);
  timing.total = tuning.mirrorballReadyStart + timing.lap * static_cast<float>(count) + tuning.mirrorballReadyDelay +
                 tuning.mirrorballEndDelay;
  timing.firstStart = tuning.mirrorballReadyStart + tuning.mirrorballReadyDelay;
  return timing;
}

// Brick i is hit at firstStart + i x lap + total, so the order of the span is the order of the
// hits. With a lap of 0.1 and 5 bricks that runs from 8.3 to 8.7. An empty span adds no hit but
// still returns a timing.
CMirrorBallTiming MirrorBall(std::span<const CPoint> bricks, const CSkillTuning& tuning, CSkillSchedule& out) {
  const CMirrorBallTiming timing = MirrorBallTiming(static_cast<int>(bricks.size()), tuning);
  float start = timing.firstStart;
  for (const CPoint& brick : bricks) {
    CScheduledHit hit;
    hit.point = brick;
    hit.delay = start + timing.total;
    out.Add(hit);
    start += timing.lap;
  }
  return timing;
}

// The targets set how many launches there are; `count` only says how many of the first ones carry
// the special load. With count 1, kind 2, three targets and delay 0.1, a kind 2 launch leaves at
// 0.1 and plain airplanes at 0.3 and 0.5.
void AirplaneLaunches(const CPoint& from, std::span<const CPoint> targets, int count, int kind, int carriedType,
                      float delay, CSkillSchedule& out) {
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const bool own = static_cast<int>(i) < count;
    CScheduledLaunch launch;
    launch.projectileKind = own ? kind : 0;
    launch.carriedType = own ? carriedType : static_cast<int>(MatchSkillType::AIRPLANE);
    launch.from = from;
    launch.to = targets[i];
    launch.delay = delay;
    out.Launch(launch);
    delay += kAirplaneLaunchStep;
  }
}

// A type without a case schedules nothing and returns 0.
float Fusion(int fusionType, const IMatchBoard& board, const CPoint& point, const CSkillTuning& tuning,
             CBombLapTable& laps, CSkillSchedule& out, CAirplaneOrder* airplanes) {
  using F = MatchFusionType;
  using S = MatchSkillType;
  CAirplaneOrder order;
  float d = 0.0f;
  // Sets `d` and `order` of the enclosing function by reference, so the shared return at the end
  // answers for these cases too.
  const auto airplaneFusion = [&](float ready, int kind, S carried, int count) {
    d = ready;
    OwnHit(point, d, ScheduledHitKind::FX_HIT, HitFX::BOMB_ONE, out);
    Bomb(board, point, 1.0f, d, 0, laps, out);
    order = {kind, static_cast<int>(carried), count};
  };
  switch (static_cast<F>(fusionType)) {
    case F::AIRPLANE_AIRPLANE: airplaneFusion(tuning.airplaneAirplaneReadyDelay, 0, S::AIRPLANE, 3); break;
    case F::H_MISSILE_AIRPLANE: airplaneFusion(tuning.missileAirplaneReadyDelay, 1, S::H_MISSILE, 1); break;
    case F::V_MISSILE_AIRPLANE: airplaneFusion(tuning.missileAirplaneReadyDelay, 1, S::V_MISSILE, 1); break;
    case F::BOMB_AIRPLANE: airplaneFusion(tuning.bombAirplaneReadyDelay, 2, S::BOMB, 1); break;
    // All three missile pairs act alike: a full row on damage slot 0 and a full column on slot 1.
    // firstFx is 1, so the direct neighbours are hit without the missile effect.
    case F::H_MISSILE_H_MISSILE:
    case F::V_MISSILE_H_MISSILE:
    case F::V_MISSILE_V_MISSILE: {
      d = tuning.missileMissileReadyDelay;
      OwnHit(point, d, ScheduledHitKind::FX_HIT, HitFX::BOMB_ONE, out);
      HMissile(board, point, {d, 0, 0, 0, HitFX::H_MISSILE, 1}, tuning, out);
      VMissile(board, point, {d, 1, 1, 0, HitFX::V_MISSILE, 1}, tuning, out);
      break;
    }
    // Three rows and three columns, each line on its own damage slot. The side columns start
    // hitting at index 1 because their first cells, the corners around the centre, are already hit
    // by the side rows. So each existing cell of the 3 x 3 block is hit once. On all four side
    // lines the effect begins at index 2.
    case F::BOMB_H_MISSILE:
    case F::BOMB_V_MISSILE: {
      d = tuning.missileReadyDelay;
      OwnHit(point, d, ScheduledHitKind::HIT, HitFX::NONE, out);
      VMissile(board, point, {d, 0, 0, 0, HitFX::NONE, 0}, tuning, out);
      HMissile(board, point, {d, 1, 1, 0, HitFX::NONE, 0}, tuning, out);
      const int r = point.m_row;
      const int c = point.m_col;
      VMissile(board, CPoint(r, c + 1), {d, 2, 2, 1, HitFX::V_MISSILE_RIGHT, 2}, tuning, out);
      VMissile(board, CPoint(r, c - 1), {d, 3, 3, 1, HitFX::V_MISSILE_LEFT, 2}, tuning, out);
      HMissile(board, CPoint(r + 1, c), {d, 4, 4, 0, HitFX::H_MISSILE_DOWN, 2}, tuning, out);
      HMissile(board, CPoint(r - 1, c), {d, 5, 5, 0, HitFX::H_MISSILE_UP, 2}, tuning, out);
      break;
    }
    case F::BOMB_BOMB: {
      d = tuning.bombBombReadyDelay;
      // Built by hand because OwnHit always gives a shake hit index 1, and this one needs 2.
      CScheduledHit own;
      own.point = point;
      own.delay = d + 0.1f;
      own.kind = ScheduledHitKind::SHAKE_HIT;
      own.shake = 2;
      out.Add(own);
      Bomb(board, point, 3.0f, d + 0.1f, 0, laps, out);
      break;
    }
    // Covers every existing cell of the window, the fusion's own included, so there is no separate
    // own hit. Jitter is handed out row by row.
    case F::MIRROR_BALL_MIRROR_BALL: {
      d = tuning.mirrorballMirrorballReadyDelay;
      const CPoint lo = board.MinTurnON();
      const CPoint hi = board.MaxTurnON();
      for (int row = lo.m_row; row <= hi.m_row; ++row) {
        for (int col = lo.m_col; col <= hi.m_col; ++col) {
          if (board.Area(row, col) == nullptr) continue;
          CScheduledHit hit;
          hit.point = CPoint(row, col);
          hit.delay = d + laps.Next();
          out.Add(hit);
        }
      }
      break;
    }
  }
  // Written for every type, so an order left over from an earlier call is replaced by kind -1 when
  // no airplanes are sent.
  if (airplanes != nullptr) *airplanes = order;
  return d;
}

namespace {

// Holds references to the board and the schedule, so it must not outlive the AssistPattern call
// that makes it.
struct CPatternCursor {
  const IMatchBoard& board;
  bool pre;
  float fxLead;
  CSkillSchedule& out;

  bool Inside(int row, int col) const { return InWindow(board, CPoint(row, col)); }
  // True when the cell is in the window and exists (and was scheduled).
  bool At(int row, int col, float time) const {
    if (!Inside(row, col) || board.Area(row, col) == nullptr) return false;
    CScheduledHit hit;
    hit.point = CPoint(row, col);
    hit.delay = time;
    hit.fx = HitFX::ASSIST;
    hit.kind = pre ? ScheduledHitKind::PRE_FX_HIT : ScheduledHitKind::FX_HIT;
    hit.fxLead = fxLead;
    out.Add(hit);
    return true;
  }
  // An arm walked to the window's edge, at most `length` cells; the k-th
  // cell due at t0 + step x k whether or not earlier cells exist.
  void Arm(int r, int c, int dr, int dc, int length, float t0) const {
    for (int k = 0; k < length; ++k) {
      const int row = r + dr * (k + 1);
      const int col = c + dc * (k + 1);
      if (!Inside(row, col)) return;
      At(row, col, t0 + kAssistStep * static_cast<float>(k));
    }
  }
  static constexpr float kAssistStep = 0.08f;
};

// Longer than any window, so Arm stops at the edge and not at this length.
constexpr int kWholeLine = 1 << 20;

}  // namespace

void AssistPattern(int skillType, const IMatchBoard& board, const CPoint& centre, float delay, float fxLead,
                   CSkillSchedule& out) {
  using S = MatchSkillType;
  // Rangers are told apart by number alone, so every ranger type has to be numbered from
  // POMELO_RANGER on. They use the pre-effect hit kind and are the only ones that pass on
  // `fxLead`.
  const bool ranger = skillType >= static_cast<int>(S::POMELO_RANGER);
  const CPatternCursor cur{board, ranger, ranger ? fxLead : 0.0f, out};
  const float step = CPatternCursor::kAssistStep;
  // The first cells are due one step after the delay: with 0.5 they fall at 0.58, a second ring at
  // 0.66 and a third at 0.74. The centre itself is not scheduled here.
  const float t0 = delay + step;
  const int r = centre.m_row;
  const int c = centre.m_col;
  // All cells of a ring share one time; those outside the window or missing are skipped by At.
  const auto ring = [&](const int (*offsets)[2], int n, float t) {
    for (int i = 0; i < n; ++i) cur.At(r + offsets[i][0], c + offsets[i][1], t);
  };
  static constexpr int kOrtho[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  static constexpr int kDiag[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  static constexpr int kTwoAxis[4][2] = {{-2, 0}, {2, 0}, {0, -2}, {0, 2}};
  static constexpr int kTwoDiag[4][2] = {{-2, -2}, {-2, 2}, {2, -2}, {2, 2}};
  switch (static_cast<S>(skillType)) {
    case S::POMELO:
      cur.At(r - 1, c, t0);
      cur.At(r + 1, c, t0);
      cur.Arm(r, c, 0, 1, 2, t0);
      cur.Arm(r, c, 0, -1, 2, t0);
      break;
    case S::TIRSA: {
      cur.At(r, c - 1, t0);
      cur.At(r, c + 1, t0);
      // The time moves on only after a cell that exists.
      for (const int dr : {1, -1}) {
        // Each direction starts again at t0. If r + 1 is a hole, r + 2 is due at t0, where Arm
        // would have made it wait until t0 + step.
        float t = t0;
        for (int k = 1; k <= 2; ++k) {
          if (!cur.Inside(r + dr * k, c)) break;
          if (cur.At(r + dr * k, c, t)) t += step;
        }
      }
      break;
    }
    case S::BELVA:
      for (const auto& d : kDiag) cur.Arm(r, c, d[0], d[1], 2, t0);
      break;
    case S::QUIBA:
      ring(kDiag, 4, t0);
      ring(kTwoAxis, 4, t0 + step);
      break;
    case S::KESTI:
      ring(kOrtho, 4, t0);
      ring(kDiag, 4, t0 + step);
      break;
    case S::QUIBA_RANGER:
      ring(kDiag, 4, t0);
      ring(kTwoAxis, 4, t0 + step);
      ring(kTwoDiag, 4, t0 + 2 * step);
      break;
    case S::KESTI_RANGER:
      ring(kOrtho, 4, t0);
      ring(kDiag, 4, t0 + step);
      ring(kTwoAxis, 4, t0 + 2 * step);
      break;
    case S::POMELO_RANGER:
    case S::TIRSA_RANGER:
      for (const auto& d : kOrtho) cur.Arm(r, c, d[0], d[1], kWholeLine, t0);
      break;
    case S::BELVA_RANGER:
      for (const auto& d : kDiag) cur.Arm(r, c, d[0], d[1], kWholeLine, t0);
      break;
    default: break;
  }
}

}  // namespace skill_schedule

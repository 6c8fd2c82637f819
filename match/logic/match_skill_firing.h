#pragma once
// The least of the play modes' skill effects that the stage's own mode
// needs until the play modes land: a missile sweeps its row or column with
// two missiles, an airplane flies to one target cell (the first unlocked
// brick in reading order, other than its own cell) and hits it, a bomb hits
// the 3 x 3 around it, a mirror ball hits every brick of one colour with a
// shot each, two mixed skills become the fusion of their mix hash on the
// moved skill's cell, and a fusion hits the square around its cell (5 x 5
// for two bombs, 3 x 3 otherwise). The play modes replace all of it.
#include <cstdint>

#include "match_engine/board/match_point.h"

class CGrid;
class MatchSkill;
class MatchFusion;
struct ProjectileInfo_t;

class CMatchSkillFiring {
 public:
  // The fusion type of a mix hash; -1 for a pair that makes none.
  static int FusionOfMix(std::uint32_t mixHash);
  static void Fire(MatchSkill* skill);
  static void OnFusionAction(MatchFusion* fusion);
  static void OnProjectileAction(const ProjectileInfo_t& info, const CPoint& point);
  // The airplane's target: the first unlocked brick in reading order, other
  // than `origin`; invalid when there is none.
  static CPoint AirplaneTarget(const CPoint& origin);
  // One sweep of a missile from `origin` along a row (or column); the hit
  // of the n-th cell beyond the origin is due at `startDelay` + (n + 0.5)
  // cell widths of flight.
  static void Sweep(MatchSkill* skill, bool row, float startDelay);
};

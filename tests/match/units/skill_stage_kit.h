#pragma once
// The game's stage with skills placed on it by hand: the shipped stage
// Stage_0001 brought to play, then skills, walls and extensions put where a
// case needs them. Shared by the tests and the benchmarks.
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "match/logic/match_skill_firing.h"
#include "match/logic/skill_projectile_res.h"
#include "match/units/pomelo_fusion.h"
#include "match/units/pomelo_skill.h"
#include "match/units/skill_anim_controllers.h"
#include "platform/core/clock.h"
#include "tests/match/logic/pomelo_stage_kit.h"
#include "tests/match_engine/flow/test_extension.h"

namespace skill_stage {

inline double Now() { return platform::Time::GameTime(); }

class CSkillStage {
 public:
  explicit CSkillStage(const pomelo_stage::Options& options = {}) : stage(options) {}

  // The stage playing with its opening board; extensions are the test
  // layer that absorbs as many hits as its lives.
  // `endless`: turns and goal raised so that no cascade ends the stage.
  bool Open(bool endless = false) {
    if (!stage.LoadConfig() || !stage.LoadScene()) return false;
    if (endless) {
      if (auto* rule = stage.logic->GetGameObject().GetComponent<MatchRegularStageRule>()) {
        rule->m_limit = 10000;
        for (CMatchGoalRule& goal : rule->m_goals) goal.m_count = 100000;
      }
    }
    if (stage.StepUntilPlaying() < 0) return false;
    MatchBlock::__Config(4, TestExtension::Builders());
    return true;
  }

  PomeloSkill* Place(MatchSkillType type, int row, int col, CMatchBlockExtInfos exts = {}) {
    PomeloUnitBuilder* builder = PomeloUnitBuilder::Ext();
    if (builder == nullptr) return nullptr;
    auto info = std::make_shared<CSkillSpawnInfo>(static_cast<int>(type), SpawnUnitFlag::NONE, std::move(exts));
    MatchGridUnit* unit = builder->Build({row, col}, info, true);
    return dynamic_cast<PomeloSkill*>(unit);
  }

  CGrid* Cell(int row, int col) const { return stage.board != nullptr ? stage.board->Item(row, col) : nullptr; }

  // Steps one frame at a time until `done` holds; the game time then, or
  // none after `maxFrames`.
  std::optional<double> StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      stage.runtime.Step(1);
      if (done()) return Now();
    }
    return std::nullopt;
  }

  // The first game time each watched cell is hit.
  void WatchHits(int row, int col) {
    CGrid* cell = Cell(row, col);
    if (cell == nullptr) return;
    const int key = row * 100 + col;
    cell->AddHitListener([this, key](const CDamageInfoPtr&) {
      if (!hits.contains(key)) hits[key] = Now();
    });
  }
  std::optional<double> HitAt(int row, int col) const {
    const auto it = hits.find(row * 100 + col);
    return it != hits.end() ? std::optional<double>(it->second) : std::nullopt;
  }

  pomelo_stage::CPomeloStage stage;
  std::map<int, double> hits;
};

}  // namespace skill_stage

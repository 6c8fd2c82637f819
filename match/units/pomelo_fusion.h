#pragma once
// The game's fusion: the unit the mode places on the cell of a mix of two
// skills. It shows itself, lets the mode fire the combined effect, counts
// as one broken fusion of its type and goes back to its pool. Its
// controller plays SPAWN, then IDLE from a random moment (two fusions made
// together do not idle in step), READY while waiting and BREAK.
#include <cstdint>
#include <string>
#include <vector>

#include "match/logic/pomelo_db.h"
#include "match_engine/flow/block/match_fusion.h"
#include "match/units/pomelo_fx_res.h"
#include "match_engine/flow/features/match_effects.h"
#include "match_engine/flow/features/unit_anim.h"

enum class MatchFusionAnimType : std::int32_t { SPAWN = 0, IDLE = 1, READY = 2, BREAK = 3 };

class MatchFusionAnimConfig final : public platform::Component {
 public:
  std::vector<std::string> m_assets;
  FIELDS(m_assets)
  const std::string* Item(MatchFusionAnimType clip) const;
};

class MatchFusionAnimController final : public MatchFusionAnimControlBase {
 public:
  static constexpr int LAYER_DEFAULT = 0;
  static constexpr int LAYER_LIFE = 1;

  platform::Ref<MatchFusionAnimConfig> m_animConfig;
  FIELDS(m_skeletonAnim, m_animConfig)

  void PlaySpawn() override;
  void PlayIdle() override;
  void PlayDie() override;
  // The ready loop; answers 0 (the mode times the wait).
  float WaitForDie() override;
  void Clear() override;

 protected:
  std::unique_ptr<CMatchAnimPlayerCore> instanceAnimPlayer() override;

 private:
  const std::string* clip(MatchFusionAnimType type) const;
  void idleAfter(float delay);
};

// The effect resources of the fusion kinds; ids SPAWN 0 and BREAK 1.
template <class TSelf>
class MatchFusionFXRes : public CPomeloFXResT<TSelf, 2> {
 public:
  enum ID : int { SPAWN = 0, BREAK = 1 };
  enum IDLayout : int { LAST = BREAK, COUNT = 2 };
};
class MatchFusionAirplaneAirplaneFXRes final : public MatchFusionFXRes<MatchFusionAirplaneAirplaneFXRes> {};
class MatchFusionMissileAirplaneFXRes final : public MatchFusionFXRes<MatchFusionMissileAirplaneFXRes> {};
class MatchFusionMissileMissileFXRes final : public MatchFusionFXRes<MatchFusionMissileMissileFXRes> {};
class MatchFusionBombAirplaneFXRes final : public MatchFusionFXRes<MatchFusionBombAirplaneFXRes> {};
class MatchFusionBombMissileFXRes final : public MatchFusionFXRes<MatchFusionBombMissileFXRes> {};
class MatchFusionBombBombFXRes final : public MatchFusionFXRes<MatchFusionBombBombFXRes> {};
class MatchFusionMirrorBallMirrorBallFXRes final : public MatchFusionFXRes<MatchFusionMirrorBallMirrorBallFXRes> {};

class PomeloFusion final : public MatchFusion {
 public:
  MatchFusionType m_fusionType = MatchFusionType::AIRPLANE_AIRPLANE;
  FIELDS(m_fusionType)

  int UnitType() const override { return static_cast<int>(m_fusionType); }
  IMatchFusionAnimController* AnimCTRL() const override { return m_animController.Get(); }
  MatchFusionAnimControlBase* AnimController() const { return m_animController.Get(); }
  void Reset() override;

 protected:
  void initialize() override;
  void destroySceneObject() override;

 private:
  platform::Ref<MatchFusionAnimControlBase> m_animController;
};

void RegisterFusionTypes();

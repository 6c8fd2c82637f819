#pragma once
// The game's brick: the engine's coloured piece with its presentation. Its
// controller plays the brick's skeletal animations from the clip table by
// entry number (moving 10 + direction, landing 20 + direction, merge the
// direction itself, hint 32 + cardinal direction, damage effect 38 +
// gesture). A broken brick counts one break combo, and a brick of a goal
// colour flies its goal projectile, which updates the goal display when it
// arrives.
#include <string>
#include <vector>

#include "match_engine/flow/block/match_brick.h"
#include "match/units/pomelo_fx_res.h"
#include "match_engine/flow/features/match_effects.h"
#include "match_engine/flow/features/unit_anim.h"

enum class MatchBrickAnimType : int {
  MERGE_CENTER = 0, CREATE = 3, SPAWN = 7, REJECT_MOVING = 13, TOUCH = 17, BREAK = 23, BREAK_BY_MIRROR_BALL = 27,
  GESTURE = 31, HINT_UP = 32, ENABLE = 37, DISABLE = 38, COUNT = 47
};

// Clip table entry numbers of the brick's directed animations.
struct CBrickAnimEntries {
  static constexpr int Moving(MatchDirection dir) { return 10 + static_cast<int>(dir); }
  static constexpr int MoveEnd(MatchDirection dir) { return 20 + static_cast<int>(dir); }
  static constexpr int Merge(MatchDirection dir) { return static_cast<int>(dir); }
  static constexpr int Hint(CardinalDirection dir) { return 32 + static_cast<int>(dir); }
  static constexpr int DamageFX(int gesture) { return 38 + gesture; }
};

// The 47 clip names, by entry number.
class MatchBrickAnimConfig : public platform::Component {
 public:
  std::vector<std::string> m_assets;
  FIELDS(m_assets)
  const std::string* Item(int entry) const;
};

class MatchBrickFXRes final : public CPomeloFXResT<MatchBrickFXRes, 2> {
 public:
  enum ID : int { BREAK = 0, MERGE_CENTER = 1 };
  enum IDLayout : int { OFFSET = 0, LAST = MERGE_CENTER, COUNT = 2 };
};

class MatchBrickAnimController final : public MatchBrickAnimControlBase {
 public:
  platform::Ref<MatchBrickAnimConfig> m_animConfig;
  FIELDS(m_skeletonAnim, m_animConfig)

  bool ShareClipsOf(MatchAnimControllerCore& origin) override;
  void Clear() override;
  void Reset() override;
  void PlayCreate() override;
  void PlaySpawn() override;
  void PlayIdle() override;
  void PlayTouch(bool isHint) override;
  void PlayRejectMoving() override;
  void ChangeMoving(MatchDirection dir) override;
  void PlayMove(MatchDirection dir) override;
  void PlayMoveEnd(bool isHint) override;
  void PlayDie() override;
  void PlayGesture(int gesture) override;
  void PlayEnable() override;
  void PlayDisable() override;
  void PlayDamageFX(int gesture) override;
  void SetHint(CardinalDirection dir) override;
  void PlayHint() override;
  void SetMergeDie(MatchDirection dir) override;
  // After `delay` seconds the life layer loops the mirror-ball break; the
  // brick's real break comes later through the engine.
  void PlayBreakByMirrorBall(float delay);

  // Entry numbers the controller chose last (for the brick's own
  // decisions and for tests): the next break, the hint, the landing.
  int DieEntry() const { return m_animDie; }
  int HintEntry() const { return m_hintAnim; }
  int MoveEndEntry() const { return m_animMoveEnd; }

 protected:
  void initialize() override;
  std::unique_ptr<CMatchAnimPlayerCore> instanceAnimPlayer() override;

 private:
  platform::Routine co_breakByMirrorBall(float delay);
  const std::string* clip(int entry);
  void play(int layer, int entry, void (CMatchAnimPlayerCore::*form)(int, const std::string&));

  int m_animMoveEnd = -1;
  int m_animDie = static_cast<int>(MatchBrickAnimType::BREAK);
  int m_hintAnim = -1;
};

class PomeloBrick final : public MatchBrick {
 public:
  platform::Ref<MatchBrickAnimController> m_animCtrl;
  FIELDS(m_brickType, m_animCtrl)

  IMatchBlockAnimController* BlockAnimCTRL() const override { return m_animCtrl.Get(); }
  void OnHintOn(CardinalDirection dir) override;
  void OnHintOff() override;
  // The start height, fire delay and path weight of the last goal projectile.
  struct GoalLaunch {
    float height = 0.0f;
    float delay = 0.0f;
    float weight = 0.0f;
  };
  const GoalLaunch& LastGoalLaunch() const { return m_lastLaunch; }
  static float GoalPathWeight(int dmgID, float startZ, float targetZ);

 protected:
  void initialize() override;
  void destroySceneObject() override;
  void death_in() override;
  void playMergeAnim(MatchDirection dir) override;

 private:
  void fireGoalProjectile();
  GoalLaunch m_lastLaunch;
};

void RegisterMatchUnitTypes();

#pragma once
// How a skill block is shown. Six controllers share one core that plays the
// skill's numbered clip table by track (DEFAULT, FLINCH, DAMAGE_FX,
// MOVEMENT, LIFE of the block player): idle and touch, moving and landing,
// hint, enabling, damage flinches, the ready loop while the skill waits to
// fire, the break, and the mix of two skills (copies of both skeletons
// under the mix roots, both skeletons in the "Skill_Mix" skin). The kinds
// differ in their entry numbers and in what they support; an operation a
// kind does not support does nothing and says so on the debug log, since
// the engine calls the whole block contract on every block.
#include <string>
#include <vector>

#include "match/units/pomelo_fx_res.h"
#include "match_engine/flow/features/match_effects.h"
#include "match_engine/flow/features/unit_anim.h"

// The clip table of one skill controller, by entry number.
class MatchSkillAnimConfigBase : public platform::Component {
 public:
  std::vector<std::string> m_assets;
  FIELDS(m_assets)
  // The entry's animation; none outside the table or for an empty entry.
  const std::string* Item(int entry) const;
};
class MatchSkillBasicAnimConfig final : public MatchSkillAnimConfigBase {};
class MatchSkillBombAnimConfig final : public MatchSkillAnimConfigBase {};
class MatchSkillMirrorBallAnimConfig final : public MatchSkillAnimConfigBase {};
class MatchSkillAssistAnimConfig final : public MatchSkillAnimConfigBase {};
class MatchSkillTouchBombAnimConfig final : public MatchSkillAnimConfigBase {};
class MatchSkillAutoActionAnimConfig final : public MatchSkillAnimConfigBase {};

// ---- effect resources ----------------------------------------------------------------------

class MatchAirplaneFXRes final : public CPomeloFXResT<MatchAirplaneFXRes, 3> {
 public:
  enum ID : int { SPAWN = 0, FIRE = 1, MIX = 2 };
  enum IDLayout : int { LAST = MIX, COUNT = 3 };
};
class MatchMissileFXRes final : public CPomeloFXResT<MatchMissileFXRes, 3> {
 public:
  enum ID : int { SPAWN = 0, FIRE = 1, MIX = 2 };
  enum IDLayout : int { LAST = MIX, COUNT = 3 };
};
class MatchBombFXRes final : public CPomeloFXResT<MatchBombFXRes, 4> {
 public:
  enum ID : int { SPAWN = 0, FIRE = 1, BY_MIRROR_BALL_BREAK = 2, MIX = 3 };
  enum IDLayout : int { LAST = MIX, COUNT = 4 };
};
// Its particles and sounds count apart: the ready sound has no particle.
class MatchMirrorBallFXRes final : public CPomeloFXResT<MatchMirrorBallFXRes, 3, 4> {
 public:
  enum PID : int { P_SPAWN = 0, P_FIRE = 1, P_MIX = 2 };
  enum PIDLayout : int { P_LAST = P_MIX, P_COUNT = 3 };
  enum SID : int { S_SPAWN = 0, S_FIRE = 1, S_MIRROR_BALL_READY = 2, S_MIX = 3 };
  enum SIDLayout : int { S_LAST = S_MIX, S_COUNT = 4 };
};
class MatchSkillAssistFXRes final : public CPomeloFXResT<MatchSkillAssistFXRes, 5> {
 public:
  enum ID : int { SPAWN = 0, READY = 1, BREAK = 2, MAGIC_READY = 3, MAGIC_BREAK = 4 };
  enum IDLayout : int { LAST = MAGIC_BREAK, COUNT = 5 };
  // A particle of the character skills' magic break, for the assist's
  // damage effect; none before the class's pools are built.
  static PomeloFXController* __GetMagicBreak() { return Pools().Assign(MAGIC_BREAK); }
};
class MatchSkillDirection8FXRes final : public CPomeloFXResT<MatchSkillDirection8FXRes, 2> {
 public:
  static constexpr const char* kAgentName = "_PoolSkillDir8FXResAgent";
  enum ID : int { SPAWN = 0, BREAK = 1 };
  enum IDLayout : int { LAST = BREAK, COUNT = 2 };
};
class MatchSkillTouchBombFXRes final : public CPomeloFXResT<MatchSkillTouchBombFXRes, 2> {
 public:
  enum ID : int { SPAWN = 0, BREAK = 1 };
  enum IDLayout : int { LAST = BREAK, COUNT = 2 };
};

enum class MatchSkillBasicAnimType : int {
  SPAWN = 0, CREATE = 3, IDLE = 7, REJECT_MOVING = 13, TOUCH = 17, BREAK = 21, GESTURE = 22, READY = 23,
  HINT_CENTER = 24, BREAK_BY_ALL_HIT = 25, MIX_UP = 26, MIX_RIGHT = 27, MIX_DOWN = 28, MIX_LEFT = 29, ENABLE = 30,
  DISABLE = 31, DAMAGE_FX_UP = 32, COUNT = 40
};
enum class MatchSkillBombAnimType : int { BREAK_BY_MIRROR = 32, DAMAGE_FX_UP = 33, COUNT = 41 };
enum class MatchSkillMirrorBallAnimType : int {
  READY_START = 32, BRICK_1_START = 33, BRICK_1_READY = 34, BRICK_1_DIE = 35, DAMAGE_FX_UP = 54, COUNT = 62
};
enum class MatchSkillAssistAnimType : int {
  SPAWN = 0, IDLE = 6, REJECT_MOVING = 12, TOUCH = 16, BREAK = 20, GESTURE = 21, READY = 22, HINT_CENTER = 23,
  ENABLE = 24, DISABLE = 25, MAGIC_READY = 26, MAGIC_BREAK = 27, DAMAGE_FX_UP = 28, COUNT = 36
};
enum class MatchSkillTouchBombAnimType : int { ENABLE = 25, DISABLE = 26, DAMAGE_FX_UP = 27, COUNT = 35 };
enum class MatchSkillAutoActionAnimType : int { SPAWN = 0, IDLE = 1, READY = 2, BREAK = 3, COUNT = 4 };

// The entry numbers a controller plays; -1 for a clip the kind lacks.
struct CSkillAnimEntries {
  int spawn = 0;
  int create = 3;
  int idle = 7;
  int rejectMoving = 13;
  int touch = 17;
  int breakAnim = 21;
  int gesture = 22;
  int ready = 23;
  int hint = 24;
  int breakByAllHit = 25;
  int mixUp = 26;
  int mixRight = 27;
  int mixDown = 28;
  int mixLeft = 29;
  int enable = 30;
  int disable = 31;
  int damageBase = 31;  // damage entry = base + gesture
  int moveEndBase = 10;  // landing entry = base + direction
  bool assistMoving = false;  // the character skills skip entry 6 (their idle) among the moves

  int Moving(MatchDirection dir) const;
  int MoveEnd(MatchDirection dir) const { return moveEndBase + static_cast<int>(dir); }
  int DamageFX(int gesture) const { return damageBase + gesture; }
  // The mix entry of the direction from the target to the moved skill; -1
  // for a direction that is not one of the four.
  int Mix(MatchDirection dir) const;
};

class MatchSkillAnimControllerCore : public MatchSkillAnimCtrlBase {
 public:
  static constexpr int LAYER_DEFAULT = 0;
  static constexpr int LAYER_FLINCH = 1;
  static constexpr int LAYER_DAMAGE_FX = 2;
  static constexpr int LAYER_MOVEMENT = 3;
  static constexpr int LAYER_LIFE = 4;
  static constexpr const char* kMixSkin = "Skill_Mix";

  platform::Ref<MatchSkillAnimConfigBase> m_animConfig;
  platform::Ref<platform::GameObject> m_mixFirstRoot;
  platform::Ref<platform::GameObject> m_mixSecondRoot;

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
  void PlayHint() override;
  void SetBreakByAllHit() override;
  void PlayMix(MatchDirection dir, IMatchAnimController* target, bool exchangePoint) override;
  // The ready loop while the skill waits its ready delay before it fires.
  virtual void WaitForDie();

  // What the next break plays, and the landing remembered (for tests).
  int DieEntry() const { return m_animDie; }
  int MoveEndEntry() const { return m_animMoveEnd; }
  const CSkillAnimEntries& Entries() const { return m_entries; }

 protected:
  explicit MatchSkillAnimControllerCore(CSkillAnimEntries entries) : m_entries(entries), m_animDie(entries.breakAnim) {}

  void initialize() override;
  std::unique_ptr<CMatchAnimPlayerCore> instanceAnimPlayer() override;

  const std::string* clip(int entry) const;
  float durationOf(int entry) const;
  float durationOfName(const std::string* name) const;
  void play(int layer, int entry, void (CMatchAnimPlayerCore::*form)(int, const std::string&));
  void setLooping(int layer, int entry);
  // Clears the track, sets `first` once and queues `loop` looping behind it.
  void setThenLoop(int layer, int first, int loop);
  void idleAfter(float delay);
  void spawnWith(int entry);
  // A contract call this kind does not support.
  void unsupported(const char* operation) const;
  platform::GameObject* copySkelAnim(platform::SkeletonAnimation* skeleton, platform::GameObject* root) const;

  // Kinds without mixes keep no skin to put back.
  bool m_hasSkinRestorer = true;

  const CSkillAnimEntries m_entries;
  CMatchSkinRestorer m_skinRestorer;
  int m_animMoveEnd = -1;
  int m_animDie;
};

// Airplane and both missiles.
class MatchSkillBasicAnimController final : public MatchSkillAnimControllerCore {
 public:
  MatchSkillBasicAnimController();
  FIELDS(m_skeletonAnim, m_animConfig, m_mixFirstRoot, m_mixSecondRoot)
};

class MatchSkillBombAnimController final : public MatchSkillAnimControllerCore {
 public:
  MatchSkillBombAnimController();
  FIELDS(m_skeletonAnim, m_animConfig, m_mixFirstRoot, m_mixSecondRoot)
  // A bomb made by a mirror ball breaks with the mirror's break.
  void WaitForDie(int spawnOrigin);
  using MatchSkillAnimControllerCore::WaitForDie;
};

class MatchSkillMirrorBallAnimController final : public MatchSkillAnimControllerCore {
 public:
  MatchSkillMirrorBallAnimController();
  FIELDS(m_skeletonAnim, m_animConfig, m_mixFirstRoot, m_mixSecondRoot)
  // Mixed with an airplane, a missile or a bomb.
  void WaitForDie() override;
  // Turning the bricks of one colour (0..6).
  void WaitForDie(int brickType);
};

// The character skills (types 6..15).
class MatchSkillAssistAnimController final : public MatchSkillAnimControllerCore {
 public:
  MatchSkillAssistAnimController();
  FIELDS(m_skeletonAnim, m_animConfig)
  void PlayCreate() override { unsupported("PlayCreate"); }
  void SetBreakByAllHit() override { unsupported("SetBreakByAllHit"); }
  void PlayMix(MatchDirection /*dir*/, IMatchAnimController* /*target*/, bool /*exchangePoint*/) override {
    unsupported("PlayMix");
  }
  // No magic sphere left: the skill dies without its effect.
  void DoMiss();
  void DoMagic();
};

class MatchSkillTouchBombAnimController final : public MatchSkillAnimControllerCore {
 public:
  MatchSkillTouchBombAnimController();
  FIELDS(m_skeletonAnim, m_animConfig)
  void PlayDie() override;
  void PlayDisable() override;
  void SetBreakByAllHit() override { unsupported("SetBreakByAllHit"); }
  void PlayMix(MatchDirection /*dir*/, IMatchAnimController* /*target*/, bool /*exchangePoint*/) override {
    unsupported("PlayMix");
  }
  void WaitForDie() override { unsupported("WaitForDie"); }
};

class MatchSkillAutoActionAnimController final : public MatchSkillAnimControllerCore {
 public:
  static constexpr int LAYER_LIFE_TRACK = 1;
  MatchSkillAutoActionAnimController();
  FIELDS(m_skeletonAnim, m_animConfig)
  void Reset() override;
  void PlaySpawn() override;
  void PlayMoveEnd(bool /*isHint*/) override {}
  void PlayDie() override;
  void WaitForDie() override;
  void PlayCreate() override { unsupported("PlayCreate"); }
  void PlayTouch(bool /*isHint*/) override { unsupported("PlayTouch"); }
  void PlayRejectMoving() override { unsupported("PlayRejectMoving"); }
  void ChangeMoving(MatchDirection /*dir*/) override { unsupported("ChangeMoving"); }
  void PlayMove(MatchDirection /*dir*/) override { unsupported("PlayMove"); }
  void PlayGesture(int /*gesture*/) override { unsupported("PlayGesture"); }
  void PlayEnable() override { unsupported("PlayEnable"); }
  void PlayDisable() override { unsupported("PlayDisable"); }
  void PlayDamageFX(int /*gesture*/) override { unsupported("PlayDamageFX"); }
  void PlayHint() override { unsupported("PlayHint"); }
  void SetBreakByAllHit() override { unsupported("SetBreakByAllHit"); }
  void PlayMix(MatchDirection /*dir*/, IMatchAnimController* /*target*/, bool /*exchangePoint*/) override {
    unsupported("PlayMix");
  }
};

void RegisterSkillAnimTypes();

#pragma once
// The game's twelve prop kinds on the engine's prop base: each kind's hit
// rule, footprint and what it leaves behind. A prop's point is the
// bottom-left cell of its footprint; the other covered cells hold fake
// props, and a large kind that listens to its neighbours listens on the
// ring around the whole footprint. Broken props go back to the prop
// resources (props are not pooled).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/foundation/delegates.h"
#include "match/logic/match_prop_helper.h"
#include "match/logic/pomelo_db.h"
#include "match/logic/prop_box_reward.h"
#include "match/units/pomelo_anim_player.h"
#include "match/units/pomelo_fx_res.h"
#include "match_engine/flow/block/match_skill.h"
#include "match_engine/flow/features/match_effects.h"
#include "match_engine/flow/features/match_prop.h"
#include "match_engine/flow/features/unit_anim.h"
#include "match_engine/flow/turns/turn_controls.h"

// ---- presentation -------------------------------------------------------------------------------


// One presentation family: its clip table `TANIM` (SPAWN 0 .. BREAK 4,
// then the damage entries) and its life skins `TSKIN`.
template <class TANIM, class TSKIN>
class CPomeloPropAnimController : public MatchPropAnimController<TANIM, TSKIN> {
 public:
  platform::Ref<MatchAnimConfig<TANIM>> m_animConfig;
  using MatchAnimControllerCore::m_skeletonAnim;
  FIELDS(m_skeletonAnim, m_animConfig)

 protected:
  const MatchAnimConfig<TANIM>* _CFG() const override {
    if (const MatchAnimConfig<TANIM>* cfg = m_animConfig.Get()) return cfg;
    return this->GetGameObject().template GetComponent<MatchAnimConfig<TANIM>>();
  }
  std::unique_ptr<CMatchAnimPlayerCore> instanceAnimPlayer() override {
    return std::make_unique<CPomeloAnimPlayer<MatchAnimLayer>>();
  }
  int _SPAWN_ANIM() const override { return 0; }
  int _GESTURE_ANIM() const override { return 1; }
  int _ENABLE_ANIM() const override { return 2; }
  int _DISABLE_ANIM() const override { return 3; }
  int _BREAK_ANIM() const override { return 4; }
  int _DAMAGE_BEGIN() const override { return 5; }
  int _DAMAGE_END() const override { return 3 + MatchSkinData<TSKIN>::_COUNT(); }
};

// ---- effect resources: one class per family, each with its own particle
// pools (the gold note has none of its own) ----------------------------------------------

template <class TSelf>
class MatchPropDamageBreakFXRes : public CPomeloFXResT<TSelf, 2> {
 public:
  enum ID : int { DAMAGE = 0, BREAK = 1 };
  enum IDLayout : int { LAST = BREAK, COUNT = 2 };
};
class MatchPropStoneFXRes final : public MatchPropDamageBreakFXRes<MatchPropStoneFXRes> {};
class MatchPropDeliveryBoxFXRes final : public MatchPropDamageBreakFXRes<MatchPropDeliveryBoxFXRes> {};
class MatchPropGiftBoxFXRes final : public MatchPropDamageBreakFXRes<MatchPropGiftBoxFXRes> {};
class MatchPropBigThreadFXRes final : public MatchPropDamageBreakFXRes<MatchPropBigThreadFXRes> {};
class MatchPropBigThreadBasketFXRes final : public MatchPropDamageBreakFXRes<MatchPropBigThreadBasketFXRes> {};
class MatchPropMiddleStoneFXRes final : public MatchPropDamageBreakFXRes<MatchPropMiddleStoneFXRes> {};
class MatchPropBigStoneFXRes final : public MatchPropDamageBreakFXRes<MatchPropBigStoneFXRes> {};
class MatchPropSteakFXRes final : public MatchPropDamageBreakFXRes<MatchPropSteakFXRes> {};
// Both glass boxes; their second damage has an effect of its own.
class MatchPropGlassBoxFXRes final : public CPomeloFXResT<MatchPropGlassBoxFXRes, 3> {
 public:
  enum ID : int { DAMAGE = 0, BREAK = 1, DAMGE_02 = 2 };
  enum IDLayout : int { LAST = DAMGE_02, COUNT = 3 };
};

enum class MatchPropLife3AnimType : int {
  SPAWN = 0, GESTURE = 1, ENABLE = 2, DISABLE = 3, BREAK = 4, DAMAGE_02 = 5, DAMAGE_03 = 6
};
enum class MatchPropLife3SkinType : int { LIFE_1 = 0, LIFE_2 = 1, LIFE_3 = 2 };
enum class MatchPropLife5AnimType : int {
  SPAWN = 0, GESTURE = 1, ENABLE = 2, DISABLE = 3, BREAK = 4, DAMAGE_02 = 5, DAMAGE_03 = 6, DAMAGE_04 = 7,
  DAMAGE_05 = 8
};
enum class MatchPropLife5SkinType : int { LIFE_1 = 0, LIFE_2 = 1, LIFE_3 = 2, LIFE_4 = 3, LIFE_5 = 4 };
enum class MatchPropLife8AnimType : int {
  SPAWN = 0, GESTURE = 1, ENABLE = 2, DISABLE = 3, BREAK = 4, DAMAGE_02 = 5, DAMAGE_03 = 6, DAMAGE_04 = 7,
  DAMAGE_05 = 8, DAMAGE_06 = 9, DAMAGE_07 = 10, DAMAGE_08 = 11
};
enum class MatchPropLife8SkinType : int {
  LIFE_1 = 0, LIFE_2 = 1, LIFE_3 = 2, LIFE_4 = 3, LIFE_5 = 4, LIFE_6 = 5, LIFE_7 = 6, LIFE_8 = 7
};

// Families with three, five and eight life skins share their clip layout.
using MatchPropLife3AnimController = CPomeloPropAnimController<MatchPropLife3AnimType, MatchPropLife3SkinType>;
using MatchPropLife5AnimController = CPomeloPropAnimController<MatchPropLife5AnimType, MatchPropLife5SkinType>;
using MatchPropLife8AnimController = CPomeloPropAnimController<MatchPropLife8AnimType, MatchPropLife8SkinType>;

// ---- the kinds -----------------------------------------------------------------------------------

// What every kind shares: its type, goal hash and hit rule, and the
// release to the prop resources.
class PomeloPropBase : public MatchPropBase {
 public:
  int GoalHash() const override { return CHashType::Of(static_cast<MatchPropType>(UnitType())); }

 protected:
  void destroySceneObject() override;
};

template <MatchPropType TYPE, MatchPropHitFlag FLAGS>
class CPomeloPropKind : public PomeloPropBase {
 public:
  int UnitType() const override { return static_cast<int>(TYPE); }
  MatchPropHitFlag HitFlags() const override { return FLAGS; }
};

// A kind covering more than its point: fake props on the other footprint
// cells, and the neighbour ring around the whole footprint.
template <MatchPropType TYPE, MatchPropHitFlag FLAGS>
class CPomeloLargePropKind : public CPomeloPropKind<TYPE, FLAGS> {
 protected:
  void postMarking() override;
  void addIndirectEvent() override;
  void removeIndirectEvent() override { this->removeIndirectListeners(); }
};

// Flies a copy of the prop to the goal display when its kind is a goal;
// the display then counts it on arrival.
void LaunchPropGoalItem(MatchPropBase& prop, bool& updateGoalUI);

class MatchPropDeliveryBox final
    : public CPomeloPropKind<MatchPropType::DELIVERY_BOX, MatchPropHitFlag::INDIRECT_MATCH_HIT_MASK> {};

class MatchPropStone final : public CPomeloPropKind<MatchPropType::STONE, MatchPropHitFlag::DIRECT_SKILL> {};

class MatchPropGiftBox final
    : public CPomeloPropKind<MatchPropType::GIFT_BOX, MatchPropHitFlag::INDIRECT_MATCH_HIT_MASK> {
 public:
  RewardBoxComponent* BoxComp() const { return m_boxComp.Get(); }

 protected:
  void initialize() override;
  void procDynamicSpawned(const CPropSpawnInfo& info) override;
  void death_in() override;
  void procDeath(const CPoint& point) override;

 private:
  platform::Ref<RewardBoxComponent> m_boxComp;
  std::vector<CPoint> m_fakePoints;
};

class MatchPropBigThread final
    : public CPomeloLargePropKind<MatchPropType::BIG_THREAD, MatchPropHitFlag::INDIRECT_MATCH_HIT_MASK> {
 protected:
  void death_in() override { LaunchPropGoalItem(*this, m_updateGoalUI); }
};

class MatchPropBigThreadBasket final
    : public CPomeloLargePropKind<MatchPropType::BIG_THREAD_BASKET, MatchPropHitFlag::INDIRECT_MATCH_HIT_MASK> {
 protected:
  void death_in() override { LaunchPropGoalItem(*this, m_updateGoalUI); }
};

class MatchPropGoldNote final : public CPomeloPropKind<MatchPropType::GOLD_NOTE, MatchPropHitFlag::ALL_HIT_MASK> {
 protected:
  void death_in() override { LaunchPropGoalItem(*this, m_updateGoalUI); }
};

// A glass box shows the block it holds and builds it on its cell when it
// breaks.
class MatchPropBrickGlassBox final
    : public CPomeloPropKind<MatchPropType::BRICK_GLASS_BOX, MatchPropHitFlag::ALL_HIT_MASK> {
 public:
  const std::shared_ptr<CSpawnUnitInfo>& HeldSpawnInfo() const { return m_brickSpawnInfo; }

 protected:
  void procDynamicSpawned(const CPropSpawnInfo& info) override;
  void createSpawnUnit(const CPoint& point) override;

 private:
  std::shared_ptr<CSpawnUnitInfo> m_brickSpawnInfo;
};

class MatchPropSkillGlassBox final
    : public CPomeloPropKind<MatchPropType::SKILL_GLASS_BOX, MatchPropHitFlag::ALL_HIT_MASK> {
 public:
  const std::shared_ptr<CSpawnUnitInfo>& HeldSpawnInfo() const { return m_skillSpawnInfo; }

 protected:
  void procDynamicSpawned(const CPropSpawnInfo& info) override;
  void createSpawnUnit(const CPoint& point) override;

 private:
  std::shared_ptr<CSpawnUnitInfo> m_skillSpawnInfo;
};

class MatchPropMiddleStoneV final
    : public CPomeloLargePropKind<MatchPropType::MIDDLE_STONE_V, MatchPropHitFlag::DIRECT_SKILL> {};
class MatchPropMiddleStoneH final
    : public CPomeloLargePropKind<MatchPropType::MIDDLE_STONE_H, MatchPropHitFlag::DIRECT_SKILL> {};

// A 2 x 2 stone only skills hurt; broken, it scatters two middle stones,
// each carried by two projectiles and built once they have landed.
class MatchPropBigStone final
    : public CPomeloLargePropKind<MatchPropType::BIG_STONE, MatchPropHitFlag::DIRECT_SKILL> {
 public:
  class CSpawnMiddleStoneJob final : public ITimeStampJob {
   public:
    CSpawnMiddleStoneJob(float timeStamp, const CPoint& origin, const CPoint& side,
                         std::shared_ptr<CSpawnUnitInfo> info)
        : m_timeStamp(timeStamp), m_origGrid(origin), m_sideGrid(side), m_spawnUnitInfo(std::move(info)) {}
    bool Run(float currentTime) override;

    float m_timeStamp;
    CPoint m_origGrid;
    CPoint m_sideGrid;
    std::shared_ptr<CSpawnUnitInfo> m_spawnUnitInfo;
  };

  const std::vector<CMiddleStonePoint>& SpawnPoints() const { return m_spawnPoints; }
  // The places of the last break (cells as points: the cells are the
  // board's, and outlive the prop only as long as the board).
  const std::vector<std::pair<CPoint, CPoint>>& LaunchedPlaces() const { return m_launched; }

 protected:
  void death_in() override;
  void procDeath(const CPoint& point) override;

 private:
  void spawnMiddleStone(const CPoint& start, const CMiddleStonePoint& place);
  void fireProjectile(const CPoint& start, CGrid* target);

  std::vector<CMiddleStonePoint> m_spawnPoints;
  std::vector<std::pair<CPoint, CPoint>> m_launched;
};

// The steak: every hit hurts it, and between turns it regrows unless it
// was hurt (3 or 4 lives grow by one, 2 holds, 1 recovers to 5 and throws
// two pieces of ash onto plain bricks).
enum class MatchPropSteakAnimType : int {
  SPAWN = 0, GESTURE = 1, ENABLE = 2, DISABLE = 3, BREAK = 4, DAMAGE_02 = 5, DAMAGE_03 = 6, DAMAGE_04 = 7,
  DAMAGE_05 = 8, INC_03 = 9, INC_04 = 10, RECOVERY = 11
};

class MatchPropSteakAnimController final
    : public CPomeloPropAnimController<MatchPropSteakAnimType, MatchPropLife5SkinType> {
 public:
  // Growth to `increasedLife` (4 or 5), then its skin.
  void IncreaseLife(int increasedLife);
  void RecoveryLife();
  int LastPlayedEntry() const { return m_lastEntry; }

 protected:
  int _DAMAGE_END() const override { return static_cast<int>(MatchPropSteakAnimType::DAMAGE_05); }

 private:
  void playForSkin(int entry, int skin);
  int m_lastEntry = -1;
};

class MatchPropSteak final : public CPomeloPropKind<MatchPropType::STEAK, MatchPropHitFlag::ALL_HIT_MASK>,
                             public ITurnAction {
 public:
  static constexpr int kMaxLife = 5;

  void Ready() override { m_turnDone = false; }
  void Do() override;
  bool TurnDone() const { return m_turnDone; }
  bool IsTurnActionRegistered() const { return m_registered; }
  // The bricks the last recovery aimed its ash at.
  const std::vector<CPoint>& AshTargets() const { return m_ashTargets; }

 protected:
  void initialize() override;
  void onTurnON() override;
  void onTurnOFF() override;
  void procDynamicSpawned(const CPropSpawnInfo& info) override;
  void procTakeDamage(const CDamageInfoPtr& dmg) override;
  void death_in() override;
  void destroySceneObject() override;

 private:
  void registerTurnAction();
  void unregisterTurnAction();
  void spawnAsh();

  platform::Ref<MatchPropSteakAnimController> m_animCTRL;
  bool m_turnDone = false;
  bool m_registered = false;
  std::vector<CPoint> m_ashTargets;
};

// The steak's regrowth between turns (the grill's steak grows so too), on
// levels counted up from `lowest`: none in a turn it was hurt, which clears
// the mark; the third and fourth level grow one; the lowest comes back at
// `top`, and the steak then throws its ash.
enum class SteakRegrowth { NONE, GREW, RECOVERED };
SteakRegrowth RegrowSteak(bool& turnDone, int& level, int lowest, int top);

void RegisterPropTypes();

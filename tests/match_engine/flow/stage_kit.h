#pragma once
// A headless stage built in code around a stored board: the stage object
// (a test logic component, the unit database, the job, damage and build
// services, the path finder and a test mode), the frame driver, and the
// stand-ins for the game's pieces that land later: a coloured brick, a
// skill, a single, the dummy and a fusion, their animation, a play mode
// that issues swap ids and counts turns, a unit builder, brick templates
// and block makers.
// Shared by the flow tests and the match engine benchmarks; knows nothing
// of the test framework.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_registry.h"
#include "framework/foundation/opal_log.h"
#include "match_engine/board/barrier_helpers.h"
#include "match_engine/board/stage_board_file.h"
#include "match_engine/board/unit_builder.h"
#include "match_engine/board/unit_templates.h"
#include "match_engine/flow/block/block_movement.h"
#include "match_engine/flow/stage/damage_manager.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/frame_driver.h"
#include "match_engine/flow/stage/job_manager.h"
#include "match_engine/flow/stage/logic_core.h"
#include "match_engine/flow/block/match_brick.h"
#include "match_engine/flow/turns/match_camera.h"
#include "match_engine/flow/stage/match_db.h"
#include "match_engine/flow/block/match_dummy.h"
#include "match_engine/flow/block/match_fusion.h"
#include "match_engine/flow/block/match_single.h"
#include "match_engine/flow/block/match_skill.h"
#include "match_engine/flow/turns/mode_base.h"
#include "match_engine/flow/features/path_finder.h"
#include "platform/core/random.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/runtime/runtime.h"

namespace stage_kit {

// Every call a block's animation receives, by name.
class TestAnim final : public IMatchBlockAnimController {
 public:
  void Clear() override { record("Clear"); }
  void Reset() override { record("Reset"); }
  void PlayCreate() override { record("Create"); }
  void PlaySpawn() override { record("Spawn"); }
  void PlayIdle() override { record("Idle"); }
  void PlayTouch(bool hint) override { record(hint ? "TouchHint" : "Touch"); }
  void PlayRejectMoving() override { record("RejectMoving"); }
  void ChangeMoving(MatchDirection /*dir*/) override { record("ChangeMoving"); }
  void PlayMove(MatchDirection /*dir*/) override { record("Move"); }
  void PlayMoveEnd(bool /*hint*/) override { record("MoveEnd"); }
  void PlayDie() override { record("Die"); }
  void PlayGesture(int /*gesture*/) override { record("Gesture"); }
  void PlayEnable() override { record("Enable"); }
  void PlayDisable() override { record("Disable"); }
  void PlayDamageFX(int /*gesture*/) override { record("DamageFX"); }

  int Count(const std::string& name) const {
    int n = 0;
    for (const std::string& call : calls) n += call == name ? 1 : 0;
    return n;
  }

  std::vector<std::string> calls;
  // Benchmarks that count a frame's allocations switch the recording off
  // for the animations made after, so only the engine's own are counted.
  static inline bool s_recordByDefault = true;
  bool recording = s_recordByDefault;

 private:
  void record(const char* name) {
    if (recording) calls.emplace_back(name);
  }
};

// The game's brick in the least form: a colour, an animation, a merge glide.
class TestBrick final : public MatchBrick {
 public:
  explicit TestBrick(int type = 0) {
    m_brickType = static_cast<MatchBrickType>(type);
    OnAfterDeserialize();
    ++s_live;
  }
  ~TestBrick() override {
    if (!m_pooled) --s_live;
  }

  IMatchBlockAnimController* BlockAnimCTRL() const override { return &m_anim; }
  void OnHintOn(CardinalDirection /*dir*/) override {}
  void OnHintOff() override {}

  TestAnim& Anim() { return m_anim; }
  // The brick is taken by a fired match (what the match decision does).
  void TakeMatch(const CMatchingInfoPtr& info) { updateMatchingInfo(info); }
  double DieTime() const { return m_dieTime; }
  double DeathTime() const { return m_deathTime; }

  // Live bricks of the run (made and not yet freed, or handed out again).
  static inline int s_live = 0;

  // Back to the state of a brick just made, for a builder that pools them.
  // A pooled brick is not live: the count drops when it waits and rises
  // when it is handed out again.
  void ResetForPool() {
    Reset();
    m_anim.calls.clear();
    m_dieTime = -1.0;
    m_deathTime = -1.0;
    m_pooled = true;
    --s_live;
  }
  void TakeFromPool() {
    m_pooled = false;
    ++s_live;
  }

 protected:
  // A pooling builder takes a vanished brick back instead of destroying it.
  void destroySceneObject() override;
  void playMergeAnim(MatchDirection /*dir*/) override { m_anim.calls.emplace_back("Merge"); }
  void die_in() override { m_dieTime = platform::Time::GameTime(); }
  void death_in() override { m_deathTime = platform::Time::GameTime(); }

 private:
  mutable TestAnim m_anim;
  double m_dieTime = -1.0;
  double m_deathTime = -1.0;
  bool m_pooled = false;
};

// The game's skill in the least form: a type, whether its action is locked
// and whether swaps fire it.
class TestSkill final : public MatchSkill {
 public:
  explicit TestSkill(int type = 0) : m_type(type) {
    OnAfterDeserialize();
    ++TestBrick::s_live;  // every test block is counted with the bricks
  }
  ~TestSkill() override {
    if (!m_pooled) --TestBrick::s_live;
  }

  int UnitType() const override { return m_type; }
  IMatchBlockAnimController* BlockAnimCTRL() const override { return &m_anim; }
  void OnHintOn(CardinalDirection /*dir*/) override {}
  void OnHintOff() override {}
  bool IsLockedAction() const override { return locked; }

  TestAnim& Anim() { return m_anim; }

  bool locked = false;
  bool skipSwapAction = false;

  // Back to the state of a skill just made, for a pooling builder; a
  // waiting skill is not live (as `TestBrick::ResetForPool`).
  void ResetForPool() {
    Reset();
    m_anim.calls.clear();
    locked = false;
    skipSwapAction = false;
    m_pooled = true;
    --TestBrick::s_live;
  }
  void TakeFromPool() {
    m_pooled = false;
    ++TestBrick::s_live;
  }

 protected:
  bool isSkipSwapAction() const override { return skipSwapAction; }
  bool isUsedDB() const override { return true; }
  // A pooling builder takes a vanished skill back instead of destroying it.
  void destroySceneObject() override;

 private:
  int m_type;
  mutable TestAnim m_anim;
  bool m_pooled = false;
};

// The game's obstacle piece: a type and an animation.
class TestSingle final : public MatchSingle {
 public:
  explicit TestSingle(int type = 0) : m_type(type) { ++TestBrick::s_live; }
  ~TestSingle() override { --TestBrick::s_live; }

  int UnitType() const override { return m_type; }
  int GoalHash() const override { return CGoalHashHelper::ToGoalHash(MatchGoalKind::SINGLE, m_type); }
  IMatchBlockAnimController* BlockAnimCTRL() const override { return &m_anim; }
  void joinAvailableBlock() override {}
  void leaveAvailableBlock() override {}
  TestAnim& Anim() { return m_anim; }

 private:
  int m_type;
  mutable TestAnim m_anim;
};

class TestDummy final : public MatchDummyBlock {
 public:
  TestDummy() { ++TestBrick::s_live; }
  ~TestDummy() override { --TestBrick::s_live; }
};

// The game's fusion: records its animations.
class TestFusion final : public MatchFusion, public IMatchFusionAnimController {
 public:
  explicit TestFusion(int type = 0) : m_type(type) { OnAfterDeserialize(); }

  int UnitType() const override { return m_type; }
  IMatchFusionAnimController* AnimCTRL() const override { return const_cast<TestFusion*>(this); }
  void PlaySpawn() override { calls.emplace_back("Spawn", platform::Time::GameTime()); }
  void PlayDie() override { calls.emplace_back("Die", platform::Time::GameTime()); }

  std::vector<std::pair<std::string, double>> calls;

 private:
  int m_type;
};

// The play mode in the least form of a turn-limited mode: it records what
// the engine tells it, consumes a turn for every swap that took effect and
// decides the stage when the turns run out.
class TestMode final : public MatchModeBase {
 public:
  // Room for the records of a long stage, so recording stays out of the
  // allocations a frame makes.
  TestMode() {
    constexpr std::size_t kTurnRecords = 1024;
    constexpr std::size_t kUnitRecords = 8192;
    swapOks.reserve(kTurnRecords);
    swapCancels.reserve(kTurnRecords);
    swapsTo.reserve(kTurnRecords);
    brickDecisions.reserve(kUnitRecords);
    brickPoints.reserve(kUnitRecords);
    skillActions.reserve(kTurnRecords);
    fusionActions.reserve(kTurnRecords);
  }

  int Type() const override { return 0; }
  glm::vec3 GoalPosition() const override { return glm::vec3(0.0f); }
  int RemainTurn() const override { return remainTurn; }
  void Play() override { m_isDormant.OFF(); }
  void AddOnBoosterAction(const BoosterListener& listener) override { addOnBoosterActionListener(listener); }
  void RemoveOnBoosterAction(const BoosterListener& listener) override { removeOnBoosterActionListener(listener); }
  void OnBoosterAction(const CMatchBoosterInfo& info) override { notifyOnBoosterAction(info); }
  // The mode's side of a swipe: a new swap id (1, 2, ...), then the swap;
  // false when the blocks refused it.
  bool Swap(MatchBlock* first, MatchBlock* second) {
    m_swapStarted = false;
    SwapTo(first, second);
    return m_swapStarted;
  }
  // Two special pieces swiped together.
  void Mix(MatchBlock* first, MatchBlock* second, bool exchangePoint) {
    m_mixNext = true;
    m_mixExchange = exchangePoint;
    SwapTo(first, second);
  }
  int LastSwapID() const { return m_lastSwapID; }
  // Every report is recorded; the base counts a turn for the first report
  // of an outstanding id only.
  void OnSwapOk(int swapID) override {
    swapOks.push_back(swapID);
    MatchModeBase::OnSwapOk(swapID);
  }
  void OnSwapCancel(int swapID) override {
    swapCancels.push_back(swapID);
    MatchModeBase::OnSwapCancel(swapID);
  }
  void OnBrickAction(MatchBrick* brick) override {
    ++brickActions;
    brickDecisions.push_back(brick->Decision());
    brickPoints.push_back(brick->Point());
    if (onBrickAction) onBrickAction(brick);
  }
  // The mode runs the effect and lets the skill die after a while.
  void OnSkillAction(MatchSkill* skill) override {
    skillActions.push_back({skill->UnitType(), skill->MixHash(), skill->BrokenDmgInfo() ? skill->BrokenDmgInfo()->ID : -1,
                            skill->IsTurnAction(), platform::Time::GameTime()});
    if (onSkillAction) {
      onSkillAction(skill);
      return;
    }
    skill->SwitchToDie(skillDeathDelay);
  }
  void OnFusionAction(MatchFusion* fusion) override {
    fusionActions.push_back(platform::Time::GameTime());
    if (onFusionAction) onFusionAction(fusion);
  }
  void OnProjectileAction(const ProjectileInfo_t& /*info*/, const CPoint& /*point*/) override {}
  void OnAssistBrickBroken(MatchBrokenType /*type*/, const CDamageInfoPtr& /*dmg*/) override { ++assistBreaks; }
  void OnGoal(int goalHash, bool updateView) override { goals.emplace_back(goalHash, updateView); }
  void OnTurnOver(MatchGridUnit* /*unit*/) override { makeADecision(false); }
  void OnTakeDamageToTile(MatchTile* /*tile*/) override {}
  void IncGoalTotal(int goalHash) override { totals.emplace_back(goalHash, 1); }
  void DecGoalTotal(int goalHash) override { totals.emplace_back(goalHash, -1); }
  void AddChangedGoal(int goalHash, const GoalListener& listener) override { m_goalListeners[goalHash] += listener; }
  void RemoveChangedGoal(int goalHash, const GoalListener& listener) override {
    m_goalListeners[goalHash] -= listener;
  }
  void SleepIn() override {
    ++sleeps;
    if (m_isDormant.ON()) stopHint();
  }
  void SleepOut() override {
    ++wakes;
    if (m_isDormant.OFF()) checkHint();
  }
  int GetGoalShortage(int goalHash) const override { return goalCounts.count(goalHash) != 0 ? 0 : -1; }
  int GetGoalCount(int goalHash) const override {
    const auto it = goalCounts.find(goalHash);
    return it != goalCounts.end() ? it->second : -1;
  }
  void HideHint() override { hideHint(); }
  void CheckHint() override {
    m_hideHint = false;
    checkHint();
  }
  void UpdateGoalUI(int goalHash) override { goalViews.push_back(goalHash); }
  void Abort() override { showFailUI(); }
  void SelectBooster(int /*kind*/) override {}
  void InvokeBreakCombo(int /*comboType*/) override {}
  void OnUserInput() override {}
  // The skill acts in place and the turn is spent.
  void OnDoubleClickedSkill(MatchBlock* block) override {
    auto* skill = dynamic_cast<MatchSkill*>(block);
    if (skill == nullptr || !skill->DoUserAction()) return;
    ++turnsUsed;
    ConsumeTurn();
  }

  // A turn of the player, as a derived mode consumes it.
  void ConsumeTurn() {
    --remainTurn;
    notifyTurn();
    stopHint();
    if (remainTurn <= 0) {
      makeADecision(false);
    } else {
      checkHint();
    }
  }
  // The goal's remaining count changes; its listeners hear of it.
  void SetGoalCount(int goalHash, int count) {
    goalCounts[goalHash] = count;
    const auto it = m_goalListeners.find(goalHash);
    if (it != m_goalListeners.end() && it->second) it->second(count);
  }
  // The opening view has ended.
  void StartPlay() {
    Play();
    startMode();
  }

  using MatchModeBase::checkHint;
  using MatchModeBase::delayInvoke;
  using MatchModeBase::hideHint;
  using MatchModeBase::makeADecision;
  using MatchModeBase::setupHint;
  using MatchModeBase::shuffleForUI;
  using MatchModeBase::stopHint;

  void SetHintMark(platform::GameObject* mark) { m_hintMarkObj = mark; }

  int remainTurn = 20;
  bool cleared = false;
  int sleeps = 0;
  int wakes = 0;
  std::vector<int> swapOks;
  std::vector<int> swapCancels;
  int turnsUsed = 0;
  int brickActions = 0;
  // The decision and the cell of each brick that acted, in order.
  std::vector<MatchingType> brickDecisions;
  std::vector<CPoint> brickPoints;
  // What the mode does with an acting brick (hands it a special piece).
  std::function<void(MatchBrick*)> onBrickAction;
  struct SkillAction {
    int type;
    std::uint32_t mixHash;
    int dmgID;
    bool turnAction;
    double time;
  };
  std::vector<SkillAction> skillActions;
  std::function<void(MatchSkill*)> onSkillAction;
  float skillDeathDelay = 0.1f;
  std::vector<double> fusionActions;
  std::function<void(MatchFusion*)> onFusionAction;
  int assistBreaks = 0;
  int swapsOk = 0;
  int swapsCancelled = 0;
  int fails = 0;
  int results = 0;
  int shuffleShows = 0;
  int shuffleStarts = 0;
  int shuffleEnds = 0;
  std::vector<int> swapsTo;
  std::vector<std::pair<int, bool>> goals;
  std::vector<int> goalViews;
  std::vector<std::pair<int, int>> totals;
  std::map<int, int> goalCounts;

 protected:
  void onSwapTo(MatchBlock* first, MatchBlock* second, int swappedID) override {
    swapsTo.push_back(swappedID);
    m_lastSwapID = swappedID;
    if (first == nullptr) return;
    if (m_mixNext) {
      m_mixNext = false;
      first->MixTo(swappedID, second, m_mixExchange);
      return;
    }
    m_swapStarted = first->SwapTo(swappedID, second, MatchMovementDepth::DEPTH_1, MatchMovementDepth::DEPTH_2);
  }
  void onSwapOk(int /*swappedID*/) override {
    ++swapsOk;
    ++turnsUsed;
    ConsumeTurn();
  }
  void onSwapCancel() override { ++swapsCancelled; }
  bool isClearedGame() override { return cleared; }
  void showFailUI() override { ++fails; }
  void calculateResult() override { ++results; }
  void onStartShuffle() override { ++shuffleStarts; }
  void showShuffleUI() override { ++shuffleShows; }
  void onEndShuffle() override { ++shuffleEnds; }

 private:
  std::map<int, GoalListener> m_goalListeners;
  int m_lastSwapID = 0;
  bool m_swapStarted = false;
  bool m_mixNext = false;
  bool m_mixExchange = false;
};

// The game's path effect: records each cell it is shown on.
class TestPathFinder final : public MatchPathFinder {
 public:
  struct Shown {
    CPoint prev;  // invalid for none
    CPoint cell;
    double time;
  };
  std::vector<Shown> shown;

 protected:
  void playFX(CGrid* prevGrid, CGrid* grid) override {
    shown.push_back({prevGrid != nullptr ? prevGrid->Point() : CPoint::Invalid, grid->Point(),
                     platform::Time::GameTime()});
  }
};

// The game's database: tables sized by the game's catalogue.
class TestDB final : public MatchDB {
 public:
  using HintAnswer = std::function<CHintInfoPtr()>;
  using ShuffleAnswer = std::function<bool()>;

  // Tests of the mode answer in place of the search and the shuffle; an
  // empty answer asks the real one.
  static void __Answer(HintAnswer hint, ShuffleAnswer shuffle) {
    s_hint = std::move(hint);
    s_shuffle = std::move(shuffle);
  }
  CHintInfoPtr GetHint() override { return s_hint ? s_hint() : MatchDB::GetHint(); }
  bool Shuffle() override { return s_shuffle ? s_shuffle() : MatchDB::Shuffle(); }

 protected:
  void initialize() override { createTables(CUnitTableSizes{}); }

 private:
  static inline HintAnswer s_hint;
  static inline ShuffleAnswer s_shuffle;
};

// Builds bricks as new objects; records the other kinds it is asked for.
class TestBuilder final : public MatchUnitBuilderCore {
 public:
  TestBrick* AssignBrick(int type) {
    if (!IsBrickType(type)) {
      _ERR(".AssignBrick(" + std::to_string(type) + "): Reject, Invalid type!");
      return nullptr;
    }
    if (m_pooling) {
      if (TestBrick* pooled = takeWaiting(m_freeBricks[static_cast<std::size_t>(type)])) return pooled;
    }
    return makeBrick(type);
  }

  // Makes `perColour` waiting bricks of every colour, as the game warms its
  // pools at set-up, so the frames of play make none.
  void WarmPool(int perColour) {
    for (int type = 0; type < kBrickTypeCount; ++type) {
      for (int i = 0; i < perColour; ++i) Recycle(*makeBrick(type));
    }
  }

  template <class T, class... Args>
  T* AssignBlock(const std::string& name, Args... args) {
    platform::World& world = *platform::World::Current();
    platform::GameObject& object = world.CreateInactiveObject(name + "_" + std::to_string(++m_serial));
    auto& unit = world.AddComponent<T>(object, args...);
    if constexpr (std::is_base_of_v<MatchBlock, T>) world.AddComponent<MatchBlockMovement>(object);
    unit.DoInitialize();
    unit.DoSetup();
    return &unit;
  }

  TestSkill* AssignSkill(int type) {
    if (m_pooling && type >= 0 && static_cast<std::size_t>(type) < m_freeSkills.size()) {
      if (TestSkill* pooled = takeWaiting(m_freeSkills[static_cast<std::size_t>(type)])) return pooled;
    }
    return makeSkill(type);
  }

  // Makes `count` waiting skills of the type, so the frames of play that
  // make special pieces of it build none.
  void WarmSkillPool(int type, int count) {
    for (int i = 0; i < count; ++i) {
      if (TestSkill* skill = makeSkill(type)) RecycleSkill(*skill);
    }
  }

  void RecycleSkill(TestSkill& skill) {
    skill.ResetForPool();
    skill.GetGameObject().SetActive(false);
    m_freeSkills[static_cast<std::size_t>(skill.UnitType())].emplace_back(&skill);
  }

 private:
  template <class T>
  static T* takeWaiting(std::vector<platform::Ref<T>>& free) {
    while (!free.empty()) {
      T* pooled = free.back().Get();
      free.pop_back();
      if (pooled == nullptr) continue;
      pooled->TakeFromPool();
      return pooled;
    }
    return nullptr;
  }
  // Room for every unit made of a kind, so taking them back never grows the
  // list in a frame.
  template <class T>
  static void roomForAll(std::vector<platform::Ref<T>>& free, std::size_t made) {
    if (free.capacity() < made) free.reserve(std::max(made, 2 * free.capacity()));
  }

  TestSkill* makeSkill(int type) {
    platform::World& world = *platform::World::Current();
    platform::GameObject& object =
        world.CreateInactiveObject("Skill" + std::to_string(type) + "_" + std::to_string(++m_serial));
    auto& skill = world.AddComponent<TestSkill>(object, type);
    world.AddComponent<MatchBlockMovement>(object);
    skill.DoInitialize();
    skill.DoSetup();
    if (type >= 0) {
      const auto index = static_cast<std::size_t>(type);
      if (m_freeSkills.size() <= index) m_freeSkills.resize(index + 1);
      if (m_skillsMade.size() <= index) m_skillsMade.resize(index + 1, 0);
      roomForAll(m_freeSkills[index], ++m_skillsMade[index]);
    }
    return &skill;
  }

 public:

  // A build now when there is no delay, else through a pooled job.
  void BuildLater(float delay, const CPoint& point, const std::shared_ptr<CSpawnUnitInfo>& info) {
    if (delay <= 0.0f) {
      Build(point, info, true);
      return;
    }
    IMatchBoard* board = __LOGIC_::Board();
    MatchJobManagerCore* jobs = MatchJobManagerCore::Ext();
    if (board == nullptr || jobs == nullptr) return;
    if (auto job = prepareSpawnUnitJob(delay, board->_At(point), info)) jobs->AddUnstableJob(job);
  }

  // Vanished bricks come back to the builder and are handed out again, as
  // the game's unit pools do, so a warm frame makes no object.
  void SetPooling(bool on) { m_pooling = on; }
  bool Pooling() const { return m_pooling; }
  void Recycle(TestBrick& brick) {
    brick.ResetForPool();
    brick.GetGameObject().SetActive(false);
    m_freeBricks[static_cast<std::size_t>(brick.UnitType())].emplace_back(&brick);
  }

  std::vector<std::string> others;

 protected:
  void initialize() override {
    MatchUnitBuilderCore::initialize();
    m_spawnUnitJobPool.Capacity(kSpawnUnitJobCapacity);
  }

  void initFunctors() override {
    for (std::size_t kind = 0; kind < m_functors.size(); ++kind) {
      m_functors[kind] = [this](const CPoint& point, const std::shared_ptr<CSpawnUnitInfo>& info, bool force) {
        return record(point, info, force);
      };
    }
    m_functors[static_cast<std::size_t>(MatchUnitKind::BRICK)] =
        [this](const CPoint& point, const std::shared_ptr<CSpawnUnitInfo>& info, bool force) {
          return static_cast<MatchGridUnit*>(buildBrick(point, info, force));
        };
    m_functors[static_cast<std::size_t>(MatchUnitKind::SKILL)] =
        [this](const CPoint& point, const std::shared_ptr<CSpawnUnitInfo>& info, bool force) {
          if (dynamic_cast<const CSkillSpawnInfo*>(info.get()) == nullptr) return record(point, info, force);
          return placeBlock(point, info, force, AssignSkill(info->m_unitType));
        };
    m_functors[static_cast<std::size_t>(MatchUnitKind::SINGLE)] =
        [this](const CPoint& point, const std::shared_ptr<CSpawnUnitInfo>& info, bool force) {
          if (dynamic_cast<const CSingleSpawnInfo*>(info.get()) == nullptr) return record(point, info, force);
          return placeBlock(point, info, force, AssignBlock<TestSingle>("Single", info->m_unitType));
        };
    m_functors[static_cast<std::size_t>(MatchUnitKind::FUSION)] =
        [this](const CPoint& point, const std::shared_ptr<CSpawnUnitInfo>& info, bool force) {
          if (dynamic_cast<const CFusionSpawnInfo*>(info.get()) == nullptr) return record(point, info, force);
          return placeBlock(point, info, force, AssignBlock<TestFusion>("Fusion", info->m_unitType));
        };
  }

 private:
  TestBrick* buildBrick(const CPoint& point, const std::shared_ptr<CSpawnUnitInfo>& info, bool force) {
    IMatchBoard* board = __LOGIC_::Board();
    CGrid* cell = board != nullptr ? board->_At(point) : nullptr;
    if (cell == nullptr) return nullptr;
    if (!force && cell->HasUnit(MatchGridFlag::LAYER_PLAYGROUND)) return nullptr;
    TestBrick* brick = AssignBrick(info->m_unitType);
    if (brick == nullptr) return nullptr;
    if (MatchGridUnit* occupant = cell->Item(MatchUnitLayer::PLAYGROUND)) occupant->Vanish();
    board->DisposeUnit(point, brick);
    brick->ResetDeployPos();
    brick->OnDynamicSpawned(info);
    return brick;
  }

  // A kind (or a bare spawn record) the kit does not build: only noted.
  MatchGridUnit* record(const CPoint& point, const std::shared_ptr<CSpawnUnitInfo>& info, bool force) {
    others.push_back(info->ToString() + "@" + point.ToString() + (force ? " forced" : ""));
    return nullptr;
  }

  // Places a block just made on the cell (replacing its block when forced).
  MatchGridUnit* placeBlock(const CPoint& point, const std::shared_ptr<CSpawnUnitInfo>& info, bool force,
                            MatchGridUnit* block) {
    IMatchBoard* board = __LOGIC_::Board();
    CGrid* cell = board != nullptr ? board->_At(point) : nullptr;
    if (block == nullptr) return nullptr;
    if (cell == nullptr || (!force && cell->HasUnit(MatchGridFlag::LAYER_PLAYGROUND))) {
      platform::World::Current()->Destroy(block->GetGameObject());
      return nullptr;
    }
    if (MatchGridUnit* occupant = cell->Item(MatchUnitLayer::PLAYGROUND)) occupant->Vanish();
    board->DisposeUnit(point, block);
    block->ResetDeployPos();
    block->OnDynamicSpawned(info);
    return block;
  }

  TestBrick* makeBrick(int type) {
    platform::World& world = *platform::World::Current();
    platform::GameObject& object =
        world.CreateInactiveObject("Brick" + std::to_string(type) + "_" + std::to_string(++m_serial));
    auto& brick = world.AddComponent<TestBrick>(object, type);
    world.AddComponent<MatchBlockMovement>(object);
    brick.DoInitialize();
    brick.DoSetup();
    roomForAll(m_freeBricks[static_cast<std::size_t>(type)], ++m_made[static_cast<std::size_t>(type)]);
    return &brick;
  }

  int m_serial = 0;
  std::array<std::size_t, kBrickTypeCount> m_made{};
  bool m_pooling = false;
  std::array<std::vector<platform::Ref<TestBrick>>, kBrickTypeCount> m_freeBricks;
  // Skills by type, as the bricks by colour.
  std::vector<std::size_t> m_skillsMade;
  std::vector<std::vector<platform::Ref<TestSkill>>> m_freeSkills;
};

inline void TestSkill::destroySceneObject() {
  auto* builder = dynamic_cast<TestBuilder*>(MatchUnitBuilderCore::Ext());
  if (builder != nullptr && builder->Pooling() && !GetGameObject().IsDestroyed() && UnitType() >= 0) {
    builder->RecycleSkill(*this);
    return;
  }
  MatchSkill::destroySceneObject();
}

// The stage's logic component: the mode beside it, the initial colours with
// the given chances.
class TestLogic final : public MatchLogic {
 public:
  std::optional<std::vector<int>> m_probabilities;

 protected:
  void initialize() override {
    MatchLogicCore::initialize();
    if (m_probabilities) {
      initBrickControl(*m_probabilities);
    } else {
      initBrickControl(nullptr);
    }
  }
  MatchBlock* _spawnDummBlock(const CPoint& /*point*/) override {
    auto* builder = dynamic_cast<TestBuilder*>(MatchUnitBuilderCore::Ext());
    return builder != nullptr ? builder->AssignBlock<TestDummy>("Dummy") : nullptr;
  }
};

// A stored brick: a fixed colour, or a colour chosen among the allowed ones.
inline void TestBrick::destroySceneObject() {
  auto* builder = dynamic_cast<TestBuilder*>(MatchUnitBuilderCore::Ext());
  if (builder != nullptr && builder->Pooling() && !GetGameObject().IsDestroyed() && IsBrickType(UnitType())) {
    builder->Recycle(*this);
    return;
  }
  MatchBrick::destroySceneObject();
}

class TestBrickTemplate final : public MatchUnitTemplateBase {
 public:
  std::uint32_t m_brickFlags = CBrickControl::kAllBricks;
  bool m_random = true;
  int m_brickType = 0;
  bool m_useMainType = false;

 protected:
  platform::Routine co_buildBrick() override {
    if (IBrickControl* ctrl = MatchLogicCore::BrickCTRL()) {
      if (m_useMainType && ctrl->Item(m_brickType)) {
        ctrl->Set(Point, 0, false, m_brickType);
      } else {
        ctrl->Set(Point, m_brickFlags, m_random, m_random ? -1 : m_brickType);
      }
    }
    co_yield platform::WaitNextFrame{};
    co_yield platform::WaitNextFrame{};
    const IBrickControl* ctrl = MatchLogicCore::BrickCTRL();
    const int type = ctrl != nullptr ? ctrl->Item(Point) : -1;
    auto* builder = dynamic_cast<TestBuilder*>(MatchUnitBuilderCore::Ext());
    IMatchBoard* board = __LOGIC_::Board();
    TestBrick* brick = builder != nullptr && type >= 0 ? builder->AssignBrick(type) : nullptr;
    if (brick == nullptr || board == nullptr) {
      _ERR(".co_buildBrick(): Reject, no colour for " + Point.ToString() + "!");
    } else {
      board->DisposeUnit(Point, brick);
      brick->ResetDeployPos();
      brick->OnDynamicSpawned(std::make_shared<CBrickSpawnInfo>(type, SpawnUnitFlag::NONE));
    }
    platform::World::Current()->Destroy(GetGameObject());
  }
  platform::Routine co_buildSkill() override { co_return; }
  platform::Routine co_buildTile() override { co_return; }
  platform::Routine co_buildProp() override { co_return; }
  platform::Routine co_buildSingle() override { co_return; }
  platform::Routine co_buildTower() override { co_return; }
};

// A spawner cell: marks its cell as a pipeline origin and drops a brick of
// a random colour into it whenever nothing stands above it in its pipelines
// and the cell is free.
class TestBlockMaker final : public MatchBlockMakerBase, public IMatchBlockMaker {
 public:
  CPoint m_spawnPoint;
  int m_colours = kBrickTypeCount;

  void ResetLimit() override {}
  int Spawned() const { return m_spawned; }

 protected:
  void enable() override {
    IMatchBoard* board = __LOGIC_::Board();
    m_grid = board != nullptr ? board->_At(m_spawnPoint) : nullptr;
    if (m_grid == nullptr) return;
    __LOGIC_::InStabilization = false;
    m_grid->PipelineOriginON();
    for (int type = 0; type < kBrickTypeCount; ++type) {
      auto& info = m_spawnInfos[static_cast<std::size_t>(type)];
      if (!info) info = std::make_shared<CBrickSpawnInfo>(type, SpawnUnitFlag::DEPLOY);
    }
    m_makeCO = platform::StartRoutine(*this, co_deploy());
  }
  void disable() override {
    if (m_grid == nullptr) return;
    platform::StopRoutine(m_makeCO);
    m_grid->PipelineOriginOFF();
    m_grid = nullptr;
  }

 private:
  bool ready() const { return m_grid->IsEmptyOver() && !m_grid->IsMarked(MatchGridFlag::LAYER_PLAYGROUND); }

  platform::Routine co_deploy() {
    for (;;) {
      while (!ready()) co_yield platform::WaitNextFrame{};
      co_yield platform::WaitNextFrame{};
      if (!__LOGIC_::IsPlaying() || m_grid->IsMarked(MatchGridFlag::LAYER_PLAYGROUND)) continue;
      auto* builder = dynamic_cast<TestBuilder*>(MatchUnitBuilderCore::Ext());
      const int type = platform::Random::Range(0, m_colours);
      TestBrick* brick = builder != nullptr ? builder->AssignBrick(type) : nullptr;
      if (brick == nullptr) co_return;
      brick->GetGameObject().SetWorldPosition(GetGameObject().WorldPosition());
      __LOGIC_::Board()->Marking(m_spawnPoint, brick);
      brick->OnDynamicSpawned(m_spawnInfos[static_cast<std::size_t>(type)]);
      ++m_spawned;
    }
  }

  CGrid* m_grid = nullptr;  // the spawn cell; the board outlives the spawner
  // One description per colour, made when the spawner starts and shared by
  // every brick of that colour (as the game's spawner keeps its
  // descriptions), so a spawn makes none.
  std::array<std::shared_ptr<CBrickSpawnInfo>, kBrickTypeCount> m_spawnInfos;
  platform::RoutineHandle m_makeCO;
  int m_spawned = 0;
};

struct StageOptions {
  std::string boardFile = "boards/plain_9x9.json";
  // Open cells of these rows get a block maker.
  std::vector<int> spawnerRows;
  // Every open cell gets a brick template choosing among all colours.
  bool templates = false;
  std::optional<std::vector<int>> probabilities;
  int makerColours = kBrickTypeCount;
  double fixedDelta = 1.0 / 60.0;
  std::uint64_t seed = 7;
  // Vanished bricks are pooled by the builder (see `TestBuilder::SetPooling`).
  bool poolBricks = false;
};

inline std::filesystem::path ContentFile(const std::string& relative) {
  return std::filesystem::path(POMELO_SOURCE_DIR) / "content" / relative;
}

// One stage in its own runtime.
class CTestStage {
 public:
  explicit CTestStage(const StageOptions& options) : m_options(options), runtime(runtimeOptions(options)) {
    platform::Random::Seed(options.seed);
    RegisterFrameworkTypes();
    OpalApp::__runtimeInitialize();
    OpalAppHelper::__runtimeInitialize();
    __LOGIC_::Purge();
    __LOGIC_::Reset();
    __MODE_::Reset();
    __GOAL_::__Config({});
    MatchBlock::__ResetConfig();
    CCastHelper::Clear();
    CCastHelper::Init();
    build();
  }

  ~CTestStage() {
    __LOGIC_::Purge();
    MatchBlock::__ResetConfig();
    CBoardSpace::ResetCurrent();
  }

  CTestStage(const CTestStage&) = delete;
  CTestStage& operator=(const CTestStage&) = delete;

  // Runs frames until the initial colours are done, then starts play.
  bool Play(int maxFrames = 10) {
    for (int i = 0; i < maxFrames && logic->HasBrickControl(); ++i) runtime.Step(1);
    if (logic->HasBrickControl()) return false;
    // What the game binds for its turn-based modes; the mode starts when its
    // opening view has ended, which here is at once.
    mode->StartModeCallback([this] {
      logic->StartTurnActionControl();
      logic->playMatch();
    });
    logic->PlayLogic();
    mode->StartPlay();
    __LOGIC_::LockUserInput.OFF();
    return true;
  }

  // Frames until the settle scheduler finds the board still for a whole
  // frame; the number of frames, or -1 when it never does.
  int StepUntilSettled(int maxFrames = 2000) {
    bool settled = false;
    __LOGIC_::Stabilizer().Evaluate(MatchStable::LOW_2, [&settled] { settled = true; });
    for (int frame = 1; frame <= maxFrames; ++frame) {
      runtime.Step(1);
      if (settled) return frame;
    }
    __LOGIC_::Stabilizer().Cleanup();
    return -1;
  }

  TestBrick* BuildBrick(const CPoint& point, int type, SpawnUnitFlag flags = SpawnUnitFlag::NONE,
                        CMatchBlockExtInfos extensions = {}) {
    return dynamic_cast<TestBrick*>(
        builder->Build(point, std::make_shared<CBrickSpawnInfo>(type, flags, std::move(extensions)), false));
  }

  TestSkill* BuildSkill(const CPoint& point, int type, SpawnUnitFlag flags = SpawnUnitFlag::NONE, int skipDmgID = -1) {
    return dynamic_cast<TestSkill*>(builder->Build(
        point, std::make_shared<CSkillSpawnInfo>(type, flags, CMatchBlockExtInfos{}, nullptr, skipDmgID), false));
  }

  TestSkill* SkillAt(int row, int col) const {
    CGrid* cell = board->Item(row, col);
    return cell != nullptr ? dynamic_cast<TestSkill*>(cell->Item(MatchUnitLayer::PLAYGROUND)) : nullptr;
  }

  TestBrick* BrickAt(int row, int col) const {
    CGrid* cell = board->Item(row, col);
    return cell != nullptr ? dynamic_cast<TestBrick*>(cell->Item(MatchUnitLayer::PLAYGROUND)) : nullptr;
  }

  std::vector<TestBlockMaker*> makers;
  const StageOptions m_options;
  platform::Runtime runtime;
  platform::World& world = runtime.GetWorld();
  TestLogic* logic = nullptr;
  TestDB* db = nullptr;
  TestBuilder* builder = nullptr;
  TestMode* mode = nullptr;
  MatchJobManager* jobs = nullptr;
  MatchDamageManager* damage = nullptr;
  MatchFrameDriver* driver = nullptr;
  TestPathFinder* pathFinder = nullptr;
  CMatchBoard* board = nullptr;

 private:
  static platform::RuntimeOptions runtimeOptions(const StageOptions& options) {
    platform::RuntimeOptions runtime;
    runtime.fixedDelta = options.fixedDelta;
    runtime.seed = options.seed;
    return runtime;
  }

  void build() {
    std::unique_ptr<CStageBoard> stage = CStageBoardFile::Load(ContentFile(m_options.boardFile));
    if (!stage) {
      OpalLog::Error("[Test] stage board did not load: " + CStageBoardFile::LastError());
      return;
    }
    platform::GameObject& object = world.CreateInactiveObject("Stage");
    logic = &world.AddComponent<TestLogic>(object);
    logic->m_probabilities = m_options.probabilities;
    logic->SetStageBoard(std::move(stage));
    db = &world.AddComponent<TestDB>(object);
    jobs = &world.AddComponent<MatchJobManager>(object);
    damage = &world.AddComponent<MatchDamageManager>(object);
    builder = &world.AddComponent<TestBuilder>(object);
    builder->SetPooling(m_options.poolBricks);
    pathFinder = &world.AddComponent<TestPathFinder>(object);
    mode = &world.AddComponent<TestMode>(object);
    world.SetActive(object, true);
    board = logic->Board();
    driver = &world.AddComponent<MatchFrameDriver>(world.CreateObject("StageController"));
    if (board == nullptr) return;
    // A third of the board's cells a colour: what a busy cascade has dying
    // and falling in again at once.
    if (m_options.poolBricks) builder->WarmPool(board->RowNum() * board->ColNum() / 3);
    if (m_options.templates) placeTemplates();
    for (const int row : m_options.spawnerRows) placeMakers(row);
  }

  void placeTemplates() {
    for (int row = 0; row < board->RowNum(); ++row) {
      for (int col = 0; col < board->ColNum(); ++col) {
        if (board->Item(row, col) == nullptr) continue;
        auto& brick = world.AddComponent<TestBrickTemplate>(world.CreateObject("BrickTemplate"));
        brick.Point = CPoint(row, col);
        brick.Kind = MatchUnitKind::BRICK;
      }
    }
  }

  void placeMakers(int row) {
    for (int col = 0; col < board->ColNum(); ++col) {
      if (board->Item(row, col) == nullptr) continue;
      platform::GameObject& object = world.CreateInactiveObject("BlockMaker");
      object.SetWorldPosition(logic->PointToWorld(CPoint(row - 1, col)));
      auto& maker = world.AddComponent<TestBlockMaker>(object);
      maker.m_spawnPoint = CPoint(row, col);
      maker.m_colours = m_options.makerColours;
      maker.DoInitialize();
      world.SetActive(object, true);
      maker.DoSetup();
      makers.push_back(&maker);
    }
  }
};

}  // namespace stage_kit

/*
 * Stands up a playable match without assets or a window, then lets callers place units and read
 * back what happened. `CUnitsStage` first clears the engine's global state and makes its rule
 * tiles, then wakes one object that carries logic, tables, jobs, damage, builder, mode and tile
 * manager. Units asked for through the stage go to `CUnitsBuilder` as forced builds, which make an
 * object in code or take a pooled tile and put it on the board. `Play` has to succeed before turns
 * are spent through `CTilesMode`, and `StepUntilSettled` then runs the frames. Logic, pools and
 * the rule tile source are process-wide, so two stages must not live at once.
 */
#pragma once
// A small headless stage for the floor tiles and single obstacles: a
// stored board (5 x 5 by default) with the engine's stage services, the
// game's tile manager drawing through rule tiles made in code, a turn mode
// that drives the spreading control, and the game's unit builder building
// the game's tiles and singles (and the engine kit's test bricks and
// skills) as new objects. Shared by the tests and the benchmarks; knows
// nothing of the test framework.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "match/logic/match_game.h"
#include "match/logic/pomelo_unit_builder.h"
#include "match/logic/pomelo_unit_res.h"
#include "match/units/expand_tile_control.h"
#include "match/units/match_rule_tile.h"
#include "match/units/match_singles.h"
#include "match/units/match_tiles.h"
#include "match/units/pomelo_tile_manager.h"
#include "match/units/unit_registration.h"
#include "tests/match_engine/flow/stage_kit.h"

namespace units_kit {

using stage_kit::TestBrick;
using stage_kit::TestSkill;

// Clip names of a single's table: "c<index>", each 0.3 s long.
inline std::string ClipName(int index) { return "c" + std::to_string(index); }

// Clips and skins are numbered to suit the tables filled by `addAnim` and `single`. Three skins
// give "life_1" to "life_3", counted from 1 like lives, while clips count from 0; no skins at all
// gives one named "default".
inline platform::SkeletonData::Ptr MakeSkeletonData(int clipCount, int skinCount) {
  auto data = std::make_shared<platform::SkeletonData>();
  data->SetName("unit");
  data->SetDefaultMix(0.1f);
  for (int skin = 1; skin <= skinCount; ++skin) data->AddSkin("life_" + std::to_string(skin));
  if (skinCount == 0) data->AddSkin("default");
  for (int clip = 0; clip < clipCount; ++clip) data->AddAnimation({ClipName(clip), 0.3f, {}});
  return data;
}

// The turn mode: a swap is a consumed turn; spreading follows the turns.
class CTilesMode final : public MatchModeBase {
 public:
  int Type() const override { return 0; }
  glm::vec3 GoalPosition() const override { return goalPosition; }
  int RemainTurn() const override { return remainTurn; }
  void Play() override { m_isDormant.OFF(); }
  void AddOnBoosterAction(const BoosterListener& listener) override { addOnBoosterActionListener(listener); }
  void RemoveOnBoosterAction(const BoosterListener& listener) override { removeOnBoosterActionListener(listener); }
  void OnBoosterAction(const CMatchBoosterInfo& info) override { notifyOnBoosterAction(info); }
  void OnBrickAction(MatchBrick* /*brick*/) override {}
  // The skill has no effect of its own here: it goes straight to its death with 0.1 as the time,
  // so a skill that is set off still leaves the board.
  void OnSkillAction(MatchSkill* skill) override { skill->SwitchToDie(0.1f); }
  void OnFusionAction(MatchFusion* /*fusion*/) override {}
  void OnProjectileAction(const ProjectileInfo_t& /*info*/, const CPoint& /*point*/) override {}
  void OnAssistBrickBroken(MatchBrokenType /*type*/, const CDamageInfoPtr& /*dmg*/) override {}
  void OnGoal(int goalHash, bool updateView) override { goals.emplace_back(goalHash, updateView); }
  void OnTurnOver(MatchGridUnit* /*unit*/) override {}
  void OnTakeDamageToTile(MatchTile* tile) override {
    // The type is noted before the spreading control hears of the hit, so the list keeps hits on
    // tiles of whatever type, in the order they arrive.
    damagedTiles.push_back(tile->UnitType());
    expand.TakeDamage(static_cast<MatchTileType>(tile->UnitType()));
  }
  void IncGoalTotal(int goalHash) override { ++totals[goalHash]; }
  void DecGoalTotal(int goalHash) override { --totals[goalHash]; }
  void AddChangedGoal(int /*goalHash*/, const GoalListener& /*listener*/) override {}
  void RemoveChangedGoal(int /*goalHash*/, const GoalListener& /*listener*/) override {}
  void SleepIn() override { m_isDormant.ON(); }
  void SleepOut() override { m_isDormant.OFF(); }
  // Every goal gets the same -1 here, whatever its hash, so this mode does no goal counting; what
  // units report can be read from `goals`, `goalViews` and `totals`.
  int GetGoalShortage(int /*goalHash*/) const override { return -1; }
  int GetGoalCount(int /*goalHash*/) const override { return -1; }
  void HideHint() override {}
  void CheckHint() override {}
  void UpdateGoalUI(int goalHash) override { goalViews.push_back(goalHash); }
  void Abort() override {}
  void SelectBooster(int /*kind*/) override {}
  void InvokeBreakCombo(int /*comboType*/) override {}
  void OnUserInput() override {}
  void OnDoubleClickedSkill(MatchBlock* /*block*/) override {}

  // A turn the player spent: spreading is prepared while turns remain, and
  // stops with the last one.
  void ConsumeTurn() {
    // The count drops before the turn is announced, so a listener that asks `RemainTurn` sees the
    // new value. From 2 turns this leaves 1 and spreading is prepared; from 1 it leaves 0 and
    // spreading stops.
    --remainTurn;
    notifyTurn();
    if (remainTurn > 0) {
      expand.Expand();
    } else {
      expand.StopExpand();
    }
  }
  // A retry that adds turns.
  void Retry(int turns) {
    // The turns are added first, then spreading is started again, because `ConsumeTurn` stopped it
    // when the last turn went.
    remainTurn += turns;
    expand.StartExpand();
  }
  void StartPlay() {
    // Dormancy is lifted before the mode starts, and spreading is started last, once the mode is
    // running.
    Play();
    startMode();
    expand.StartExpand();
  }

  CExpandTileControl expand;
  int remainTurn = 20;
  glm::vec3 goalPosition{2.5f, 0.0f, 10.0f};
  std::vector<std::pair<int, bool>> goals;
  std::vector<int> goalViews;
  std::vector<int> damagedTiles;
  // Net count per goal hash: a hash seen for the first time starts at 0, so a decrement without an
  // earlier increment shows as -1.
  std::map<int, int> totals;

 protected:
  bool isClearedGame() override { return false; }
  void showFailUI() override {}
  void calculateResult() override {}
  void showShuffleUI() override {}
};

// The game's builder with the kinds built as new objects in code. With
// `poolTiles` on, tiles come from the game's tile resources instead, as in a
// shipped stage: each type's first build makes its template in code (never
// woken), the type's pool copies it, and a vanished tile goes back there.
class CUnitsBuilder final : public PomeloUnitBuilder {
 public:
  // Counts build requests that reach the functor, not units on the board: a request refused
  // because its cell is taken is counted too.
  int skillsBuilt = 0;
  int tilesBuilt = 0;
  bool poolTiles = false;

 protected:
  void initialize() override {
    // Calls the core's step by name and so passes over `PomeloUnitBuilder`; the spawn job pool's
    // capacity therefore has to be set here.
    MatchUnitBuilderCore::initialize();
    m_spawnUnitJobPool.Capacity(kSpawnUnitJobCapacity);
  }

  // Each functor is stored under its kind's enum value. Outside the pooled path the unit is made
  // first, as an argument of `place`, and only then is the cell tested, so `place` has to dispose
  // of a unit it cannot put down.
  void initFunctors() override {
    using Info = std::shared_ptr<CSpawnUnitInfo>;
    m_functors[static_cast<std::size_t>(MatchUnitKind::BRICK)] = [this](const CPoint& p, const Info& i, bool f) {
      return place(p, i, f, makeBlock<TestBrick>("Brick", i->m_unitType));
    };
    m_functors[static_cast<std::size_t>(MatchUnitKind::SKILL)] = [this](const CPoint& p, const Info& i, bool f) {
      ++skillsBuilt;
      return place(p, i, f, makeBlock<TestSkill>("Skill", i->m_unitType));
    };
    m_functors[static_cast<std::size_t>(MatchUnitKind::SINGLE)] = [this](const CPoint& p, const Info& i, bool f) {
      return place(p, i, f, makeSingle(i->m_unitType));
    };
    m_functors[static_cast<std::size_t>(MatchUnitKind::TILE)] = [this](const CPoint& p, const Info& i, bool f) {
      ++tilesBuilt;
      // Only the pooled path tests the cell before it takes a tile, so a refused request there
      // leaves the pool as it was.
      return poolTiles ? placePooled(p, i, f) : place(p, i, f, makeTile(i->m_unitType));
    };
  }

 private:
  template <class T, class... Args>
  T* makeBlock(const std::string& name, Args... args) {
    platform::World& world = *platform::World::Current();
    // The object starts inactive so that its components are all attached before it can wake. The
    // serial keeps names apart: the first two bricks of a fresh builder are "Brick_1" and
    // "Brick_2".
    platform::GameObject& object = world.CreateInactiveObject(name + "_" + std::to_string(++m_serial));
    auto& unit = world.AddComponent<T>(object, args...);
    world.AddComponent<MatchBlockMovement>(object);
    // The movement component is already on the object when the unit initializes, and setup follows
    // initialization.
    unit.DoInitialize();
    unit.DoSetup();
    return &unit;
  }

  template <class TAnim, class TConfig>
  static TAnim& addAnim(platform::GameObject& object, int clips, int skins) {
    platform::World& world = *platform::World::Current();
    auto& skel = world.AddComponent<platform::SkeletonAnimation>(object);
    // The data has to be in place before `Initialize`, which builds the skeleton's state from it.
    skel.SetSkeletonData(MakeSkeletonData(clips, skins));
    skel.Initialize(false);
    auto& config = world.AddComponent<TConfig>(object);
    // Entry k of the table names clip "c<k>", and the skeleton data was made with the same count,
    // so each name in the table can be found there.
    for (int clip = 0; clip < clips; ++clip) config.m_assets.push_back(ClipName(clip));
    auto& anim = world.AddComponent<TAnim>(object);
    // The controller is only wired to its skeleton and its table here. Callers initialize it
    // themselves, since a pool template has to stay uninitialized.
    anim.SetSkeletonAnim(&skel);
    anim.m_animConfig = &config;
    return anim;
  }

  template <class TSingle, class TAnim, class TConfig>
  MatchSingle* single(const std::string& name, int clips, int skins) {
    platform::World& world = *platform::World::Current();
    platform::GameObject& object = world.CreateInactiveObject(name + "_" + std::to_string(++m_serial));
    // Skin names are added only for a single that changes its look with its life; with 5 skins the
    // table reads "life_1" to "life_5", the very names in the skeleton data. A count of 0 leaves
    // the component out.
    if (skins > 0) {
      auto& data = world.AddComponent<MatchSingleCookieSkinData>(object);
      for (int skin = 1; skin <= skins; ++skin) data.m_skinNames.push_back("life_" + std::to_string(skin));
    }
    auto& anim = addAnim<TAnim, TConfig>(object, clips, skins);
    world.AddComponent<MatchBlockMovement>(object);
    auto& unit = world.AddComponent<TSingle>(object);
    // The controller comes before the unit, so the unit finds a ready animation when its own
    // initialization and setup run.
    anim.DoInitialize();
    unit.DoInitialize();
    unit.DoSetup();
    return &unit;
  }

  MatchSingle* makeSingle(int type) {
    // The table ties each type to its class, controller, config and clip and skin counts; MINI_ASH
    // borrows the controller and config of ASH, and BAT those of NOTE. A value outside the enum
    // falls through to null, which `place` turns into a build that yields nothing.
    switch (static_cast<MatchSingleType>(type)) {
      case MatchSingleType::COOKIE:
        return single<MatchSingleCookie, MatchSingleCookieAnimController, MatchSingleCookieAnimConfig>("Cookie", 36, 5);
      case MatchSingleType::PAPRIKA:
        return singlePaprika();
      case MatchSingleType::ASH:
        return single<MatchSingleAsh, MatchSingleAshAnimController, MatchSingleAshAnimConfig>("Ash", 32, 0);
      case MatchSingleType::MINI_ASH:
        return single<MatchSingleMiniAsh, MatchSingleAshAnimController, MatchSingleAshAnimConfig>("MiniAsh", 32, 0);
      case MatchSingleType::NOTE:
        return single<MatchSingleNote, MatchSingleNoteAnimController, MatchSingleNoteAnimConfig>("Note", 31, 0);
      case MatchSingleType::BAT:
        return single<MatchSingleBat, MatchSingleNoteAnimController, MatchSingleNoteAnimConfig>("Bat", 31, 0);
    }
    return nullptr;
  }

  // Built apart from `single` because its skin names live in a different component type; the order
  // of the steps is the same and must be kept in line with it.
  MatchSingle* singlePaprika() {
    platform::World& world = *platform::World::Current();
    platform::GameObject& object = world.CreateInactiveObject("Paprika_" + std::to_string(++m_serial));
    auto& data = world.AddComponent<MatchSinglePaprikaSkinData>(object);
    data.m_skinNames = {"life_1", "life_2", "life_3"};
    auto& anim = addAnim<MatchSinglePaprikaAnimController, MatchSinglePaprikaAnimConfig>(object, 34, 3);
    world.AddComponent<MatchBlockMovement>(object);
    auto& unit = world.AddComponent<MatchSinglePaprika>(object);
    anim.DoInitialize();
    unit.DoInitialize();
    unit.DoSetup();
    return &unit;
  }

  // A template is left as made: its copies are woken by the spawn core.
  template <class TTile, class TAnim, class TConfig>
  MatchTile* tile(const std::string& name, bool wake, MatchTileType type = MatchTileType::GRASS) {
    platform::World& world = *platform::World::Current();
    platform::GameObject& object = world.CreateInactiveObject(name + "_" + std::to_string(++m_serial));
    // The config itself says how many clips it needs, so a tile's table is filled to its full
    // length.
    auto& anim = addAnim<TAnim, TConfig>(object, TConfig::_COUNT(), 0);
    auto& unit = world.AddComponent<TTile>(object);
    // Only classes with such a field take the type. BUBBLE and BUBBLE_TWO, for instance, share one
    // class and are told apart by this value, so it must be set before the unit initializes.
    if constexpr (requires { unit.m_tileType; }) unit.m_tileType = type;
    if (wake) {
      anim.DoInitialize();
      unit.DoInitialize();
    }
    return &unit;
  }

  // Passing false for `wake` gives a pool template: its parts are attached and wired, but neither
  // the controller nor the unit is initialized.
  MatchTile* makeTile(int type, bool wake = true) {
    using T = MatchTileType;
    switch (static_cast<T>(type)) {
      case T::GRASS:
        return tile<MatchTileGrass, MatchTilePaintAnimController, MatchTilePaintAnimConfig>("Grass", wake);
      case T::HONEY:
        return tile<MatchTileHoney, MatchTileBasicAnimController, MatchTileBasicAnimConfig>("Honey", wake);
      case T::BUBBLE:
      case T::BUBBLE_TWO:
        return tile<MatchTileBubble, MatchTileBasicAnimController, MatchTileBasicAnimConfig>("Bubble", wake,
                                                                                             static_cast<T>(type));
      case T::SUPER_BUBBLE:
      case T::SUPER_BUBBLE_TWO:
        return tile<MatchTileSuperBubble, MatchTileSuperAnimController, MatchTileSuperAnimConfig>(
            "SuperBubble", wake, static_cast<T>(type));
      case T::COVER:
        return tile<MatchTileCover, MatchTileBasicAnimController, MatchTileBasicAnimConfig>("Cover", wake);
      case T::SUPER_COVER:
        return tile<MatchTileSuperCover, MatchTileSuperAnimController, MatchTileSuperAnimConfig>("SuperCover", wake);
    }
    return nullptr;
  }

  // The game's tile build: the cell tested first, then a tile from the
  // type's pool.
  MatchGridUnit* placePooled(const CPoint& point, const std::shared_ptr<CSpawnUnitInfo>& info, bool force) {
    IMatchBoard* board = __LOGIC_::Board();
    CGrid* cell = board != nullptr ? board->Area(point.m_row, point.m_col) : nullptr;
    // The layer is read from the request, as no unit exists yet. `force` overrides an occupant but
    // not a missing cell: a point outside the window or without a cell is refused either way.
    if (cell == nullptr || (!force && cell->Item(info->m_unitLayer) != nullptr)) return nullptr;
    CPomeloTileResControl& tiles = PomeloUnitRes::Tile();
    // A reference into the map, so that the template assigned below is remembered and later builds
    // of the type find it for `giveSkeletonData`.
    platform::Ref<MatchTile>& prefab = m_tileTemplates[info->m_unitType];
    // The first HONEY build finds no pool, makes an unwoken template and registers it; the second
    // finds the pool and skips this. For an unknown type nothing is registered and the request
    // ends at the null test below.
    if (tiles.Pool(info->m_unitType) == nullptr) {
      prefab = makeTile(info->m_unitType, false);
      if (prefab.Get() != nullptr) tiles.__PoolTemplate(info->m_unitType, prefab.Get());
    }
    MatchTile* unit = tiles.AssignTile(info->m_unitType);
    if (unit == nullptr) return nullptr;
    // Has to come before the tile is placed and told of its spawn, so that it has a skeleton to
    // animate by then.
    if (const MatchTile* from = prefab.Get()) giveSkeletonData(*unit, *from);
    // The old occupant leaves first, because the cell holds one unit per layer and the new tile is
    // about to take that place.
    if (MatchGridUnit* occupant = cell->Item(info->m_unitLayer)) occupant->Vanish();
    board->DisposeUnit(point, unit);
    unit->ResetDeployPos();
    unit->OnDynamicSpawned(info);
    return unit;
  }

  MatchGridUnit* place(const CPoint& point, const std::shared_ptr<CSpawnUnitInfo>& info, bool force, MatchGridUnit* unit) {
    IMatchBoard* board = __LOGIC_::Board();
    CGrid* cell = board != nullptr ? board->Area(point.m_row, point.m_col) : nullptr;
    // A kind or type that could not be made ends here, before its layer is asked for.
    if (unit == nullptr) return nullptr;
    // The unit was made before this test, so on refusal its object is destroyed here; otherwise it
    // would stay in the world without a cell. An unforced build on a taken layer ends this way.
    if (cell == nullptr || (!force && cell->Item(unit->UnitLayer()) != nullptr)) {
      platform::World::Current()->Destroy(unit->GetGameObject());
      return nullptr;
    }
    if (MatchGridUnit* occupant = cell->Item(unit->UnitLayer())) occupant->Vanish();
    // Placement comes first, since the deploy position depends on the unit's cell, and the spawn
    // data is applied last, to a unit that already stands on the board.
    board->DisposeUnit(point, unit);
    unit->ResetDeployPos();
    unit->OnDynamicSpawned(info);
    return unit;
  }

  // A skeleton copy carries only data its template read from an address,
  // and a template made here names none: a copy that has not played yet
  // gets its template's data, and its player starts over on it. A pooled
  // copy keeps it.
  static void giveSkeletonData(MatchTile& copy, const MatchTile& prefab) {
    auto* anim = copy.GetGameObject().GetComponent<MatchTileAnimControllerBase>();
    platform::SkeletonAnimation* skel = anim != nullptr ? anim->SkelAnim() : nullptr;
    // A tile that comes back from the pool still has a valid skeleton and is left alone; only a
    // copy on its first use goes on.
    if (skel == nullptr || skel->IsValid()) return;
    const auto* from = prefab.GetGameObject().GetComponent<platform::SkeletonAnimation>();
    if (from == nullptr) return;
    skel->SetSkeletonData(from->GetSkeletonData());
    skel->Initialize(false);
    // The player was set up against a skeleton without data, so it is initialized again now that
    // there is something to play.
    if (CMatchAnimPlayerCore* player = anim->AnimPlayer()) player->Initialize(*anim);
  }

  int m_serial = 0;
  // Templates by unit type. The map is empty for a new builder, in step with the pools, which the
  // stage purges before it builds.
  std::map<int, platform::Ref<MatchTile>> m_tileTemplates;
};

struct Options {
  std::string boardFile = "boards/plain_5x5.json";
  // Seeds both the runtime and the global random source, so runs with equal options draw the same
  // numbers.
  std::uint64_t seed = 7;
  // Tiles from the game's pools (see `CUnitsBuilder`).
  bool poolTiles = false;
  // Rule tiles per tile type (entry k for k + 1 lives); a type left out
  // has none.
  std::map<int, int> skins{{0, 1}, {1, 1}, {2, 1}, {3, 3}, {4, 1}, {5, 3}, {6, 1}, {7, 3}};
};

class CUnitsStage {
 public:
  // Options and runtime are ready before the body runs, because the rule tiles are created in the
  // runtime's world. The body clears what an earlier stage may have left in the globals before it
  // builds anything new.
  explicit CUnitsStage(const Options& options = {}) : m_options(options), runtime(runtimeOptions(options)) {
    platform::Random::Seed(options.seed);
    RegisterFrameworkTypes();
    // A pool copies its template by the types' content names.
    if (options.poolTiles) RegisterMatchTileTypes();
    OpalApp::__runtimeInitialize();
    OpalAppHelper::__runtimeInitialize();
    // Purging and resetting must come before `build`, whose components go on to register with this
    // same global state.
    __LOGIC_::Purge();
    __LOGIC_::Reset();
    __MODE_::Reset();
    __GOAL_::__Config({{false, false, false, false}, std::vector<bool>(7, false), std::vector<bool>(16, false),
                       std::vector<bool>(8, false), std::vector<bool>(12, false), std::vector<bool>(6, false),
                       std::vector<bool>(2, false), std::vector<bool>(11, false)});
    MatchBlock::__ResetConfig();
    CCastHelper::Clear();
    CCastHelper::Init();
    PomeloUnitRes::__Purge();
    MatchGame::__Reset();
    // Rule tiles and their source are ready before `build` wakes the tile manager, which draws
    // with them.
    makeRuleTiles();
    // The lambda keeps `this` and hands out addresses inside `ruleTiles`, so the map must not
    // change after construction and the source must be withdrawn before the stage dies. A type
    // without rule tiles gets null.
    PomeloTileManager::__SetRuleTileSource([this](int type) -> const CMatchTilemapControl::RuleTiles* {
      const auto it = ruleTiles.find(type);
      return it != ruleTiles.end() ? &it->second : nullptr;
    });
    build();
  }

  ~CUnitsStage() {
    // The destructor's body runs while the runtime and its world still exist, so the globals let
    // go of their objects before those are destroyed.
    PomeloTileManager::__SetRuleTileSource(nullptr);
    __LOGIC_::Purge();
    MatchBlock::__ResetConfig();
    CBoardSpace::ResetCurrent();
    PomeloUnitRes::__Purge();
  }

  // Copying is ruled out because the installed source points at this very object, and `world` is a
  // reference into its own runtime.
  CUnitsStage(const CUnitsStage&) = delete;
  CUnitsStage& operator=(const CUnitsStage&) = delete;

  // Frames until the tile map draws, then play starts.
  bool Play(int maxFrames = 10) {
    // Two conditions must both hold: the logic has given up brick control and the tile map is
    // valid. The loop may also end because the frames ran out, which is why the same test follows
    // it.
    for (int i = 0; i < maxFrames && (logic->HasBrickControl() || !tiles->TilemapCtrl().IsValid()); ++i) runtime.Step(1);
    if (logic->HasBrickControl() || !tiles->TilemapCtrl().IsValid()) return false;
    // Registered before `StartPlay`, since the mode start it waits for is set off there.
    mode->StartModeCallback([this] {
      logic->StartTurnActionControl();
      logic->playMatch();
    });
    logic->PlayLogic();
    mode->StartPlay();
    __LOGIC_::LockUserInput.OFF();
    return true;
  }

  int StepUntilSettled(int maxFrames = 2000) {
    bool settled = false;
    // Waits for the board to be stable down to LOW_2. The result is the number of frames stepped,
    // from 1 up, or -1 when the limit is reached first.
    __LOGIC_::Stabilizer().Evaluate(MatchStable::LOW_2, [&settled] { settled = true; });
    for (int frame = 1; frame <= maxFrames; ++frame) {
      runtime.Step(1);
      if (settled) return frame;
    }
    // The pending evaluation holds a reference to the local `settled`, so it has to be dropped
    // before this function returns.
    __LOGIC_::Stabilizer().Cleanup();
    return -1;
  }

  // Fills the board row by row from a picture: a digit is a brick of that
  // colour, '.' leaves the cell empty.
  void Fill(const std::vector<std::string>& rows) {
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
      for (int col = 0; col < static_cast<int>(rows[row].size()); ++col) {
        const char c = rows[row][static_cast<std::size_t>(col)];
        // Rows {"01.", "2"} put colours 0 and 1 at the start of row 0 and colour 2 at row 1,
        // column 0. Characters outside 0 to 6 are passed over, and a unit already in such a cell
        // stays.
        if (c >= '0' && c <= '6') Brick({row, col}, c - '0');
      }
    }
  }

  TestBrick* Brick(const CPoint& at, int type, CMatchBlockExtInfos extensions = {}) {
    // The build is forced, so a brick already in the cell gives way. A build that yields nothing
    // comes back as null through the cast.
    return dynamic_cast<TestBrick*>(
        builder->Build(at, std::make_shared<CBrickSpawnInfo>(type, SpawnUnitFlag::NONE, std::move(extensions)), true));
  }
  TestSkill* Skill(const CPoint& at, int type = 0) {
    return dynamic_cast<TestSkill*>(builder->Build(at, std::make_shared<CSkillSpawnInfo>(type, SpawnUnitFlag::NONE), true));
  }
  template <class T = MatchSingle>
  T* Single(const CPoint& at, MatchSingleType type, int life = 1, CMatchBlockExtInfos extensions = {}) {
    // Null can also mean that the single was built but is not a `T`; it then stands on the board
    // all the same.
    return dynamic_cast<T*>(builder->Build(
        at, std::make_shared<CSingleSpawnInfo>(static_cast<int>(type), SpawnUnitFlag::NONE, life, std::move(extensions)),
        true));
  }
  template <class T = MatchTile>
  T* Tile(const CPoint& at, MatchTileType type, int life = 1, int maxHP = 0,
          TileSpawnOriginType origin = TileSpawnOriginType::NATIVE) {
    // The layer follows from the type, so a caller cannot ask for a mismatched pair. A `maxHP` of
    // 0 means full health: life 2 gives 2 of 2, while life 1 with `maxHP` 3 gives a tile already
    // down to 1 of 3.
    const MatchUnitLayer layer = CTileHelper::ToLayer(type);
    return dynamic_cast<T*>(builder->Build(
        at, std::make_shared<CTileSpawnInfo>(layer, static_cast<int>(type), SpawnUnitFlag::NONE,
                                             maxHP > 0 ? maxHP : life, life, origin),
        true));
  }
  template <class T = MatchTile>
  T* TileAt(const CPoint& at, MatchUnitLayer layer) const {
    // Looks through `Item`, which also knows cells outside the play window.
    CGrid* cell = board->Item(at);
    return cell != nullptr ? dynamic_cast<T*>(cell->Item(layer)) : nullptr;
  }
  template <class T = MatchGridUnit>
  T* At(const CPoint& at) const {
    CGrid* cell = board->Item(at);
    return cell != nullptr ? dynamic_cast<T*>(cell->Item(MatchUnitLayer::PLAYGROUND)) : nullptr;
  }
  CGrid* Cell(const CPoint& at) const { return board->Item(at); }

  // A skill's hit on a cell, as the damage manager delivers it.
  CDamageInfoPtr Hit(const CPoint& at, MatchDamageType type = MatchDamageType::HIT) {
    CDamageInfoPtr dmg = MatchDMG::GEN().Generate(type);
    CGridControl::Hit(board->Item(at), dmg);
    return dmg;
  }
  // The hit announced first, then delivered.
  CDamageInfoPtr PredictThenHit(const CPoint& at, CDamageInfoPtr dmg) {
    // One damage object goes through both calls, so the delivered hit is the one that was
    // announced.
    CGridControl::PredictHit(board->Item(at), dmg);
    CGridControl::Hit(board->Item(at), dmg);
    return dmg;
  }
  // The tile name drawn at a board point on a layer's tilemap.
  std::string Drawn(const CPoint& at, MatchUnitLayer layer) const {
    platform::Tilemap* map = tiles->Tilemap(layer);
    // Board points and tilemap cells are different coordinates, hence the conversion. A layer
    // without a tilemap gives an empty string, the same as no tile name.
    return map != nullptr ? map->GetTile(tiles->TilemapCtrl().CellOf(at, *map)) : std::string();
  }
  int LiveTiles(MatchTileType type) const {
    return db->TileTable()[static_cast<std::size_t>(type)].Count();
  }

  // Declaration order matters from here on: the runtime is built from the options, and `world`
  // binds to the runtime.
  const Options m_options;
  platform::Runtime runtime;
  platform::World& world = runtime.GetWorld();
  // These pointers are borrowed from the world, which owns the components. They are filled in by
  // `build` and stay null when the board file does not load.
  stage_kit::TestLogic* logic = nullptr;
  stage_kit::TestDB* db = nullptr;
  CUnitsBuilder* builder = nullptr;
  CTilesMode* mode = nullptr;
  PomeloTileManager* tiles = nullptr;
  MatchJobManager* jobs = nullptr;
  MatchDamageManager* damage = nullptr;
  CMatchBoard* board = nullptr;
  std::map<int, CMatchTilemapControl::RuleTiles> ruleTiles;
  std::map<int, std::vector<MatchRuleTile*>> ruleTileObjects;

 private:
  static platform::RuntimeOptions runtimeOptions(const Options& options) {
    platform::RuntimeOptions runtime;
    runtime.seed = options.seed;
    return runtime;
  }

  void makeRuleTiles() {
    for (const auto& [type, count] : m_options.skins) {
      for (int life = 1; life <= count; ++life) {
        platform::GameObject& object = world.CreateObject("tile_" + std::to_string(type) + "_" + std::to_string(life));
        auto& tile = world.AddComponent<MatchRuleTile>(object);
        // Object and sprite share one name that tells type and life: type 3 at life 2 is
        // "tile_3_2" and sits at index 1 of its list.
        tile.m_DefaultSprite = object.Name();
        ruleTiles[type].push_back(&tile);
        ruleTileObjects[type].push_back(&tile);
      }
    }
  }

  void build() {
    std::unique_ptr<CStageBoard> stage = CStageBoardFile::Load(stage_kit::ContentFile(m_options.boardFile));
    if (!stage) {
      OpalLog::Error("[Test] stage board did not load: " + CStageBoardFile::LastError());
      return;
    }
    // The tagged grid object is created before the stage wakes, so it can be found by its tag from
    // the first moment.
    platform::GameObject& grid = world.CreateObject("MatchGrid");
    grid.SetTag(MatchTileMap::kMatchGridTag);
    // Kept inactive until every component is added and the board handed over, so that none of them
    // wakes to a half-built stage.
    platform::GameObject& object = world.CreateInactiveObject("Stage");
    logic = &world.AddComponent<stage_kit::TestLogic>(object);
    logic->SetStageBoard(std::move(stage));
    db = &world.AddComponent<stage_kit::TestDB>(object);
    jobs = &world.AddComponent<MatchJobManager>(object);
    damage = &world.AddComponent<MatchDamageManager>(object);
    builder = &world.AddComponent<CUnitsBuilder>(object);
    builder->poolTiles = m_options.poolTiles;
    world.AddComponent<stage_kit::TestPathFinder>(object);
    mode = &world.AddComponent<CTilesMode>(object);
    tiles = &world.AddComponent<PomeloTileManager>(object);
    world.SetActive(object, true);
    // Read only after activation, when the logic has taken up its stored stage.
    board = logic->Board();
    world.AddComponent<MatchFrameDriver>(world.CreateObject("StageController"));
  }
};

}  // namespace units_kit

/*
 * Builds test tiles and props on a stage's board and records what the engine asks of them. Each
 * builder makes an inactive object, adds the skeleton and its animation controller, then the unit
 * itself, places it on its cell and spawns it, in that order, because each step relies on the one
 * before. Draw counts, played clips, join counts and hook names are kept in public fields for the
 * tests to read. The built objects belong to the stage's world, so the returned pointers must not
 * outlive it.
 */
#pragma once
// The game's board units in their least form, for the tile, prop and
// barrier tests: a floor tile with its animation and the tile manager that
// draws it, built onto a stage's board as the game's builder would.
#include <memory>
#include <string>
#include <vector>

#include "match_engine/board/match_tile.h"
#include "match_engine/flow/features/match_prop.h"
#include "match_engine/flow/features/unit_anim.h"
#include "stage_kit.h"

namespace unit_kit {

class TestTileMap final : public MatchTileMap {
 public:
  // The name carries type and remaining lives, so a tile of type 3 with 2 lives is drawn as
  // "floor_3_2" and a redraw after a hit gives a different name.
  static std::string TileName(const MatchTile& tile) {
    return "floor_" + std::to_string(tile.UnitType()) + "_" + std::to_string(tile.Life());
  }
  // The column goes first here, while `CPoint` takes the row first; swapping them would mirror the
  // board.
  static platform::TileCell CellOf(const MatchTile& tile) { return {tile.Point().m_col, tile.Point().m_row}; }

  void AddTile(MatchTile& tile) override {
    // Counted before the map is looked up, so a request for a layer without a tilemap still shows
    // in the number. `RemoveTile()` counts in the same way.
    ++draws;
    if (platform::Tilemap* map = Tilemap(static_cast<MatchUnitLayer>(tile.UnitLayer()))) {
      map->SetTile(CellOf(tile), TileName(tile));
    }
  }
  void RemoveTile(MatchTile& tile) override {
    ++erases;
    if (platform::Tilemap* map = Tilemap(static_cast<MatchUnitLayer>(tile.UnitLayer()))) map->EraseTile(CellOf(tile));
  }

  int draws = 0;
  int erases = 0;
};

class TileAnimPlayer final : public CMatchAnimPlayer<MatchTileAnimLayer> {
 protected:
  void onFXSound(int /*soundID*/) override {}
  void onFX(int /*fxID*/) override {}
};

// The floor tile's presentation over its skeleton ("spawn", "damage", "die").
class TestTileAnim final : public MatchAnimController<MatchTileAnimLayer>, public IMatchTileAnimController {
 public:
  float DieDuration() const override { return m_dieDuration; }
  void PlaySpawn() override { play("spawn"); }
  void PlayDie() override { play("die"); }
  void DecreaseHP() override { play("damage"); }

  // How long the tile is told its death takes. It is not read from the "die" clip, so a test may
  // change it freely.
  float m_dieDuration = 0.4f;
  std::vector<std::string> plays;

 protected:
  std::unique_ptr<CMatchAnimPlayerCore> instanceAnimPlayer() override { return std::make_unique<TileAnimPlayer>(); }

 private:
  // The clip is noted even when there is no player, so `plays` tells what was asked for and not
  // what was shown.
  void play(const char* clip) {
    plays.emplace_back(clip);
    if (m_animPlayer) m_animPlayer->Play(static_cast<int>(MatchTileAnimLayer::DEFAULT), clip);
  }
};

// A floor tile of type 3: every hit that reaches it takes a life.
class TestTile final : public MatchTile {
 public:
  int UnitType() const override { return 3; }
  // A tile already dead answers 1 and loses nothing; a hit that takes a life answers 0. The damage
  // record is ignored, so one hit costs one life whatever its kind.
  int TakeDamage(const CDamageInfoPtr& /*dmg*/) override {
    if (IsDied()) return 1;
    decHP();
    return 0;
  }

  int joins = 0;
  int leaves = 0;

 protected:
  // Looked up at each call; a tile built with `animated` false has no such component on its
  // object.
  IMatchTileAnimController* tileAnimCtrl() const override { return GetGameObject().GetComponent<TestTileAnim>(); }
  void joinAvailableTile() override { ++joins; }
  void leaveAvailableTile() override { ++leaves; }
};

// The board root and its tile map.
inline TestTileMap& AddTileMap(stage_kit::CTestStage& stage) {
  platform::GameObject& grid = stage.world.CreateObject("MatchGrid");
  grid.SetTag(MatchTileMap::kMatchGridTag);
  // A behaviour singleton rides on the stage's object.
  return stage.world.AddComponent<TestTileMap>(stage.logic->GetGameObject());
}

// A tile as the game's builder makes it: an inactive object with its
// skeleton, placed on the cell, then spawned (which activates it).
inline TestTile* BuildTile(stage_kit::CTestStage& stage, const CPoint& point, int life, bool animated = true,
                           TileSpawnOriginType origin = TileSpawnOriginType::NATIVE) {
  platform::World& world = stage.world;
  platform::GameObject& object = world.CreateInactiveObject("Tile");
  // Without animation the tile gets neither skeleton nor controller, which exercises the paths
  // that have to do without them.
  if (animated) {
    auto& skel = world.AddComponent<platform::SkeletonAnimation>(object);
    skel.SetSkeletonData(platform::SkeletonData::Load(stage_kit::ContentFile("match/anim/floor_tile.json")));
    skel.Initialize(false);
    auto& anim = world.AddComponent<TestTileAnim>(object);
    anim.SetSkeletonAnim(&skel);
    anim.DoInitialize();
  }
  auto& tile = world.AddComponent<TestTile>(object);
  tile.DoInitialize();
  // Placing comes before spawning: the spawn activates the tile, and drawing it reads its point.
  stage.board->DisposeUnit(point, &tile);
  // The type 3 repeats what `TestTile::UnitType()` answers; change both together. The same `life`
  // fills both life arguments.
  tile.OnDynamicSpawned(
      std::make_shared<CTileSpawnInfo>(MatchUnitLayer::UNDERGROUND, 3, SpawnUnitFlag::NONE, life, life, origin));
  return &tile;
}

// ---- props -------------------------------------------------------------------------

enum class PropClip { SPAWN, GESTURE, BREAK, ENABLE, DISABLE, DAMAGE_1, DAMAGE_2, DAMAGE_3, DAMAGE_4 };
// The value is the lives less one, matching the position of the names in `m_skinNames`.
enum class PropSkin { LIFE_1, LIFE_2, LIFE_3, LIFE_4, LIFE_5 };

class PropAnimPlayer final : public CMatchAnimPlayer<MatchAnimLayer> {
 protected:
  void onFXSound(int /*soundID*/) override {}
  void onFX(int /*fxID*/) override {}
};

// The box prop's presentation over "match/anim/prop_box.json".
class TestPropAnim final : public MatchPropAnimController<PropClip, PropSkin> {
 protected:
  std::unique_ptr<CMatchAnimPlayerCore> instanceAnimPlayer() override { return std::make_unique<PropAnimPlayer>(); }
  const MatchAnimConfig<PropClip>* _CFG() const override {
    return GetGameObject().GetComponent<MatchAnimConfig<PropClip>>();
  }
  int _SPAWN_ANIM() const override { return static_cast<int>(PropClip::SPAWN); }
  int _GESTURE_ANIM() const override { return static_cast<int>(PropClip::GESTURE); }
  int _BREAK_ANIM() const override { return static_cast<int>(PropClip::BREAK); }
  int _ENABLE_ANIM() const override { return static_cast<int>(PropClip::ENABLE); }
  int _DISABLE_ANIM() const override { return static_cast<int>(PropClip::DISABLE); }
  // First and last of an inclusive run of damage clips, so the enum members between them must stay
  // in order.
  int _DAMAGE_BEGIN() const override { return static_cast<int>(PropClip::DAMAGE_1); }
  int _DAMAGE_END() const override { return static_cast<int>(PropClip::DAMAGE_4); }
};

// A prop of type 1 with the hit rules it is given; a 2x2 one covers the
// cells right of and below its own with fake props and listens around the
// whole footprint; it releases the brick its spawn record holds.
class TestProp final : public MatchPropBase {
 public:
  int UnitType() const override { return 1; }
  int GoalHash() const override { return CGoalHashHelper::ToGoalHash(MatchGoalKind::PROP, UnitType()); }
  MatchPropHitFlag HitFlags() const override { return m_hitFlags; }

  // Read through `HitFlags()`. `BuildProp()` replaces this default with the caller's rules before
  // the prop is initialized.
  MatchPropHitFlag m_hitFlags = MatchPropHitFlag::ALL_HIT_MASK;
  bool m_big = false;
  std::vector<std::string> hooks;

 protected:
  // The prop's own cell is the upper left one of the four. At row 2, column 3 the fakes go to
  // (2,4), (3,3) and (3,4). A cell for which no fake is built is skipped.
  void postMarking() override {
    if (!m_big) return;
    const CPoint p = Point();
    for (const CPoint& cell :
         {CPoint(p.m_row, p.m_col + 1), CPoint(p.m_row + 1, p.m_col), CPoint(p.m_row + 1, p.m_col + 1)}) {
      if (MatchFakeProp* fake = buildFakeProp(cell)) m_fakeProps.emplace_back(fake);
    }
  }
  void addIndirectEvent() override {
    if (!m_big) {
      MatchPropBase::addIndirectEvent();
      return;
    }
    IMatchBoard* board = __LOGIC_::Board();
    const int r = Point().m_row;
    const int c = Point().m_col;
    // Listens to the two cells along each side, eight in all, each on the edge that faces the
    // prop. For a prop at (2,3) these are (2,2) and (3,2) on their right, (2,5) and (3,5) on their
    // left, (1,3) and (1,4) below, (4,3) and (4,4) above. The diagonal corners are left out.
    for (int i = 0; i < 2; ++i) {
      addIndirectListener(board->Area(r + i, c - 1), MatchMilepost::RIGHT);
      addIndirectListener(board->Area(r + i, c + 2), MatchMilepost::LEFT);
      addIndirectListener(board->Area(r - 1, c + i), MatchMilepost::DOWN);
      addIndirectListener(board->Area(r + 2, c + i), MatchMilepost::UP);
    }
  }
  void procDynamicSpawned(const CPropSpawnInfo& info) override {
    // Other kinds of spawn record fail the cast and leave `m_release` empty, so such a prop
    // releases nothing.
    if (const auto* box = dynamic_cast<const CPropBrickGBSpawnInfo*>(&info)) m_release = box->m_brickSpawnInfo;
  }
  // This hook and the two below note their names in the order they are called, which lets a test
  // check the sequence from hit to death.
  void procTakeDamage(const CDamageInfoPtr& /*dmg*/) override { hooks.emplace_back("procTakeDamage"); }
  void death_in() override { hooks.emplace_back("death_in"); }
  void procDeath(const CPoint& /*point*/) override { hooks.emplace_back("procDeath"); }
  void createSpawnUnit(const CPoint& point) override {
    // Two conditions end this quietly: no brick to release, or no unit builder present on the
    // stage.
    if (!m_release) return;
    if (MatchUnitBuilderCore* builder = MatchUnitBuilderCore::Ext()) builder->Build(point, m_release, true);
  }

 private:
  // Shared with the spawn record, so the brick's description lives on even if that record is
  // dropped before the prop breaks.
  std::shared_ptr<CSpawnUnitInfo> m_release;
};

inline TestProp* BuildProp(stage_kit::CTestStage& stage, const CPoint& point, std::shared_ptr<CPropSpawnInfo> info,
                           MatchPropHitFlag hitFlags, bool big = false) {
  platform::World& world = stage.world;
  platform::GameObject& object = world.CreateInactiveObject(big ? "BigProp" : "Prop");
  auto& skel = world.AddComponent<platform::SkeletonAnimation>(object);
  skel.SetSkeletonData(platform::SkeletonData::Load(stage_kit::ContentFile("match/anim/prop_box.json")));
  skel.Initialize(false);
  world.AddComponent<MatchAnimConfig<PropClip>>(object).m_assets = {
      "spawn", "gesture", "break", "enable", "disable", "damage_1", "damage_2", "damage_3", "damage_4"};
  world.AddComponent<MatchSkinData<PropSkin>>(object).m_skinNames = {"life_1", "life_2", "life_3", "life_4", "life_5"};
  auto& anim = world.AddComponent<TestPropAnim>(object);
  anim.SetSkeletonAnim(&skel);
  anim.DoInitialize();
  auto& prop = world.AddComponent<TestProp>(object);
  // The rules and the size are set ahead of initializing, placing and spawning, since the marking
  // and listening hooks read `m_big`; set later, a big prop would take up a single cell.
  prop.m_hitFlags = hitFlags;
  prop.m_big = big;
  prop.DoInitialize();
  stage.board->DisposeUnit(point, &prop);
  prop.OnDynamicSpawned(info);
  return &prop;
}

}  // namespace unit_kit

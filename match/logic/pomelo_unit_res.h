#pragma once
// The stage's store of unit templates: one resource control per unit
// family. Set-up code registers the types a stage needs; each control loads
// their templates through its own load batch in loading passes (one pass at
// a time per control); play waits until no pass runs (`IsReady`). During
// play a control hands out instances (from a pool, or fresh copies) and
// takes them back. `__Cleanup` ends a stage: every control but the bricks'
// returns to its fresh state, and the bricks' keeps its templates, pools and
// waiting bricks for the next stage of the same runtime (see `EndStage`).
// `__Purge` returns every control to its fresh state.
//
// Every slot is guarded: a type registered twice loads once. A
// registration after a pass has ended starts a new pass; the pools it makes
// go under a new agent object. The typed families keep the pools made
// before and make pools only for the types new to them (the earlier agent
// stays in the scene with what waits in it); the extension family makes
// all its pools again. A type outside its family, or a slot that is not
// registered or not loaded, is logged and answers none.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/resources/opal_async_resource_disposer.h"
#include "framework/app/resources/opal_object_pool.h"
#include "match/logic/goal_projectile.h"
#include "match/logic/match_config.h"
#include "match/logic/pomelo_fx_controller.h"
#include "match_engine/board/match_tile.h"
#include "match_engine/flow/block/match_brick.h"
#include "match_engine/flow/block/match_fusion.h"
#include "match_engine/flow/block/match_single.h"
#include "match_engine/flow/block/match_skill.h"
#include "match_engine/flow/features/match_point_unit.h"
#include "match_engine/flow/features/match_prop.h"
#include "match_engine/flow/features/match_tower.h"
#include "platform/routine/routine.h"
#include "platform/world/tilemap.h"

namespace platform {
class Runtime;
}

// What a loading pass, the readiness and the clean-up share.
class CPomeloResControlBase {
 public:
  explicit CPomeloResControlBase(std::string family, bool waitFrame) : m_family(std::move(family)), m_waitFrame(waitFrame) {}
  virtual ~CPomeloResControlBase() = default;
  CPomeloResControlBase(const CPomeloResControlBase&) = delete;
  CPomeloResControlBase& operator=(const CPomeloResControlBase&) = delete;

  bool IsReady() const { return !m_passRunning; }
  const std::string& Family() const { return m_family; }
  // Stops a running pass, disposes every handle and forgets every table.
  void Cleanup();
  // The stage's end: a control that keeps nothing for the next stage
  // cleans up.
  virtual void EndStage() { Cleanup(); }
  // Loads of this control that ended without their template.
  int FailedLoads() const { return m_failedLoads; }

 protected:
  void beginPass();
  // After the batch: make a new pool for every loaded slot.
  virtual void onPassEnded() = 0;
  virtual void forget() = 0;
  // A logged refusal; answers none.
  std::nullptr_t reject(const std::string& operation, int type, const char* why) const;
  platform::GameObject* agent();
  // A guarded single template of the match config: loaded at its first
  // registration only.
  template <class T>
  void loadOnce(std::shared_ptr<COpalPrefabT<T>>& slot, platform::AssetReference MatchConfig::*ref,
                const char* operation);

  std::string m_family;
  // The hidden object that owns the control's pools.
  std::string m_agentName = "_Pool" + m_family + "Agent";
  // The agent survives scene loads (it lives in the persistent scene), so
  // what waits in its pools outlives the stage scene.
  bool m_persistentAgent = false;
  bool m_waitFrame;
  // Renewed at clean-up: loads dropped there never report back, and the
  // next stage's passes must not wait on them.
  std::unique_ptr<CAsyncResourceDisposer> m_resDisposer = std::make_unique<CAsyncResourceDisposer>();
  platform::RoutineHandle m_initCo;
  bool m_passRunning = false;
  int m_failedLoads = 0;
  platform::Ref<platform::GameObject> m_agent;

 private:
  platform::Routine co_pass();
};

enum class PomeloPoolRule : std::uint8_t { ON_REQUEST, ALWAYS, NEVER };

// One family of typed templates: `TComp` is the unit's component on the
// template; `Count` slots indexed by the family's type.
template <class TComp>
class CPomeloTypedResControl : public CPomeloResControlBase {
 public:
  using ConfigTable = std::vector<platform::AssetReference> MatchConfig::*;

  CPomeloTypedResControl(std::string family, int count, ConfigTable table, PomeloPoolRule rule, int prebuilt,
                         bool waitFrame)
      : CPomeloResControlBase(std::move(family), waitFrame), m_count(count), m_table(table), m_rule(rule),
        m_prebuilt(prebuilt) {}

  int SlotCount() const { return m_count; }
  bool IsRegistered(int type) const { return validType(type) && !m_assetTable.empty() && m_assetTable[idx(type)]; }
  bool IsPooled(int type) const { return validType(type) && (m_rule == PomeloPoolRule::ALWAYS || (m_poolMask >> type & 1u)); }
  COpalObjectPoolT<TComp>* Pool(int type) const {
    return validType(type) && !m_poolTable.empty() ? m_poolTable[idx(type)].get() : nullptr;
  }
  // The loaded template of a type, or none.
  TComp* Template(int type) const { return IsRegistered(type) ? m_assetTable[idx(type)]->CompT() : nullptr; }

  void Register(int type, bool usePool);
  // A stage built without content hands the type's template made in code:
  // the type gets its pool at once, with the family's units built ahead,
  // and is handed out and taken back as a loaded one is. Once a type.
  void __PoolTemplate(int type, TComp* prefab);
  TComp* Assign(int type);
  // A pooled unit is reset and goes back to the pool of its own type; any
  // other is destroyed.
  void Release(TComp* unit, int type);

 protected:
  void onPassEnded() override;
  void forget() override;
  // After the type's pool is made.
  virtual void onPoolMade(int /*type*/, TComp* /*prefab*/) {}
  // A loaded template the family cannot use is refused here (logged by the
  // family): it is forgotten, so nothing is ever built from it.
  virtual bool acceptTemplate(int /*type*/, TComp* /*prefab*/) { return true; }

  bool validType(int type) const { return type >= 0 && type < m_count; }
  static std::size_t idx(int type) { return static_cast<std::size_t>(type); }

  const int m_count;
  const ConfigTable m_table;
  const PomeloPoolRule m_rule;
  const int m_prebuilt;
  std::vector<std::shared_ptr<COpalPrefabT<TComp>>> m_assetTable;
  std::vector<std::unique_ptr<COpalObjectPoolT<TComp>>> m_poolTable;
  std::uint32_t m_poolMask = 0;
  std::uint32_t m_failedMask = 0;
};

// Families whose templates are plain objects (extensions, effects, the
// barrier, projectiles): registration and loading only, no pools yet.
class CPomeloObjectResControl : public CPomeloResControlBase {
 public:
  using ConfigTable = std::vector<platform::AssetReference> MatchConfig::*;
  CPomeloObjectResControl(std::string family, int count, ConfigTable table, bool waitFrame)
      : CPomeloResControlBase(std::move(family), waitFrame), m_count(count), m_table(table) {}
  void Register(int type, bool usePool);
  bool IsRegistered(int type) const;
  platform::GameObject* Template(int type) const;
  // A fresh, inactive copy of a type's loaded template, or none (logged).
  platform::GameObject* Instantiate(int type);
  template <class T>
  T* InstantiateT(int type) {
    platform::GameObject* copy = Instantiate(type);
    if (copy == nullptr) return nullptr;
    if (T* comp = copy->GetComponent<T>()) return comp;
    discard(*copy, type);
    return nullptr;
  }

 protected:
  void onPassEnded() override {}
  void discard(platform::GameObject& copy, int type);
  void forget() override;
  bool usesPool(int type) const { return type >= 0 && type < m_count && (m_poolMask >> type & 1u) != 0; }
  int count() const { return m_count; }

 private:
  const int m_count;
  const ConfigTable m_table;
  std::vector<std::shared_ptr<COpalPrefab>> m_assetTable;
  std::uint32_t m_poolMask = 0;
};

// A pool of one extension kind's overlays (their animation controllers).
// The kinds make the pools (`CExtensionFactory`), since the logic may not
// name a unit kind.
class IPomeloExtensionPool {
 public:
  virtual ~IPomeloExtensionPool() = default;
  // A waiting overlay, or a new one when none waits; inactive, under the owner.
  virtual platform::Component* AssignOne() = 0;
  template <class T>
  T* AssignT() {
    return dynamic_cast<T*>(AssignOne());
  }
  // Takes an overlay back: its animation state cleared, inactive, under the
  // owner. A null or waiting overlay is logged and ignored.
  virtual void ReleaseOne(platform::Component* overlay) = 0;
  virtual void SetPrefab(platform::GameObject* prefab) = 0;
  virtual void SetOwner(platform::GameObject* owner) = 0;
  virtual void Capacity(int size) = 0;
  virtual int WaitingCount() const = 0;
};

// Makes the pool of an extension type; the unit kinds install the table of
// make functions when they register.
class CExtensionFactory {
 public:
  using MakeFunc = std::function<std::unique_ptr<IPomeloExtensionPool>()>;
  static void Install(std::array<MakeFunc, CMatchCatalogue::kExtension> table) { table_() = std::move(table); }
  // A new, empty pool of the type; none for a type outside the catalogue or
  // before the kinds installed their table.
  static std::unique_ptr<IPomeloExtensionPool> Make(int type) {
    if (type < 0 || type >= CMatchCatalogue::kExtension) return nullptr;
    const MakeFunc& make = table_()[static_cast<std::size_t>(type)];
    return make ? make() : nullptr;
  }

 private:
  static std::array<MakeFunc, CMatchCatalogue::kExtension>& table_() {
    static std::array<MakeFunc, CMatchCatalogue::kExtension> s_table;
    return s_table;
  }
};

// The extensions' overlays: a type registered with its pool asked for gets
// a pool (one overlay built ahead) when its pass ends; the others are fresh
// copies each time.
class CPomeloExtensionResControl final : public CPomeloObjectResControl {
 public:
  CPomeloExtensionResControl();
  // The type's pool, or none (not pooled, or its pass has not ended).
  IPomeloExtensionPool* Pool(int type) const;
  // An overlay of the type carrying `T`: from its pool when it has one,
  // else a fresh copy; none (logged) when the template lacks `T`.
  template <class T>
  T* AssignT(int type) {
    if (IPomeloExtensionPool* pool = Pool(type)) return pool->AssignT<T>();
    return InstantiateT<T>(type);
  }
  // Back to the type's pool; destroyed when the type has none.
  void Release(platform::Component* overlay, int type);

 protected:
  void onPassEnded() override;
  void forget() override;

 private:
  std::array<std::unique_ptr<IPomeloExtensionPool>, CMatchCatalogue::kExtension> m_pools;
};

// The stage's shared effects by `PomeloFXResIDs`: every loaded id gets a
// pool of its effect (none built ahead) under "_PoolFXAgent" when its pass
// ends; a played effect goes back to the pool when it vanishes.
class CPomeloFXResControl final : public CPomeloObjectResControl {
 public:
  CPomeloFXResControl();
  void RegisterUseFX(int id) { Register(id, true); }
  // An inactive effect of the id from its pool; none (logged) for an id
  // not registered, not loaded, without an effect or before its pass ends.
  PomeloFXController* AssignFXRes(int id);
  CPomeloFXControllerPool* Pool(int id) const;

 protected:
  void onPassEnded() override;
  void forget() override;

 private:
  std::array<std::shared_ptr<CPomeloFXControllerPool>, CMatchCatalogue::kFX> m_pools;
};

class IPomeloBrickResControl {
 public:
  virtual ~IPomeloBrickResControl() = default;
  virtual bool IsReady() const = 0;
  virtual void RegisterUseBrick(int brickType, bool usePool) = 0;
  virtual platform::GameObject* CloneSkelAnim(int brickType) = 0;
  virtual MatchBrick* AssignBrick(int brickType) = 0;
  virtual void ReleaseBrick(MatchBrick* brick) = 0;
  virtual PomeloBrickGoalProjectile* AssignBrickGoalProjectile(int brickType) = 0;
};

class CPomeloBrickResControl final : public CPomeloTypedResControl<MatchBrick>, public IPomeloBrickResControl {
 public:
  CPomeloBrickResControl();
  bool IsReady() const override { return CPomeloResControlBase::IsReady(); }
  // A kept control first checks, once a stage, that the config still names
  // the kept templates (else it cleans up and loads them again).
  void RegisterUseBrick(int brickType, bool usePool) override;
  platform::GameObject* CloneSkelAnim(int brickType) override;
  MatchBrick* AssignBrick(int brickType) override { return Assign(brickType); }
  void ReleaseBrick(MatchBrick* brick) override;
  PomeloBrickGoalProjectile* AssignBrickGoalProjectile(int brickType) override;
  CPomeloBrickGoalProjectilePool* GoalPool(int brickType) const;
  // The stage's end. The bricks' templates, their pools (with the bricks
  // and goal projectiles waiting in them, under the persistent agent) and
  // their prepared copies stay for the next stage of this runtime, which
  // registers the same types and finds them loaded. Goal projectiles still
  // in flight are taken back first. A control with a pass running or a
  // failed load, or whose agent is gone, cleans up instead. What is kept
  // goes when the runtime ends.
  void EndStage() override;
  // Whether the templates and pools of an earlier stage are kept.
  bool IsKept() const { return m_kept; }
  // Before a pool makes many bricks: it copies from then on a prepared copy
  // of the template that reads its clip names from the template's own
  // table, so a new brick copies no names. Once a pool; the bricks waiting
  // in it stay, in their order.
  void ShareClips(int brickType);

 protected:
  void onPoolMade(int type, MatchBrick* prefab) override;
  void forget() override;

 private:
  std::vector<std::unique_ptr<CPomeloBrickGoalProjectilePool>> m_goalPoolTable;
  // The copy each pool makes its bricks from once its clips are shared
  // (`ShareClips`); none while the pool copies the loaded template.
  std::vector<platform::Ref<MatchBrick>> m_clipTemplates;
  // The config's address of each registered type's template: a later
  // stage whose config names another template for a kept type loads that
  // one instead.
  std::vector<std::string> m_keys;
  bool m_kept = false;
  // The next registration checks the kept templates against the config.
  bool m_review = false;
  // The runtime whose end drops what is kept (its shutdown hook is set).
  platform::Runtime* m_keptRuntime = nullptr;
};

class CPomeloSkillProjectileResControl;
class MatchPropRewardProjectile;
class MatchTowerProjectile;
class CMatchTowerProjectilePool;

// Props are fresh copies of their templates, and so are the flights of the
// gift box's reward and of the big stone's middle stones.
class CPomeloPropResControl final : public CPomeloTypedResControl<MatchPropBase> {
 public:
  CPomeloPropResControl();
  void RegisterRewardProjectile();
  // A new inactive copy of the flight; none (logged) when it is not
  // registered or its template did not load.
  MatchPropRewardProjectile* AssignRewardProjectile();
  void RegisterSpawMiddleStonProjectile();
  MatchPropRewardProjectile* AssignSpawMiddleStonProjectile();

 protected:
  void forget() override;

 private:
  MatchPropRewardProjectile* copyOf(const std::shared_ptr<COpalPrefabT<MatchPropRewardProjectile>>& slot,
                                    const char* operation);

  std::shared_ptr<COpalPrefabT<MatchPropRewardProjectile>> m_rewardProjectile;
  std::shared_ptr<COpalPrefabT<MatchPropRewardProjectile>> m_spawnMiddleStoneProjectile;
};

// Towers are fresh copies; the extension tower's shot comes from a pool
// (one built ahead, each shot back in it once landed) under
// "_PoolTowerProjectileAgent", made when a pass ends with the shot
// registered.
class CPomeloTowerResControl final : public CPomeloTypedResControl<MatchTower> {
 public:
  CPomeloTowerResControl();
  void RegisterTowerProjectile();
  // An inactive shot from the pool; none (logged) when it is not
  // registered, its template did not load or its pass has not ended.
  MatchTowerProjectile* AssignTowerProjectile();
  CMatchTowerProjectilePool* ProjectilePool() const { return m_towerProjectilePool.get(); }

 protected:
  void onPassEnded() override;
  void forget() override;

 private:
  std::shared_ptr<COpalPrefabT<MatchTowerProjectile>> m_towerProjectilePrefab;
  std::shared_ptr<CMatchTowerProjectilePool> m_towerProjectilePool;
};

// Floor tiles come with the rule tiles that draw them: registering a tile
// type also loads its rule tiles (one per number of lives) from the match
// config, and the pass refuses a type whose rule tiles are missing or did
// not load, or whose template is of another type, so a stage never meets
// such a tile in the middle of play.
class CPomeloTileResControl final : public CPomeloTypedResControl<MatchTile> {
 public:
  using RuleTiles = std::vector<platform::Ref<platform::RuleTile>>;

  CPomeloTileResControl();
  // A tile type was registered since the last clean-up.
  bool IsUsed() const { return !m_assetTable.empty(); }
  void RegisterUseTile(int tileType);
  // The type's rule tiles, filled when its pass ends; none before the first
  // registration and for a type not registered. The array stays where it
  // is until the clean-up, so a holder sees tiles that finish loading.
  const RuleTiles* GetRuleTile(int tileType) const;
  // A pooled tile, under the tile map's board root.
  MatchTile* AssignTile(int tileType);
  void ReleaseTile(MatchTile* tile);

 protected:
  bool acceptTemplate(int type, MatchTile* prefab) override;
  void forget() override;

 private:
  std::vector<std::unique_ptr<RuleTiles>> m_ruleTileTable;
  std::vector<std::vector<std::shared_ptr<COpalPrefabT<platform::RuleTile>>>> m_ruleTileHandles;
};

class PomeloUnitRes {
 public:
  static bool IsReady() { return m__remainJobCount == 0; }
  static int RemainJobCount() { return m__remainJobCount; }

  static CPomeloBrickResControl& Brick();
  static CPomeloTypedResControl<MatchSkill>& Skill();
  static CPomeloTypedResControl<MatchSingle>& Single();
  static CPomeloTileResControl& Tile();
  static CPomeloPropResControl& Prop();
  static CPomeloTowerResControl& Tower();
  static CPomeloTypedResControl<MatchFusion>& Fusion();
  static CPomeloTypedResControl<MatchPoint>& Point();
  static CPomeloExtensionResControl& Extension();
  static CPomeloObjectResControl& Barrier();
  static CPomeloObjectResControl& Hole();
  static CPomeloFXResControl& FX();
  static CPomeloSkillProjectileResControl& SkillProjectile();

  // The five skills every turn-limited mode can make (AIRPLANE..MIRROR_BALL).
  static void RegisterUseStaticSkills();
  // Fusions 0..10 of the swaps of static skills.
  static void RegisterUseStaticFusions();

  // The effect resource on the template of a brick, skill or single unit
  // (by its unit type); none while the type has no loaded template. Any
  // other kind throws `OpalInvalidOperationError` "not implement.".
  static MatchUnitFXResBase* __GetBlockFXRes(const MatchGridUnit& block);
  // Whether `__GetBlockFXRes` answers for the block's kind.
  static bool HasBlockFXRes(const MatchGridUnit& block);

  // The stage's end: every control's `EndStage`, the count to 0.
  static void __Cleanup();
  // Every control back to its fresh state, the bricks' included.
  static void __Purge();

 private:
  friend class CPomeloResControlBase;
  static inline int m__remainJobCount = 0;
};

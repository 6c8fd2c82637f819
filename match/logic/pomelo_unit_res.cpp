/*
 * Loads the templates that a stage's units are made from and hands out copies of them, one
 * resource control per unit family, with a registry of the controls at the end. Registering a type
 * queues its template on the family's disposer and starts a pass; once the disposer is done, the
 * pass builds the family's pools. Assigning then serves from a pool or copies the template
 * directly, and releasing returns the unit to its pool or destroys it. Passes share one job
 * counter, so the order is register, wait for zero, assign, release, and clean up at the end of
 * the stage.
 */
#include "match/logic/pomelo_unit_res.h"

#include "framework/app/core/opal_app.h"
#include "framework/foundation/opal_errors.h"
#include "framework/foundation/opal_log.h"
#include "match/logic/match_game.h"
#include "match/logic/skill_projectile_res.h"
#include "match/logic/match_sprites.h"
#include "match/logic/pomelo_fx_controller.h"
#include "match/logic/prop_box_reward.h"
#include "match/logic/skill_projectiles.h"
#include "match_engine/flow/features/unit_anim.h"
#include "platform/object/world.h"
#include "platform/runtime/runtime.h"

// ---- the shared pass ------------------------------------------------------------------------

void CPomeloResControlBase::beginPass() {
  // Registrations made while a pass runs join it, because the pass polls the disposer until it is
  // done. Five types registered in a row raise the job counter by one, not by five.
  if (m_passRunning) return;
  m_passRunning = true;
  // The board's sprites load with the first pass, so play waits for them too.
  CMatchSpriteAtlas::Request(*m_resDisposer);
  // Paired with one decrement, at the end of co_pass or in Cleanup when the pass is stopped early.
  ++PomeloUnitRes::m__remainJobCount;
  m_initCo = OpalApp::StartCo(co_pass());
}

// The agent is dropped before onPassEnded, so the first pool made there creates a new one through
// agent().
platform::Routine CPomeloResControlBase::co_pass() {
  if (m_waitFrame) co_yield platform::WaitNextFrame{};
  while (!m_resDisposer->IsDone()) co_yield platform::WaitNextFrame{};
  // What a pass makes goes under a new agent; the earlier agent stays in
  // the scene with what waited in it. A persistent agent is one for the
  // run: another would stay after the clean-up.
  if (!m_persistentAgent) m_agent = nullptr;
  // The running flag stays up while the pools are built, so a beginPass reached from here returns
  // at once. The counter comes down last: whoever waits for zero then finds the pools in place.
  onPassEnded();
  m_passRunning = false;
  m_initCo = {};
  // The registry's __Cleanup sets the counter to zero outright, so the test keeps it from going
  // below zero.
  if (PomeloUnitRes::m__remainJobCount > 0) --PomeloUnitRes::m__remainJobCount;
}

// Returns the family to its unregistered state. The disposer is replaced as well as purged, so the
// next registration queues on an empty one. The virtual forget() then drops the tables and pools
// of the concrete family, before the agent that carried the pooled units goes.
void CPomeloResControlBase::Cleanup() {
  // A stopped coroutine does not reach its own closing lines, so the flag and the counter are put
  // right here. With the flag left up, beginPass would turn down every later pass.
  if (m_passRunning) {
    OpalApp::StopCo(m_initCo);
    m_initCo = {};
    m_passRunning = false;
    if (PomeloUnitRes::m__remainJobCount > 0) --PomeloUnitRes::m__remainJobCount;
  }
  m_resDisposer->Purge();
  m_resDisposer = std::make_unique<CAsyncResourceDisposer>();
  forget();
  // A scene's agent goes with its scene; the persistent one would stay for
  // the rest of the run with what waits in it.
  if (m_persistentAgent) {
    platform::World* world = platform::World::Current();
    if (platform::GameObject* kept = m_agent.Get(); kept != nullptr && world != nullptr) world->Destroy(*kept);
  }
  m_agent = nullptr;
  m_failedLoads = 0;
}

// Logs the refusal and returns a null pointer constant, so a method of whatever pointer type can
// end with "return reject(...)". A brick of type 3 assigned too early logs "[Match]
// PomeloUnitRes.Brick.Assign(3): Reject, not loaded!".
std::nullptr_t CPomeloResControlBase::reject(const std::string& operation, int type, const char* why) const {
  OpalLog::Error("[Match] PomeloUnitRes." + m_family + "." + operation + "(" + std::to_string(type) + "): Reject, " +
                 why + "!");
  return nullptr;
}

// Made on first need, so a family that builds no pool creates no object for it. A current world
// must exist, as it is used without a test.
platform::GameObject* CPomeloResControlBase::agent() {
  if (!m_agent) {
    platform::World& world = *platform::World::Current();
    platform::GameObject& object = world.CreateObject(m_agentName);
    if (m_persistentAgent) world.DontDestroyOnLoad(object);
    m_agent = &object;
  }
  return m_agent.Get();
}

// The slot is filled when the load is requested, not when it ends: a second call does nothing, and
// users must still test CompT() for null. When the config lacks the template the slot stays empty,
// so a later call tries again.
template <class T>
void CPomeloResControlBase::loadOnce(std::shared_ptr<COpalPrefabT<T>>& slot, platform::AssetReference MatchConfig::*ref,
                                     const char* operation) {
  if (slot) return;
  MatchConfig* config = MatchGame::CFG();
  if (config == nullptr || (config->*ref).AssetGUID().empty()) {
    reject(operation, 0, "no template in the match config");
    return;
  }
  slot = m_resDisposer->GetPrefabT<T>(config->*ref, false);
  beginPass();
}

// ---- typed families ------------------------------------------------------------------------

template <class TComp>
void CPomeloTypedResControl<TComp>::Register(int type, bool usePool) {
  // The type indexes the tables and shifts the bit masks, so it is checked before either happens.
  // With one bit per type in a 32-bit value, types have to stay below 32.
  if (!validType(type)) {
    reject("Register", type, "invalid type");
    return;
  }
  // The tables get their size with the first registration, and again after forget() has emptied
  // them. Code that may run earlier has to test for an empty table before indexing.
  if (m_assetTable.empty()) {
    m_assetTable.resize(idx(m_count));
    m_poolTable.resize(idx(m_count));
  }
  // Type 3 sets the bit of value 8. This comes before the early return on purpose of effect: a
  // kept brick stage ends with its handles in place but its mask cleared, and the next
  // registration has to mark the type again.
  if (usePool && m_rule == PomeloPoolRule::ON_REQUEST) m_poolMask |= 1u << type;
  if (m_assetTable[idx(type)]) return;
  MatchConfig* config = MatchGame::CFG();
  platform::AssetReference* ref = config != nullptr ? MatchConfig::At(config->*m_table, type) : nullptr;
  if (ref == nullptr) {
    reject("Register", type, "no template in the match config");
    return;
  }
  // The handle is stored before the load has finished, so a filled entry means "requested".
  // Whether the template is there shows in CompT().
  m_assetTable[idx(type)] = m_resDisposer->GetPrefabT<TComp>(*ref, false);
  beginPass();
}

// A pool outlives the pass that made it: a late registration adds the
// pools of its own types, and the units waiting in the earlier ones (under
// the earlier agent) stay there to be handed out, none made again.
template <class TComp>
void CPomeloTypedResControl<TComp>::onPassEnded() {
  // Each pass walks all types of the family again, not just the new ones, so the steps below have
  // to leave the results of earlier passes alone.
  for (int type = 0; type < m_count; ++type) {
    // The table can be empty here: registering only the tower projectile starts a pass with no
    // tower type registered. The conditional yields a copy of the shared handle, which also keeps
    // the template's handle alive through this round when the entry is reset further down.
    const auto& handle = m_assetTable.empty() ? nullptr : m_assetTable[idx(type)];
    if (!handle) continue;
    TComp* prefab = handle->CompT();
    if (prefab == nullptr) {
      // The failed bit makes a missing template count and log once, although later passes meet it
      // again. A type that has a pool already got its template another way or earlier, so it does
      // not count as failed.
      if (m_poolTable[idx(type)] == nullptr && !(m_failedMask >> type & 1u)) {
        m_failedMask |= 1u << type;
        ++m_failedLoads;
        reject("Load", type, "the template did not load");
      }
      continue;
    }
    // The family may refuse a template that did load, as tiles do. The refused type loses its
    // handle, so later passes skip it at the test above, and the raised failure count is one of
    // the things that stops bricks from being kept.
    if (m_poolTable[idx(type)] == nullptr && !(m_failedMask >> type & 1u) && !acceptTemplate(type, prefab)) {
      m_failedMask |= 1u << type;
      ++m_failedLoads;
      m_assetTable[idx(type)].reset();
      continue;
    }
    if (!IsPooled(type) || m_poolTable[idx(type)] != nullptr) continue;
    auto pool = std::make_unique<COpalObjectPoolT<TComp>>();
    pool->SetOwner(agent());
    pool->SetPrefab(prefab);
    if (m_prebuilt > 0) pool->Capacity(m_prebuilt);
    m_poolTable[idx(type)] = std::move(pool);
    // Called with the pool already in the table, so an override can look it up. Bricks use it to
    // add their goal projectile pool.
    onPoolMade(type, prefab);
  }
}

// A pool is tried first, and a direct copy of the template is the way for types without one. The
// refusals are told apart by their text: out of range, never registered, template not there, or
// pool still to come.
template <class TComp>
TComp* CPomeloTypedResControl<TComp>::Assign(int type) {
  if (!validType(type)) return reject("Assign", type, "invalid type");
  // A pool is made only for a registered type (or a template handed in
  // code), and forgotten with the registrations.
  if (COpalObjectPoolT<TComp>* pool = Pool(type)) {
    TComp* unit = pool->Assign();
    // In play a unit stands at the root, where its world position is its
    // local one: movement reads and writes it many times a frame. Its pool
    // takes it back under the agent. A unit of a persistent agent plays in
    // the active scene (the stage's), as a fresh copy would: one still out
    // when the scene goes goes with it.
    if (unit != nullptr) {
      platform::World& world = *platform::World::Current();
      world.SetParent(unit->GetGameObject(), nullptr, true);
      if (m_persistentAgent) world.MoveToScene(unit->GetGameObject(), world.ActiveScene());
    }
    return unit;
  }
  if (!IsRegistered(type)) return reject("Assign", type, "not registered");
  TComp* prefab = Template(type);
  if (prefab == nullptr) return reject("Assign", type, "not loaded");
  // Release finds the pool by type alone, so a loose copy made now would later be put into a pool
  // it did not come from. The request is refused until the pool exists.
  if (IsPooled(type)) return reject("Assign", type, "its pass has not ended");
  return COpalAutoCore::Inst().InstantiateT<TComp>(prefab);
}

// Makes a pool from a template held in code, with no load, no handle and no pass. onPoolMade is
// not called either, so a brick pool made this way has no goal projectile pool beside it.
template <class TComp>
void CPomeloTypedResControl<TComp>::__PoolTemplate(int type, TComp* prefab) {
  if (!validType(type) || prefab == nullptr) {
    reject("__PoolTemplate", type, "invalid type or no template");
    return;
  }
  if (m_poolTable.empty()) m_poolTable.resize(idx(m_count));
  // The first pool of a type stays; a second template for the same type is ignored.
  if (m_poolTable[idx(type)] != nullptr) return;
  if (m_rule == PomeloPoolRule::ON_REQUEST) m_poolMask |= 1u << type;
  auto pool = std::make_unique<COpalObjectPoolT<TComp>>();
  pool->SetOwner(agent());
  pool->SetPrefab(prefab);
  if (m_prebuilt > 0) pool->Capacity(m_prebuilt);
  m_poolTable[idx(type)] = std::move(pool);
}

// The type chooses the pool, so it has to be the one the unit was assigned with. Without a pool
// the unit is destroyed, and the caller must drop its pointer in both cases.
template <class TComp>
void CPomeloTypedResControl<TComp>::Release(TComp* unit, int type) {
  if (unit == nullptr) return;
  if (COpalObjectPoolT<TComp>* pool = Pool(type)) {
    // Compiled in only for unit classes that have a Reset() callable without arguments. It runs
    // before the unit goes back, so the next user does not get the state of the last one.
    if constexpr (requires(TComp& u) { u.Reset(); }) unit->Reset();
    pool->Release(unit);
    return;
  }
  // Switched off first, so the unit is out of play even if the destruction takes effect later.
  unit->GetGameObject().SetActive(false);
  platform::World::Current()->Destroy(unit->GetGameObject());
}

// Clearing the failed mask lets a new registration report and count a bad template again. The
// failure count itself is reset by Cleanup, which calls this.
template <class TComp>
void CPomeloTypedResControl<TComp>::forget() {
  m_assetTable.clear();
  m_poolTable.clear();
  m_poolMask = 0;
  m_failedMask = 0;
}

// ---- plain-object families ------------------------------------------------------------------

void CPomeloObjectResControl::Register(int type, bool usePool) {
  if (type < 0 || type >= m_count) {
    reject("Register", type, "invalid type");
    return;
  }
  if (m_assetTable.empty()) m_assetTable.resize(static_cast<std::size_t>(m_count));
  // Unlike the typed families, no pool rule is consulted here: the flag alone sets the bit.
  if (usePool) m_poolMask |= 1u << type;
  if (m_assetTable[static_cast<std::size_t>(type)]) return;
  MatchConfig* config = MatchGame::CFG();
  platform::AssetReference* ref = config != nullptr ? MatchConfig::At(config->*m_table, type) : nullptr;
  if (ref == nullptr) {
    reject("Register", type, "no template in the match config");
    return;
  }
  m_assetTable[static_cast<std::size_t>(type)] = m_resDisposer->GetPrefab(*ref, false);
  beginPass();
}

// Before the first registration the table has size zero, so the size test also covers that case.
bool CPomeloObjectResControl::IsRegistered(int type) const {
  return type >= 0 && type < static_cast<int>(m_assetTable.size()) && m_assetTable[static_cast<std::size_t>(type)];
}

platform::GameObject* CPomeloObjectResControl::Template(int type) const {
  if (!IsRegistered(type)) return nullptr;
  // Null while the load is unfinished or has failed, and also when the loaded resource is not a
  // game object. Callers have to test the result.
  return dynamic_cast<platform::GameObject*>(m_assetTable[static_cast<std::size_t>(type)]->Resource());
}

// Each call makes a new copy outside any pool; returning or destroying it is up to the caller or
// the derived family.
platform::GameObject* CPomeloObjectResControl::Instantiate(int type) {
  if (type < 0 || type >= m_count) return reject("Instantiate", type, "invalid type");
  if (!IsRegistered(type)) return reject("Instantiate", type, "not registered");
  platform::GameObject* prefab = Template(type);
  if (prefab == nullptr) return reject("Instantiate", type, "not loaded");
  return COpalAutoCore::Inst().Instantiate(prefab);
}

// Ends a copy that turned out unusable, so no object without its component is left standing in the
// scene.
void CPomeloObjectResControl::discard(platform::GameObject& copy, int type) {
  reject("Instantiate", type, "the template lacks the component asked for");
  copy.SetActive(false);
  platform::World::Current()->Destroy(copy);
}

void CPomeloObjectResControl::forget() {
  m_assetTable.clear();
  m_poolMask = 0;
}

// ---- extensions -------------------------------------------------------------------------------

CPomeloExtensionResControl::CPomeloExtensionResControl()
    : CPomeloObjectResControl("Extension", CMatchCatalogue::kExtension, &MatchConfig::BlockExtension, true) {}

IPomeloExtensionPool* CPomeloExtensionResControl::Pool(int type) const {
  if (type < 0 || type >= CMatchCatalogue::kExtension) return nullptr;
  return m_pools[static_cast<std::size_t>(type)].get();
}

// Pools are rebuilt with each pass, unlike in the typed families, so they all hang under the agent
// of the latest pass. An overlay handed out earlier goes back into the new pool of its type,
// because Release looks the pool up by type.
void CPomeloExtensionResControl::onPassEnded() {
  for (auto& pool : m_pools) pool.reset();
  for (int type = 0; type < count(); ++type) {
    std::unique_ptr<IPomeloExtensionPool>& slot = m_pools[static_cast<std::size_t>(type)];
    if (slot || !usesPool(type)) continue;
    platform::GameObject* prefab = Template(type);
    if (prefab == nullptr) continue;
    std::unique_ptr<IPomeloExtensionPool> pool = CExtensionFactory::Make(type);
    // A type for which the factory makes no pool keeps an empty slot. Release then destroys its
    // overlays instead of storing them.
    if (!pool) continue;
    pool->SetOwner(agent());
    pool->SetPrefab(prefab);
    pool->Capacity(1);
    slot = std::move(pool);
  }
}

void CPomeloExtensionResControl::Release(platform::Component* overlay, int type) {
  if (IPomeloExtensionPool* pool = Pool(type)) {
    pool->ReleaseOne(overlay);
    return;
  }
  if (overlay == nullptr) return;
  platform::GameObject& object = overlay->GetGameObject();
  object.SetActive(false);
  platform::World::Current()->Destroy(object);
}

// The pools live outside the base tables, so they need their own clearing after the base has
// dropped the handles.
void CPomeloExtensionResControl::forget() {
  CPomeloObjectResControl::forget();
  for (auto& pool : m_pools) pool.reset();
}

// ---- shared effects ---------------------------------------------------------------------------

CPomeloFXResControl::CPomeloFXResControl()
    : CPomeloObjectResControl("FX", CMatchCatalogue::kFX, &MatchConfig::FXRes, false) {}

CPomeloFXControllerPool* CPomeloFXResControl::Pool(int id) const {
  if (id < 0 || id >= CMatchCatalogue::kFX) return nullptr;
  return m_pools[static_cast<std::size_t>(id)].get();
}

// Every registered effect with a usable template gets a pool, whatever its usePool flag was. The
// component is looked up on the template's own object; without it the slot stays empty and
// AssignFXRes answers "no effect loaded".
void CPomeloFXResControl::onPassEnded() {
  for (auto& pool : m_pools) pool.reset();
  for (int id = 0; id < count(); ++id) {
    platform::GameObject* prefab = Template(id);
    PomeloFXController* fx = prefab != nullptr ? prefab->GetComponent<PomeloFXController>() : nullptr;
    if (fx == nullptr) continue;
    auto pool = std::make_shared<CPomeloFXControllerPool>(fx);
    pool->SetOwner(agent());
    m_pools[static_cast<std::size_t>(id)] = std::move(pool);
  }
}

// Effects come from a pool or not at all: there is no fallback to a direct copy as in the typed
// Assign.
PomeloFXController* CPomeloFXResControl::AssignFXRes(int id) {
  if (id < 0 || id >= count()) return reject("AssignFXRes", id, "invalid type");
  if (!IsRegistered(id)) return reject("AssignFXRes", id, "not registered");
  CPomeloFXControllerPool* pool = Pool(id);
  if (pool == nullptr) return reject("AssignFXRes", id, "no effect loaded");
  return pool->Assign();
}

void CPomeloFXResControl::forget() {
  CPomeloObjectResControl::forget();
  for (auto& pool : m_pools) pool.reset();
}

// ---- bricks -----------------------------------------------------------------------------------

CPomeloBrickResControl::CPomeloBrickResControl()
    : CPomeloTypedResControl<MatchBrick>("Brick", CMatchCatalogue::kBrick, &MatchConfig::BrickType,
                                         PomeloPoolRule::ON_REQUEST, 1, true) {
  // EndStage may keep the brick pools for the next stage, so the agent that holds the waiting
  // bricks must outlive the scene.
  m_persistentAgent = true;
}

namespace {
// The pointer leads into the config and holds only as long as that config does, which is why
// RegisterUseBrick stores a copy of the key.
const std::string* ConfigKeyOf(int brickType) {
  MatchConfig* config = MatchGame::CFG();
  const platform::AssetReference* ref = config != nullptr ? MatchConfig::At(config->BrickType, brickType) : nullptr;
  return ref != nullptr ? &ref->AssetGUID() : nullptr;
}
}  // namespace

// The first call after a kept stage decides whether the kept pools still fit. They do if the
// runtime is the same and each registered type has the same key in the present config. If types 1
// and 2 were kept and only type 2 now names another template, both are dropped and load again when
// registered.
void CPomeloBrickResControl::RegisterUseBrick(int brickType, bool usePool) {
  if (m_review) {
    // Lowered at once, so the comparison runs once per stage and the later registrations skip it.
    m_review = false;
    bool same = m_keptRuntime == platform::Runtime::Current();
    for (int type = 0; same && type < m_count; ++type) {
      if (!IsRegistered(type)) continue;
      const std::string* key = ConfigKeyOf(type);
      same = key != nullptr && idx(type) < m_keys.size() && *key == m_keys[idx(type)];
    }
    if (!same) Cleanup();
  }
  // Taken before Register, which would make the answer false. Only a first registration loads from
  // the present config, so only then is there a new key to record.
  const bool fresh = validType(brickType) && !IsRegistered(brickType);
  Register(brickType, usePool);
  if (!fresh || !IsRegistered(brickType)) return;
  if (m_keys.size() < idx(m_count)) m_keys.resize(idx(m_count));
  const std::string* key = ConfigKeyOf(brickType);
  m_keys[idx(brickType)] = key != nullptr ? *key : std::string();
}

// Keeping is all or nothing: a template made in code (no handle) or a load
// that failed or is still running leaves nothing a next stage could trust.
void CPomeloBrickResControl::EndStage() {
  platform::Runtime* runtime = platform::Runtime::Current();
  // An empty pool table leaves nothing worth keeping, and without a living agent the waiting
  // bricks have no owner. A runtime other than the one the pools were first kept for also ends in
  // Cleanup.
  bool keep = runtime != nullptr && !m_passRunning && m_failedMask == 0 && m_failedLoads == 0 && !m_poolTable.empty() &&
              m_agent.Get() != nullptr && (m_keptRuntime == nullptr || m_keptRuntime == runtime);
  for (int type = 0; keep && type < m_count; ++type) {
    // A pool without a handle came from __PoolTemplate. It has no key, so the next stage could not
    // compare it with its config.
    if (Pool(type) != nullptr && !IsRegistered(type)) keep = false;
  }
  if (!keep) {
    Cleanup();
    return;
  }
  // A goal projectile flies under the agent; the stage it flew for is over.
  platform::GameObject* owner = m_agent.Get();
  // The loop walks a copy of the list, so taking a projectile back may change the agent's children
  // without disturbing it.
  const std::vector<platform::GameObject*> children = owner->Children();
  for (platform::GameObject* child : children) {
    // Inactive children are not in flight and stay as they are.
    if (!child->ActiveSelf()) continue;
    if (auto* projectile = child->GetComponent<PomeloBrickGoalProjectile>()) projectile->TakeBack();
  }
  // The next stage asks for the pools it uses again.
  m_poolMask = 0;
  m_kept = true;
  m_review = true;
  // One hook per runtime: later stages find m_keptRuntime set and add none. forget() leaves this
  // field alone, so a Cleanup between stages does not lead to a second hook.
  if (m_keptRuntime == nullptr) {
    m_keptRuntime = runtime;
    runtime->AddShutdownHook([this] {
      // Cleared first, so the control can keep pools for a following runtime and add a hook there.
      m_keptRuntime = nullptr;
      Cleanup();
    });
  }
}

namespace {
// Returns the interface, and null for a null unit, so callers can pass Template() straight in.
// Those that need the core class cast back.
IMatchAnimController* AnimOf(const platform::Component* unit) {
  if (unit == nullptr) return nullptr;
  return unit->GetGameObject().GetComponent<MatchAnimControllerCore>();
}
}  // namespace

// The goal projectiles get their pool together with the brick pool, under the same agent, with the
// template's animation as their model.
void CPomeloBrickResControl::onPoolMade(int type, MatchBrick* prefab) {
  if (m_goalPoolTable.empty()) m_goalPoolTable.resize(idx(m_count));
  if (m_clipTemplates.empty()) m_clipTemplates.resize(idx(m_count));
  m_clipTemplates[idx(type)] = nullptr;  // the new pool copies the template
  m_goalPoolTable[idx(type)] = std::make_unique<CPomeloBrickGoalProjectilePool>(type, agent(), AnimOf(prefab));
}

// Every brick of a kind plays the clips its template names. The prepared
// copy's controller reads them from the loaded template's table, which lies
// outside every copy of the prepared one: a new brick then copies an empty
// table instead of some forty names, and all bricks of the kind read one.
// The prepared copy is made from the template before any play, so what its
// copies start with is what the template's would.
void CPomeloBrickResControl::ShareClips(int brickType) {
  COpalObjectPoolT<MatchBrick>* pool = Pool(brickType);
  MatchBrick* prefab = Template(brickType);
  // A prepared copy in the table means the work is done, so repeated calls cost little. The size
  // test also covers bricks pooled by __PoolTemplate, for which the table may still be empty.
  if (pool == nullptr || prefab == nullptr || idx(brickType) >= m_clipTemplates.size() ||
      m_clipTemplates[idx(brickType)]) {
    return;
  }
  auto* clips = dynamic_cast<MatchAnimControllerCore*>(AnimOf(prefab));
  if (clips == nullptr) return;
  MatchBrick* prepared = opal_pool_detail::MakeCopy(prefab);
  if (prepared == nullptr) return;
  // The copy becomes the pool's template and has to last as long as the pool, so it is kept under
  // the same persistent agent.
  opal_pool_detail::Stow(prepared->GetGameObject(), agent());
  auto* anim = dynamic_cast<MatchAnimControllerCore*>(AnimOf(prepared));
  // On failure the pool goes on with the loaded template and the table entry stays null, so a
  // later call may try again.
  if (anim == nullptr || !anim->ShareClipsOf(*clips)) {
    platform::World::Current()->Destroy(prepared->GetGameObject());
    return;
  }
  // A new template empties the pool: the waiting bricks step out and go
  // back in the order they waited.
  std::vector<MatchBrick*> waiting;
  waiting.reserve(pool->Count());
  while (pool->Count() > 0) waiting.push_back(pool->Assign());
  pool->SetPrefab(prepared);
  // Taken out as A, B, C, the bricks go back as C, B, A. In a pool that hands out the last one
  // returned, A is then next again.
  for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) {
    if (*it != nullptr) pool->Release(*it);
  }
  m_clipTemplates[idx(brickType)] = prepared;
}

void CPomeloBrickResControl::forget() {
  CPomeloTypedResControl<MatchBrick>::forget();
  m_goalPoolTable.clear();
  m_clipTemplates.clear();
  m_keys.clear();
  m_kept = false;
  m_review = false;
}

namespace {

// A copy of a unit's picture: the first picture on its children, with the
// place, size and drawing order it has there.
platform::GameObject* CopyPicture(const platform::GameObject& unit) {
  // The first picture that has a renderer wins; a unit with none gives null.
  const MatchSprite* source = nullptr;
  for (const MatchSprite* sprite : unit.GetComponentsInChildren<MatchSprite>(true)) {
    if (sprite->m_renderer.Get() != nullptr) {
      source = sprite;
      break;
    }
  }
  if (source == nullptr) return nullptr;
  const platform::SpriteRenderer& from = *source->m_renderer.Get();
  platform::World& world = *platform::World::Current();
  // The root is left at its default place and the offset, rotation and scale go to the child. A
  // caller can then move the root without losing how the picture sits within the unit.
  platform::GameObject& copy = world.CreateObject(unit.Name());
  platform::GameObject& picture = world.CreateObject("Sprite", &copy);
  const platform::Transform& place = from.GetGameObject().GetTransform();
  picture.GetTransform().localPosition = place.localPosition;
  picture.GetTransform().localRotation = place.localRotation;
  picture.GetTransform().localScale = place.localScale;
  AddMatchSprite(picture, source->m_sprite, from.PixelsPerUnit(), from.SortingOrder()).SetColor(from.Color());
  return &copy;
}

}  // namespace

// The board's bricks are drawn by their picture and carry no skeleton of
// their own: a glass box holding one shows a copy of its picture.
platform::GameObject* CPomeloBrickResControl::CloneSkelAnim(int brickType) {
  // A template that is not loaded passes through as null: AnimOf gives null, the skeleton stays
  // null, and the last line returns null.
  MatchBrick* prefab = Template(brickType);
  auto* anim = dynamic_cast<MatchAnimControllerCore*>(AnimOf(prefab));
  const platform::SkeletonAnimation* skeleton = anim != nullptr ? anim->SkelAnim() : nullptr;
  // A skeleton component without data has nothing to show, so such a brick also falls back to its
  // picture.
  if (skeleton != nullptr && skeleton->GetSkeletonData()) return anim->CloneSkelAnim();
  return prefab != nullptr ? CopyPicture(prefab->GetGameObject()) : nullptr;
}

// The pool is chosen by the brick's own type, so that type must not have changed since the brick
// was assigned.
void CPomeloBrickResControl::ReleaseBrick(MatchBrick* brick) {
  if (brick == nullptr) return;
  Release(brick, brick->UnitType());
}

CPomeloBrickGoalProjectilePool* CPomeloBrickResControl::GoalPool(int brickType) const {
  if (!validType(brickType) || m_goalPoolTable.empty()) return nullptr;
  return m_goalPoolTable[idx(brickType)].get();
}

// Without a goal pool a single projectile is made on the spot, with no pool passed to it. An
// unregistered type is not refused: its animation is simply null.
PomeloBrickGoalProjectile* CPomeloBrickResControl::AssignBrickGoalProjectile(int brickType) {
  if (!validType(brickType)) return reject("AssignBrickGoalProjectile", brickType, "invalid type");
  if (CPomeloBrickGoalProjectilePool* pool = GoalPool(brickType)) return pool->Assign();
  return PomeloBrickGoalProjectile::Make(brickType, AnimOf(Template(brickType)), nullptr);
}

// ---- tiles ------------------------------------------------------------------------------------

CPomeloTileResControl::CPomeloTileResControl()
    : CPomeloTypedResControl<MatchTile>("Tile", CMatchCatalogue::kTile, &MatchConfig::TileType,
                                        PomeloPoolRule::ALWAYS, 1, true) {}

// A tile kind needs its own template and the rule tiles that draw it. Both go through the same
// disposer, so one pass waits for both.
void CPomeloTileResControl::RegisterUseTile(int tileType) {
  if (!validType(tileType)) {
    reject("RegisterUseTile", tileType, "invalid type");
    return;
  }
  if (m_ruleTileTable.empty()) {
    m_ruleTileTable.resize(idx(m_count));
    m_ruleTileHandles.resize(idx(m_count));
  }
  if (IsRegistered(tileType)) return;
  Register(tileType, true);
  // Register has already begun the pass at this point. The rule tiles must be queued before that
  // pass ends, because acceptTemplate reads them there.
  if (!IsRegistered(tileType) || m_ruleTileTable[idx(tileType)]) return;
  MatchConfig* config = MatchGame::CFG();
  const std::vector<platform::AssetReference>* refs = config != nullptr ? config->RuleTilesCfg.Of(tileType) : nullptr;
  const std::size_t count = refs != nullptr ? refs->size() : 0;
  // Starts with empty entries that acceptTemplate fills in. A kind with no rule tiles in the
  // config gets a set of size zero, which acceptTemplate refuses.
  m_ruleTileTable[idx(tileType)] = std::make_unique<RuleTiles>(count);
  auto& handles = m_ruleTileHandles[idx(tileType)];
  handles.clear();
  for (std::size_t i = 0; i < count; ++i) {
    platform::AssetReference ref = (*refs)[i];
    // An invalid reference still takes its place in the list, so handle i belongs to rule tile i.
    // With three references and a bad second one, acceptTemplate stops at index 1 and refuses the
    // kind.
    handles.push_back(ref.RuntimeKeyIsValid() ? m_resDisposer->GetPrefabT<platform::RuleTile>(ref, false) : nullptr);
  }
}

const CPomeloTileResControl::RuleTiles* CPomeloTileResControl::GetRuleTile(int tileType) const {
  if (!validType(tileType) || m_ruleTileTable.empty()) return nullptr;
  return m_ruleTileTable[idx(tileType)].get();
}

bool CPomeloTileResControl::acceptTemplate(int type, MatchTile* prefab) {
  // ReleaseTile files a tile by its own UnitType. A template of another type would send tiles into
  // a pool other than the one they came from.
  if (prefab->UnitType() != type) {
    reject("Load", type, ("the template is a tile of type " + std::to_string(prefab->UnitType())).c_str());
    return false;
  }
  RuleTiles* tiles = m_ruleTileTable.empty() ? nullptr : m_ruleTileTable[idx(type)].get();
  const auto& handles = m_ruleTileHandles.empty() ? decltype(m_ruleTileHandles)::value_type{} : m_ruleTileHandles[idx(type)];
  // Goes false at the first rule tile that is missing, which also ends the loop. One gap is enough
  // to refuse the whole kind.
  bool complete = tiles != nullptr && !tiles->empty();
  for (std::size_t i = 0; complete && i < tiles->size(); ++i) {
    platform::RuleTile* tile = i < handles.size() && handles[i] ? handles[i]->CompT() : nullptr;
    (*tiles)[i] = tile;
    complete = tile != nullptr;
  }
  if (!complete) reject("Load", type, "the tile kind has no rule tiles to draw it");
  return complete;
}

// Assign leaves the unit at the root; a tile is then hung under the tile map's grid. Without a map
// or a grid it stays at the root.
MatchTile* CPomeloTileResControl::AssignTile(int tileType) {
  MatchTile* tile = Assign(tileType);
  if (tile == nullptr) return nullptr;
  MatchTileMap* map = MatchTileMap::IsExist() ? MatchTileMap::Ext() : nullptr;
  if (platform::GameObject* grid = map != nullptr ? map->MatchGrid() : nullptr) {
    platform::World::Current()->SetParent(tile->GetGameObject(), grid, true);
  }
  return tile;
}

void CPomeloTileResControl::ReleaseTile(MatchTile* tile) {
  if (tile == nullptr) return;
  Release(tile, tile->UnitType());
}

// The rule tile table points into resources held by the handles, so the two are dropped together.
void CPomeloTileResControl::forget() {
  CPomeloTypedResControl<MatchTile>::forget();
  m_ruleTileTable.clear();
  m_ruleTileHandles.clear();
}

// ---- props and towers ------------------------------------------------------------------------

CPomeloPropResControl::CPomeloPropResControl()
    : CPomeloTypedResControl<MatchPropBase>("Prop", CMatchCatalogue::kProp, &MatchConfig::PropType,
                                            PomeloPoolRule::NEVER, 0, true) {}

void CPomeloPropResControl::RegisterRewardProjectile() {
  loadOnce(m_rewardProjectile, &MatchConfig::PropRewardProjectile, "RegisterRewardProjectile");
}

void CPomeloPropResControl::RegisterSpawMiddleStonProjectile() {
  loadOnce(m_spawnMiddleStoneProjectile, &MatchConfig::SpawnMiddleStoneProjectile, "RegisterSpawMiddleStonProjectile");
}

MatchPropRewardProjectile* CPomeloPropResControl::AssignRewardProjectile() {
  return copyOf(m_rewardProjectile, "AssignRewardProjectile");
}

MatchPropRewardProjectile* CPomeloPropResControl::AssignSpawMiddleStonProjectile() {
  return copyOf(m_spawnMiddleStoneProjectile, "AssignSpawMiddleStonProjectile");
}

// An empty slot means the projectile was never registered, or the config had none; a null
// component means its load is unfinished or failed. Each call returns a new copy, not a pooled
// one.
MatchPropRewardProjectile* CPomeloPropResControl::copyOf(
    const std::shared_ptr<COpalPrefabT<MatchPropRewardProjectile>>& slot, const char* operation) {
  if (!slot) return reject(operation, 0, "not registered");
  MatchPropRewardProjectile* prefab = slot->CompT();
  if (prefab == nullptr) return reject(operation, 0, "not loaded");
  return COpalAutoCore::Inst().InstantiateT<MatchPropRewardProjectile>(prefab);
}

void CPomeloPropResControl::forget() {
  CPomeloTypedResControl<MatchPropBase>::forget();
  m_rewardProjectile.reset();
  m_spawnMiddleStoneProjectile.reset();
}

CPomeloTowerResControl::CPomeloTowerResControl()
    : CPomeloTypedResControl<MatchTower>("Tower", CMatchCatalogue::kTower, &MatchConfig::TowerType,
                                         PomeloPoolRule::NEVER, 0, true) {
  // The rule for towers is NEVER, so what a pass hangs under this agent is the projectile pool.
  m_agentName = "_PoolTowerProjectileAgent";
}

void CPomeloTowerResControl::RegisterTowerProjectile() {
  loadOnce(m_towerProjectilePrefab, &MatchConfig::TowerExtensionProjectile, "RegisterTowerProjectile");
}

// The base handles the tower templates first. The projectile pool is then made anew with each
// pass, under that pass's agent.
void CPomeloTowerResControl::onPassEnded() {
  CPomeloTypedResControl<MatchTower>::onPassEnded();
  // Shots in flight keep the pool they came from.
  m_towerProjectilePool.reset();
  MatchTowerProjectile* prefab = m_towerProjectilePrefab ? m_towerProjectilePrefab->CompT() : nullptr;
  // Stages that use towers without registering the projectile end here, and AssignTowerProjectile
  // refuses.
  if (prefab == nullptr) return;
  auto pool = std::make_shared<CMatchTowerProjectilePool>(prefab, true);
  pool->SetOwner(agent());
  pool->Capacity(1);
  m_towerProjectilePool = std::move(pool);
}

MatchTowerProjectile* CPomeloTowerResControl::AssignTowerProjectile() {
  if (!m_towerProjectilePrefab) return reject("AssignTowerProjectile", 0, "not registered");
  if (!m_towerProjectilePool) return reject("AssignTowerProjectile", 0, "not loaded");
  return m_towerProjectilePool->Assign();
}

void CPomeloTowerResControl::forget() {
  CPomeloTypedResControl<MatchTower>::forget();
  m_towerProjectilePrefab.reset();
  m_towerProjectilePool.reset();
}

// ---- the registry ---------------------------------------------------------------------------

namespace {
// One member per family. Bricks and singles are pooled only when the registration asks for it,
// skills, tiles, fusions and points by rule, props and towers not at all.
struct Controls {
  CPomeloExtensionResControl extension;
  CPomeloBrickResControl brick;
  CPomeloTypedResControl<MatchSkill> skill{"Skill", CMatchCatalogue::kSkill, &MatchConfig::SkillType,
                                           PomeloPoolRule::ALWAYS, 0, false};
  CPomeloTypedResControl<MatchSingle> single{"Single", CMatchCatalogue::kSingle, &MatchConfig::SingleType,
                                             PomeloPoolRule::ON_REQUEST, 1, true};
  CPomeloTileResControl tile;
  CPomeloPropResControl prop;
  CPomeloTowerResControl tower;
  // A family with a count of 1, so 0 is its one valid type.
  CPomeloObjectResControl barrier{"Barrier", 1, &MatchConfig::Barrier, true};
  CPomeloObjectResControl hole{"Hole", CMatchCatalogue::kHole, &MatchConfig::HoleType, true};
  CPomeloTypedResControl<MatchFusion> fusion{"Fusion", CMatchCatalogue::kFusion, &MatchConfig::FusionType,
                                             PomeloPoolRule::ALWAYS, 0, false};
  CPomeloTypedResControl<MatchPoint> point{"Point", CMatchCatalogue::kPoint, &MatchConfig::PointType,
                                           PomeloPoolRule::ALWAYS, 0, false};
  CPomeloFXResControl fx;
  CPomeloSkillProjectileResControl skillProjectile;
};

// Built on first use, so calls from another file's static initialisation also find the controls
// constructed.
Controls& controls() {
  static Controls s_controls;
  return s_controls;
}
}  // namespace

CPomeloBrickResControl& PomeloUnitRes::Brick() { return controls().brick; }
CPomeloTypedResControl<MatchSkill>& PomeloUnitRes::Skill() { return controls().skill; }
CPomeloTypedResControl<MatchSingle>& PomeloUnitRes::Single() { return controls().single; }
CPomeloTileResControl& PomeloUnitRes::Tile() { return controls().tile; }
CPomeloPropResControl& PomeloUnitRes::Prop() { return controls().prop; }
CPomeloTowerResControl& PomeloUnitRes::Tower() { return controls().tower; }
CPomeloTypedResControl<MatchFusion>& PomeloUnitRes::Fusion() { return controls().fusion; }
CPomeloTypedResControl<MatchPoint>& PomeloUnitRes::Point() { return controls().point; }
CPomeloExtensionResControl& PomeloUnitRes::Extension() { return controls().extension; }
CPomeloObjectResControl& PomeloUnitRes::Barrier() { return controls().barrier; }
CPomeloObjectResControl& PomeloUnitRes::Hole() { return controls().hole; }
CPomeloFXResControl& PomeloUnitRes::FX() { return controls().fx; }
CPomeloSkillProjectileResControl& PomeloUnitRes::SkillProjectile() { return controls().skillProjectile; }

void PomeloUnitRes::RegisterUseStaticSkills() {
  // Registers skill types 0 to 4. The flag has no effect on the mask here, as skills are pooled by
  // rule.
  for (int type = 0; type <= 4; ++type) Skill().Register(type, true);
}

void PomeloUnitRes::RegisterUseStaticFusions() {
  for (int type = 0; type < CMatchCatalogue::kFusion; ++type) Fusion().Register(type, true);
}

namespace {
// The component is the one on the template, shared by all units of that type, so a change to it is
// not limited to one unit.
MatchUnitFXResBase* FXResOfTemplate(const platform::Component* prefab) {
  return prefab != nullptr ? prefab->GetGameObject().GetComponent<MatchUnitFXResBase>() : nullptr;
}
}  // namespace

// Names the kinds that __GetBlockFXRes can answer and serves as the question to ask before it. A
// kind added to one has to be added to the other, or the call throws.
bool PomeloUnitRes::HasBlockFXRes(const MatchGridUnit& block) {
  const MatchUnitKind kind = block.UnitKind();
  return kind == MatchUnitKind::BRICK || kind == MatchUnitKind::SKILL || kind == MatchUnitKind::SINGLE;
}

// Still returns null for a supported kind when the template is not loaded or carries no effect
// resource.
MatchUnitFXResBase* PomeloUnitRes::__GetBlockFXRes(const MatchGridUnit& block) {
  switch (block.UnitKind()) {
    case MatchUnitKind::BRICK:
      return FXResOfTemplate(Brick().Template(block.UnitType()));
    case MatchUnitKind::SKILL:
      return FXResOfTemplate(Skill().Template(block.UnitType()));
    case MatchUnitKind::SINGLE:
      return FXResOfTemplate(Single().Template(block.UnitType()));
    default:
      throw OpalInvalidOperationError("not implement.");
  }
}

void PomeloUnitRes::__Cleanup() {
  Controls& c = controls();
  CPomeloResControlBase* order[] = {&c.extension, &c.tile, &c.single, &c.prop,  &c.tower, &c.barrier,        &c.hole,
                                    &c.brick,     &c.skill, &c.fusion, &c.point, &c.fx,    &c.skillProjectile};
  // EndStage lets a family choose: bricks may keep their pools here, depending on the checks in
  // their override.
  for (CPomeloResControlBase* control : order) control->EndStage();
  CMatchSpriteAtlas::__Cleanup();
  // Set to zero after the controls have taken back their own jobs, so no leftover count can hold
  // up the next stage.
  m__remainJobCount = 0;
  // The effect resources' shared particle pools go with the stage.
  CPomeloFXPoolTable::CleanupAll();
}

// Ends the stage as usual and then drops the bricks that __Cleanup may have kept. If they were
// already dropped, the second Cleanup works on empty tables.
void PomeloUnitRes::__Purge() {
  __Cleanup();
  Brick().Cleanup();
}

// The member functions of the template are defined in this source file, so other files can link
// only to the versions instantiated here. A family with a new unit class needs a line of its own.
template class CPomeloTypedResControl<MatchBrick>;
template class CPomeloTypedResControl<MatchSkill>;
template class CPomeloTypedResControl<MatchSingle>;
template class CPomeloTypedResControl<MatchTile>;
template class CPomeloTypedResControl<MatchPropBase>;
template class CPomeloTypedResControl<MatchTower>;
template class CPomeloTypedResControl<MatchFusion>;
template class CPomeloTypedResControl<MatchPoint>;

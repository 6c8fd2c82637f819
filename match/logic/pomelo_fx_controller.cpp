/*
 * Lends particle effects from pools and takes them back when they vanish. A table builds one pool
 * per particle id, Assign hands out a copy, and the copy's weak handle leads it back through
 * vanish to Release. The tables enter themselves in one shared list, so a single clean-up call
 * empties them all. The free functions near the end place and play effects, or sounds, for callers
 * that hold only an id or a resource.
 */
#include "match/logic/pomelo_fx_controller.h"

#include "framework/app/media/opal_sound_manager.h"
#include "match/logic/match_config.h"
#include "match/logic/pomelo_unit_res.h"
#include "platform/object/component_registry.h"
#include "platform/object/world.h"

// ---- pooled effects ---------------------------------------------------------------------------

void PomeloFXController::vanish() {
  if (std::shared_ptr<CPomeloFXControllerPool> pool = m_pool.lock()) {
    pool->Release(this);
    return;
  }
  MatchFXControlBase::vanish();
}

void CPomeloFXControllerPool::customize(PomeloFXController* fx) {
  // weak_from_this gives a usable handle only while a shared_ptr owns the pool, as Build arranges;
  // otherwise the handle would be empty and vanish would skip the pool.
  fx->SetPool(weak_from_this());
  // An object's components are made the first time it is shown: shown and
  // hidden again here, in the same step and under the pool's owner, the
  // copy is never drawn nor run, and showing it in a frame makes nothing.
  platform::GameObject& object = fx->GetGameObject();
  platform::World& world = *platform::World::Current();
  world.SetActive(object, true);
  world.SetActive(object, false);
}

void CPomeloFXControllerPool::Release(PomeloFXController* fx) {
  // Cleared before the base takes it back, so the effect does not wait in the pool with its last
  // play still on it.
  if (fx != nullptr) fx->Clear();
  CCustomObjectPool<PomeloFXController>::Release(fx);
}

CPomeloFXPoolTable::CPomeloFXPoolTable(std::string agentName) : m_agentName(std::move(agentName)) {
  all().push_back(this);
}

CPomeloFXPoolTable::~CPomeloFXPoolTable() { std::erase(all(), this); }

// A function-local static exists from its first use, so a table that is itself a static object can
// register whatever the order of initialisation.
std::vector<CPomeloFXPoolTable*>& CPomeloFXPoolTable::all() {
  static std::vector<CPomeloFXPoolTable*> s_tables;
  return s_tables;
}

void CPomeloFXPoolTable::Build(const std::vector<platform::Ref<PomeloFXController>>& particles) {
  if (m_built) return;
  m_built = true;
  platform::GameObject& agent = platform::World::Current()->CreateObject(m_agentName);
  m_pools.clear();
  m_pools.reserve(particles.size());
  for (const platform::Ref<PomeloFXController>& particle : particles) {
    PomeloFXController* prefab = particle.Get();
    std::shared_ptr<CPomeloFXControllerPool> pool;
    if (prefab != nullptr) {
      pool = std::make_shared<CPomeloFXControllerPool>(prefab);
      pool->SetOwner(&agent);
    }
    // An empty entry still takes a slot, so a particle's id stays its index: with entries A, none,
    // B, id 2 finds B's pool.
    m_pools.push_back(std::move(pool));
  }
}

PomeloFXController* CPomeloFXPoolTable::Assign(int id) {
  if (id < 0 || id >= static_cast<int>(m_pools.size())) return nullptr;
  CPomeloFXControllerPool* pool = m_pools[static_cast<std::size_t>(id)].get();
  if (pool == nullptr || pool->Prefab() == nullptr) return nullptr;
  return pool->Assign();
}

void CPomeloFXPoolTable::Cleanup() {
  // Clearing the flag lets the next Build run. An effect still out when its pool is freed finds
  // its handle expired and vanishes through the base class.
  m_built = false;
  m_pools.clear();
}

void CPomeloFXPoolTable::CleanupAll() {
  for (CPomeloFXPoolTable* table : all()) table->Cleanup();
}

// ---- the shared stage effects -----------------------------------------------------------------

PomeloFXController* ShowMirrorBallReady(const glm::vec3& where, float start, float stopTime) {
  constexpr int kReady = static_cast<int>(PomeloFXResIDs::MIRROR_BALL_READY);
  // A theme without the effect fires its mirror balls without one.
  if (PomeloUnitRes::FX().Template(kReady) == nullptr) return nullptr;
  PomeloFXController* fx = PomeloUnitRes::FX().AssignFXRes(kReady);
  if (fx == nullptr) return nullptr;
  fx->GetGameObject().SetWorldPosition(where);
  fx->Play(start, stopTime);
  return fx;
}

void PlayUnitFXSound(const MatchUnitFXResBase* res, int soundID) {
  if (res == nullptr) return;
  platform::AudioClip* clip = res->GetAudioClip(soundID);
  if (clip == nullptr || !OpalSoundManagerCore::IsExist()) return;
  OpalSoundManagerCore::DInst()->PlayAudioBySFX(clip);
}

MatchFXControlBase* PlayUnitFX(MatchUnitFXResBase* res, int fxID, const glm::vec3& where) {
  MatchFXControlBase* fx = res != nullptr ? res->GetParticle(fxID) : nullptr;
  if (fx == nullptr) return nullptr;
  fx->GetGameObject().SetWorldPosition(where);
  fx->GetGameObject().SetActive(true);
  fx->Play();
  return fx;
}

void RegisterFXControllerTypes() { platform::ComponentRegistry::Register<PomeloFXController>("PomeloFXController"); }

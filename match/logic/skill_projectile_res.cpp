/*
 * Loads the skill projectile templates named in the match config and hands out projectiles from
 * one pool per kind. The register methods fill asset slots and start a pass; onPassEnded then
 * rebuilds the pools from whichever slots are filled, and the Assign methods draw from those
 * pools. Until a kind has its pool, asking for it gives no projectile. Airplanes are kept in
 * tables indexed by their type, and forget drops assets and pools together.
 */
#include "match/logic/skill_projectile_res.h"

#include "framework/foundation/opal_log.h"
#include "match/logic/match_game.h"

CPomeloSkillProjectileResControl* CPomeloSkillProjectileResControl::Current() { return &PomeloUnitRes::SkillProjectile(); }

// The pointer to member picks the config field, so one body serves all four single projectiles.
// Without a config or with an empty GUID the slot stays as it was.
template <class T>
void CPomeloSkillProjectileResControl::load(std::shared_ptr<COpalPrefabT<T>>& slot,
                                            platform::AssetReference MatchConfig::*ref) {
  MatchConfig* config = MatchGame::CFG();
  if (config == nullptr || (config->*ref).AssetGUID().empty()) {
    reject("RegisterUseStaticProjectiles", 0, "no template in the match config");
    return;
  }
  slot = m_resDisposer->GetPrefabT<T>(config->*ref, false);
}

void CPomeloSkillProjectileResControl::loadAirplane(int type) {
  // The table gets its full size on first use, and again after forget has cleared it. The type is
  // used as an index unchecked, so callers must pass one below COUNT.
  if (m_airplaneAssetTable.empty()) m_airplaneAssetTable.resize(AirplaneProjectileLayout::COUNT);
  auto& slot = m_airplaneAssetTable[static_cast<std::size_t>(type)];
  // An airplane already requested keeps its handle, so registering the same type again loads
  // nothing new.
  if (slot) return;
  MatchConfig* config = MatchGame::CFG();
  platform::AssetReference* ref = config != nullptr ? MatchConfig::At(config->AirplaneProjectiles, type) : nullptr;
  if (ref == nullptr) {
    reject("RegisterUseAirplaneProjectile", type, "no template in the match config");
    return;
  }
  slot = m_resDisposer->GetPrefabT<MatchAirplaneProjectile>(*ref, false);
}

void CPomeloSkillProjectileResControl::RegisterUseStaticProjectiles() {
  MatchConfig* config = MatchGame::CFG();
  // The target mark is optional: without one nothing is rejected, and AssignAirplaneTargetMark
  // later returns null.
  if (config != nullptr && !config->AirplaneTargetMark.AssetGUID().empty()) {
    m_airplaneTargetMarkAsset = m_resDisposer->GetPrefab(config->AirplaneTargetMark, false);
  }
  load(m_mirrorBallAsset, &MatchConfig::MirrorBallProjectile);
  load(m_HMissileAsset, &MatchConfig::HMissileProjectile);
  load(m_VMissileAsset, &MatchConfig::VMissileProjectile);
  load(m_direction8Asset, &MatchConfig::Direction8Projectile);
  // Only the types below STATIC_COUNT load here; the others come through
  // RegisterUseDynamicAirplaneProjectiles when they are wanted.
  for (int type = 0; type < AirplaneProjectileLayout::STATIC_COUNT; ++type) loadAirplane(type);
  beginPass();
}

void CPomeloSkillProjectileResControl::RegisterUseDynamicAirplaneProjectiles(AirplaneProjectileType type) {
  const int index = static_cast<int>(type);
  // Checked before loadAirplane, which would index the table with this number.
  if (index < 0 || index >= AirplaneProjectileLayout::COUNT) {
    reject("RegisterUseDynamicAirplaneProjectiles", index, "invalid type");
    return;
  }
  loadAirplane(index);
  beginPass();
}

// Tells that the asset was requested, not that its pool exists, so an assign may still be rejected
// before the pass ends.
bool CPomeloSkillProjectileResControl::IsAirplaneRegistered(AirplaneProjectileType type) const {
  const auto index = static_cast<std::size_t>(type);
  return index < m_airplaneAssetTable.size() && m_airplaneAssetTable[index];
}

void CPomeloSkillProjectileResControl::onPassEnded() {
  // Shots in flight keep the pool they came from.
  m_airplaneTargetMarkPool.reset();
  m_mirrorBallPool.reset();
  m_HMissilePool.reset();
  m_VMissilePool.reset();
  m_direction8Pool.reset();
  for (auto& pool : m_airplanePoolTable) pool.reset();
  platform::GameObject* owner = agent();
  // Makes a pool only when the loaded asset yields its component; otherwise the pool stays empty
  // and assigning that kind is rejected. The builder is passed in because the pool classes differ
  // in their constructors.
  const auto make = [owner](auto& pool, auto* prefab, auto build) {
    if (pool || prefab == nullptr) return;
    pool = build(prefab);
    pool->SetOwner(owner);
  };
  if (m_mirrorBallAsset) {
    make(m_mirrorBallPool, m_mirrorBallAsset->CompT(),
         [](auto* p) { return std::make_shared<CMatchMirrorBallProjectilePool>(p, false); });
  }
  if (m_direction8Asset) {
    // Shares the mirror ball's pool class; the second constructor argument, true here and false
    // there, is what separates the two.
    make(m_direction8Pool, m_direction8Asset->CompT(),
         [](auto* p) { return std::make_shared<CMatchMirrorBallProjectilePool>(p, true); });
  }
  if (m_HMissileAsset) {
    make(m_HMissilePool, m_HMissileAsset->CompT(), [](auto* p) { return std::make_shared<CMatchMissileProjectilePool>(p); });
  }
  if (m_VMissileAsset) {
    make(m_VMissilePool, m_VMissileAsset->CompT(), [](auto* p) { return std::make_shared<CMatchMissileProjectilePool>(p); });
  }
  if (!m_airplaneTargetMarkPool && m_airplaneTargetMarkAsset && m_airplaneTargetMarkAsset->Prefab() != nullptr) {
    // The mark is a bare game object without a projectile component, so it uses the general object
    // pool and takes the prefab itself.
    m_airplaneTargetMarkPool = std::make_unique<COpalObjectPool>();
    m_airplaneTargetMarkPool->SetOwner(owner);
    m_airplaneTargetMarkPool->SetPrefab(m_airplaneTargetMarkAsset->Prefab());
  }
  // Both airplane tables have COUNT entries once filled, so an index into the assets is valid for
  // the pools too.
  if (m_airplanePoolTable.empty()) m_airplanePoolTable.resize(AirplaneProjectileLayout::COUNT);
  for (std::size_t type = 0; type < m_airplaneAssetTable.size(); ++type) {
    const auto& handle = m_airplaneAssetTable[type];
    if (!handle) continue;
    make(m_airplanePoolTable[type], handle->CompT(),
         [](auto* p) { return std::make_shared<CMatchAirplaneProjectilePool>(p); });
  }
}

// Clearing the tables brings their size back to 0, so the index checks in IsAirplaneRegistered and
// AssignAirplaneProjectile fail until types are registered again.
void CPomeloSkillProjectileResControl::forget() {
  m_airplaneTargetMarkAsset.reset();
  m_mirrorBallAsset.reset();
  m_HMissileAsset.reset();
  m_VMissileAsset.reset();
  m_direction8Asset.reset();
  m_airplaneAssetTable.clear();
  m_airplaneTargetMarkPool.reset();
  m_mirrorBallPool.reset();
  m_HMissilePool.reset();
  m_VMissilePool.reset();
  m_direction8Pool.reset();
  m_airplanePoolTable.clear();
}

template <class TPool, class T>
T* CPomeloSkillProjectileResControl::assign(const std::shared_ptr<TPool>& pool, const char* operation) {
  if (!pool) return reject(operation, 0, "not loaded");
  return pool->Assign();
}

MatchAirplaneProjectile* CPomeloSkillProjectileResControl::AssignAirplaneProjectile(AirplaneProjectileType type) {
  const auto index = static_cast<std::size_t>(type);
  // The size test also covers the time before the first pass has ended, when the table is still
  // empty.
  if (index >= m_airplanePoolTable.size() || !m_airplanePoolTable[index]) {
    return reject("AssignAirplaneProjectile", static_cast<int>(type), "not loaded");
  }
  return m_airplanePoolTable[index]->Assign();
}

MatchMirrorBallProjectile* CPomeloSkillProjectileResControl::AssignMirrorBallProjectile() {
  return assign<CMatchMirrorBallProjectilePool, MatchMirrorBallProjectile>(m_mirrorBallPool, "AssignMirrorBallProjectile");
}

MatchMirrorBallProjectile* CPomeloSkillProjectileResControl::AssignDirection8Projectile() {
  return assign<CMatchMirrorBallProjectilePool, MatchMirrorBallProjectile>(m_direction8Pool, "AssignDirection8Projectile");
}

MatchMissileProjectile* CPomeloSkillProjectileResControl::AssignHMissileProjectile() {
  return assign<CMatchMissileProjectilePool, MatchMissileProjectile>(m_HMissilePool, "AssignHMissileProjectile");
}

MatchMissileProjectile* CPomeloSkillProjectileResControl::AssignVMissileProjectile() {
  return assign<CMatchMissileProjectilePool, MatchMissileProjectile>(m_VMissilePool, "AssignVMissileProjectile");
}

platform::GameObject* CPomeloSkillProjectileResControl::AssignAirplaneTargetMark() {
  if (!m_airplaneTargetMarkPool) return nullptr;
  return m_airplaneTargetMarkPool->Assign();
}

// A mark can outlive its pool, for example after forget; it is then destroyed instead of being
// returned. Null is ignored.
void CPomeloSkillProjectileResControl::ReleaseAirplaneTargetMark(platform::GameObject* mark) {
  if (mark == nullptr) return;
  if (m_airplaneTargetMarkPool) {
    m_airplaneTargetMarkPool->Release(mark);
    return;
  }
  platform::World::Current()->Destroy(*mark);
}

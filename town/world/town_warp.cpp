/*
 * Keeps the doors between districts and the registry that finds them by id. A warp enters itself
 * on Awake, which creates the registry if needed, and takes itself out on OnDestroy. Whether a
 * door shows as open follows the tutorial's progress.
 */
#include "town/world/town_warp.h"

#include "platform/object/world.h"
#include "town/world/town_manager.h"

// m_spawnPos is a plain world-axis offset, unaffected by the object's rotation or scale: an object
// at (10, 0, 5) with offset (0, 0, -2) spawns at (10, 0, 3).
glm::vec3 TownWarpObject::SpawnPositon() const { return GetGameObject().WorldPosition() + m_spawnPos; }

void TownWarpObject::SetSpawnPositon(const glm::vec3& value) {
  m_spawnPos = value - GetGameObject().WorldPosition();
}

bool TownWarpObject::IsOpen(TownDistrictID target) {
  const ITownTutorial& tutorial = TownContracts::Tutorial();
  switch (target) {
    case TownDistrictID::School: return tutorial.GetState(TownTutorialID::UNLOCK_SCHOOL) != TownTutorialState::NONE;
    case TownDistrictID::Market: return tutorial.GetState(TownTutorialID::UNLOCK_MARKET) != TownTutorialState::NONE;
    case TownDistrictID::Sorvel: return tutorial.GetState(TownTutorialID::UNLOCK_INDOOR) != TownTutorialState::NONE;
    case TownDistrictID::SorvelFrontYard: return true;
  }
  // Reached only by a value outside the four districts, which counts as open.
  return true;
}

void TownWarpObject::Awake() {
  if (TownWarpObjectManager* warps = TownWarpObjectManager::Get()) warps->AddWarp(*this);
  // The state is read once, here; exactly one of the two objects is made active, and this class
  // does not switch them again later.
  const bool open = IsOpen(m_toDistrictID);
  platform::World& world = *platform::World::Current();
  if (platform::GameObject* on = m_enableObj.Get()) world.SetActive(*on, open);
  if (platform::GameObject* off = m_disableObj.Get()) world.SetActive(*off, !open);
}

void TownWarpObject::OnDestroy() {
  // IsExist is tested instead of calling Get, which would create a new registry during teardown.
  if (!TownWarpObjectManager::IsExist()) return;
  TownWarpObjectManager* warps = TownWarpObjectManager::Ext();
  // Only this warp's own entry: a later warp with the same id replaced it.
  if (warps->FindWarp(m_warpID) == this) warps->RemoveWarp(m_warpID);
}

// A singleton behaviour lives beside a singleton: the town manager's object
// when there is one, else an object of its own.
TownWarpObjectManager* TownWarpObjectManager::Get() {
  if (IsExist()) return Ext();
  platform::World& world = *platform::World::Current();
  if (TownManager::IsExist()) {
    world.AddComponent<TownWarpObjectManager>(TownManager::Inst()->GetGameObject());
  } else {
    platform::GameObject& object = world.CreateObject("TownWarpObjectManager");
    world.AddComponent<TownWarpObjectManager>(object);
  }
  // The singleton is asked again after the component is added, so callers get null if no instance
  // was set up, as Awake allows for.
  return IsExist() ? Ext() : nullptr;
}

// A second warp with the same id replaces the first entry.
void TownWarpObjectManager::AddWarp(TownWarpObject& warp) { m_warps[warp.WarpID()] = platform::Ref<TownWarpObject>(&warp); }

void TownWarpObjectManager::RemoveWarp(TownWarpID id) { m_warps.erase(id); }

TownWarpObject* TownWarpObjectManager::FindWarp(TownWarpID id) const {
  const auto it = m_warps.find(id);
  return it == m_warps.end() ? nullptr : it->second.Get();
}

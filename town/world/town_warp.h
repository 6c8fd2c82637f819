#pragma once
// The doors between districts: each warp in a district scene names the
// district it leads to and the warp at which the player arrives there; the
// registry finds a warp by its id when a district change ends.
#include <cstdint>
#include <map>

#include <glm/vec3.hpp>

#include "framework/app/core/opal_singleton.h"
#include "game/shell/town_district.h"
#include "platform/object/ref.h"
#include "town/world/town_contracts.h"
#include "town/world/town_touch.h"

enum class TownWarpID : std::int32_t {
  None = 0,
  SorvelFrontYard_1 = 1,
  SorvelFrontYard_2 = 2,
  SorvelFrontYard_3 = 3,
  Sorvel = 4,
  School = 5,
  Market = 6,
};

class TownWarpObject final : public TownBaseObject, public ITownTouchObject {
 public:
  TownWarpID m_warpID = TownWarpID::SorvelFrontYard_1;
  TownDistrictID m_toDistrictID = TownDistrictID::SorvelFrontYard;
  TownWarpID m_toWarpID = TownWarpID::SorvelFrontYard_1;
  platform::Ref<platform::GameObject> m_enableObj;
  platform::Ref<platform::GameObject> m_disableObj;
  glm::vec3 m_spawnPos{0.0f};
  FIELDS(m_warpID, m_toDistrictID, m_toWarpID, m_enableObj, m_disableObj, m_spawnPos)

  TownTouchObjectType Type() const override { return TownTouchObjectType::WARP_OBJECT; }
  TownWarpID WarpID() const { return m_warpID; }
  TownWarpID ToWarpID() const { return m_toWarpID; }
  TownDistrictID ToDistrictID() const { return m_toDistrictID; }
  glm::vec3 SpawnPositon() const;
  void SetSpawnPositon(const glm::vec3& value);

  // Open when the step that unlocks the target has started (playing or
  // cleared); the front yard is always open.
  static bool IsOpen(TownDistrictID target);

  void Awake() override;
  void OnDestroy() override;
};

class TownWarpObjectManager final : public OpalSingletonBehaviour<TownWarpObjectManager> {
 public:
  // The registry of the warps of the loaded district; made on first use.
  static TownWarpObjectManager* Get();

  void AddWarp(TownWarpObject& warp);
  void RemoveWarp(TownWarpID id);
  TownWarpObject* FindWarp(TownWarpID id) const;
  std::size_t Count() const { return m_warps.size(); }

 protected:
  void onDestroy() override { m_warps.clear(); }

 private:
  std::map<TownWarpID, platform::Ref<TownWarpObject>> m_warps;
};

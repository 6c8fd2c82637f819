/*
 * Turns arrivals and departures of witches and favour characters into bits of m_bits and tells
 * listeners whether something is new. Witch events come from the NPC manager through delegates set
 * up in initialize; favour counts come in through IncTravelingFavor and DecTravelingFavor. Both
 * end in changeState, which does nothing while the pause bit is set.
 */
#include "town/npc/town_briefing_manager.h"

#include "town/npc/favor_mission_mgr.h"
#include "town/npc/npc_manager.h"

namespace {

// The manager on the same object is preferred; the singleton is the fallback.
TownNPCManager* NpcManagerBeside(platform::GameObject& o) {
  if (auto* m = o.GetComponent<TownNPCManager>()) return m;
  return TownNPCManager::IsExist() ? TownNPCManager::Inst() : nullptr;
}

}  // namespace

void TownBriefingManager::initialize() {
  const platform::Ref<TownBriefingManager> self(this);
  m_witchSpawned = [self](int total) {
    if (TownBriefingManager* b = self.Get()) b->onSpawnedWitch(total);
  };
  m_witchVanished = [self](int total) {
    if (TownBriefingManager* b = self.Get()) b->onVanishedWitch(total);
  };
  if (TownNPCManager* m = NpcManagerBeside(GetGameObject())) {
    m->OnSpawnedWitch() += m_witchSpawned;
    m->OnVanishedWitch() += m_witchVanished;
  }
}

void TownBriefingManager::onDestroy() {
  if (TownNPCManager* m = NpcManagerBeside(GetGameObject())) {
    // Removal needs the same delegates that were added, hence the members.
    m->OnSpawnedWitch() -= m_witchSpawned;
    m->OnVanishedWitch() -= m_witchVanished;
  }
}

void TownBriefingManager::InitBriefing() {
  // Reports favour characters that were already travelling before any event was heard.
  if (!FavorMissionMgr::IsExist() || FavorMissionMgr::Ext()->TravelingNPCTotal() <= 0 || paused()) return;
  m_bits |= BriefStateFlag::NEW_STATE_FAVOR;
  tellState(IsNewState());
}

void TownBriefingManager::changeState(std::int32_t flag) {
  if (paused()) return;
  m_bits |= flag;
  tellState(IsNewState());
}

void TownBriefingManager::IncTravelingFavor(int) {
  if (m_onChangeTravelingFavor) m_onChangeTravelingFavor(true);
  changeState(BriefStateFlag::NEW_STATE_FAVOR);
}

void TownBriefingManager::DecTravelingFavor(int count) {
  // Only the departure that leaves none travelling is told.
  if (count > 0) return;
  if (m_onChangeTravelingFavor) m_onChangeTravelingFavor(false);
  changeState(BriefStateFlag::NEW_STATE_FAVOR);
}

void TownBriefingManager::onSpawnedWitch(int) {
  if (m_onChangeTravelingWitch) m_onChangeTravelingWitch(true);
  changeState(BriefStateFlag::NEW_STATE_WITCH);
}

void TownBriefingManager::onVanishedWitch(int total) {
  if (total > 0) return;
  if (m_onChangeTravelingWitch) m_onChangeTravelingWitch(false);
  changeState(BriefStateFlag::NEW_STATE_WITCH);
}

void TownBriefingManager::PauseState() {
  // Assigned, not added: bits 3 become 8, so news gathered earlier is dropped and does not return
  // after the pause.
  m_bits = BriefStateFlag::PAUSE;
  tellState(false);
}

#include "town/npc/favor_mission_mgr.h"

#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "platform/routine/scheduler.h"
#include "town/npc/npc_manager.h"
#include "town/npc/town_briefing_manager.h"
#include "town/world/town_manager.h"
#include "town/world/town_screen_openers.h"

namespace {

void UpdateBalloonOf(NPCKind kind) {
  if (kind == kNoNPCKind || !TownNPCManager::IsExist()) return;
  if (TownNpc* npc = TownNPCManager::Inst()->FindNpc(kind)) npc->UpdateFMBalloon();
}

}  // namespace

bool FavorMissionMgr::IsAvailablePlay() {
  PomeloGame* game = PomeloGame::__IsExist() ? PomeloGame::FW() : nullptr;
  const SaveGameData* save = game != nullptr ? game->SaveData() : nullptr;
  if (save == nullptr) return true;
  return CPomeloHelper::UtcNow() >= CPomeloHelper::ToDateTime(save->FavorMisionPlayStamp);
}

void FavorMissionMgr::InitFM() {
  for (int k = 0; k < static_cast<int>(NPCKindLayout::COUNT); ++k) UpdateBalloonOf(static_cast<NPCKind>(k));
  if (m_subscribed || !TownManager::IsExist()) return;
  const platform::Ref<FavorMissionMgr> self(this);
  m_preChange = [self] {
    if (FavorMissionMgr* m = self.Get()) m->onPreChangeDate();
  };
  m_postChange = [self] {
    if (FavorMissionMgr* m = self.Get()) m->onChangedDate();
  };
  TownManager::Inst()->AddOnPreChangeDate(m_preChange);
  TownManager::Inst()->AddOnPostChangeDate(m_postChange);
  m_subscribed = true;
}

void FavorMissionMgr::disable() {
  if (!m_subscribed) return;
  m_subscribed = false;
  if (!TownManager::IsExist()) return;
  TownManager::Inst()->RemoveOnPreChangeDate(m_preChange);
  TownManager::Inst()->RemoveOnPostChangeDate(m_postChange);
}

void FavorMissionMgr::onPreChangeDate() { m_oldNPC = PomeloGame::MyFavorMissionInfo().m_kind; }
void FavorMissionMgr::onChangedDate() { ForceChangedDate(); }

void FavorMissionMgr::ForceChangedDate() {
  platform::StopRoutine(m_dateCO);
  m_dateCO = platform::StartRoutine(*this, co_procChangedDate());
}

platform::Routine FavorMissionMgr::co_procChangedDate() {
  const NPCKind now = PomeloGame::MyFavorMissionInfo().m_kind;
  if (now == m_oldNPC) co_return;
  CMyUserInfo& user = PomeloGame::MyUserInfo();
  auto& badge = user.Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::BADGE)];
  for (const std::uint32_t uid : kBadgeUIDs) {
    if (badge == uid) badge = 0;
    user.Items.erase(uid);
  }
  if (PomeloGame::__IsExist()) co_yield PomeloGame::FW()->Co_UpdateFavorMissionInfo();
  const NPCKind old = m_oldNPC;
  if (m_onChangedNPC) m_onChangedNPC(old, now);
  UpdateBalloonOf(old);
  UpdateBalloonOf(now);
  m_oldNPC = kNoNPCKind;
}

// The set counts characters, so a second registration of a kind changes
// nothing but is still told (the briefing state reads the total).
void FavorMissionMgr::RegisterTraverlingNPC(NPCKind kind, bool) {
  m_travelingNPCs.insert(kind);
  if (TownBriefingManager::IsExist()) TownBriefingManager::Ext()->IncTravelingFavor(TravelingNPCTotal());
}

void FavorMissionMgr::UnregisterTraverlingNPC(NPCKind kind, bool) {
  m_travelingNPCs.erase(kind);
  if (TownBriefingManager::IsExist()) TownBriefingManager::Ext()->DecTravelingFavor(TravelingNPCTotal());
}

bool FavorMissionMgr::OpenReady(std::function<void(bool started)> onGone) {
  const CUserFavorMissionInfo& info = PomeloGame::MyFavorMissionInfo();
  const auto& open = TownScreenOpeners::__OpenFavorMissionReady;
  if (!open || !info.m_mission) return false;
  const platform::Ref<FavorMissionMgr> self(this);
  open(info.m_kind, *info.m_mission, info.m_stageData, info.m_isClear, [self, onGone](bool started) {
    if (FavorMissionMgr* m = self.Get()) {
      m->m_curMission.reset();
      m->m_curKind = kNoNPCKind;
    }
    if (onGone) onGone(started);
  });
  return true;
}

#include "town/npc/tour_control.h"

#include "framework/app/scene/opal_scene_sys.h"
#include "game/shell/pomelo_game.h"
#include "platform/core/random.h"
#include "platform/routine/scheduler.h"
#include "town/npc/favor_mission_mgr.h"
#include "town/npc/npc_manager.h"
#include "town/world/town_contracts.h"
#include "town/world/town_mail_manager.h"
#include "town/world/town_manager.h"

namespace {

constexpr NPCKind kNoKind = static_cast<NPCKind>(28);

NPCKind FavorKind() { return PomeloGame::MyFavorMissionInfo().m_kind; }

}  // namespace

std::uint32_t NPCTourControl::StageGateMask(TownDistrictID district, std::int32_t stage) {
  switch (district) {
    case TownDistrictID::SorvelFrontYard:
      if (stage >= 66) return 0x0FF8DFFEu;
      if (stage >= 31) return 0x0F18DD3Eu;
      if (stage >= 21) return 0x0000000Eu;
      return 0;
    case TownDistrictID::Sorvel:
      if (stage <= 917) return 0x30u;
      if (stage <= 1240) return 0x10u;
      return 0;
    case TownDistrictID::School:
      if (stage <= 917) return 0;
      if (stage <= 1240) return 0x20u;
      return 0x30u;
    case TownDistrictID::Market: return 0;
  }
  return 0;
}

void NPCTourControl::initialize() {
  for (platform::Component* c : GetGameObject().Components()) {
    if (auto* binder = dynamic_cast<ITouristInfomationCenterBinder*>(c)) {
      binder->RegisterNPCTourControl(*this);
      break;
    }
  }
}

// The favour character walks only where its district places it itself.
void NPCTourControl::setup() {
  const NPCKind favor = FavorKind();
  if (favor != kNoKind && static_cast<int>(favor) < 32) m_npcs &= ~(1u << static_cast<int>(favor));
  m_npcs &= ~StageGateMask(District(), PomeloGame::MyUserInfo().MatchStage);
  placeOwn();
  setupPlaceNpcs();
}

void NPCTourControl::setupPlaceNpcs() {
  m_remainNpcs.Clear();
  for (int k = 0; k < 28; ++k) {
    if ((m_npcs & (1u << k)) != 0) m_remainNpcs.Push(static_cast<NPCKind>(k));
  }
  if (!m_startPlaceNPC || !m_remainNpcs.IsRemaining() || m_maxPopulation <= 0) return;
  TouristInfomationCenter* centre = TouristInfomationCenter::Current();
  if (m_startPopulation > 0 && centre != nullptr) {
    int placed = 0;
    while (m_remainNpcs.IsRemaining() && placed < m_startPopulation) {
      TownNpc* npc = centre->PlaceTourist(m_remainNpcs.Pop());
      ++placed;
      if (npc == nullptr) continue;
      follow(*npc);
      npc->GoTravel(true);
      ++m_population;
    }
  }
  m_isTouring = true;
}

void NPCTourControl::follow(TownNpc& npc) {
  const platform::Ref<NPCTourControl> self(this);
  npc.OnVanished() += VoidDelegate<TownNpc*>([self](TownNpc* n) {
    if (NPCTourControl* c = self.Get()) c->onVanishedNPC(n);
  });
}

void NPCTourControl::onVanishedNPC(TownNpc* npc) {
  --m_population;
  if (npc != nullptr) m_remainNpcs.Push(npc->Kind());
  if (m_isTouring && m_populationCo.IsDone()) m_populationCo = platform::StartRoutine(*this, co_controlPopulation());
}

void NPCTourControl::StartTour() {
  if (m_isTouring) return;
  m_isTouring = true;
  if (m_populationCo.IsDone()) m_populationCo = platform::StartRoutine(*this, co_controlPopulation());
}

void NPCTourControl::StopTour() {
  if (!m_isTouring) return;
  m_isTouring = false;
  platform::StopRoutine(m_populationCo);
  m_populationCo = {};
}

platform::Routine NPCTourControl::co_controlPopulation() {
  while (m_population < m_maxPopulation && m_remainNpcs.IsRemaining()) {
    co_yield platform::WaitForSeconds{static_cast<float>(m_pouplationWaitSec)};
    co_yield platform::WaitUntil{[] { return !OpalSceneSYS::IsLoading(); }};
    TouristInfomationCenter* centre = TouristInfomationCenter::Current();
    if (!m_remainNpcs.IsRemaining() || centre == nullptr) break;
    TownNpc* npc = centre->Tour(m_remainNpcs.Pop());
    if (npc == nullptr) break;
    npc->GoTravel(true);
    npc->DoSpawn(3.0f);
    follow(*npc);
    ++m_population;
  }
  m_populationCo = {};
}

void MarketTourControl::placeOwn() {
  const NPCKind favor = FavorKind();
  if (static_cast<int>(favor) >= 28) return;
  TouristInfomationCenter* centre = TouristInfomationCenter::Current();
  if (centre == nullptr) return;
  TownNpc* npc = centre->PlaceTourist(favor, CDistrictInfo(TownDistrictID::Market, static_cast<std::uint32_t>(MarketStation::MK_FM)),
                                      CDistrictInfo::__WANDER);
  if (npc != nullptr) npc->GoTravel(true);
}

// The introduction and the tutorial wait for the district's scene job: the
// character must stand at its spot before the cut scene covers the town.
void MarketTourControl::setup() {
  const NPCKind favor = FavorKind();
  NPCTourControl::setup();
  if (favor != kNoKind) {
    const platform::Ref<MarketTourControl> self(this);
    OpalSceneSYS::PushJobDone([self, favor](SysJobStatus) {
      if (self.Get() == nullptr || !TownManager::IsExist() || !TownManager::Inst()->IsMainAction()) return;
      const auto tutorial = [] { TownContracts::Tutorial().Play(TownTutorialKind::Market); };
      if (FavorMissionMgr::IsExist() && FavorMissionMgr::IsAvailablePlay()) {
        FavorMissionMgr::Ext()->Play(favor, tutorial);
      } else {
        tutorial();
      }
      if (TownMailManager::IsExist()) TownMailManager::Ext()->PullMail(nullptr);
    });
  }
  if (!FavorMissionMgr::IsExist()) return;
  const platform::Ref<MarketTourControl> self(this);
  m_onChangedNPC = VoidDelegate<NPCKind, NPCKind>([self](NPCKind old, NPCKind cur) {
    if (MarketTourControl* c = self.Get()) c->onChangedNPC(old, cur);
  });
  FavorMissionMgr::Ext()->AddOnChangedNPC(m_onChangedNPC);
  m_following = true;
}

void MarketTourControl::disable() {
  if (!m_following) return;
  m_following = false;
  if (FavorMissionMgr::IsExist()) FavorMissionMgr::Ext()->RemoveOnChangedNPC(m_onChangedNPC);
}

// The old favour character leaves through the Market's second gate; the
// new one takes the favour spot, walking there when it is already about.
void MarketTourControl::onChangedNPC(NPCKind old, NPCKind cur) {
  if (FavorMissionMgr::IsExist() && FavorMissionMgr::IsAvailablePlay()) FavorMissionMgr::Ext()->Play(cur);
  TownNPCManager* npcs = TownNPCManager::IsExist() ? TownNPCManager::Inst() : nullptr;
  if (TownNpc* leaving = npcs != nullptr ? npcs->FindNpc(old) : nullptr) {
    leaving->SetFinalDistrict(TownDistrictID::Market, static_cast<std::uint32_t>(MarketStation::GATE_01));
    leaving->ChangeStation(static_cast<std::uint32_t>(MarketStation::MK_05));
    leaving->StopWaiting();
  }
  if (m_remainNpcs.IsRemaining()) m_remainNpcs.PopAt(cur);
  if (static_cast<int>(cur) < 0 || static_cast<int>(cur) >= 28) return;
  const std::uint32_t spot = static_cast<std::uint32_t>(MarketStation::MK_FM);
  if (TownNpc* arriving = npcs != nullptr ? npcs->FindNpc(cur) : nullptr) {
    arriving->SetFinalDistrict(TownDistrictID::Market, 30);
    arriving->ChangeStation(spot);
    return;
  }
  TouristInfomationCenter* centre = TouristInfomationCenter::Current();
  TownNpc* npc = centre != nullptr ? centre->PlaceTourist(cur, CDistrictInfo(TownDistrictID::Market, spot), CDistrictInfo::__WANDER)
                                   : nullptr;
  if (npc != nullptr) npc->GoTravel(true);
}

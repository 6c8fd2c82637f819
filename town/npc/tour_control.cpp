/*
 * Fills a district with characters and keeps their number up. Setup narrows m_npcs, turns the bits
 * left into the pocket m_remainNpcs and draws kinds from it; a followed character that vanishes
 * returns its kind to the pocket and wakes a routine that lets another in after a wait. The
 * district classes add their own placement around this and push a job for the end of scene
 * loading, from which tutorials, mail and rewards start. Callbacks hold a Ref to the control and
 * test it when called, because the control may be gone by then.
 */
#include "town/npc/tour_control.h"

#include <memory>
#include <utility>
#include <vector>

#include "framework/app/scene/opal_scene_sys.h"
#include "framework/app/ui/opal_screen_system.h"
#include "framework/foundation/container_helper.h"
#include "game/shell/pomelo_game.h"
#include "platform/core/random.h"
#include "platform/routine/scheduler.h"
#include "ui/common/loading_screens.h"
#include "town/npc/favor_mission_mgr.h"
#include "town/npc/npc_manager.h"
#include "town/world/town_contracts.h"
#include "town/world/town_mail_manager.h"
#include "town/world/town_manager.h"

namespace {


NPCKind FavorKind() { return PomeloGame::MyFavorMissionInfo().m_kind; }

bool InMainAction() { return TownManager::IsExist() && TownManager::Inst()->IsMainAction(); }

void PullMailUnheard() {
  if (TownMailManager::IsExist()) TownMailManager::Ext()->PullMail(nullptr);
}

// Input holds are counted, so each LockInput needs exactly one matching UnlockInput.
void LockInput() {
  if (OpalScreenSystemCore::__IsExist()) OpalScreenSystemCore::FW()->LockInputArea();
}
void UnlockInput() {
  if (OpalScreenSystemCore::__IsExist()) OpalScreenSystemCore::FW()->UnlockInputArea();
}

bool ClubRewardWaits() {
  const ITownClub& club = TownContracts::Club();
  return club.HasClub() && club.IsOpenEventRankReward();
}

}  // namespace

// Bit k of the result takes kind k out of the cast. The front yard tests its highest threshold
// first, and each higher mask contains the lower one: stage 25 removes kinds 1 to 3, stage 31
// removes those and more. Sorvel and the School share out kinds 4 and 5, their masks together
// giving 0x30 at every stage: at stage 1000 Sorvel loses kind 4 and the School kind 5, so each
// kind is allowed in one of the two.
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

// Only the first binder found on this object learns of the control.
void NPCTourControl::initialize() {
  for (platform::Component* c : GetGameObject().Components()) {
    if (auto* binder = dynamic_cast<ITouristInfomationCenterBinder*>(c)) {
      binder->RegisterNPCTourControl(*this);
      break;
    }
  }
}

// The favour character walks only where its district places it itself.
void NPCTourControl::narrowCast() {
  const NPCKind favor = FavorKind();
  // The cast has 32 bits, so a kind of 32 or above has none to clear, and shifting by it would be
  // undefined. The bits are cleared in m_npcs itself and nothing here sets them again.
  if (favor != kNoNPCKind && static_cast<int>(favor) < 32) m_npcs &= ~(1u << static_cast<int>(favor));
  m_npcs &= ~StageGateMask(District(), PomeloGame::MyUserInfo().MatchStage);
}

// The cast must be narrowed before setupPlaceNpcs, which builds the pocket from whatever bits are
// left in m_npcs.
void NPCTourControl::setup() {
  narrowCast();
  placeOwn();
  setupPlaceNpcs();
}

void NPCTourControl::setupPlaceNpcs() {
  m_remainNpcs.Clear();
  for (int k = 0; k < kNPCKindCount; ++k) {
    if ((m_npcs & (1u << k)) != 0) m_remainNpcs.Push(static_cast<NPCKind>(k));
  }
  // At most one character of a kind is in town at once: one made ahead
  // for each of the cast is all its comings and goings ever need.
  if (m_maxPopulation > 0 && TownNPCManager::IsExist()) {
    TownNPCManager::Inst()->WarmPool(m_npcs, false);
    std::vector<platform::Routine> room;
    room.push_back(co_controlPopulation());
    TownNPCManager::Inst()->MakeRoutineRoom(std::move(room));
  }
  // Leaving here keeps m_isTouring false, so a vanishing character starts no top-up until
  // StartTour is called.
  if (!m_startPlaceNPC || !m_remainNpcs.IsRemaining() || m_maxPopulation <= 0) return;
  TouristInfomationCenter* centre = TouristInfomationCenter::Current();
  if (m_startPopulation > 0 && centre != nullptr) {
    int placed = 0;
    while (m_remainNpcs.IsRemaining() && placed < m_startPopulation) {
      TownNpc* npc = centre->PlaceTourist(m_remainNpcs.Pop());
      // Attempts are counted, not successes, which bounds the loop when placing fails: with
      // m_startPopulation at 5 and two failures, three characters stand in the district and
      // m_population rises by three.
      ++placed;
      if (npc == nullptr) continue;
      follow(*npc);
      npc->GoTravel(true);
      ++m_population;
    }
  }
  // Touring is switched on without starting the routine; the first followed character to vanish
  // starts it.
  m_isTouring = true;
}

void NPCTourControl::follow(TownNpc& npc) {
  if (!m_follower) {
    const platform::Ref<NPCTourControl> self(this);
    // The listener is built on the first call and then reused, and it reaches the control through
    // the Ref, so a character that outlives the control calls into nothing.
    m_follower = VoidDelegate<TownNpc*>([self](TownNpc* n) {
      if (NPCTourControl* c = self.Get()) c->onVanishedNPC(n);
    });
  }
  npc.AddVanishListener(m_follower);
}

void NPCTourControl::onVanishedNPC(TownNpc* npc) {
  --m_population;
  // The kind goes back before the routine is started, since the routine ends at once when it finds
  // the pocket empty.
  if (npc != nullptr) m_remainNpcs.Push(npc->Kind());
  // One routine at a time is enough: it reads m_population again on each round and so also fills
  // gaps that open while it runs. After StopTour the count and the pocket are still kept up to
  // date, but nobody new is let in.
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
  // The empty handle counts as done, which lets a later StartTour start a new routine. Characters
  // already in the district are left alone.
  m_populationCo = {};
}

// Lets characters in one by one until the district is full or the pocket is empty. The wait comes
// before each arrival, so with 3 seconds and two open places the second character enters after at
// least 6 seconds.
platform::Routine NPCTourControl::co_controlPopulation() {
  while (m_population < m_maxPopulation && m_remainNpcs.IsRemaining()) {
    co_yield platform::WaitForSeconds{static_cast<float>(m_pouplationWaitSec)};
    co_yield platform::WaitUntil{[] { return !OpalSceneSYS::IsLoading(); }};
    // Fetched after the waits, not before, because the centre can change while the routine is
    // suspended. The pocket is tested again for the same reason: onChangedNPC may have taken the
    // last kind out meanwhile.
    TouristInfomationCenter* centre = TouristInfomationCenter::Current();
    if (!m_remainNpcs.IsRemaining() || centre == nullptr) break;
    TownNpc* npc = centre->Tour(m_remainNpcs.Pop());
    // A failed entry ends the routine instead of retrying; the next followed character to vanish
    // starts it again.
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
  if (static_cast<int>(favor) >= kNPCKindCount) return;
  TouristInfomationCenter* centre = TouristInfomationCenter::Current();
  if (centre == nullptr) return;
  TownNpc* npc = centre->PlaceTourist(favor, CDistrictInfo(TownDistrictID::Market, static_cast<std::uint32_t>(MarketStation::MK_FM)),
                                      CDistrictInfo::__WANDER);
  // The favour character is neither followed nor counted in m_population, so it takes none of the
  // district's places and its leaving opens none.
  if (npc != nullptr) npc->GoTravel(true);
}

// The introduction and the tutorial wait for the district's scene job: the
// character must stand at its spot before the cut scene covers the town.
void MarketTourControl::setup() {
  // Read once and captured by the job below, so the introduction is asked for the character that
  // was favoured at setup even if the favour changes before loading ends.
  const NPCKind favor = FavorKind();
  NPCTourControl::setup();
  if (favor != kNoNPCKind) {
    const platform::Ref<MarketTourControl> self(this);
    OpalSceneSYS::PushJobDone([self, favor](SysJobStatus) {
      if (self.Get() == nullptr || !TownManager::IsExist() || !TownManager::Inst()->IsMainAction()) return;
      const auto tutorial = [] { TownContracts::Tutorial().Play(TownTutorialKind::Market); };
      if (FavorMissionMgr::IsExist() && FavorMissionMgr::IsAvailablePlay()) {
        // The tutorial is handed over as a callback so that it can follow the introduction; with
        // no introduction to play it is started directly.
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
  // The delegate is kept in a member because disable must hand the same one back to unsubscribe.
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
  // No tutorial is passed here, as it belongs to entering the district and not to a change of
  // character.
  if (FavorMissionMgr::IsExist() && FavorMissionMgr::IsAvailablePlay()) FavorMissionMgr::Ext()->Play(cur);
  TownNPCManager* npcs = TownNPCManager::IsExist() ? TownNPCManager::Inst() : nullptr;
  if (TownNpc* leaving = npcs != nullptr ? npcs->FindNpc(old) : nullptr) {
    leaving->SetFinalDistrict(TownDistrictID::Market, static_cast<std::uint32_t>(MarketStation::GATE_01));
    leaving->ChangeStation(static_cast<std::uint32_t>(MarketStation::MK_05));
    leaving->StopWaiting();
  }
  // The new favour character leaves the pocket, or the top-up could later draw its kind and bring
  // in a second one.
  if (m_remainNpcs.IsRemaining()) m_remainNpcs.PopAt(cur);
  // The old character has already been sent off by now, so a kind outside the table just leaves
  // the spot empty.
  if (static_cast<int>(cur) < 0 || static_cast<int>(cur) >= kNPCKindCount) return;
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

// --- the front yard -----------------------------------------------------------------

void SorvelFrontYardTourControl::setup() {
  NPCTourControl::setup();
  const platform::Ref<SorvelFrontYardTourControl> self(this);
  OpalSceneSYS::PushJobDone([self](SysJobStatus) {
    // The main action is tested when the job runs, not at setup, since it may have changed during
    // loading.
    if (self.Get() != nullptr && InMainAction()) PullMailUnheard();
  });
}

// --- the shop interior ----------------------------------------------------------------

void SorvelTourControl::setup() {
  // The base setup is not called: its narrowing and placing happen inside this routine, which has
  // to wait for the furniture.
  m_placeNpcsCo = platform::StartRoutine(*this, co_placeNpcs());
  const platform::Ref<SorvelTourControl> self(this);
  OpalSceneSYS::PushJobDone([self](SysJobStatus) {
    if (self.Get() == nullptr || !InMainAction()) return;
    TownContracts::Tutorial().Play(TownTutorialKind::Sorvel);
    PullMailUnheard();
  });
}

void SorvelTourControl::enable() {
  if (m_listening) return;
  // The tutorial receives a plain pointer to this object, so disable has to take it back;
  // m_listening keeps the two calls paired.
  TownContracts::Tutorial().AddListener(this);
  m_listening = true;
}

void SorvelTourControl::disable() {
  if (!m_listening) return;
  m_listening = false;
  TownContracts::Tutorial().RemoveListener(this);
}

void SorvelTourControl::OnClose(std::int32_t id) {
  PomeloInformationType type;
  switch (static_cast<TownTutorialID>(id)) {
    case TownTutorialID::APLLY_TOWN_COLLECTION_THEME: type = PomeloInformationType::CollectionBook; break;
    case TownTutorialID::INDOOR_FURNITURE: type = PomeloInformationType::FurnitureSelect; break;
    // Other steps return here, before `type`, which they leave unset, is read.
    default: return;
  }
  if (PomeloInformationUI::IsOnce(type)) PomeloInformationUI::Open(type);
}

// The furniture decides who sits where, so the cast walks in only after
// every slot has its item; a district without a manager seats nobody.
platform::Routine SorvelTourControl::co_placeNpcs() {
  narrowCast();
  const platform::Ref<TownIndoorFurnitureAreaMgr> areas = m_furnitureAreaMgr;
  // A manager destroyed during the wait also ends it, and the cast then walks in with nobody
  // seated.
  platform::WaitUntil ready{[areas] { return areas.Get() == nullptr || areas->IsReady(); }};
  co_yield std::move(ready);
  // The upper bound is exclusive: 0 to 3 characters are to be seated.
  const int count = platform::Random::Looks().Range(0, 4);
  if (count > 0 && areas.Get() != nullptr) {
    placeInteractors(*areas.Get(), count);
    areas->ClearInteractiveAreas();
  }
  // Must follow the seating, which clears the seated kinds from m_npcs; the pocket built here then
  // cannot draw them a second time.
  setupPlaceNpcs();
}

// Interactors count as present but are not followed: their leaving does
// not free a place in the district.
void SorvelTourControl::placeInteractors(TownIndoorFurnitureAreaMgr& areas, int count) {
  std::vector<platform::Ref<TownIndoorFurnitureArea>> order = areas.InteractiveAreas();
  constexpr auto start = static_cast<std::uint32_t>(SorvelStation::SV_00);
  ContainerHelper::ShuffleForEach(order, BoolDelegate<platform::Ref<TownIndoorFurnitureArea>>(
                                             [this, &count](platform::Ref<TownIndoorFurnitureArea> ref) {
    TownIndoorFurnitureArea* area = ref.Get();
    const TownIndoorFurniture* item = area != nullptr ? area->Furniture() : nullptr;
    // Returning true moves on to the next area; an area without an item uses up none of the count.
    if (item == nullptr) return true;
    for (int k = 0; k < kNPCKindCount; ++k) {
      const std::uint32_t bit = 1u << k;
      if ((item->InteractiveNpcMask & bit) == 0 || (m_npcs & bit) == 0) continue;
      // Each suitable kind gets an even chance, lowest number first. With a mask of 0x6 and both
      // kinds in the cast, kind 1 sits half the time, kind 2 a quarter, and the item stays free
      // for the remaining quarter.
      if (platform::Random::Looks().Range(0, 2) != 0) continue;
      ++m_population;
      // Clearing the bit keeps the same kind from being chosen again at another area.
      m_npcs &= ~bit;
      TouristInfomationCenter* centre = TouristInfomationCenter::Current();
      TownNpc* npc = centre != nullptr ? centre->PlaceTourist(static_cast<NPCKind>(k),
                                                              CDistrictInfo(TownDistrictID::Sorvel, start),
                                                              CDistrictInfo::__WANDER)
                                       : nullptr;
      if (npc != nullptr) area->InteractNpc(*npc);
      --count;
      break;
    }
    // The visit stops once the wanted number is used up; `count` is captured by reference, so the
    // decrement above carries over between areas.
    return count > 0;
  }));
}

// --- the School -------------------------------------------------------------------------

void SchoolTourControl::setup() {
  NPCTourControl::setup();
  const platform::Ref<SchoolTourControl> self(this);
  OpalSceneSYS::PushJobDone([self](SysJobStatus) {
    SchoolTourControl* c = self.Get();
    if (c == nullptr || !InMainAction()) return;
    TownContracts::Tutorial().Play(TownTutorialKind::School);
    c->m_entryCo = platform::StartRoutine(*c, c->co_entryProcess());
  });
  if (!TownManager::IsExist()) return;
  m_onPostChangeDate = VoidDelegate<>([self] {
    if (SchoolTourControl* c = self.Get()) c->m_postChangeDateCo = platform::StartRoutine(*c, c->co_postChangeDate());
  });
  // Subscribed once per setup and released in disable, which needs the stored delegate and does
  // nothing while m_following is false.
  TownManager::Inst()->AddOnPostChangeDate(m_onPostChangeDate);
  m_following = true;
}

void SchoolTourControl::disable() {
  if (!m_following) return;
  m_following = false;
  if (TownManager::IsExist()) TownManager::Inst()->RemoveOnPostChangeDate(m_onPostChangeDate);
}

// Holds input, main action and town news from before the first wait until the end, so mail and
// reward come one after the other with nothing else started in between.
platform::Routine SchoolTourControl::co_entryProcess() {
  LockInput();
  if (TownManager::IsExist()) {
    TownManager::Inst()->LockMainAction();
    TownManager::Inst()->TownNewsLock();
  }
  if (TownMailManager::IsExist()) {
    // Shared between the callback and the wait, so an answer that arrives after the routine has
    // been stopped still writes to live memory. The value passed to the callback is ignored; its
    // arrival alone ends the wait, and the holds last until then.
    const auto pulled = std::make_shared<bool>(false);
    TownMailManager::Ext()->PullMail([pulled](bool) { *pulled = true; });
    platform::WaitUntil answered{[pulled] { return *pulled; }};
    co_yield std::move(answered);
  }
  if (ClubRewardWaits()) {
    platform::Routine reward = co_clubEventReward();
    co_yield std::move(reward);
  }
  // The manager is looked up again because it may have gone during the waits above, while the
  // input hold is released either way.
  if (TownManager::IsExist()) TownManager::Inst()->TownNewsUnlock();
  UnlockInput();
  if (TownManager::IsExist()) TownManager::Inst()->UnlockMainAction();
}

// Runs the entry's steps without the mail. When no reward waits it never suspends, and the holds
// are taken and released in one go.
platform::Routine SchoolTourControl::co_postChangeDate() {
  LockInput();
  if (TownManager::IsExist()) {
    TownManager::Inst()->LockMainAction();
    TownManager::Inst()->TownNewsLock();
  }
  if (ClubRewardWaits()) {
    platform::Routine reward = co_clubEventReward();
    co_yield std::move(reward);
  }
  UnlockInput();
  if (TownManager::IsExist()) {
    TownManager::Inst()->UnlockMainAction();
    TownManager::Inst()->TownNewsUnlock();
  }
}

// The ranking's popup takes input, so one hold is let go while it is up
// and taken back after it closed: the routine's own release then leaves
// the count as the routine found it.
platform::Routine SchoolTourControl::co_clubEventReward() {
  struct Wait {
    bool opened = false;
    bool ended = false;
  };
  // Both callbacks and the wait share ownership, so the flags outlive this routine if it is
  // stopped while the popup is up.
  const auto wait = std::make_shared<Wait>();
  TownContracts::Club().ShowEventRankReward(
      [wait] {
        wait->opened = true;
        UnlockInput();
      },
      [wait] { wait->ended = true; });
  platform::WaitUntil closed{[wait] { return wait->ended; }};
  co_yield std::move(closed);
  // Traced from one hold: opening drops it to 0, this line brings it back to 1, and the caller's
  // UnlockInput ends at 0. If the end is reported without an opening, nothing was let go and
  // nothing may be taken back.
  if (wait->opened) LockInput();
}

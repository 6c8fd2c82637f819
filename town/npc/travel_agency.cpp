/*
 * Moves town characters through a district and decides where they start and where they head. An
 * agency registers its stations with the centre on the same object, which sorts them into gates
 * and starting stations. A placement request draws from those two tables, takes a character from
 * the NPC manager and hands it to the agency of the start's district. From then on the agency
 * hears the character's arrivals through two listeners, which remove it at its goal or pass the
 * station on to its behaviour. Agencies must register before a placement can succeed.
 */
#include "town/npc/travel_agency.h"

#include "platform/core/random.h"
#include "platform/object/world.h"

void TownTravelAgency::initialize() {
  TownWayStationControl::initialize();
  platform::World& world = *platform::World::Current();
  // The group has to exist before the agency registers below, because registering makes it
  // reachable for Spawn, which parents characters to this group.
  platform::GameObject& group = world.CreateObject(GroupName(), &GetGameObject());
  group.SetHideFlags(platform::DontSave);
  m_groupOfNPC = platform::Ref<platform::GameObject>(&group);
  makeReachListeners();
  for (platform::Component* c : GetGameObject().Components()) {
    // The first binder found takes the agency; later ones are not asked.
    if (auto* binder = dynamic_cast<ITouristInfomationCenterBinder*>(c)) {
      binder->RegisterAgency(*this);
      break;
    }
  }
}

void TownTravelAgency::makeReachListeners() {
  // The listeners are kept by characters and capture a reference instead of `this`, so an arrival
  // after the agency is gone does nothing.
  const platform::Ref<TownTravelAgency> self(this);
  m_onReachedGoal = [self](TownNpc* n, std::uint32_t) {
    if (n != nullptr && self.Get() != nullptr) n->Vanish();
  };
  m_onReachedStation = [self](TownNpc* n, std::uint32_t from, std::uint32_t to, bool tramp) {
    if (TownTravelAgency* a = self.Get(); a != nullptr && n != nullptr) a->onReachedStation(*n, from, to, tramp);
  };
}

void TownTravelAgency::Spawn(TownNpc& npc, std::uint32_t origin, const CDistrictInfo& finalGoal) {
  platform::World& world = *platform::World::Current();
  platform::GameObject& o = npc.GetGameObject();
  world.SetParent(o, m_groupOfNPC.Get(), false);
  // Listeners are installed only when the character reports that it has none from this agency to
  // wake.
  if (!npc.WakeReachListeners(*this)) npc.SetReachListeners(*this, m_onReachedGoal, m_onReachedStation);
  const glm::vec3 at = PickWayPosition(origin);
  // Only the position comes from the station; the character keeps its own local rotation.
  const glm::quat rotation = o.GetTransform().localRotation;
  world.SetActive(o, true);
  npc.WarpTo(at, rotation);
  // The trip starts last, once the character is parented, listening, active and standing at its
  // origin.
  npc.InitTravel(*this, origin, finalGoal.District, finalGoal.Station);
}

// Unlike Spawn, this changes only the parent: no warp, no listeners and no new trip.
void TownTravelAgency::Join(TownNpc& npc) {
  platform::World::Current()->SetParent(npc.GetGameObject(), m_groupOfNPC.Get(), true);
}

void TownTravelAgency::onReachedStation(TownNpc& npc, std::uint32_t from, std::uint32_t to, bool tramp) {
  const std::uint32_t goal = npc.DistrictGoal();
  // The range test comes first because the goal is used as a station index below. In the Market,
  // going from 3 to 2 with goal 0 passes the shortcut rule, while going from 0 to 2 fails it, so a
  // character that has just left gate 0 is not sent straight back.
  if (goal < static_cast<std::uint32_t>(Count()) && IsGateShortcut(from, to, goal)) {
    const std::int32_t n = GetWayStation(goal).m_enterProbability;
    // A probability of 0 or less turns the shortcut off, and a larger one makes it rarer.
    if (n > 0 && platform::Random::Looks().Range(0, n) == 0) {
      TownTripControl* trip = npc.Trip();
      if (trip != nullptr && trip->CurrentStation() != goal) {
        // The gate becomes the current station, and the walk is redirected only if the trip is
        // under way; if no way there is found, the trip stops.
        trip->Finder()->SetCurrent(goal);
        trip->MarkStationDirty();
        if (trip->IsGoing() && !trip->MoveToWayPoint()) trip->Stop();
      }
      // A won draw ends the handling here, so the behaviour does not hear of this station.
      return;
    }
  }
  if (ITownNPCAction* action = npc.Action()) action->OnReachedStation(AgencyID(), from, to, tramp);
}

// --- the centre ---------------------------------------------------------------

void TouristInfomationCenter::onDestroy() {
  // If a newer centre has already taken the slot, it stays current when the old one goes.
  if (s_current.Get() == this) s_current = platform::Ref<TouristInfomationCenter>();
}

// Stations past the route range never serve as start or goal; gates
// below it serve only as gates.
void TouristInfomationCenter::RegisterAgency(ITownTravelAgency& agency) {
  auto* component = dynamic_cast<platform::Component*>(&agency);
  if (component == nullptr) return;
  // The district number must be below 4, the size of the table.
  m_agencyTable[static_cast<std::size_t>(agency.AgencyID())] = platform::Ref<platform::Component>(component);
  // With the Market's route of 2 to 7 and gate flags 3, stations 0 and 1 become gates and 2 to 7
  // starting stations. A station below the route without a gate bit enters neither table. Entries
  // are appended, so registering an agency twice would list its stations twice.
  for (int s = agency.StationCount() - 1; s >= 0; --s) {
    const auto station = static_cast<std::uint32_t>(s);
    if (station > agency.RouteLast()) continue;
    if ((agency.GateFlags() & (1u << (station % 32))) != 0) {
      m_gateTable.Data().push_back(CDistrictInfo(agency.AgencyID(), station));
    } else if (station >= agency.RouteFirst()) {
      m_spawnPosTable.Data().push_back(CDistrictInfo(agency.AgencyID(), station));
    }
  }
}

void TouristInfomationCenter::RegisterNPCTourControl(ITourControl& control) {
  if (auto* c = dynamic_cast<platform::Component*>(&control)) m_npcTourCtrl = platform::Ref<platform::Component>(c);
}

void TouristInfomationCenter::RegisterWitchTourControl(ITourControl& control) {
  if (auto* c = dynamic_cast<platform::Component*>(&control)) m_witchTourCtrl = platform::Ref<platform::Component>(c);
}

// Gives null for a number outside the table as well as for a district with no live agency.
ITownTravelAgency* TouristInfomationCenter::agency(TownDistrictID id) const {
  const auto i = static_cast<std::size_t>(id);
  return i < m_agencyTable.size() ? dynamic_cast<ITownTravelAgency*>(m_agencyTable[i].Get()) : nullptr;
}

ITourControl* TouristInfomationCenter::control(const platform::Ref<platform::Component>& ref) const {
  return dynamic_cast<ITourControl*>(ref.Get());
}

TownNpc* TouristInfomationCenter::PlaceTourist(NPCKind kind) {
  if (m_spawnPosTable.Length() == 0) return nullptr;
  const CDistrictInfo start = m_spawnPosTable.Pick();
  // Without gates the character wanders instead of heading for a goal.
  const CDistrictInfo goal = m_gateTable.Length() > 0 ? m_gateTable.Pick() : CDistrictInfo::__WANDER;
  return place(kind, start, goal);
}

TownNpc* TouristInfomationCenter::PlaceTourist(NPCKind kind, const CDistrictInfo& start, const CDistrictInfo& goal) {
  return place(kind, start, goal);
}

// Starts at a gate, as if the character came in from outside, and falls back to a starting station
// only when there are no gates.
TownNpc* TouristInfomationCenter::Tour(NPCKind kind) {
  CDistrictInfo start;
  if (m_gateTable.Length() > 0) {
    start = m_gateTable.Pick();
  } else if (m_spawnPosTable.Length() > 0) {
    start = m_spawnPosTable.Pick();
  } else {
    return nullptr;
  }
  const CDistrictInfo goal = m_gateTable.Length() > 0 ? m_gateTable.Pick() : CDistrictInfo::__WANDER;
  return place(kind, start, goal);
}

TownNpc* TouristInfomationCenter::place(NPCKind kind, const CDistrictInfo& start, const CDistrictInfo& goal) {
  ITownTravelAgency* a = agency(start.District);
  // Both checks come before AssignNPC, so no character is taken that could not be spawned. The
  // goal may lie in another district than the start.
  if (a == nullptr || !TownNPCManager::IsExist()) return nullptr;
  TownNpc* npc = TownNPCManager::Inst()->AssignNPC(kind);
  if (npc == nullptr) return nullptr;
  a->Spawn(*npc, start.Station, goal);
  return npc;
}

void TouristInfomationCenter::JoinTo(TownNpc& npc) {
  if (ITownTravelAgency* a = agency(npc.DistrictID())) a->Join(npc);
}

void TouristInfomationCenter::NPCPopulationControlON() {
  // With no control registered, this and the three switches below do nothing.
  if (ITourControl* c = control(m_npcTourCtrl)) c->StartTour();
}
void TouristInfomationCenter::NPCPopulationControlOFF() {
  if (ITourControl* c = control(m_npcTourCtrl)) c->StopTour();
}
void TouristInfomationCenter::WitchPopulationControlON() {
  if (ITourControl* c = control(m_witchTourCtrl)) c->StartTour();
}
void TouristInfomationCenter::WitchPopulationControlOFF() {
  if (ITourControl* c = control(m_witchTourCtrl)) c->StopTour();
}

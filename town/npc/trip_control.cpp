/*
 * Runs one character's trip along the way stations of one or more districts. The finder chooses
 * the station, the movement walks to a position at it, and each arrival comes back through onGoal,
 * which tells the listeners and sends the character on. InitTrip or ChangeDistrict must supply a
 * finder before Go has any effect. Listeners may change the trip while they run; the dirty flag
 * tells onGoal that they did. Finders of memorizing districts are kept in a table, so a return
 * resumes from the earlier state.
 */
#include "town/npc/trip_control.h"

namespace {
// As a goal this means none: the finder wanders.
constexpr std::uint32_t kNone = CTownWayStationFinder::INVALID_STATION;
}

// Stations are told apart in 32-bit masks (`WalkInBlock`, the gate
// flags), so a finder with this room serves any district's first trip.
constexpr std::size_t kStationRoom = 32;

// A character is made ahead, at the town's load: its first trip takes the
// spare finder made here instead of making a cost table as it arrives.
void TownTripControl::initialize() {
  if (!m_currentFinder && !m_spareFinder) m_spareFinder.emplace(kStationRoom);
  if (!m_movement) {
    if (TownCharacterMovement* m = GetGameObject().GetComponent<TownCharacterMovement>()) m_movement = platform::Ref(m);
  }
  if (TownCharacterMovement* m = m_movement.Get()) {
    const platform::Ref<TownTripControl> self(this);
    // Added to the delegate already there, so other listeners on the movement's goal keep working.
    m->OnGoal() = m->OnGoal() + VoidDelegate<>([self] {
                    if (TownTripControl* t = self.Get()) t->onGoal();
                  });
  }
}

TownDistrictID TownTripControl::DistrictID() const {
  return m_currentFinder ? m_currentFinder->DistrictID() : TownDistrictID::SorvelFrontYard;
}
std::uint32_t TownTripControl::PreviousStation() const { return m_currentFinder ? m_currentFinder->PreviousStation() : kNone; }
std::uint32_t TownTripControl::CurrentStation() const { return m_currentFinder ? m_currentFinder->CurrentStation() : kNone; }
std::uint32_t TownTripControl::GoalStation() const { return m_currentFinder ? m_currentFinder->GoalStation() : kNone; }

void TownTripControl::InitTrip(TownWayStationControl& origin, std::uint32_t originStation, TownDistrictID finalDistrict,
                               std::uint32_t finalStation) {
  // The table doubles as the mark of a trip begun: a second call changes nothing until Reset drops
  // it.
  if (m_finderROMTable) return;
  m_finderROMTable.emplace();
  m_finalDistrict = CDistrictInfo(finalDistrict, finalStation);
  // A trip from the Market to School station 5 has no goal while in the Market; ChangeDistrict
  // supplies 5 on entering the School.
  const std::uint32_t goal = finalDistrict == origin.ID() ? finalStation : kNone;
  if (m_spareFinder) {
    m_currentFinder.emplace(std::move(*m_spareFinder));
    // Moving the finder out leaves the optional engaged, so it must be emptied by hand or the next
    // test would find a used-up spare.
    m_spareFinder.reset();
    m_currentFinder->Reinit(origin, originStation, goal);
  } else {
    m_currentFinder.emplace(origin, originStation, goal);
  }
  // The table holds a copy, which falls behind as the current finder advances; ChangeDistrict
  // writes it back on leaving.
  if (origin.IsMemorize()) m_finderROMTable->insert_or_assign(origin.ID(), *m_currentFinder);
}

void TownTripControl::SetFinalDistrict(TownDistrictID district, std::uint32_t station) {
  m_finalDistrict = CDistrictInfo(district, station);
  const auto retarget = [&](CTownWayStationFinder& f) {
    if (f.DistrictID() == district && station != kNone) {
      f.SetGoal(station);
    } else {
      f.Wander();
    }
  };
  if (m_currentFinder) retarget(*m_currentFinder);
  if (m_finderROMTable) {
    // Remembered finders are retargeted too, since ChangeDistrict reuses them without setting
    // their goal again.
    for (auto& [id, finder] : *m_finderROMTable) retarget(finder);
  }
}

bool TownTripControl::ChangeDistrict(TownWayStationControl& graph, std::uint32_t origin) {
  // Set first, so that a change made inside the station listener keeps onGoal from advancing the
  // new finder.
  _m_stationDirty = true;
  if (!m_finderROMTable) m_finderROMTable.emplace();
  if (!m_currentFinder || m_currentFinder->DistrictID() != graph.ID()) {
    const std::uint32_t goal = m_finalDistrict.District == graph.ID() ? m_finalDistrict.Station : kNone;
    if (m_currentFinder && m_currentFinder->IsMemorize()) {
      // Must happen before the current finder is replaced below, or the progress made in this
      // district is lost.
      m_finderROMTable->insert_or_assign(m_currentFinder->DistrictID(), *m_currentFinder);
    }
    if (graph.IsMemorize()) {
      const auto it = m_finderROMTable->find(graph.ID());
      if (it != m_finderROMTable->end()) {
        m_currentFinder = it->second;
        // The remembered finder keeps its state and only takes the new origin, so the result is
        // that of ChangeOrigin, whereas a fresh finder always gives true.
        return m_currentFinder->ChangeOrigin(origin);
      }
      m_currentFinder.emplace(graph, origin, goal);
      m_finderROMTable->insert_or_assign(graph.ID(), *m_currentFinder);
      return true;
    }
    m_currentFinder.emplace(graph, origin, goal);
    return true;
  }
  return m_currentFinder->ChangeOrigin(origin);
}

bool TownTripControl::MoveToWayPoint() {
  TownCharacterMovement* movement = m_movement.Get();
  TownWayStationControl* graph = m_currentFinder ? m_currentFinder->Graph() : nullptr;
  if (movement == nullptr || graph == nullptr) return false;
  const std::uint32_t station = m_currentFinder->CurrentStation();
  if (station >= static_cast<std::uint32_t>(graph->Count())) return false;
  // Each of the three tries asks for a position again, so one unreachable pick need not fail the
  // move.
  for (int i = 0; i < 3; ++i) {
    if (movement->MoveTo(graph->PickWayPosition(station), 0.3f)) return true;
  }
  return false;
}

void TownTripControl::Go(bool next) {
  if (!m_currentFinder) return;
  if (next) m_currentFinder->Next(false);
  if (MoveToWayPoint()) {
    m_goalIN = false;
    m_going = true;
    m_standing = false;
  } else {
    stale();
  }
}

void TownTripControl::ChangeStation(std::uint32_t station) {
  // Naming the current station again changes nothing and does not mark the trip dirty.
  if (!m_currentFinder || station == m_currentFinder->CurrentStation()) return;
  m_currentFinder->SetCurrent(station);
  _m_stationDirty = true;
  // A trip not under way only has its station changed; the walk waits for Go.
  if (m_going && !MoveToWayPoint()) stale();
}

void TownTripControl::Stop() {
  if (!m_going) return;
  _m_stationDirty = true;
  if (TownCharacterMovement* m = m_movement.Get()) m->Stop();
  m_going = false;
  m_standing = false;
}

// Standing pauses a trip without ending it: `m_going` stays true. Called from the station
// listener, when the walk is already over, there may be nothing to pause and only the flag is set.
void TownTripControl::Standing() {
  if (!m_going || m_standing) return;
  m_standing = true;
  TownCharacterMovement* m = m_movement.Get();
  if (m != nullptr && m->IsGoing() && !m->IsPausing()) m->Pause();
}

// Only continues a paused walk; ResumeGoing can also start the next one.
void TownTripControl::StopStanding() {
  if (!m_going || !m_standing) return;
  m_standing = false;
  TownCharacterMovement* m = m_movement.Get();
  if (m != nullptr && m->IsPausing()) m->Resume();
}

void TownTripControl::ResumeGoing() {
  if (!m_going || !m_standing) return;
  m_standing = false;
  TownCharacterMovement* m = m_movement.Get();
  if (m != nullptr && m->IsPausing()) {
    m->Resume();
    return;
  }
  // Nothing was paused, as when the character stood at an arrival. onGoal has by then moved the
  // finder on, so the walk to its current station starts here.
  if (!MoveToWayPoint()) {
    m_going = false;
    m_standing = false;
    stale();
  }
}

void TownTripControl::Clear() {
  // Reset alone keeps the listeners, so the same owner can start another trip; Clear drops them as
  // well.
  Reset();
  m_onReahchedGoal = nullptr;
  m_onReahchedStation = nullptr;
  m_onWayPointStale = nullptr;
}

void TownTripControl::Reset() {
  if (TownCharacterMovement* m = m_movement.Get()) m->Stop();
  m_going = _m_stationDirty = m_standing = m_goalIN = false;
  m_finderROMTable.reset();
  // The finder is kept as the spare, so the next InitTrip can reuse it. This must come before the
  // reset below.
  if (m_currentFinder) m_spareFinder.emplace(std::move(*m_currentFinder));
  m_currentFinder.reset();
  m_finalDistrict = CDistrictInfo(TownDistrictID::SorvelFrontYard, kNone);
}

void TownTripControl::onGoal() {
  // An arrival reported after the trip was stopped is ignored.
  if (!m_currentFinder || !m_going) return;
  if (m_currentFinder->CurrentStation() == m_currentFinder->GoalStation()) {
    m_standing = false;
    m_goalIN = true;
    // The flags are settled before the call and nothing is touched after it, so the listener may
    // start a new trip at once.
    m_going = false;
    if (m_onReahchedGoal) m_onReahchedGoal(m_currentFinder->GoalStation());
    return;
  }
  // Cleared just before the call, so the test afterwards sees only what this listener did.
  _m_stationDirty = false;
  // Copied: the listener may replace itself.
  const auto listener = m_onReahchedStation;
  if (listener) listener(m_currentFinder->PreviousStation(), m_currentFinder->CurrentStation(), m_currentFinder->IsTramp());
  // Stop, ChangeStation and ChangeDistrict raise the flag, and advancing then would skip the
  // station they chose. Reset clears the flag but drops the finder, hence the second test.
  if (_m_stationDirty || !m_currentFinder) return;
  m_currentFinder->Next(true);
  // The finder has already advanced, but a character told to stand starts no walk until
  // ResumeGoing.
  if (m_standing) return;
  if (!MoveToWayPoint()) {
    m_going = false;
    m_standing = false;
    stale();
  }
}

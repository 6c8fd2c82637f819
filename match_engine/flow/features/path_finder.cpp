/*
 * Turns the board's pipelines into a list of paths and runs timed routines that show an effect
 * cell by cell along them. Update starts a sweep once the timer has run out on a settled board;
 * the sweep routine then starts one routine per path. Turns and boosters stop all of this, and the
 * timer is armed again only after the stabilizer answers. The path list, the flags and the count
 * of active paths belong together, so running routines must be stopped before the list is rebuilt.
 * Wormholes take turns in a separate routine that does not depend on the sweeps.
 */
#include "match_engine/flow/features/path_finder.h"

#include <algorithm>

#include "framework/foundation/container_helper.h"
#include "match_engine/board/match_board.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/logic_core.h"
#include "match_engine/flow/features/match_hole.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/routine/scheduler.h"

namespace {

// Leaves the handle empty in every case, so calling it again does nothing.
void StopHandle(platform::RoutineHandle& handle) {
  if (!handle.IsNull() && !handle.IsDone()) platform::StopRoutine(handle);
  handle = {};
}

// A routine that ended inside its first step leaves no handle behind.
platform::RoutineHandle Running(const platform::RoutineHandle& handle) {
  return handle.IsNull() || handle.IsDone() ? platform::RoutineHandle{} : handle;
}

}  // namespace

float MatchPathFinder::now() { return static_cast<float>(platform::Time::GameTime()); }

// Seconds until the next sweep: the fixed 10 plus a random part of up to 5, so a draw of 3.2 gives
// 13.2.
float MatchPathFinder::nextDelay() { return _ACTIVATION_SEC + platform::Random::Looks().Range(0.0f, _DELTA_TIME); }

CMatchBoard* MatchPathFinder::board() {
  MatchLogicCore* logic = MatchLogicCore::IsExist() ? MatchLogicCore::Inst() : nullptr;
  return logic != nullptr ? logic->Board() : nullptr;
}

// ---- set-up and the listeners ---------------------------------------------------------

void MatchPathFinder::setup() {
  // The callbacks hold a Ref instead of a bare `this`, and do nothing if they are called after the
  // finder is gone.
  const platform::Ref<MatchPathFinder> self(this);
  m_onTurn = [self] {
    if (MatchPathFinder* finder = self.Get()) finder->onTurn();
  };
  m_onBooster = [self](const CMatchBoosterInfo& info) {
    if (MatchPathFinder* finder = self.Get()) finder->onBoosterAction(info);
  };
  if (MatchLogicCore* logic = MatchLogicCore::IsExist() ? MatchLogicCore::Inst() : nullptr) {
    logic->PushPlayMatch([self] {
      if (MatchPathFinder* finder = self.Get()) finder->onPlayMatch();
    });
  }
  if (IMatchMode* mode = __LOGIC_::Mode()) {
    // The delegates are kept as members because onDestroy hands the same ones back to remove them.
    mode->AddTurnListener(m_onTurn);
    mode->AddOnBoosterAction(m_onBooster);
  }
  // The logic core may have asked for the paths before this first frame.
  m_pathInfos.clear();
  // buildPathInfo appends to the list, so paths built earlier have to go first or they would be
  // listed twice.
  m_indexPocket.Clear();
  buildPathInfo();
}

void MatchPathFinder::onDestroy() {
  if (IMatchMode* mode = __LOGIC_::Mode()) {
    mode->RemoveTurnListener(m_onTurn);
    mode->RemoveOnBoosterAction(m_onBooster);
  }
}

void MatchPathFinder::onPlayMatch() {
  readyFX();
  readyRoutines();
  // This sweep runs while m_stopped may still be true: the flag holds back Update, not
  // PlayAllPath.
  if (m_startWave) PlayAllPath();
  m_stopped = false;
  m_notifying = true;
  refreshTime();
  // Wormholes that registered before play began were only listed; their turns start here.
  if (!m_wormholes.empty()) startInfinityGravity();
}

int MatchPathFinder::MostShownAtOnce(float seconds, float frameSec) const {
  // Example: a path of 6 cells has a gap of 0.2 s. Effects of 0.5 s with frames of 0.05 s give a
  // span of 0.55 s, which holds 2 whole gaps, so 3 effects. A span of 2 s would hold 10 gaps and
  // is capped at the 6 cells.
  const float span = std::max(seconds, 0.0f) + std::max(frameSec, 0.0f);
  int most = 0;
  for (const CPathInfo& info : m_pathInfos) {
    if (info.m_count <= 0) continue;
    // Shown at least a gap apart inside a span: at most the whole gaps in
    // it and one, and never more than the path's cells.
    const float gaps = info.m_gapSec > 0.0f ? span / info.m_gapSec : static_cast<float>(info.m_count);
    most += gaps >= static_cast<float>(info.m_count) ? info.m_count : static_cast<int>(gaps) + 1;
  }
  return most;
}

void MatchPathFinder::readyRoutines() {
  // A wave runs every path's routine at once: their frames are made now
  // and handed back to the routine frame pool unstarted, so the first
  // waves take them from there instead of from the heap.
  std::vector<platform::Routine> frames;
  frames.reserve(m_pathInfos.size() + 2);
  for (std::size_t i = 0; i < m_pathInfos.size(); ++i) frames.push_back(co_pathNoti(static_cast<int>(i)));
  frames.push_back(co_notiAll());
  frames.push_back(co_notiWave());
}

void MatchPathFinder::onTurn() { restart(); }

void MatchPathFinder::onBoosterAction(const CMatchBoosterInfo& /*info*/) { restart(); }

// ---- paths ------------------------------------------------------------------------------

// Turned-off cells of a stored board may point at each other in a ring, so
// both walks stop after as many steps as the board has cells.
void MatchPathFinder::buildPathInfo() {
  const CMatchBoard* current = board();
  if (current != nullptr) {
    const CPipelineControl& pipelines = current->Pipelines();
    const int limit = current->GridTotal();
    for (int i = pipelines.Count() - 1; i >= 0; --i) {
      const CPipeline* pipeline = pipelines.Item(i);
      if (pipeline == nullptr || !pipeline->TurnON()) continue;
      const CGrid* cell = current->Item(pipeline->StartPoint());
      // A pipeline may start on a switched-off cell; the walk follows the predicted next points to
      // the first switched-on one. A pipeline that reaches none gets no path.
      for (int steps = 0; cell != nullptr && !cell->IsTurnON() && steps < limit; ++steps) {
        cell = current->Item(cell->PredictionNextPoint());
      }
      if (cell == nullptr || !cell->IsTurnON()) continue;
      int count = 0;
      // Counts the first cell too, so count is at least 1 and the division below cannot be by
      // zero. The gap shrinks as the path grows: 8 cells give 0.15 s and 4 cells 0.3 s, so either
      // path takes 1.2 s.
      for (const CGrid* walk = cell; walk != nullptr && walk->IsTurnON() && count < limit; ++count) {
        walk = current->Item(walk->PredictionNextPoint());
      }
      m_pathInfos.emplace_back(cell->Point(), count, _DURATION_SEC / static_cast<float>(count));
    }
  }
  ContainerHelper::FillIndex(m_indexPocket.Data(), static_cast<int>(m_pathInfos.size()));
  m_indexPocket.Reset();
  // Flags and count start from nothing, which is right only if no path routine is running.
  m_activatedNotifiers.assign(m_pathInfos.size(), false);
  m_activatedCount = 0;
}

void MatchPathFinder::UpdatePathInfo() {
  // Must come before the clear: the path handles live in m_pathInfos, and a path routine that went
  // on would write to its old index in the new list.
  stopNoti();
  m_pathInfos.clear();
  m_indexPocket.Clear();
  buildPathInfo();
}

void MatchPathFinder::stopNoti() {
  StopHandle(m_notiCO);
  // A path routine raises the count in its first step and lowers it in its last, so at zero there
  // is none to stop.
  if (m_activatedCount == 0) return;
  for (CPathInfo& info : m_pathInfos) StopHandle(info.m_co);
  // A stopped routine never reaches its own markActivated(index, false), so its flag is taken back
  // here.
  m_activatedNotifiers.assign(m_pathInfos.size(), false);
  m_activatedCount = 0;
}

void MatchPathFinder::markActivated(int index, bool on) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_activatedNotifiers.size()) return;
  const auto slot = static_cast<std::size_t>(index);
  // Only a real change moves the count; marking the same path twice would otherwise leave it too
  // high and Update would keep waiting.
  if (m_activatedNotifiers[slot] == on) return;
  m_activatedNotifiers[slot] = on;
  m_activatedCount += on ? 1 : -1;
}

// ---- arming ---------------------------------------------------------------------------------

void MatchPathFinder::refreshTime() { m_activationStamp = now() + nextDelay(); }

// The wormhole turns go on. A stabilizer request still pending may arm the timer later, but
// m_stopped keeps Update from starting a sweep.
void MatchPathFinder::Stop() {
  m_stopped = true;
  stopNoti();
}

void MatchPathFinder::Restart() {
  m_stopped = false;
  restart();
}

// The timer starts again only once the board has come to rest.
void MatchPathFinder::restart() {
  stopNoti();
  m_notifying = false;
  // One request is enough: three turns before the board settles stop the effects three times but
  // arm the timer once.
  if (m_pending) return;
  m_pending = true;
  const platform::Ref<MatchPathFinder> self(this);
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv4, [self] {
    MatchPathFinder* finder = self.Get();
    if (finder == nullptr) return;
    // Update stays idle from restart until this point, and the full delay counts from the moment
    // the board has settled, not from the turn.
    finder->m_notifying = true;
    finder->m_pending = false;
    finder->refreshTime();
  });
}

void MatchPathFinder::Update() {
  if (m_stopped || !m_notifying || !__LOGIC_::InStabilization || now() < m_activationStamp) return;
  // Path effects still running are left to finish; the timer is only put off by 2 seconds.
  if (m_activatedCount > 0) {
    m_activationStamp = now() + kBusyRetrySec;
    return;
  }
  // No path effect runs here, but a wave may be waiting between two paths, as its gaps (1.7 s or
  // more) are longer than a path's 1.2 s. It is ended so that two sweeps never share m_notiCO.
  stopNoti();
  // Two sweeps in three run every path at once.
  m_notiCO = platform::Random::Looks().Range(0, 3) != 0 ? beginNotiAll() : beginNotiWave();
  refreshTime();
}

// ---- sweeps ----------------------------------------------------------------------------------

void MatchPathFinder::PlayAllPath() {
  // A sweep already under way is kept and the call does nothing.
  if (!Running(m_notiCO).IsNull()) return;
  m_notiCO = beginNotiAll();
}

// With no paths the routine ends inside StartRoutine, and its own clearing of m_notiCO comes
// before the caller's assignment; Running turns the finished handle into an empty one.
platform::RoutineHandle MatchPathFinder::beginNotiAll() { return Running(platform::StartRoutine(*this, co_notiAll())); }

platform::RoutineHandle MatchPathFinder::beginNotiWave() {
  return Running(platform::StartRoutine(*this, co_notiWave()));
}

platform::Routine MatchPathFinder::co_notiAll() {
  // The list was built from the last pipeline to the first, so walking it backwards starts the
  // paths in pipeline order. Three paths start at about 0, 0.1 and 0.2 s.
  for (int i = static_cast<int>(m_pathInfos.size()) - 1; i >= 0; --i) {
    startPathNoti(i);
    co_yield platform::WaitForSeconds{kAllPathGapSec};
  }
  m_notiCO = {};
}

platform::Routine MatchPathFinder::co_notiWave() {
  const int total = static_cast<int>(m_pathInfos.size());
  for (int i = 0; i < total; ++i) {
    // The pick is used as an index into m_pathInfos, so the pocket has to be refilled whenever the
    // paths change.
    startPathNoti(m_indexPocket.Pick());
    co_yield platform::WaitForSeconds{platform::Random::Looks().Range(kWaveGapMinSec, kWaveGapMaxSec)};
  }
  m_notiCO = {};
}

void MatchPathFinder::startPathNoti(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_pathInfos.size()) return;
  CPathInfo& info = m_pathInfos[static_cast<std::size_t>(index)];
  // A run cut off here leaves its flag set; the new run marks the same path again without raising
  // the count.
  StopHandle(info.m_co);
  const platform::RoutineHandle handle = Running(platform::StartRoutine(*this, co_pathNoti(index)));
  m_pathInfos[static_cast<std::size_t>(index)].m_co = handle;
}

platform::Routine MatchPathFinder::co_pathNoti(int index) {
  markActivated(index, true);
  const CMatchBoard* current = board();
  // A copy, so the walk keeps its start, count and gap across the waits without holding a
  // reference into the vector.
  const CPathInfo info = m_pathInfos[static_cast<std::size_t>(index)];
  CGrid* cell = current != nullptr ? current->_At(info.m_startPoint) : nullptr;
  CGrid* prev = nullptr;
  for (int i = 0; i < info.m_count; ++i) {
    if (cell == nullptr) {
      _ERR(".co_pathNoti(): grid is null!");
      break;
    }
    playFX(prev, cell);
    // The wait also follows the last cell, so a path counts as active for its whole 1.2 s and not
    // just until its last effect starts.
    co_yield platform::WaitForSeconds{info.m_gapSec};
    prev = cell->WhiteHolePoint().IsValid() ? nullptr : cell;
    // The last cell of a path may have no next one on the board: only a
    // step still to show looks it up.
    if (i + 1 < info.m_count) cell = current->_At(cell->PredictionNextPoint());
  }
  // The routine clears its own handle before the path is marked idle, so an idle path holds no
  // finished handle.
  m_pathInfos[static_cast<std::size_t>(index)].m_co = {};
  markActivated(index, false);
}

// ---- wormholes -----------------------------------------------------------------------------

void MatchPathFinder::ActiveWormhole(MatchWormhole* wormhole) {
  if (wormhole == nullptr) {
    _ERR(".ActiveWormhole(): wormhole is null!");
    return;
  }
  // There is no check for duplicates: a wormhole added twice gets two turns a round, and
  // InactiveWormhole takes out one entry per call.
  m_wormholes.emplace_back(wormhole);
  // Before play starts m_stopped is true, so the wormhole is only listed.
  if (!m_stopped) startInfinityGravity();
}

void MatchPathFinder::InactiveWormhole(MatchWormhole* wormhole) {
  if (wormhole == nullptr) {
    _ERR(".InactiveWormhole(): wormhole is null!");
    return;
  }
  const platform::Ref<MatchWormhole> target(wormhole);
  for (auto it = m_wormholes.begin(); it != m_wormholes.end(); ++it) {
    if (*it == target) {
      m_wormholes.erase(it);
      break;
    }
  }
  if (m_wormholes.empty()) stopInfinityGravity();
}

bool MatchPathFinder::IsInfinityGravityRunning() const { return !Running(m_playInfinityGravityCo).IsNull(); }

void MatchPathFinder::startInfinityGravity() {
  // One routine serves all wormholes; those added while it runs are picked up from the list as it
  // goes round.
  if (IsInfinityGravityRunning() || m_wormholes.empty()) return;
  m_playInfinityGravityCo = Running(platform::StartRoutine(*this, co_infinityGravity()));
}

void MatchPathFinder::stopInfinityGravity() { StopHandle(m_playInfinityGravityCo); }

platform::Routine MatchPathFinder::co_infinityGravity() {
  std::size_t next = 0;
  while (!m_wormholes.empty()) {
    // The list may have shrunk during the wait: with next at 2 and two wormholes left, the round
    // begins again at 0.
    if (next >= m_wormholes.size()) next = 0;
    // Copied because the list can change while the routine waits; the Ref is asked again
    // afterwards, as the wormhole may be gone by then. Three wormholes make a round of 13.2 s.
    const platform::Ref<MatchWormhole> current = m_wormholes[next];
    if (MatchWormhole* hole = current.Get()) hole->PlayInfinityGravityFX();
    co_yield platform::WaitForSeconds{kInfinityGravitySec};
    if (MatchWormhole* hole = current.Get()) hole->StopInfinityGravityFX();
    ++next;
  }
  m_playInfinityGravityCo = {};
}

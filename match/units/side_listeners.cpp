/*
 * Keeps one playground-layer listener on each neighbour cell that exists and remembers which cells
 * they are, so that Stop takes the listeners off those same cells. Make has to fill the listeners
 * before Listen hands them over.
 */
#include "match/units/side_listeners.h"

#include "match_engine/board/match_board.h"

void CSideListeners::Listen(MatchGridUnit& owner, const CGrid* ownerGrid, const CPoint& point) {
  CMatchBoard* board = ownerGrid != nullptr ? ownerGrid->Owner() : nullptr;
  if (board == nullptr) return;
  for (std::size_t i = 0; i < kSides.size(); ++i) {
    // A side already held is skipped, so a repeated call registers no duplicate.
    if (m_listened[i] != nullptr) continue;
    CGrid* cell = board->Area(MatchPointHelper::Navigate(point, kSides[i].dir));
    if (cell == nullptr) continue;
    cell->AddEventListener(&owner, static_cast<int>(MatchUnitLayer::PLAYGROUND), m_listeners[i]);
    m_listened[i] = cell;
  }
}

void CSideListeners::Stop() {
  for (std::size_t i = 0; i < kSides.size(); ++i) {
    CGrid* cell = m_listened[i];
    m_listened[i] = nullptr;
    if (cell != nullptr) cell->RemoveEventListener(static_cast<int>(MatchUnitLayer::PLAYGROUND), m_listeners[i]);
  }
}

bool CSideListeners::IsListening() const {
  for (const CGrid* cell : m_listened) {
    if (cell != nullptr) return true;
  }
  return false;
}

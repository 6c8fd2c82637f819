#pragma once
// A unit's listening to its four side neighbours: one listener on the
// playground layer of each neighbour cell, handing the cell's messages on
// with the direction a break there enters the unit's cell. The unit says
// when to listen and when to stop.
#include <array>
#include <cstddef>

#include "match_engine/board/grid.h"

class CSideListeners {
 public:
  struct Side {
    CardinalDirection dir;
    MatchMilepost entry;
  };
  static constexpr std::array<Side, 4> kSides{{{CardinalDirection::NORTH, MatchMilepost::DOWN},
                                               {CardinalDirection::WEST, MatchMilepost::RIGHT},
                                               {CardinalDirection::SOUTH, MatchMilepost::UP},
                                               {CardinalDirection::EAST, MatchMilepost::LEFT}}};

  // Makes the four listeners once; each calls `onMessage(message, entry)`.
  template <class Fn>
  void Make(const Fn& onMessage) {
    for (std::size_t i = 0; i < kSides.size(); ++i) {
      if (m_listeners[i]) continue;
      const MatchMilepost entry = kSides[i].entry;
      m_listeners[i] = [onMessage, entry](const CGridMessage& message) { onMessage(message, entry); };
    }
  }
  // Listens to each neighbour of `point` on the board of `ownerGrid` not
  // listened to yet.
  void Listen(MatchGridUnit& owner, const CGrid* ownerGrid, const CPoint& point);
  void Stop();
  bool IsListening() const;

 private:
  std::array<CGrid::EventListener, 4> m_listeners;
  std::array<CGrid*, 4> m_listened{};  // cells never move while the board lives
};

#pragma once
// Units that spread over the board (spreading floor tiles) own one
// `COutlineUnitCtrl<T>`. It keeps, for the four sides of the unit's cell,
// whether the unit could grow across that side: a side is closed when the
// neighbour holds a unit of the same kind and type (the two are bound),
// when the neighbour is missing, closed or switched off, or when the
// owner's condition refuses it. It watches the open neighbours, tells its
// owner to join the game's set of outline units while a side is open and
// to leave it when all four are closed, and answers where to grow.
//
// Binding is mutual: a new unit binds itself to each same-kind neighbour
// and makes the neighbour bind back; when a unit goes, each same-kind
// neighbour opens the side that faced it again (if its entry condition
// accepts the cell) and starts watching that cell.
#include <array>
#include <cstdint>

#include "framework/foundation/delegates.h"
#include "match_engine/board/grid.h"
#include "match_engine/board/grid_unit.h"
#include "match_engine/board/match_board.h"
#include "match_engine/board/match_directions.h"
#include "match_engine/board/match_point.h"

// (cell, milepost from the owner into it) -> may the owner grow there.
using BoolGridMilepostDelegate = BoolDelegate<CGrid*, MatchMilepost>;

template <class T>
class IOutlineUnit {
 public:
  virtual ~IOutlineUnit() = default;
  // Forwarded to the owner's controller (`ToBind`, `ToCut`).
  virtual void Bind(CGrid* grid, CardinalDirection dir) = 0;
  virtual void Cut(CGrid* grid, CardinalDirection dir) = 0;
  // Enter and leave the game's set of outline units.
  virtual void Join() = 0;
  virtual void Leave() = 0;
};

template <class T>
class COutlineUnitCtrl {
 public:
  using VoidCtrlGridDelegate = void (*)(COutlineUnitCtrl& ctrl, CGrid* grid);

  explicit COutlineUnitCtrl(T* owner) : m_owner(owner) { bindListeners(); }
  COutlineUnitCtrl(const COutlineUnitCtrl&) = delete;
  COutlineUnitCtrl& operator=(const COutlineUnitCtrl&) = delete;
  // The owner is going: no neighbour keeps a listener that points here.
  ~COutlineUnitCtrl() { unregisterAll(); }

  void SetConditionIn(const BoolGridMilepostDelegate& condition) { m_conditionIn = condition; }
  void SetConditionOut(const BoolGridMilepostDelegate& condition) { m_conditionOut = condition; }

  void Setup();
  void Cleanup();
  // `dir` is the side of this owner on which the calling neighbour lies.
  void ToBind(CGrid* grid, CardinalDirection dir);
  void ToCut(CGrid* grid, CardinalDirection dir);
  // The neighbour of the first open side, NORTH, EAST, SOUTH, WEST; the
  // invalid point when all four are closed.
  CPoint GetExpandPoint() const;

  CardinalDirectionBit Bits() const { return m_bits; }
  CardinalDirectionBit TriggerBits() const { return m_triggerBits; }
  bool IsSetup() const { return m_isSetup; }
  int IndexedIndex() const { return m_indexedIndex; }
  void SetIndexedIndex(int index) { m_indexedIndex = index; }

  static const std::array<VoidCtrlGridDelegate, 4>& m__cutToFunctors();
  static const std::array<VoidCtrlGridDelegate, 4>& m__bindToFunctors();

 private:
  struct SideListeners {
    CGrid::UnitListener in;
    CGrid::UnitListener out;
    CGrid::FlagsListener flags;
    CGrid::BarrierListener barrier;
    CGrid* grid = nullptr;  // the watched neighbour; cells never move while the board lives
  };

  static constexpr std::array<CardinalDirection, 4> kDetectOrder{CardinalDirection::NORTH, CardinalDirection::WEST,
                                                                 CardinalDirection::SOUTH, CardinalDirection::EAST};
  static constexpr std::array<CardinalDirection, 4> kRoundOrder{CardinalDirection::NORTH, CardinalDirection::EAST,
                                                                CardinalDirection::SOUTH, CardinalDirection::WEST};

  static std::size_t slot(CardinalDirection dir) { return static_cast<std::size_t>(dir); }
  static CardinalDirection back(CardinalDirection dir) {
    return static_cast<CardinalDirection>((static_cast<int>(dir) + 2) % 4);
  }
  static MatchMilepost milepostOf(CardinalDirection dir) {
    constexpr std::array<MatchMilepost, 4> kMileposts{MatchMilepost::UP, MatchMilepost::LEFT, MatchMilepost::DOWN,
                                                      MatchMilepost::RIGHT};
    return kMileposts[slot(dir)];
  }
  template <CardinalDirection D>
  static void bindTo(COutlineUnitCtrl& ctrl, CGrid* grid) {
    ctrl.bindSide(D, grid);
  }
  template <CardinalDirection D>
  static void cutTo(COutlineUnitCtrl& ctrl, CGrid* grid) {
    ctrl.cutSide(D, grid);
  }

  CGrid* ownerGrid() const { return m_owner != nullptr ? m_owner->Grid() : nullptr; }
  CMatchBoard* board() const {
    const CGrid* grid = ownerGrid();
    return grid != nullptr ? grid->Owner() : nullptr;
  }
  CPoint neighbourPoint(CardinalDirection dir) const { return MatchPointHelper::Navigate(m_owner->Point(), dir); }
  bool isKin(const MatchGridUnit* unit) const { return unit != nullptr && unit->GoalHash() == m_owner->GoalHash(); }
  T* kinAt(const CGrid* grid) const {
    MatchGridUnit* unit = grid->Item(m_owner->UnitLayer());
    return isKin(unit) ? dynamic_cast<T*>(unit) : nullptr;
  }
  static bool accepts(const BoolGridMilepostDelegate& condition, CGrid* grid, CardinalDirection dir) {
    return !condition || condition(grid, milepostOf(dir));
  }
  static CardinalDirectionBit bitOf(CardinalDirection dir) { return ToCardinalBit(dir); }

  void closeSide(CardinalDirectionBit bit);
  void openSide(CardinalDirectionBit bit);
  void judgeSide(CardinalDirection dir, CGrid* grid, const BoolGridMilepostDelegate& condition);
  void detectSide(CardinalDirection dir, CMatchBoard& current);
  void bindSide(CardinalDirection dir, CGrid* grid);
  void cutSide(CardinalDirection dir, CGrid* grid);
  void registerSide(CardinalDirection dir, CGrid* grid);
  void unregisterSide(CardinalDirection dir);
  void unregisterAll();
  void bindListeners();

  CardinalDirectionBit m_bits = CardinalDirectionBit::NONE;
  CardinalDirectionBit m_triggerBits = CardinalDirectionBit::NONE;
  BoolGridMilepostDelegate m_conditionIn;
  BoolGridMilepostDelegate m_conditionOut;
  bool m_isSetup = false;
  // The owner holds the controller, so it outlives it.
  T* m_owner = nullptr;
  int m_indexedIndex = -1;
  std::array<SideListeners, 4> m_listeners;
};

// ---- implementation ---------------------------------------------------------------------

template <class T>
const std::array<typename COutlineUnitCtrl<T>::VoidCtrlGridDelegate, 4>& COutlineUnitCtrl<T>::m__bindToFunctors() {
  static const std::array<VoidCtrlGridDelegate, 4> functors{
      &bindTo<CardinalDirection::NORTH>, &bindTo<CardinalDirection::WEST>, &bindTo<CardinalDirection::SOUTH>,
      &bindTo<CardinalDirection::EAST>};
  return functors;
}

template <class T>
const std::array<typename COutlineUnitCtrl<T>::VoidCtrlGridDelegate, 4>& COutlineUnitCtrl<T>::m__cutToFunctors() {
  static const std::array<VoidCtrlGridDelegate, 4> functors{
      &cutTo<CardinalDirection::NORTH>, &cutTo<CardinalDirection::WEST>, &cutTo<CardinalDirection::SOUTH>,
      &cutTo<CardinalDirection::EAST>};
  return functors;
}

template <class T>
void COutlineUnitCtrl<T>::bindListeners() {
  for (const CardinalDirection dir : kDetectOrder) {
    SideListeners& side = m_listeners[slot(dir)];
    side.in = [this, dir](MatchGridUnit* unit) {
      if (!isKin(unit)) judgeSide(dir, m_listeners[slot(dir)].grid, m_conditionIn);
    };
    side.out = [this, dir](MatchGridUnit* unit) {
      if (!isKin(unit)) judgeSide(dir, m_listeners[slot(dir)].grid, m_conditionOut);
    };
    side.flags = [this, dir](CGrid* grid, MatchGridFlag /*flag*/) { judgeSide(dir, grid, m_conditionIn); };
    side.barrier = [this, dir](CGrid* grid, CardinalDirectionBit changed) {
      if (HasAny(changed, bitOf(back(dir)))) judgeSide(dir, grid, m_conditionIn);
    };
  }
}

template <class T>
void COutlineUnitCtrl<T>::closeSide(CardinalDirectionBit bit) {
  m_bits |= bit;
  if (m_bits == CardinalDirectionBit::ALL) m_owner->Leave();
}

template <class T>
void COutlineUnitCtrl<T>::openSide(CardinalDirectionBit bit) {
  if (m_bits == CardinalDirectionBit::ALL) m_owner->Join();
  m_bits &= ~bit;
}

template <class T>
void COutlineUnitCtrl<T>::judgeSide(CardinalDirection dir, CGrid* grid, const BoolGridMilepostDelegate& condition) {
  if (grid == nullptr) return;
  if (accepts(condition, grid, dir)) {
    openSide(bitOf(dir));
  } else {
    closeSide(bitOf(dir));
  }
}

template <class T>
void COutlineUnitCtrl<T>::Setup() {
  if (m_isSetup) return;
  CMatchBoard* current = board();
  if (current == nullptr) return;
  m_isSetup = true;
  for (const CardinalDirection dir : kDetectOrder) detectSide(dir, *current);
  if (m_bits != CardinalDirectionBit::ALL) m_owner->Join();
}

template <class T>
void COutlineUnitCtrl<T>::detectSide(CardinalDirection dir, CMatchBoard& current) {
  CGrid* grid = current.Area(neighbourPoint(dir));
  if (grid == nullptr || !grid->IsFlagOFF(MatchGridFlag::CLOSED | MatchGridFlag::TURNOFF)) {
    closeSide(bitOf(dir));
    return;
  }
  if (T* kin = kinAt(grid)) {
    kin->Bind(ownerGrid(), back(dir));
    closeSide(bitOf(dir));
    return;
  }
  if (!HasAny(m_triggerBits, bitOf(dir))) registerSide(dir, grid);
  if (!accepts(m_conditionIn, grid, dir)) closeSide(bitOf(dir));
}

template <class T>
void COutlineUnitCtrl<T>::ToBind(CGrid* grid, CardinalDirection dir) {
  if (!m_isSetup) return;
  m__bindToFunctors()[slot(dir)](*this, grid);
  if (m_bits == CardinalDirectionBit::ALL) m_owner->Leave();
}

template <class T>
void COutlineUnitCtrl<T>::bindSide(CardinalDirection dir, CGrid* /*grid*/) {
  m_bits |= bitOf(dir);
  if (HasAny(m_triggerBits, bitOf(dir))) unregisterSide(dir);
}

template <class T>
void COutlineUnitCtrl<T>::ToCut(CGrid* grid, CardinalDirection dir) {
  if (!m_isSetup) return;
  m__cutToFunctors()[slot(dir)](*this, grid);
}

template <class T>
void COutlineUnitCtrl<T>::cutSide(CardinalDirection dir, CGrid* grid) {
  if (grid == nullptr) return;
  if (accepts(m_conditionIn, grid, dir)) openSide(bitOf(dir));
  if (!HasAny(m_triggerBits, bitOf(dir))) registerSide(dir, grid);
}

template <class T>
void COutlineUnitCtrl<T>::Cleanup() {
  if (!m_isSetup) return;
  m_isSetup = false;
  CMatchBoard* current = board();
  if (current != nullptr) {
    for (const CardinalDirection dir : kRoundOrder) {
      CGrid* grid = current->Item(neighbourPoint(dir));
      if (grid == nullptr) continue;
      if (HasAny(m_triggerBits, bitOf(dir))) unregisterSide(dir);
      if (!HasAny(m_bits, bitOf(dir))) continue;
      if (T* kin = kinAt(grid)) kin->Cut(ownerGrid(), back(dir));
    }
  }
  unregisterAll();
  m_owner->Leave();
  m_bits = CardinalDirectionBit::NONE;
  m_triggerBits = CardinalDirectionBit::NONE;
}

template <class T>
CPoint COutlineUnitCtrl<T>::GetExpandPoint() const {
  for (const CardinalDirection dir : kRoundOrder) {
    if (!HasAny(m_bits, bitOf(dir))) return neighbourPoint(dir);
  }
  return CPoint::Invalid;
}

template <class T>
void COutlineUnitCtrl<T>::registerSide(CardinalDirection dir, CGrid* grid) {
  SideListeners& side = m_listeners[slot(dir)];
  const int playground = static_cast<int>(MatchUnitLayer::PLAYGROUND);
  m_triggerBits |= bitOf(dir);
  side.grid = grid;
  grid->AddTriggerInListener(playground, side.in);
  grid->AddTriggerOutListener(playground, side.out);
  grid->AddChangedFlagsListener(side.flags);
  grid->AddChangedBarrierListener(side.barrier);
}

template <class T>
void COutlineUnitCtrl<T>::unregisterSide(CardinalDirection dir) {
  SideListeners& side = m_listeners[slot(dir)];
  m_triggerBits &= ~bitOf(dir);
  CGrid* grid = side.grid;
  side.grid = nullptr;
  if (grid == nullptr) return;
  const int playground = static_cast<int>(MatchUnitLayer::PLAYGROUND);
  grid->RemoveTriggerInListener(playground, side.in);
  grid->RemoveTriggerOutListener(playground, side.out);
  grid->RemoveChangedFlagsListener(side.flags);
  grid->RemoveChangedBarrierListener(side.barrier);
}

// Only while the owner still stands on the board: once the board is gone
// (the owner forgot its cell) there is no neighbour left to touch.
template <class T>
void COutlineUnitCtrl<T>::unregisterAll() {
  if (ownerGrid() == nullptr) {
    for (SideListeners& side : m_listeners) side.grid = nullptr;
    m_triggerBits = CardinalDirectionBit::NONE;
    return;
  }
  for (const CardinalDirection dir : kDetectOrder) {
    if (HasAny(m_triggerBits, bitOf(dir))) unregisterSide(dir);
  }
}

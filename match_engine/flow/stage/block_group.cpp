/*
 * Tracks which slots of the block group rest, so that the list of awake blocks leaves them out
 * while their cells still reach the pipeline. Rest and Wake keep the slot's bit, its cell and the
 * board's mark in step, and the board wakes a block through its slot number. The notices of
 * resting cells are merged per pipe group and patched as cells come and go; what cannot be patched
 * marks them stale, and notifyRestingCells then gathers them anew. Layout changes raise
 * m_layoutEpoch, which buildAwake stores with its list.
 */
#include "match_engine/flow/stage/block_group.h"

#include <algorithm>
#include <bit>

#include "match_engine/board/match_board.h"
#include "match_engine/board/pipeline.h"
#include "match_engine/flow/block/block_movement.h"
#include "match_engine/flow/block/match_block.h"
#include "match_engine/flow/stage/engine_state.h"

namespace {

// The board's way back in: a change around a resting block wakes it.
void WakeRestingSlot(int slot) {
  CBlockGroup& group = __LOGIC_::BlockGroup();
  if (slot < 0 || slot >= group.Count()) return;
  // A slot whose block is gone has nobody to wake, so the group ends the rest itself.
  if (MatchBlock* block = group.ToReadOnly()[static_cast<std::size_t>(slot)].Get()) {
    block->WakeUp();
  } else {
    group.Wake(slot);
  }
}

void SetSlotBit(std::vector<std::uint64_t>& bits, int slot, bool on) {
  constexpr int kWordBits = 64;
  const auto word = static_cast<std::size_t>(slot / kWordBits);
  const std::uint64_t bit = std::uint64_t{1} << (slot % kWordBits);
  if (on) {
    bits[word] |= bit;
  } else {
    bits[word] &= ~bit;
  }
}

}  // namespace

void CBlockGroup::Add(const platform::Ref<MatchBlock>& block) {
  const int before = Count();
  Base::Add(block);
  if (Count() == before) return;
  ++m_layoutEpoch;
  // Rounds up to whole words: 64 slots give 127 / 64 = 1 word, 65 slots give 128 / 64 = 2.
  const auto words = static_cast<std::size_t>((Count() + kWordBits - 1) / kWordBits);
  if (m_restingBits.size() < words) m_restingBits.resize(words, 0);
  if (m_slowingBits.size() < words) m_slowingBits.resize(words, 0);
  if (m_restingCells.size() < static_cast<std::size_t>(Count())) m_restingCells.resize(static_cast<std::size_t>(Count()));
  // buildAwake pushes at most one entry per slot, so growing the room here spares it an
  // allocation.
  if (m_awake.capacity() < static_cast<std::size_t>(Count())) m_awake.reserve(std::max<std::size_t>(Count(), 2 * m_awake.capacity()));
  // A rest left in the slot by a block that went without waking drops out.
  if (IsResting(Count() - 1)) m_noticesStale = true;
  setBit(Count() - 1, false);
  m_restingCells[static_cast<std::size_t>(Count() - 1)] = nullptr;
}

void CBlockGroup::Remove(const platform::Ref<MatchBlock>& target) {
  // An own reference, since `target` may be an entry of the very table that Base::Remove changes.
  const platform::Ref<MatchBlock> val = target;
  if (!Has(val)) {
    Base::Remove(val);  // logs what is wrong with it
    return;
  }
  if (MatchBlock* block = val.Get()) block->WakeUp();
  const int index = val->Index();
  if (IsResting(index)) m_noticesStale = true;  // the slot's cell drops out of the resting set
  // The last slot's state is read before Base::Remove, because IsResting and IsSlowing answer
  // false for a slot at or beyond Count().
  const int last = Count() - 1;
  const bool lastRests = IsResting(last);
  const bool lastSlows = IsSlowing(last);
  CGrid* lastCell = m_restingCells[static_cast<std::size_t>(last)];
  Base::Remove(val);
  ++m_layoutEpoch;
  if (index == last) return;
  // The last block moved into the hole, and its rest with it.
  setBit(last, false);
  m_restingCells[static_cast<std::size_t>(last)] = nullptr;
  setBit(index, lastRests);
  if (lastSlows) setSlowing(index, true);
  m_restingCells[static_cast<std::size_t>(index)] = lastCell;
  // The board was given the old slot number and must learn the new one. With 5 blocks, removing
  // slot 2 moves slot 4 there, and a wake sent to 4 would miss it.
  if (lastRests && lastCell != nullptr && lastCell->Owner() != nullptr) lastCell->Owner()->MarkResting(*lastCell, index);
}

void CBlockGroup::Clear() {
  // Rests end while the blocks are still in the table and the slots still count; after Base::Clear
  // neither could be reached.
  for (int slot = 0; slot < Count(); ++slot) {
    if (!IsResting(slot)) continue;
    if (MatchBlock* block = ToReadOnly()[static_cast<std::size_t>(slot)].Get()) {
      block->WakeUp();
    } else {
      Wake(slot);
    }
  }
  Base::Clear();
  ++m_layoutEpoch;
  m_awake.clear();
  m_restingBits.clear();
  m_slowingBits.clear();
  m_restingCells.clear();
  m_restingCount = 0;
  m_stepCursor = INT_MAX;
  m_noticesStale = true;
}

void CBlockGroup::Rest(int slot, CGrid& cell, bool slowing) {
  if (slot < 0 || slot >= Count() || IsResting(slot) || cell.Owner() == nullptr) return;
  CMatchBoard::s_wakeResting = &WakeRestingSlot;
  setBit(slot, true);
  if (slowing) setSlowing(slot, true);
  m_restingCells[static_cast<std::size_t>(slot)] = &cell;
  ++m_restingCount;
  cell.Owner()->MarkResting(cell, slot);
  addNotices(cell);
}

// A second call for the same slot does nothing, so m_restingCount drops once per rest.
void CBlockGroup::Wake(int slot) {
  if (!IsResting(slot)) return;
  releaseCell(slot);
  setBit(slot, false);
  --m_restingCount;
}

bool CBlockGroup::IsResting(int slot) const {
  if (slot < 0 || slot >= Count()) return false;
  const auto word = static_cast<std::size_t>(slot / kWordBits);
  return word < m_restingBits.size() && ((m_restingBits[word] >> (slot % kWordBits)) & 1u) != 0;
}

bool CBlockGroup::IsSlowing(int slot) const {
  if (slot < 0 || slot >= Count()) return false;
  const auto word = static_cast<std::size_t>(slot / kWordBits);
  return word < m_slowingBits.size() && ((m_slowingBits[word] >> (slot % kWordBits)) & 1u) != 0;
}

// Ending a rest also ends its slowing, so a slowing bit stands only beside a resting bit.
// m_restingCount is left to the caller.
void CBlockGroup::setBit(int slot, bool resting) {
  ++m_layoutEpoch;
  SetSlotBit(m_restingBits, slot, resting);
  if (!resting) SetSlotBit(m_slowingBits, slot, false);
}

void CBlockGroup::setSlowing(int slot, bool slowing) { SetSlotBit(m_slowingBits, slot, slowing); }

void CBlockGroup::slowResting() {
  ++MatchBlockMovementCore::s_prePasses;
  const auto& table = ToReadOnly();
  for (std::size_t word = 0; word < m_slowingBits.size(); ++word) {
    // Works on a copy of the word, as setSlowing clears bits in the original during the loop. A
    // block that has finished slowing loses only this bit and goes on resting.
    std::uint64_t bits = m_slowingBits[word];
    while (bits != 0) {
      const int bit = std::countr_zero(bits);
      bits &= bits - 1;
      const std::size_t slot = word * kWordBits + static_cast<std::size_t>(bit);
      const MatchBlock* block = slot < table.size() ? table[slot].Get() : nullptr;
      MatchBlockMovementCore* movement = block != nullptr ? block->Movement() : nullptr;
      if (movement == nullptr || !movement->SlowWhileResting()) setSlowing(static_cast<int>(slot), false);
    }
  }
}

void CBlockGroup::releaseCell(int slot) {
  CGrid*& cell = m_restingCells[static_cast<std::size_t>(slot)];
  if (cell == nullptr) return;
  removeNotices(*cell);
  if (__LOGIC_::Board() != nullptr) {
    // m_awake runs from the highest slot down, so a slot above the cursor lies behind it; its cell
    // gives its notice here. INT_MAX as the cursor turns this off.
    if (slot > m_stepCursor && m_stepCursor != INT_MAX) cell->NotifyToPipeline();
    if (CMatchBoard* board = cell->Owner()) board->UnmarkResting(*cell);
  }
  cell = nullptr;
}

void CBlockGroup::buildAwake() {
  m_awake.clear();
  const auto& table = ToReadOnly();
  for (int word = (Count() - 1) / kWordBits; word >= 0 && Count() > 0; --word) {
    const int below = Count() - word * kWordBits;  // slots of this word in the group
    // Masks off slots past the end: with 70 blocks, word 1 has below = 6 and keeps bits 0 to 5. A
    // full word is a case of its own because shifting by 64 is undefined.
    std::uint64_t awake = below >= kWordBits ? ~std::uint64_t{0} : (std::uint64_t{1} << below) - 1;
    if (static_cast<std::size_t>(word) < m_restingBits.size()) awake &= ~m_restingBits[static_cast<std::size_t>(word)];
    while (awake != 0) {
      const int bit = kWordBits - 1 - std::countl_zero(awake);
      awake &= ~(std::uint64_t{1} << bit);
      const int slot = word * kWordBits + bit;
      if (MatchBlock* block = table[static_cast<std::size_t>(slot)].Get()) m_awake.push_back({slot, block});
    }
  }
  m_awakeLayout = m_layoutEpoch;
  m_awakeHosts = platform::HostChanges::count;
  m_awakeMade = true;
}

// Looks downwards through the resting bits alone, so the slot found may hold an empty reference.
// From slot 66 with 64 to 66 resting, word 1 gives nothing and word 0 is searched from slot 63. A
// slot of -1 makes an empty mask and returns -1.
int CBlockGroup::lastAwakeAtOrBelow(int slot) const {
  int word = slot / kWordBits;
  const int bit = slot % kWordBits;
  std::uint64_t below = bit == kWordBits - 1 ? ~std::uint64_t{0} : (std::uint64_t{1} << (bit + 1)) - 1;
  for (; word >= 0; --word) {
    const std::uint64_t resting =
        static_cast<std::size_t>(word) < m_restingBits.size() ? m_restingBits[static_cast<std::size_t>(word)] : 0;
    const std::uint64_t awake = ~resting & below;
    if (awake != 0) return word * kWordBits + (kWordBits - 1 - std::countl_zero(awake));
    below = ~std::uint64_t{0};
  }
  return -1;
}

bool CBlockGroup::noticesCurrent() const {
  return !m_noticesStale && m_noticesPlain && m_noticeEpoch == CPipeline::NoticeEpoch();
}

bool CBlockGroup::takeNotice(CPipeGroup& group, int member) const {
  // The stamp alone is not enough: the place must also lie in the list and point back to this
  // group. Members 7 and then 4 merge into one notice with member 4 and count 2.
  if (group.m_noticeStamp == m_noticeStamp && group.m_noticePlace < m_notices.size() &&
      m_notices[group.m_noticePlace].group == &group) {
    Notice& notice = m_notices[group.m_noticePlace];
    if (member < notice.member) notice.member = member;
    ++notice.count;
    return true;
  }
  // A full list is refused rather than grown; addNotices then marks it stale, and the next
  // gathering reserves more.
  if (m_notices.size() == m_notices.capacity()) return false;
  group.m_noticeStamp = m_noticeStamp;
  group.m_noticePlace = m_notices.size();
  m_notices.push_back({&group, member, 1});
  return true;
}

void CBlockGroup::addNotices(const CGrid& cell) {
  if (!noticesCurrent()) {
    m_noticesStale = true;
    return;
  }
  bool kept = true;
  const bool plain = cell.PlainPipelineNotices([this, &kept](CPipeGroup& group, int member) {
    if (kept) kept = takeNotice(group, member);
  });
  if (!plain || !kept) m_noticesStale = true;
}

void CBlockGroup::removeNotices(const CGrid& cell) {
  if (!noticesCurrent()) {
    m_noticesStale = true;
    return;
  }
  const bool plain = cell.PlainPipelineNotices([this](CPipeGroup& group, int member) {
    if (m_noticesStale) return;
    if (group.m_noticeStamp != m_noticeStamp || group.m_noticePlace >= m_notices.size() ||
        m_notices[group.m_noticePlace].group != &group) {
      m_noticesStale = true;
      return;
    }
    Notice& notice = m_notices[group.m_noticePlace];
    if (--notice.count <= 0) {
      // The emptied entry stays, because erasing it would shift the places that other groups
      // remember. A later takeNotice can fill it again, as any member is below INT_MAX.
      notice.count = 0;
      notice.member = INT_MAX;  // told by no resting cell: lowers no top
      return;
    }
    // The group's least member was this cell's: the others' least is not kept.
    if (member <= notice.member) m_noticesStale = true;
  });
  if (!plain) m_noticesStale = true;
}

void CBlockGroup::gatherNotices() const {
  // A stamp per gathering tells which groups already have their notice.
  static std::uint64_t stamps = 0;
  // The counter is shared by all block groups, so a stamp left on a pipe group by another
  // gathering cannot match this one.
  m_noticeStamp = ++stamps;
  m_notices.clear();
  if (m_notices.capacity() < m_restingCells.size()) m_notices.reserve(m_restingCells.size());
  m_noticesPlain = true;
  const auto take = [this](CPipeGroup& group, int member) {
    if (group.m_noticeStamp == m_noticeStamp) {
      Notice& notice = m_notices[group.m_noticePlace];
      if (member < notice.member) notice.member = member;
      ++notice.count;
      return;
    }
    group.m_noticeStamp = m_noticeStamp;
    group.m_noticePlace = m_notices.size();
    m_notices.push_back({&group, member, 1});
  };
  for (std::size_t word = 0; word < m_restingBits.size() && m_noticesPlain; ++word) {
    std::uint64_t bits = m_restingBits[word];
    while (bits != 0) {
      const int bit = std::countr_zero(bits);
      bits &= bits - 1;
      const CGrid* cell = m_restingCells[word * kWordBits + static_cast<std::size_t>(bit)];
      if (cell != nullptr && !cell->PlainPipelineNotices(take)) {
        m_noticesPlain = false;
        break;
      }
    }
  }
  // One cell that is not plain discards the merged list, and each cell then notifies for itself.
  // The result still counts as fresh, so it is not gathered again until a rest, a wake or a new
  // notice epoch.
  if (!m_noticesPlain) m_notices.clear();
  m_noticeEpoch = CPipeline::NoticeEpoch();
  m_noticesStale = false;
}

void CBlockGroup::notifyRestingCells() const {
  if (m_restingCount == 0 || __LOGIC_::Board() == nullptr) return;
  if (m_noticesStale || m_noticeEpoch != CPipeline::NoticeEpoch()) gatherNotices();
  if (m_noticesPlain) {
    // Each pipe group is told once, with the least member of its resting cells, instead of once
    // per cell.
    for (const Notice& notice : m_notices) notice.group->TakeNotice(notice.member);
    return;
  }
  for (std::size_t word = 0; word < m_restingBits.size(); ++word) {
    std::uint64_t bits = m_restingBits[word];
    while (bits != 0) {
      const int bit = std::countr_zero(bits);
      bits &= bits - 1;
      if (CGrid* cell = m_restingCells[word * kWordBits + static_cast<std::size_t>(bit)]) cell->NotifyToPipeline();
    }
  }
}

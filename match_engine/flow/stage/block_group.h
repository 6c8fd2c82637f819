#pragma once
// The live blocks of the running stage, and which of them rest.
//
// A block that has come to rest (it stands still, has nothing to decide,
// and no cell around it is open to move into) is left out of the frame's
// passes until something could change what its passes do: a change of its
// own cell or of one around it that it reads (a cell it could move into, or
// the walls of one beside it; the board reports those), a change of one of
// its groups, or any state change asked of it. The passes
// visit the other slots in the order they always had (last slot first), so
// leaving out blocks whose visit would change nothing changes nothing else.
//
// A block that has just landed slows down for some frames after it stops
// (its next fall, if one comes soon, starts from the speed it has left). It
// may rest while it does: at the start of each pre-step pass the group
// takes the slowing step of every resting block still slowing, as the
// block's own pre-step would have taken it. That step reads and writes the
// block's own speed only, so taking it before the other blocks' pre-steps
// instead of at the block's slot changes nothing else; a block woken later
// in the same pass does not take it twice.
//
// A resting block still counts as standing on its cell for the gravity
// pipelines: after each step pass the cells of the resting blocks tell
// their pipelines, as the block's own step would have; a block woken or
// removed during the step pass after its slot was passed tells them at once.
// Those notices only lower each pipeline group's top to the least member
// told, so they are gathered once, one per group, and given again every
// frame. A block coming to rest adds its cell's notices to them, and one
// waking takes them out again (a group's least member is worked out anew
// only when it was that cell's); a change of any pipeline's groups makes
// them be gathered again.
#include <bit>
#include <climits>
#include <cstdint>
#include <vector>

#include "framework/foundation/index_container.h"
#include "platform/object/object.h"

class CGrid;
class CPipeGroup;
class MatchBlock;

class CBlockGroup : public CIndexedContainer<MatchBlock, platform::Ref<MatchBlock>> {
 public:
  using Base = CIndexedContainer<MatchBlock, platform::Ref<MatchBlock>>;

  // Off: no block ever rests and every pass visits every block (the plain
  // form the resting set must behave exactly like).
  static inline bool s_restingEnabled = true;

  void Add(const platform::Ref<MatchBlock>& block);
  void Remove(const platform::Ref<MatchBlock>& target);
  void Clear();

  // One pass over the blocks that are awake, from the last slot to the
  // first. The set is read as the pass goes: a block woken below the slot
  // being visited is visited too; a block added during the pass is not.
  template <class Pass>
  void ForEachAwake(Pass pass) {
    visit(pass, false);
  }
  // The pre-step pass: the resting blocks' slowing steps, then as
  // `ForEachAwake`.
  template <class Pass>
  void PrePass(Pass pass) {
    slowResting();
    visit(pass, false);
  }
  // The step pass: as `ForEachAwake`, then the resting blocks' cells tell
  // their pipelines that they hold a block.
  template <class Pass>
  void StepPass(Pass pass) {
    visit(pass, true);
    notifyRestingCells();
  }

  // The block at `slot` rests on `cell` (only the block calls it); a block
  // still slowing down after a landing says so.
  void Rest(int slot, CGrid& cell, bool slowing = false);
  // The slot is awake again (only the block calls it; `MatchBlock::WakeUp`
  // is the way in).
  void Wake(int slot);
  bool IsResting(int slot) const;
  // Whether the slot rests while still slowing down after a landing.
  bool IsSlowing(int slot) const;
  int RestingCount() const { return m_restingCount; }

  // Blocks visited by the passes since the count was last reset; a quiet
  // board adds nothing.
  std::int64_t Visits() const { return m_visits; }
  void ResetVisits() { m_visits = 0; }

 private:
  static constexpr int kWordBits = 64;

  template <class Pass>
  void visit(Pass& pass, bool step) {
    // While nothing that shapes the pass changes (the slots, their rests, or
    // any object's end), the awake blocks are the list made before; after a
    // change the pass goes on slot by slot from where it stands.
    int i = Count() - 1;
    if (!awakeCurrent()) buildAwake();
    const std::uint64_t layout = m_layoutEpoch;
    const std::uint64_t hosts = platform::HostChanges::count;
    std::size_t next = 0;
    for (; next < m_awake.size(); ++next) {
      if (m_layoutEpoch != layout || platform::HostChanges::count != hosts) break;
      const Awake& awake = m_awake[next];
      i = awake.slot - 1;
      if (step) m_stepCursor = awake.slot;
      ++m_visits;
      pass(*awake.block);
    }
    if (next == m_awake.size() && m_layoutEpoch == layout && platform::HostChanges::count == hosts) i = -1;
    for (; i >= 0; --i) {
      // Read each turn: a block may come to rest during the late pass.
      if (m_restingCount != 0) {
        // Most turns find an awake slot in the word at hand.
        const auto word = static_cast<std::size_t>(i / kWordBits);
        const std::uint64_t awake =
            word < m_restingBits.size()
                ? ~m_restingBits[word] & (~std::uint64_t{0} >> (kWordBits - 1 - i % kWordBits))
                : 0;
        i = awake != 0 ? static_cast<int>(word) * kWordBits + (kWordBits - 1 - std::countl_zero(awake))
                       : lastAwakeAtOrBelow(i);
      }
      if (i < 0) break;
      if (i >= Count()) continue;
      if (step) m_stepCursor = i;
      if (MatchBlock* block = ToReadOnly()[static_cast<std::size_t>(i)].Get()) {
        ++m_visits;
        pass(*block);
      }
    }
    m_stepCursor = INT_MAX;
  }
  bool awakeCurrent() const {
    return m_awakeLayout == m_layoutEpoch && m_awakeHosts == platform::HostChanges::count && m_awakeMade;
  }
  // Lists the awake slots that hold a block, last slot first, as a pass
  // slot by slot would find them now.
  void buildAwake();
  int lastAwakeAtOrBelow(int slot) const;
  // Takes the slowing step of each resting block still slowing, and drops
  // those that have stopped slowing from the set.
  void slowResting();
  void setSlowing(int slot, bool slowing);
  void notifyRestingCells() const;
  void setBit(int slot, bool resting);
  // Forgets the slot's cell; during the step pass, past the cursor, the
  // cell first tells its pipelines, as the block's step did.
  void releaseCell(int slot);
  // Works out the resting cells' notices again, one per group.
  void gatherNotices() const;
  // Whether the gathered notices stand for the resting set as it is.
  bool noticesCurrent() const;
  // The cell's notices joined to, or taken out of, the gathered ones; what
  // cannot be kept so marks them to be gathered again.
  void addNotices(const CGrid& cell);
  void removeNotices(const CGrid& cell);
  // Joins one notice to the gathered ones; false when there is no room
  // left for another group (room is made by a gathering, never in a frame).
  bool takeNotice(CPipeGroup& group, int member) const;

  struct Notice {
    CPipeGroup* group;
    int member;  // the least member told; INT_MAX once no resting cell tells it
    int count;   // the resting cells' notices that reach the group
  };

  // One awake slot and its block, resolved when the list was made. The
  // list is read only while `m_layoutEpoch` and `HostChanges::count` stand
  // as they were then: no slot, rest or object's end has come since, so
  // every block in it is still there (not held: the group's handles hold).
  struct Awake {
    int slot;
    MatchBlock* block;
  };
  std::vector<Awake> m_awake;
  // Advances with every change of the slots or of their rests.
  std::uint64_t m_layoutEpoch = 0;
  std::uint64_t m_awakeLayout = 0;
  std::uint64_t m_awakeHosts = 0;
  bool m_awakeMade = false;

  std::vector<std::uint64_t> m_restingBits;
  // The resting slots whose blocks are still slowing down (a subset of the
  // resting ones, cleared with a slot's rest).
  std::vector<std::uint64_t> m_slowingBits;
  std::vector<CGrid*> m_restingCells;  // by slot; cells outlive the blocks on them
  int m_restingCount = 0;
  int m_stepCursor = INT_MAX;
  std::int64_t m_visits = 0;
  // The gathered notices, good while the resting set stands (`m_noticesStale`
  // off) and the pipelines' notice epoch is `m_noticeEpoch`; when a cell's
  // notice takes the checked way (which logs), none are gathered and every
  // frame notifies cell by cell.
  mutable std::vector<Notice> m_notices;
  // Marks the groups holding a place in `m_notices` (`CPipeGroup::m_noticeStamp`).
  mutable std::uint64_t m_noticeStamp = 0;
  mutable std::uint64_t m_noticeEpoch = 0;
  mutable bool m_noticesStale = true;
  mutable bool m_noticesPlain = false;
};

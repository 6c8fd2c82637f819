#pragma once
// Gravity pipelines: authored chains of cells along which blocks fall, cut
// at run time into groups that blocks from above cannot enter. Each group
// tracks its topmost block once per frame; cells ask the groups whether a
// slide may enter, whether a block is the top of its stretch and whether
// everything above is empty.
//
// A pipeline owns its groups. Released groups are kept for reuse instead of
// being freed, so a member that still named one (only possible after an
// inconsistency that was logged) never reads freed memory.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/foundation/node_linker.h"
#include "match_engine/board/flag_ops.h"
#include "match_engine/board/match_point.h"
#include "match_engine/board/pipeline_flow.h"

enum class PGSplitFlag : std::uint32_t { NONE = 0, ROOT = 1, OUT = 2, MAKER = 4 };
template <>
struct MatchFlagEnum<PGSplitFlag> : std::true_type {};

class CPipeGroup;
class CPipeGroupStore;

// What one restructuring changed: members m_start..m_end now belong to
// m_group; the flow groups must be traced again.
struct DirtyMemberInfo {
  DirtyMemberInfo() = default;
  DirtyMemberInfo(int start, int end, CPipeGroup* group) : m_start(start), m_end(end), m_group(group) {}

  int m_start = -1;
  int m_end = -1;
  CPipeGroup* m_group = nullptr;
  CPipeGroup* m_flowGroup1 = nullptr;
  CPipeGroup* m_flowGroup2 = nullptr;
};

class CPipeGroup {
 public:
  static constexpr int MAX_INDEX = 999999;
  static constexpr int BLOKEN_INDEX = -2;
  static inline int __debug_sn = -1;

  CPipeGroup(const CPipeGroup&) = delete;
  CPipeGroup& operator=(const CPipeGroup&) = delete;

  static void LinkRoot(CNodeLinker<CPipeGroup>& root, CPipeGroup& group) { root.LinkNext(&group.m_linker); }

  // Restructuring; `info` reports what changed.
  bool Split(PGSplitFlag splitFlag, int memberIndex, DirtyMemberInfo& info);
  bool Concat(PGSplitFlag splitFlag, int memberIndex, DirtyMemberInfo& info);
  CPipeGroup* Close(int memberIndex, DirtyMemberInfo& info);
  CPipeGroup* Open(int memberIndex, DirtyMemberInfo& info);

  // Tops.
  void Notify(int memberIndex);
  // Every cell holding a block gives its notice each frame: a whole group
  // holding the member takes it here; false leaves it to `Notify`, which
  // reports what is wrong.
  bool TryNotify(int memberIndex) {
    if (!AcceptsNotice(memberIndex)) return false;
    TakeNotice(memberIndex);
    return true;
  }
  // Whether `TryNotify` would take the member's notice.
  bool AcceptsNotice(int memberIndex) const {
    return IsLinked() && hasCompleteRun() && memberIndex >= m_startIndex && memberIndex <= m_endIndex;
  }
  // A notice `AcceptsNotice` has passed.
  void TakeNotice(int memberIndex) {
    if (memberIndex < m_testTopIndex) m_testTopIndex = memberIndex;
  }
  void SetDirty();
  void Run();
  bool IsTop(int memberIndex) const;
  bool IsTopOver(int memberIndex) const;
  bool IsEmptyOver(int memberIndex) const;

  bool IsMember(int memberIndex) const;
  void release();

  void SetFlowIndex(int cwIndex, int ccwIndex) {
    m_flowIndexCW = cwIndex;
    m_flowIndexCCW = ccwIndex;
  }

  CPipeGroup* Next() const { return m_linker.Next(); }
  CPipeGroup* Prev() const { return m_linker.Prev(); }
  bool IsLinked() const { return m_linker.IsLinked(); }
  int MinIndex() const { return m_minIndex; }
  int MaxIndex() const { return m_maxIndex; }
  int MinBlockedIndex() const { return m_minBlockedIndex; }
  int MaxBlockedIndex() const { return m_maxBlockedIndex; }
  int StartIndex() const { return m_startIndex; }
  int EndIndex() const { return m_endIndex; }
  bool IsBlockedEmpty() const { return !(m_minBlockedIndex >= 0 && m_maxBlockedIndex >= 0); }
  bool IsMemberEmpty() const { return !(m_minIndex >= 0 && m_maxIndex >= 0); }
  int FlowIndexCW() const { return m_flowIndexCW; }
  int FlowIndexCCW() const { return m_flowIndexCCW; }
  bool isSplited() const { return m_splitFlags != PGSplitFlag::NONE; }
  bool isSplitON(PGSplitFlag flag) const { return HasAll(m_splitFlags, flag); }
  void splitON(PGSplitFlag flag) { m_splitFlags |= flag; }
  void splitOFF(PGSplitFlag flag) { m_splitFlags &= ~flag; }
  PGSplitFlag SplitFlags() const { return m_splitFlags; }
  int DebugNo() const { return m_debugNo; }
  int ValidTopCount() const { return m_validTopCount; }

  std::string ToString() const;

 private:
  friend class CPipeGroupStore;
  explicit CPipeGroup(CPipeGroupStore& store) : m_store(&store), m_linker(this) {}

  void reset(PGSplitFlag splitFlags, int minBlockedIndex, int maxBlockedIndex, int minIndex, int maxIndex);
  void calculateMemberLength();
  bool hasCompleteRun() const { return !IsMemberEmpty() || !IsBlockedEmpty(); }
  void clearOpen() {
    m_minIndex = -1;
    m_maxIndex = -1;
  }
  void clearBlocked() {
    m_minBlockedIndex = -1;
    m_maxBlockedIndex = -1;
  }
  CPipeGroup& makeBehind(PGSplitFlag splitFlags, int minBlockedIndex, int maxBlockedIndex, int minIndex,
                         int maxIndex);

  CPipeGroupStore* m_store;  // owns this group and outlives it
  int m_debugNo = 0;
  CNodeLinker<CPipeGroup> m_linker;
  PGSplitFlag m_splitFlags = PGSplitFlag::NONE;
  int m_startIndex = -1;
  int m_endIndex = -1;
  int m_minBlockedIndex = -1;
  int m_maxBlockedIndex = -1;
  int m_minIndex = -1;
  int m_maxIndex = -1;
  bool m_dirty = true;
  int m_topIndex = MAX_INDEX;
  int m_lastTestTopIndex = MAX_INDEX;
  int m_testTopIndex = MAX_INDEX;
  bool m_validTop = false;
  int m_validTopCount = 0;
  int m_flowIndexCW = BLOKEN_INDEX;
  int m_flowIndexCCW = BLOKEN_INDEX;

 public:
  // Scratch of whoever gathers notices by group (`CBlockGroup`): the
  // gathering that last saw this group, and where it put it.
  std::uint64_t m_noticeStamp = 0;
  std::size_t m_noticePlace = 0;
};

// The groups of one pipeline: made here, released back here.
class CPipeGroupStore {
 public:
  CPipeGroup& Make(PGSplitFlag splitFlags, int minBlockedIndex, int maxBlockedIndex, int minIndex, int maxIndex);
  void Release(CPipeGroup& group);
  void Clear();

 private:
  std::vector<std::unique_ptr<CPipeGroup>> m_groups;
  std::vector<CPipeGroup*> m_spare;
};

class CPipelineMemberInfo {
 public:
  CPipelineMemberInfo() = default;
  explicit CPipelineMemberInfo(CPipeGroup* group) : m_group(group) {}
  std::string ToString() const;

  bool m_origin = false;
  bool m_closed = false;
  CPipeGroup* m_group = nullptr;
};

class CPipeline;

// A cell's membership in one pipeline (stored with the cell).
struct CPipelineInfo {
  std::int32_t m_pipelineIndex = 0;
  std::int32_t m_memberIndex = 0;
  PipelineFlow m_flow = PipelineFlow::DOWN_2_DOWN;
  // The pipeline found through the owning board, kept by the cell on first
  // use: every block notifies its cell's pipelines every frame, and the
  // board's list is three dependent reads away. A board's pipelines never
  // move or go once made, and the cell drops it when its owner changes.
  mutable CPipeline* m_pipeline = nullptr;
};

class CPipeline {
 public:
  CPipeline() = default;
  ~CPipeline() { ++s_noticeEpoch; }
  CPipeline(const CPipeline&) = delete;
  CPipeline& operator=(const CPipeline&) = delete;

  void Init();

  void GroupSplit_OUT(int memberIndex);
  void GroupConcat_OUT(int memberIndex);
  void GroupSplit_MAKER(int memberIndex);
  void GroupConcat_MAKER(int memberIndex);
  void CloseMember(int memberIndex);
  void OpenMember(int memberIndex);
  void ChangeFlow(int memberIndex, FlowFlag newFlow);

  // The plain case is answered in place (it runs for every cell holding a
  // block every frame); anything else takes the checked way, which logs.
  void Notify(int memberIndex) {
    if (inRange(memberIndex) && ready()) {
      const CPipelineMemberInfo& member = m_memberTable[static_cast<std::size_t>(memberIndex)];
      if (member.m_closed) return;
      if (member.m_group != nullptr && member.m_group->TryNotify(memberIndex)) return;
    }
    notifyChecked(memberIndex);
  }
  // What `Notify` would do with the member's notice, without giving it:
  // true for the plain case, with the group that takes it (none for a
  // closed member, whose notice is dropped); false for the checked way.
  bool PlainNotice(int memberIndex, CPipeGroup*& group) const {
    group = nullptr;
    if (!inRange(memberIndex) || !ready()) return false;
    const CPipelineMemberInfo& member = m_memberTable[static_cast<std::size_t>(memberIndex)];
    if (member.m_closed) return true;
    if (member.m_group == nullptr || !member.m_group->AcceptsNotice(memberIndex)) return false;
    group = member.m_group;
    return true;
  }
  // Changes whenever the answer of `PlainNotice` may have changed for any
  // member of any pipeline (groups cut, joined, closed or opened, pipelines
  // made, set up or gone, cells moved to another board): notices worked out
  // once stand while it does not change.
  static std::uint64_t NoticeEpoch() { return s_noticeEpoch; }
  static void NoticesChanged() { ++s_noticeEpoch; }
  void SetDirty(int memberIndex);
  void Run();

  bool IsTop(int memberIndex) const;
  bool IsTopOver(int memberIndex) const;
  bool IsEmptyOver(int memberIndex) const;
  bool HasOrigin(int memberIndex) const;
  bool IsFlowOut_CW(int memberIndex) const;
  bool IsFlowOut_CCW(int memberIndex) const;
  bool IsFlowIn_CW(int memberIndex) const;
  bool IsFlowIn_CCW(int memberIndex) const;

  const CPoint& StartPoint() const { return m_startPoint; }
  bool TurnON() const { return m_turnON; }
  void SetTurnON(bool on) { m_turnON = on; }
  int MaxMemberIndex() const { return m_maxMemberIndex; }
  int MemberCount() const { return m_maxMemberIndex + 1; }
  const CPipelineMemberInfo* Member(int memberIndex) const;
  FlowFlag Flow(int memberIndex) const;
  // The groups in list order.
  std::vector<const CPipeGroup*> Groups() const;

  std::string ToString() const;

  // Stored fields.
  std::int32_t m_debugPipelineIndex = 0;
  CPoint m_startPoint;
  std::int32_t m_maxMemberIndex = 0;
  std::vector<FlowFlag> m_flowFlags;

 private:
  bool inRange(int memberIndex) const { return memberIndex >= 0 && memberIndex <= m_maxMemberIndex; }
  bool ready() const { return static_cast<int>(m_memberTable.size()) == m_maxMemberIndex + 1; }
  CPipeGroup* getGroup(int memberIndex) const;
  void notifyChecked(int memberIndex);
  // The group of member `memberIndex` for the operation `type`.`op`: a bad
  // index or a missing group is logged and answers none, as does (silently)
  // a closed member when `skipClosed`.
  CPipeGroup* memberGroup(std::string_view type, const char* op, int memberIndex, bool skipClosed) const;
  CPipeGroup* flowGroup(int memberIndex) const;
  void _groupSplit(PGSplitFlag flag, int memberIndex);
  void _groupConcat(PGSplitFlag flag, int memberIndex);
  void apply(const DirtyMemberInfo& info);
  void traceFlow(CPipeGroup* group);
  bool rangeError(int memberIndex, const char* format) const;

  std::vector<CPipelineMemberInfo> m_memberTable;
  std::unique_ptr<CNodeLinker<CPipeGroup>> m_rootLinker;
  std::unique_ptr<CPipeGroupStore> m_groups;
  bool m_turnON = false;
  static inline std::uint64_t s_noticeEpoch = 1;
};

class CPipelineControl {
 public:
  void Init();
  void Run();
  void AllTurnOFF();

  int Count() const { return static_cast<int>(m_pipelines.size()); }
  // None for an index that names no pipeline.
  CPipeline* Item(int index) const {
    return index >= 0 && index < Count() ? m_pipelines[static_cast<std::size_t>(index)].get() : nullptr;
  }
  const std::vector<std::unique_ptr<CPipeline>>& AsReadOnly() const { return m_pipelines; }
  CPipeline& Add();

  // Stored field; pipelines never move once made.
  std::vector<std::unique_ptr<CPipeline>> m_pipelines;
};

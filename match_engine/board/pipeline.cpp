/*
 * Divides a path of numbered members, 0 to m_maxMemberIndex, into a linked list of groups, where a
 * group is a run of closed members followed by a run of open ones, and either may be missing.
 * CPipeline keeps a table from member to group and turns a split, concat, close or open into a
 * call on the group, which reshapes itself and its neighbour and reports through DirtyMemberInfo
 * what the table and the flow indices must take over. Between runs members report their index, and
 * CPipeGroup::Run settles the lowest as the group's top. Init must come first, since it builds
 * list and table.
 */
#include "match_engine/board/pipeline.h"

#include "framework/foundation/dump_helps.h"
#include "framework/foundation/opal_log.h"
#include "platform/core/type_name.h"
#include "platform/text/format.h"

namespace {

const std::string& GroupType() { return platform::TypeName<CPipeGroup>(); }
const std::string& PipelineType() { return platform::TypeName<CPipeline>(); }

std::string SplitNames(PGSplitFlag flags) { return CDumpHelps::DumpToFlagEnum(flags); }

}  // namespace

// ---- CPipeGroupStore ------------------------------------------------------------

CPipeGroup& CPipeGroupStore::Make(PGSplitFlag splitFlags, int minBlockedIndex, int maxBlockedIndex, int minIndex,
                                  int maxIndex) {
  // Takes a spare group if there is one, else allocates. m_groups goes on owning a group after its
  // release, so raw pointers to it hold while the list changes. The result is reset but unlinked;
  // the caller must link it.
  CPipeGroup* group = nullptr;
  if (!m_spare.empty()) {
    group = m_spare.back();
    m_spare.pop_back();
  } else {
    m_groups.push_back(std::unique_ptr<CPipeGroup>(new CPipeGroup(*this)));
    group = m_groups.back().get();
  }
  group->reset(splitFlags, minBlockedIndex, maxBlockedIndex, minIndex, maxIndex);
  return *group;
}

// The group must be unlinked first, as CPipeGroup::release does. Its fields stay as they were
// until Make resets it.
void CPipeGroupStore::Release(CPipeGroup& group) { m_spare.push_back(&group); }

void CPipeGroupStore::Clear() {
  for (const auto& group : m_groups) group->m_linker.Unlink();
  // Emptied before the refill, otherwise a group that was already spare would be listed twice and
  // handed out to two callers.
  m_spare.clear();
  for (const auto& group : m_groups) m_spare.push_back(group.get());
}

// ---- CPipeGroup -------------------------------------------------------------------

void CPipeGroup::reset(PGSplitFlag splitFlags, int minBlockedIndex, int maxBlockedIndex, int minIndex, int maxIndex) {
  m_debugNo = ++__debug_sn;
  m_linker.Unlink();
  m_splitFlags = splitFlags;
  // A new group starts dirty, so with open members its first Run just clears the flag and its top
  // becomes valid at the second.
  m_dirty = true;
  m_topIndex = MAX_INDEX;
  m_lastTestTopIndex = MAX_INDEX;
  m_testTopIndex = MAX_INDEX;
  m_validTop = false;
  m_validTopCount = 0;
  m_flowIndexCW = BLOKEN_INDEX;
  m_flowIndexCCW = BLOKEN_INDEX;
  // An open run must begin right after a given blocked run: blocked 2~4 needs minIndex 5. At least
  // one of the two runs must have both ends. A breach is logged and the values are stored anyway.
  const bool bothGiven = maxBlockedIndex >= 0 && minIndex >= 0;
  const bool noneComplete = (minIndex < 0 || maxIndex < 0) && (minBlockedIndex < 0 || maxBlockedIndex < 0);
  if ((bothGiven && minIndex != maxBlockedIndex + 1) || noneComplete) {
    OpalLog::Error(platform::Format("{0}({1}, {2}, {3}, {4}): Invalid Param!", GroupType(), minBlockedIndex,
                                    maxBlockedIndex, minIndex, maxIndex));
  }
  m_minBlockedIndex = minBlockedIndex;
  m_maxBlockedIndex = maxBlockedIndex;
  m_minIndex = minIndex;
  m_maxIndex = maxIndex;
  calculateMemberLength();
}

void CPipeGroup::calculateMemberLength() {
  // Blocked 3~4 with open 5~8 gives 3 to 8, and blocked 3~4 alone gives 3 to 4. Call this after
  // changing the run limits, since IsMember, Split and Concat rely on the result.
  m_startIndex = m_minBlockedIndex >= 0 ? m_minBlockedIndex : m_minIndex;
  m_endIndex = m_maxIndex >= 0 ? m_maxIndex : m_maxBlockedIndex;
  if (m_startIndex < 0 || m_endIndex < 0 || m_endIndex < m_startIndex) {
    OpalLog::Error(platform::Format("{0}.calculateMemberLength(): Invalid, start={1}, end={2}, {3}", GroupType(),
                                    m_startIndex, m_endIndex, ToString()));
  }
}

CPipeGroup& CPipeGroup::makeBehind(PGSplitFlag splitFlags, int minBlockedIndex, int maxBlockedIndex, int minIndex,
                                   int maxIndex) {
  CPipeGroup& group = m_store->Make(splitFlags, minBlockedIndex, maxBlockedIndex, minIndex, maxIndex);
  // Linking directly behind this group keeps the list in member order, which the merges depend on
  // when they ask for Next or Prev.
  m_linker.LinkNext(&group.m_linker);
  return group;
}

void CPipeGroup::release() {
  if (!IsLinked()) {
    OpalLog::Error("CPipeGroup.release() : Already Unlinked!," + ToString());
    return;
  }
  m_linker.Unlink();
  m_store->Release(*this);
}

bool CPipeGroup::IsMember(int memberIndex) const {
  if (!IsLinked()) {
    OpalLog::Error(platform::Format("{0}.IsMember({1}): Unlinked Group!", GroupType(), memberIndex));
    return false;
  }
  if (!hasCompleteRun()) {
    OpalLog::Error(platform::Format("{0}.IsMember({1}): Invalid Group!", GroupType(), memberIndex));
    return false;
  }
  return m_startIndex <= memberIndex && memberIndex <= m_endIndex;
}

// Cuts between k and k + 1 and gives the later part to a new group carrying splitFlag. True means
// that members moved and info must be applied; a refusal or a cut at an existing border returns
// false.
bool CPipeGroup::Split(PGSplitFlag splitFlag, int k, DirtyMemberInfo& info) {
  if (!IsLinked()) {
    OpalLog::Error(platform::Format("{0}.Split({1},{2}): Already Unlinked Group!, {3}", GroupType(),
                                    SplitNames(splitFlag), k, ToString()));
    return false;
  }
  if (!hasCompleteRun()) {
    OpalLog::Error(platform::Format("{0}.Split({1},{2}): Member is Empty!, {3}", GroupType(), SplitNames(splitFlag),
                                    k, ToString()));
    return false;
  }
  if (k == m_endIndex) {
    // A group already begins at k + 1, so it takes the flag and no member changes group. This is
    // how one border can come to carry two flags.
    if (CPipeGroup* next = Next()) {
      next->splitON(splitFlag);
      return false;
    }
    OpalLog::Error(platform::Format("{0}.Split({1},{2}): Terminated member!, {3}", GroupType(), SplitNames(splitFlag),
                                    k, ToString()));
    return false;
  }
  m_dirty = true;
  CPipeGroup* created = nullptr;
  // Cut inside the open run: with blocked 0~1, open 2~6 and k = 3, this group keeps blocked 0~1,
  // open 2~3 and the new one gets open 4~6.
  if (IsBlockedEmpty() || (k >= m_minIndex && k <= m_maxIndex)) {
    created = &makeBehind(splitFlag, -1, -1, k + 1, m_maxIndex);
    m_maxIndex = k;
  } else if (k == m_maxBlockedIndex) {
    // The cut falls between the two runs, so the whole open run moves out.
    created = &makeBehind(splitFlag, -1, -1, m_minIndex, m_maxIndex);
    clearOpen();
  } else {
    // Cut inside the blocked run: blocked 0~3, open 4~6 and k = 1 leave blocked 0~1 here and give
    // the new group blocked 2~3, open 4~6.
    created = &makeBehind(splitFlag, k + 1, m_maxBlockedIndex, m_minIndex, m_maxIndex);
    m_maxBlockedIndex = k;
    clearOpen();
  }
  calculateMemberLength();
  info.m_start = created->m_startIndex;
  info.m_end = created->m_endIndex;
  info.m_group = created;
  info.m_flowGroup1 = this;
  info.m_flowGroup2 = created;
  return true;
}

// Takes splitFlag off the border behind k and absorbs the next group if nothing else keeps them
// apart. False can still mean that the flag was removed, with no member moved.
bool CPipeGroup::Concat(PGSplitFlag splitFlag, int k, DirtyMemberInfo& info) {
  if (!IsLinked()) {
    OpalLog::Error(platform::Format("{0}.Concat({1},{2}): Already Unlinked Group!, {3}", GroupType(),
                                    SplitNames(splitFlag), k, ToString()));
    return false;
  }
  if (!hasCompleteRun()) {
    OpalLog::Error(platform::Format("{0}.Concat({1},{2}): Member is Empty!, {3}", GroupType(), SplitNames(splitFlag),
                                    k, ToString()));
    return false;
  }
  if (k != m_endIndex) return false;
  CPipeGroup* next = Next();
  if (next == nullptr) {
    OpalLog::Error(platform::Format("{0}.Concat({1},{2}): Terminated memeber!, {3}", GroupType(),
                                    SplitNames(splitFlag), k, ToString()));
    return false;
  }
  if (!next->isSplitON(splitFlag)) return false;
  next->splitOFF(splitFlag);
  // Another flag still holds the cut, as when an OUT on member 3 and a MAKER on member 4 both mark
  // the border between them.
  if (next->isSplited()) return false;
  // With no open members here, the next group's runs carry on from the blocked run: blocked 0~1
  // before blocked 2~3, open 4~6 becomes blocked 0~3, open 4~6.
  if (IsMemberEmpty()) {
    m_dirty = true;
    if (!next->IsBlockedEmpty()) m_maxBlockedIndex = next->m_maxBlockedIndex;
    m_minIndex = next->m_minIndex;
    m_maxIndex = next->m_maxIndex;
  } else if (!next->IsBlockedEmpty()) {
    // An open run followed by a blocked one cannot share a group, as blocked members come first.
    // The next group stays, now without flags.
    return false;
  } else {
    m_dirty = true;
    m_maxIndex = next->m_maxIndex;
  }
  calculateMemberLength();
  info.m_start = next->m_startIndex;
  info.m_end = next->m_endIndex;
  info.m_group = this;
  info.m_flowGroup1 = this;
  next->release();
  return true;
}

// Moves open member k to a blocked run and returns the group that now holds it. The checks come
// before any change, so after a null the group is as it was and CloseMember need only undo its own
// flag.
CPipeGroup* CPipeGroup::Close(int k, DirtyMemberInfo& info) {
  if (!IsLinked()) {
    OpalLog::Error(platform::Format("{0}.Close({1}): Unlinked Group!, {2}", GroupType(), k, ToString()));
    return nullptr;
  }
  if (IsMemberEmpty()) {
    OpalLog::Error(platform::Format("{0}.Close({1}): Member is Empty!, {2}", GroupType(), k, ToString()));
    return nullptr;
  }
  if (k < m_minIndex || k > m_maxIndex) {
    OpalLog::Error(platform::Format("{0}.Close({1}): Invalid Member!, {2}", GroupType(), k, ToString()));
    return nullptr;
  }
  m_dirty = true;
  if (k == m_minIndex) {
    if (IsBlockedEmpty()) m_minBlockedIndex = k;
    m_maxBlockedIndex = k;
    m_minIndex = k + 1;
    // That was the last open member, so nothing separates this group from a flagless next one,
    // which starts with blocked members. Blocked 0~1, open 2~2 before blocked 3~4, open 5~6
    // becomes blocked 0~4, open 5~6 when 2 closes.
    if (m_minIndex > m_maxIndex) {
      clearOpen();
      CPipeGroup* next = Next();
      if (next != nullptr && !next->isSplited()) {
        if (next->m_minBlockedIndex != k + 1) {
          OpalLog::Error(platform::Format("{0}.Close({1}): Invalid merge, nextGroup.m_minBlockedIndex={2}", GroupType(),
                                          k, next->m_minBlockedIndex));
        }
        if (!next->IsBlockedEmpty()) m_maxBlockedIndex = next->m_maxBlockedIndex;
        m_minIndex = next->m_minIndex;
        m_maxIndex = next->m_maxIndex;
        info.m_start = next->m_startIndex;
        info.m_end = next->m_endIndex;
        info.m_group = this;
        next->release();
      }
    }
    info.m_flowGroup1 = this;
    calculateMemberLength();
    return this;
  }
  // The last open member has to start a blocked run behind this group. A flagless next group takes
  // it at its front: open 0~5 before blocked 6~7 becomes open 0~4 before blocked 5~7. A flagged
  // one begins a cut at k + 1 and may not, so k gets a new group.
  if (k == m_maxIndex) {
    CPipeGroup* next = Next();
    CPipeGroup* holder = nullptr;
    if (next == nullptr || next->isSplited()) {
      holder = &makeBehind(PGSplitFlag::NONE, k, k, -1, -1);
    } else {
      holder = next;
      if (next->m_minBlockedIndex != k + 1) {
        OpalLog::Error(platform::Format("{0}.Close({1}): : Invalid join, nextGroup.m_minBlockedIndex={2}", GroupType(),
                                        k, next->m_minBlockedIndex));
      }
      if (next->m_maxBlockedIndex < 0) next->m_maxBlockedIndex = k;
      next->m_minBlockedIndex = k;
      next->calculateMemberLength();
    }
    m_maxIndex = k - 1;
    calculateMemberLength();
    info.m_flowGroup1 = this;
    info.m_flowGroup2 = holder;
    return holder;
  }
  // Closing in the middle breaks the open run: open 0~6 with k = 3 leaves 0~2 here, and a new
  // flagless group gets blocked 3~3, open 4~6.
  CPipeGroup& created = makeBehind(PGSplitFlag::NONE, k, k, k + 1, m_maxIndex);
  m_maxIndex = k - 1;
  calculateMemberLength();
  info.m_start = created.m_startIndex;
  info.m_end = created.m_endIndex;
  info.m_group = &created;
  info.m_flowGroup1 = this;
  info.m_flowGroup2 = &created;
  return &created;
}

// Moves blocked member k to an open run and returns the group that then holds it, which may be the
// previous one. As in Close, null means that nothing was changed.
CPipeGroup* CPipeGroup::Open(int k, DirtyMemberInfo& info) {
  if (!IsLinked()) {
    OpalLog::Error(platform::Format("{0}.Open({1}): Reject, Unlinked Group!, {2}", GroupType(), k, ToString()));
    return nullptr;
  }
  if (IsBlockedEmpty() || k < m_minBlockedIndex || k > m_maxBlockedIndex) {
    OpalLog::Error(platform::Format("{0}.Open({1}): Reject, Invalid Member!, {2}", GroupType(), k, ToString()));
    return nullptr;
  }
  m_dirty = true;
  if (k == m_minBlockedIndex) {
    CPipeGroup* prev = Prev();
    // A flagless group always follows an open run; without one (an
    // inconsistency) it is treated as a group that begins a cut.
    const bool splited = isSplited() || prev == nullptr;
    const bool moreBlocked = m_maxBlockedIndex > k;
    // k begins a cut, so it may not join the previous group: blocked 4~6, open 7~9 becomes open
    // 4~4 here, with blocked 5~6, open 7~9 in a new group.
    if (moreBlocked && splited) {
      CPipeGroup& created = makeBehind(PGSplitFlag::NONE, k + 1, m_maxBlockedIndex, m_minIndex, m_maxIndex);
      clearBlocked();
      m_minIndex = k;
      m_maxIndex = k;
      calculateMemberLength();
      info.m_start = created.m_startIndex;
      info.m_end = created.m_endIndex;
      info.m_group = &created;
      info.m_flowGroup1 = this;
      info.m_flowGroup2 = &created;
      return this;
    }
    // No cut lies before k, so it moves to the end of the previous group's open run: open 0~3
    // grows to 0~4 while blocked 4~6 shrinks to 5~6.
    if (moreBlocked) {
      if (prev->m_minIndex < 0) prev->m_minIndex = k;
      prev->m_maxIndex = k;
      m_minBlockedIndex = k + 1;
      prev->calculateMemberLength();
      calculateMemberLength();
      info.m_flowGroup1 = this;
      info.m_flowGroup2 = prev;
      return prev;
    }
    // k was all that lay between two open runs, so this group dissolves into the previous one:
    // open 0~3 before blocked 4~4, open 5~7 becomes open 0~7.
    if (!splited) {
      if (prev->m_minIndex < 0) prev->m_minIndex = k;
      if (!IsMemberEmpty()) {
        prev->m_maxIndex = m_maxIndex;
        info.m_start = m_minIndex;
        info.m_end = m_maxIndex;
        info.m_group = prev;
      } else {
        prev->m_maxIndex = k;
      }
      prev->calculateMemberLength();
      info.m_flowGroup1 = prev;
      release();
      return prev;
    }
    // The single blocked member begins a cut and stays here: blocked 4~4, open 5~7 becomes open
    // 4~7, or open 4~4 if there was no open run.
    clearBlocked();
    if (IsMemberEmpty()) m_maxIndex = k;
    m_minIndex = k;
    calculateMemberLength();
    info.m_flowGroup1 = this;
    return this;
  }
  if (k == m_maxBlockedIndex) {
    // The last blocked member touches the open run, which grows down to it: blocked 2~4, open 5~7
    // becomes blocked 2~3, open 4~7.
    m_maxBlockedIndex = k - 1;
    if (IsMemberEmpty()) m_maxIndex = k;
    m_minIndex = k;
    calculateMemberLength();
    info.m_flowGroup1 = this;
    return this;
  }
  // Opening in the middle: blocked 2~6, open 7~9 with k = 4 leaves blocked 2~3, open 4~4 here and
  // gives a new group blocked 5~6, open 7~9.
  CPipeGroup& created = makeBehind(PGSplitFlag::NONE, k + 1, m_maxBlockedIndex, m_minIndex, m_maxIndex);
  m_maxBlockedIndex = k - 1;
  m_minIndex = k;
  m_maxIndex = k;
  calculateMemberLength();
  info.m_start = created.m_startIndex;
  info.m_end = created.m_endIndex;
  info.m_group = &created;
  info.m_flowGroup1 = this;
  info.m_flowGroup2 = &created;
  return this;
}

void CPipeGroup::Notify(int memberIndex) {
  if (!IsLinked()) {
    OpalLog::Error(platform::Format("CPipeGroup.Notify({0}) : Invalid Group!, {1}", memberIndex, ToString()));
    return;
  }
  // Keeps the lowest index reported since the last Run, whatever the order of the reports.
  if (memberIndex < m_testTopIndex) m_testTopIndex = memberIndex;
}

void CPipeGroup::SetDirty() {
  if (!IsLinked()) {
    OpalLog::Error("CPipeGroup.SetDirty() : Invalid Group!, " + ToString());
    return;
  }
  m_dirty = true;
}

void CPipeGroup::Run() {
  if (!IsLinked()) {
    OpalLog::Error(GroupType() + ".Run() : Unlinked Group!, " + ToString());
    return;
  }
  // A group without open members has no top, and that is known at once. Returning here leaves
  // m_dirty as it is.
  if (IsMemberEmpty()) {
    m_topIndex = MAX_INDEX;
    m_validTop = true;
    return;
  }
  m_lastTestTopIndex = m_testTopIndex;
  // After a change the reports gathered so far may belong to the old shape, so they do not set the
  // top, which stays invalid until the next run.
  if (m_dirty) {
    m_validTopCount = 0;
    m_validTop = false;
    m_dirty = false;
  } else {
    m_validTop = true;
    // Counts the further runs for which the same top has held: if the top was another before,
    // reports of 5, 5, 5 on a clean group give 0, 1, 2.
    if (m_testTopIndex == m_topIndex) {
      ++m_validTopCount;
    } else {
      m_validTopCount = 0;
      m_topIndex = m_testTopIndex;
    }
  }
  m_testTopIndex = MAX_INDEX;
}

bool CPipeGroup::IsTop(int memberIndex) const {
  if (!IsLinked()) {
    OpalLog::Error(platform::Format("CPipeGroup.IsTop({0}) : Invalid Group!, {1}", memberIndex, ToString()));
    return false;
  }
  return m_validTop && memberIndex == m_topIndex;
}

bool CPipeGroup::IsTopOver(int memberIndex) const {
  if (!IsLinked()) {
    OpalLog::Error(platform::Format("CPipeGroup.IsTopOver({0}) : Invalid Group!, {1}", memberIndex, ToString()));
    return false;
  }
  // The top must have held for as many further runs as the member lies behind the start of the
  // open run: with m_minIndex 2, member 5 waits for a count of 3. A top of MAX_INDEX means that
  // nothing was reported, so it limits no member.
  return m_validTop && m_validTopCount >= memberIndex - m_minIndex &&
         (m_topIndex == MAX_INDEX || memberIndex < m_topIndex);
}

bool CPipeGroup::IsEmptyOver(int memberIndex) const {
  if (!IsLinked()) {
    OpalLog::Error(platform::Format("CPipeGroup.IsEmptyOver({0}) : Invalid Group!, {1}", memberIndex, ToString()));
    return false;
  }
  // Reads the last run's reports and not m_validTop, so it can answer true right after a change. A
  // lowest report of 4 gives true up to member 4 and false from 5 on.
  return m_lastTestTopIndex == MAX_INDEX || m_lastTestTopIndex >= memberIndex;
}

std::string CPipeGroup::ToString() const {
  return platform::Format("No[{0}]:Split={1},Blocked[{2}~{3}],Member[{4}~{5}],cw={6},ccw={7}", m_debugNo,
                          SplitNames(m_splitFlags), m_minBlockedIndex, m_maxBlockedIndex, m_minIndex, m_maxIndex,
                          m_flowIndexCW, m_flowIndexCCW);
}

std::string CPipelineMemberInfo::ToString() const {
  return std::string("O=") + (m_origin ? "True" : "False") + ",C=" + (m_closed ? "True" : "False");
}

// ---- CPipeline --------------------------------------------------------------------

void CPipeline::Init() {
  // Starts the path over as one open group under ROOT that holds each member. m_maxMemberIndex
  // must be set beforehand; if it is negative the table stays empty and no group is made.
  NoticesChanged();
  m_rootLinker = std::make_unique<CNodeLinker<CPipeGroup>>();
  if (!m_groups) m_groups = std::make_unique<CPipeGroupStore>();
  m_groups->Clear();
  m_memberTable.clear();
  if (m_maxMemberIndex < 0) {
    OpalLog::Error(platform::Format("{0}.Init(): Reject, Invalid maxMemberIndex={1}!", PipelineType(),
                                    m_maxMemberIndex));
    return;
  }
  // Flow flags belong to the path and not to the groups, so entries already set outlive another
  // Init of the same length.
  if (static_cast<int>(m_flowFlags.size()) != m_maxMemberIndex + 1) m_flowFlags.resize(m_maxMemberIndex + 1);
  CPipeGroup& first = m_groups->Make(PGSplitFlag::ROOT, -1, -1, 0, m_maxMemberIndex);
  CPipeGroup::LinkRoot(*m_rootLinker, first);
  m_memberTable.assign(static_cast<std::size_t>(m_maxMemberIndex) + 1, CPipelineMemberInfo(&first));
}

// True means refused and logged, so callers return at once.
bool CPipeline::rangeError(int memberIndex, const char* format) const {
  if (inRange(memberIndex) && ready()) return false;
  OpalLog::Error(platform::Format(format, PipelineType(), memberIndex, m_maxMemberIndex + 1));
  return true;
}

// Does not check the range; callers must have done so. A group that is unlinked or does not cover
// the member means that the table is out of step, and the answer is null.
CPipeGroup* CPipeline::getGroup(int memberIndex) const {
  CPipeGroup* group = m_memberTable[static_cast<std::size_t>(memberIndex)].m_group;
  if (group == nullptr || !group->IsLinked()) {
    OpalLog::Error(platform::Format("{0}.getGroup({1}): Reject, Unlinked group!", PipelineType(), memberIndex));
    return nullptr;
  }
  if (!group->IsMember(memberIndex)) {
    OpalLog::Error(platform::Format("{0}.getGroup({1}): Reject, Invalid Group!", PipelineType(), memberIndex));
    return nullptr;
  }
  return group;
}

void CPipeline::apply(const DirtyMemberInfo& info) {
  if (info.m_start >= 0 && info.m_end >= info.m_start && info.m_group != nullptr) {
    for (int i = info.m_start; i <= info.m_end && inRange(i); ++i) {
      m_memberTable[static_cast<std::size_t>(i)].m_group = info.m_group;
    }
  }
  // A flow index depends on where the open run starts and ends, so groups whose run changed are
  // traced again.
  if (info.m_flowGroup1 != nullptr) traceFlow(info.m_flowGroup1);
  if (info.m_flowGroup2 != nullptr) traceFlow(info.m_flowGroup2);
}

void CPipeline::traceFlow(CPipeGroup* group) {
  if (group->IsMemberEmpty()) {
    group->SetFlowIndex(CPipeGroup::BLOKEN_INDEX, CPipeGroup::BLOKEN_INDEX);
    return;
  }
  // Finds the end of the unbroken flagged stretch at the start of the open run: open 2~6 with
  // flags on 2, 3 and 5 gives 3, and without one on 2 it gives BLOKEN_INDEX.
  const auto lastWalled = [&](FlowFlag mask) {
    int last = CPipeGroup::BLOKEN_INDEX;
    for (int i = group->MinIndex(); i <= group->MaxIndex() && inRange(i); ++i) {
      if (!HasAny(m_flowFlags[static_cast<std::size_t>(i)], mask)) break;
      last = i;
    }
    return last;
  };
  group->SetFlowIndex(lastWalled(FlowFlag::MASK_CW), lastWalled(FlowFlag::MASK_CCW));
}

void CPipeline::_groupSplit(PGSplitFlag flag, int memberIndex) {
  CPipeGroup* group = getGroup(memberIndex);
  if (group == nullptr) {
    OpalLog::Error(platform::Format("{0}._groupSplit({1}): Reject, Not found Group!", PipelineType(), memberIndex));
    return;
  }
  NoticesChanged();
  DirtyMemberInfo info;
  if (!group->Split(flag, memberIndex, info)) return;
  apply(info);
}

void CPipeline::_groupConcat(PGSplitFlag flag, int memberIndex) {
  CPipeGroup* group = getGroup(memberIndex);
  if (group == nullptr) {
    OpalLog::Error(platform::Format("{0}._groupConcat({1},{2}): Reject, Not found Group!", PipelineType(),
                                    SplitNames(flag), memberIndex));
    return;
  }
  NoticesChanged();
  DirtyMemberInfo info;
  if (!group->Concat(flag, memberIndex, info)) return;
  apply(info);
}

void CPipeline::GroupSplit_OUT(int memberIndex) {
  if (rangeError(memberIndex, "{0}.GroupSplit_OUT({1}): Reject, Invalid memberIndex, len={2}!")) return;
  // The cut goes behind the member, and the last one has nothing behind it.
  if (memberIndex == m_maxMemberIndex) return;
  _groupSplit(PGSplitFlag::OUT, memberIndex);
}

void CPipeline::GroupConcat_OUT(int memberIndex) {
  if (rangeError(memberIndex, "{0}.GroupConcat_OUT({1}): Reject, Invalid memberIndex, len={2}!")) return;
  if (memberIndex == m_maxMemberIndex) return;
  _groupConcat(PGSplitFlag::OUT, memberIndex);
}

// Cuts in front of the member, written as a cut behind memberIndex - 1. Member 0 has nothing in
// front, so it is just marked as origin. The mark also keeps a repeated call from cutting again.
void CPipeline::GroupSplit_MAKER(int memberIndex) {
  if (rangeError(memberIndex, "{0}.GroupSplit_MAKER({1}): Reject, Invalid memberIndex, len={2} !")) return;
  CPipelineMemberInfo& member = m_memberTable[static_cast<std::size_t>(memberIndex)];
  if (member.m_origin) return;
  member.m_origin = true;
  if (memberIndex == 0) return;
  _groupSplit(PGSplitFlag::MAKER, memberIndex - 1);
}

void CPipeline::GroupConcat_MAKER(int memberIndex) {
  if (rangeError(memberIndex, "{0}.GroupConcat_MAKER({1}): Reject, Invalid memberIndex, len={2}!")) return;
  CPipelineMemberInfo& member = m_memberTable[static_cast<std::size_t>(memberIndex)];
  if (!member.m_origin) return;
  // The mark goes even when an OUT cut at the same border still keeps the groups apart.
  member.m_origin = false;
  if (memberIndex == 0) return;
  _groupConcat(PGSplitFlag::MAKER, memberIndex - 1);
}

void CPipeline::CloseMember(int memberIndex) {
  if (rangeError(memberIndex, "{0}.CloseMember({1}): Reject, Invalid memberIndex, len={2}!")) return;
  CPipelineMemberInfo& member = m_memberTable[static_cast<std::size_t>(memberIndex)];
  if (member.m_closed) return;
  CPipeGroup* group = getGroup(memberIndex);
  if (group == nullptr) {
    OpalLog::Error(platform::Format("{0}.CloseMember({1}): Reject, Invalid Group!", PipelineType(), memberIndex));
    return;
  }
  NoticesChanged();
  DirtyMemberInfo info;
  member.m_closed = true;
  CPipeGroup* holder = group->Close(memberIndex, info);
  if (holder == nullptr) {
    member.m_closed = false;
    return;
  }
  // The range in info need not include the member itself, so its entry is set here: closing the
  // end of a longer open run reports no range at all.
  member.m_group = holder;
  apply(info);
}

void CPipeline::OpenMember(int memberIndex) {
  if (rangeError(memberIndex, "{0}.OpenMember({1}): Reject, Invalid memberIndex, len={2}!")) return;
  CPipelineMemberInfo& member = m_memberTable[static_cast<std::size_t>(memberIndex)];
  if (!member.m_closed) return;
  CPipeGroup* group = member.m_group;
  if (group == nullptr || !group->IsLinked()) {
    OpalLog::Error(platform::Format("{0}.OpenMember({1}): Reject, Invalid Group!", PipelineType(), memberIndex));
    return;
  }
  if (!group->IsMember(memberIndex)) {
    OpalLog::Error(platform::Format("{0}.OpenMember({1}) : Invalid group!", PipelineType(), memberIndex));
    return;
  }
  NoticesChanged();
  DirtyMemberInfo info;
  member.m_closed = false;
  CPipeGroup* holder = group->Open(memberIndex, info);
  if (holder == nullptr) {
    member.m_closed = true;
    return;
  }
  // The member may have gone to the previous group, and the group looked up above may even have
  // been released.
  member.m_group = holder;
  apply(info);
}

void CPipeline::ChangeFlow(int memberIndex, FlowFlag newFlow) {
  if (!inRange(memberIndex) || !ready()) {
    OpalLog::Error(platform::Format("CPipeline.ChangeFlow({0}, {1}) : Reject, Invalid index!", memberIndex,
                                    CDumpHelps::DumpToFlagEnum(newFlow)));
    return;
  }
  // Values 0 to 3, the two lowest bits, are accepted.
  if (ToBits(newFlow) >= 4) {
    OpalLog::Error(platform::Format("CPipeline.ChangeFlow({0}, {1} : Reject, Invalid newFlow!", memberIndex,
                                    CDumpHelps::DumpToFlagEnum(newFlow)));
    return;
  }
  FlowFlag& flags = m_flowFlags[static_cast<std::size_t>(memberIndex)];
  if ((flags & FlowFlag::BOTH) == newFlow) return;
  // Replaces the BOTH bits and keeps the others. This happens before the group is checked, so the
  // flag stays stored even if that check fails.
  flags = (flags & ~FlowFlag::BOTH) | newFlow;
  CPipeGroup* group = m_memberTable[static_cast<std::size_t>(memberIndex)].m_group;
  if (group == nullptr || !group->IsLinked()) {
    OpalLog::Error(platform::Format("{0}.ChangeFlow({1}, {2} ): Reject, Not found group!", PipelineType(), memberIndex,
                                    CDumpHelps::DumpToFlagEnum(newFlow)));
    return;
  }
  traceFlow(group);
}

void CPipeline::notifyChecked(int memberIndex) {
  CPipeGroup* group = memberGroup("CPipeline", "Notify", memberIndex, true);
  if (group == nullptr) return;
  group->Notify(memberIndex);
}

void CPipeline::SetDirty(int memberIndex) {
  CPipeGroup* group = memberGroup("CPipeline", "SetDirty", memberIndex, true);
  if (group == nullptr) return;
  group->SetDirty();
}

void CPipeline::Run() {
  if (!m_rootLinker) return;
  // The root linker carries no group itself, so the walk starts at its Next. CPipeGroup::Run
  // changes no links, so the list holds still meanwhile.
  for (CPipeGroup* group = m_rootLinker->Next(); group != nullptr; group = group->Next()) group->Run();
}

bool CPipeline::IsTop(int memberIndex) const {
  const CPipeGroup* group = memberGroup("CPipeline", "IsTop", memberIndex, true);
  if (group == nullptr) return false;
  return group->IsTop(memberIndex);
}

bool CPipeline::IsTopOver(int memberIndex) const {
  const CPipeGroup* group = memberGroup("CPipeline", "IsTopOver", memberIndex, true);
  if (group == nullptr) return false;
  return group->IsTopOver(memberIndex);
}

bool CPipeline::IsEmptyOver(int memberIndex) const {
  // Unlike IsTop and IsTopOver, this also answers for closed members, hence the false.
  const CPipeGroup* group = memberGroup("CPipeline", "IsEmptyOver", memberIndex, false);
  if (group == nullptr) return false;
  return group->IsEmptyOver(memberIndex);
}

bool CPipeline::HasOrigin(int memberIndex) const {
  const CPipeGroup* group = memberGroup(PipelineType(), "HasOrigin", memberIndex, true);
  if (group == nullptr) return false;
  if (group->IsMemberEmpty() || !inRange(group->MinIndex())) return false;
  // The first open member decides; an origin that is closed in front of it does not count.
  return m_memberTable[static_cast<std::size_t>(group->MinIndex())].m_origin;
}

CPipeGroup* CPipeline::memberGroup(std::string_view type, const char* op, int memberIndex, bool skipClosed) const {
  // The name is built only on the error path: these lookups run every frame.
  const auto who = [&] { return std::string(type) + "." + op; };
  if (!inRange(memberIndex) || !ready()) {
    OpalLog::Error(platform::Format(who() + "({0}) : Invalid memberIndex!", memberIndex));
    return nullptr;
  }
  // A closed member is an ordinary case and not an error, so callers get null with nothing logged.
  if (skipClosed && m_memberTable[static_cast<std::size_t>(memberIndex)].m_closed) return nullptr;
  CPipeGroup* group = getGroup(memberIndex);
  if (group == nullptr) OpalLog::Error(platform::Format(who() + "({0}) : Not found group!", memberIndex));
  return group;
}

// Quiet lookup for the flow questions: a bad index gives null without a log entry, and closed
// members get their group too.
CPipeGroup* CPipeline::flowGroup(int memberIndex) const {
  if (!inRange(memberIndex) || !ready()) return nullptr;
  return m_memberTable[static_cast<std::size_t>(memberIndex)].m_group;
}

bool CPipeline::IsFlowOut_CW(int memberIndex) const {
  const CPipeGroup* group = flowGroup(memberIndex);
  return group != nullptr && group->FlowIndexCW() == memberIndex;
}

bool CPipeline::IsFlowOut_CCW(int memberIndex) const {
  const CPipeGroup* group = flowGroup(memberIndex);
  return group != nullptr && group->FlowIndexCCW() == memberIndex;
}

bool CPipeline::IsFlowIn_CW(int memberIndex) const {
  const CPipeGroup* group = flowGroup(memberIndex);
  // The member right behind the flagged stretch: a flow index of 3 makes member 3 flow out and
  // member 4 flow in, provided both are in the same group.
  return group != nullptr && group->FlowIndexCW() == memberIndex - 1;
}

bool CPipeline::IsFlowIn_CCW(int memberIndex) const {
  const CPipeGroup* group = flowGroup(memberIndex);
  return group != nullptr && group->FlowIndexCCW() == memberIndex - 1;
}

const CPipelineMemberInfo* CPipeline::Member(int memberIndex) const {
  if (!inRange(memberIndex) || !ready()) return nullptr;
  return &m_memberTable[static_cast<std::size_t>(memberIndex)];
}

FlowFlag CPipeline::Flow(int memberIndex) const {
  // Checked against the flags' own length, as no table entry is read here.
  if (memberIndex < 0 || memberIndex >= static_cast<int>(m_flowFlags.size())) return FlowFlag::NONE;
  return m_flowFlags[static_cast<std::size_t>(memberIndex)];
}

// Lists the groups in member order. The pointers belong to the store, and a group may be reshaped
// or reused by a later split or merge.
std::vector<const CPipeGroup*> CPipeline::Groups() const {
  std::vector<const CPipeGroup*> groups;
  if (!m_rootLinker) return groups;
  for (const CPipeGroup* group = m_rootLinker->Next(); group != nullptr; group = group->Next()) groups.push_back(group);
  return groups;
}

std::string CPipeline::ToString() const {
  std::string text = "Index=" + std::to_string(m_debugPipelineIndex);
  for (const CPipeGroup* group : Groups()) text += "-" + group->ToString();
  text += "-::";
  for (std::size_t i = 0; i < m_memberTable.size(); ++i) {
    text += "[" + std::to_string(i) + "]" + m_memberTable[i].ToString() + " " +
            CDumpHelps::DumpToFlagEnum(Flow(static_cast<int>(i)));
  }
  return text;
}

// ---- CPipelineControl -------------------------------------------------------------

void CPipelineControl::Init() {
  for (int i = Count() - 1; i >= 0; --i) {
    CPipeline& pipeline = *m_pipelines[static_cast<std::size_t>(i)];
    pipeline.m_debugPipelineIndex = i;
    pipeline.Init();
  }
}

void CPipelineControl::Run() {
  // Runs from the last added pipeline to the first, the same order as Init.
  for (int i = Count() - 1; i >= 0; --i) m_pipelines[static_cast<std::size_t>(i)]->Run();
}

void CPipelineControl::AllTurnOFF() {
  for (const auto& pipeline : m_pipelines) pipeline->SetTurnON(false);
}

CPipeline& CPipelineControl::Add() {
  CPipeline::NoticesChanged();
  // Held by pointer so that the returned reference stays valid when m_pipelines grows. The new
  // pipeline has no groups until its Init runs.
  m_pipelines.push_back(std::make_unique<CPipeline>());
  return *m_pipelines.back();
}

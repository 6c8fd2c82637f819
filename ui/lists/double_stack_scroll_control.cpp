/*
 * Lays out a list that grows at both ends and shows only the pieces near the viewport. Items with
 * negative indices extend from position 0 towards the head, the others towards the tail, so adding
 * at one end leaves the other side's positions alone. Pushes, pops and length changes only mark
 * the layout dirty; validateItems then recomputes positions and resizes the scroll content, and
 * updateVisible shows, moves or hides pieces. Moves go through prepareMove and finishMove, so that
 * locations are computed from a finished layout.
 */
#include "ui/lists/double_stack_scroll_control.h"

#include <algorithm>

// Scroll locations count from the head of the content, while item positions count from the
// boundary between index -1 and 0. Subtracting m_headPosition converts one to the other.
double DoubleStatckScrollControlBase::headViewLocatoin() const {
  if (m_itemTable.IsEmpty()) return 0.0;
  return static_cast<double>(m_itemTable[MinIndex()].m_minPosition) - m_headPosition;
}

double DoubleStatckScrollControlBase::tailViewLocation() const {
  if (m_itemTable.IsEmpty()) return 0.0;
  // Each item's length includes the spacing after it, so the last spacing is taken off again.
  // Three items of 100 with spacing 10 end at 330; with the head at 0 and a viewport of 200 the
  // result is 330 - 200 - 10 = 120. Content shorter than the viewport makes it negative, which is
  // why moves to the tail test IsScrollable first.
  return static_cast<double>(m_itemTable[MaxIndex()].m_maxPosition) - m_headPosition - viewportLength() -
         m_itemSpacing;
}

void DoubleStatckScrollControlBase::pushHeadItem(float itemLength) {
  m_dirty = true;
  CItem r;
  r.m_length = itemLength + m_itemSpacing;
  // These positions are provisional, because m_headPosition moves only in validateItems. Two
  // pushes in a row start from the same edge and are set apart there.
  r.m_maxPosition = m_headPosition;
  r.m_minPosition = m_headPosition - r.m_length;
  m_itemTable.PushMinus(r);
  // The mark keeps the changed head index nearest to 0, since everything further out depends on
  // it. After pushing -1 and then -2 it is still -1.
  m_modifiedHeadIndex = std::max(m_modifiedHeadIndex, MinIndex());
}

void DoubleStatckScrollControlBase::popHeadItem() {
  m_dirty = true;
  // Marked before the pop, so the index of the removed item lies outside the table afterwards. If
  // nothing nearer to 0 was marked, validateItems then skips the head items and only refreshes the
  // ends.
  m_modifiedHeadIndex = std::max(m_modifiedHeadIndex, MinIndex());
  m_itemTable.PopMinus();
}

void DoubleStatckScrollControlBase::pushTailItem(float itemLength) {
  m_dirty = true;
  CItem r;
  r.m_length = itemLength + m_itemSpacing;
  r.m_minPosition = m_tailPosition;
  r.m_maxPosition = m_tailPosition + r.m_length;
  m_itemTable.PushPlus(r);
  // The mirror of the head mark: the smallest changed index on the tail side, from which the
  // layout is redone outwards.
  m_modifiedTailIndex = std::min(m_modifiedTailIndex, MaxIndex());
}

void DoubleStatckScrollControlBase::popTailItem() {
  m_dirty = true;
  m_modifiedTailIndex = std::min(m_modifiedTailIndex, MaxIndex());
  m_itemTable.PopPlus();
}

void DoubleStatckScrollControlBase::modifyItem(int index, float length) {
  m_dirty = true;
  // The index must be in the table. The spacing is added as in the push methods, so that stored
  // lengths stay comparable.
  m_itemTable[index].m_length = length + m_itemSpacing;
  // Index 0 belongs to the tail side. A changed item moves only those further from the boundary on
  // its own side.
  if (index < 0) {
    m_modifiedHeadIndex = std::max(m_modifiedHeadIndex, index);
  } else {
    m_modifiedTailIndex = std::min(m_modifiedTailIndex, index);
  }
}

void DoubleStatckScrollControlBase::resetCounters() {
  m_dirty = m_visibleDirty = false;
  m_totalLength = m_headPosition = m_tailPosition = m_deltaHead = m_deltaTail = 0.0f;
  // These extremes mean that nothing is marked: the first max or min with a real index replaces
  // them, and validateItems finds them outside the table.
  m_modifiedHeadIndex = -INT_MAX;
  m_modifiedTailIndex = INT_MAX;
  m_prevViewLocation = -static_cast<double>(viewportLength());
}

void DoubleStatckScrollControlBase::cleanup() {
  // Pieces are hidden while their items are still in the table.
  if (m_hasVisible) hideAllVisible();
  m_itemTable.ClearAll();
  if (IOpalScrollView* sv = scrollView()) sv->ResetContent(0.0, 0.0f);
  resetCounters();
}

void DoubleStatckScrollControlBase::hideAllVisible() {
  // m_hasVisible decides whether the range counts, not the value -1, which is also the index of
  // the first head item.
  for (int i = m_headIndex; m_hasVisible && i <= m_tailIndex; ++i) hidePiece(i);
  m_headIndex = m_tailIndex = -1;
  m_hasVisible = false;
}

// Every piece goes and the ends come back to 0; the view keeps its content.
void DoubleStatckScrollControlBase::emptyContent() {
  if (m_hasVisible) hideAllVisible();
  if (!m_dirty) return;
  m_dirty = m_visibleDirty = false;
  m_modifiedHeadIndex = -INT_MAX;
  m_modifiedTailIndex = INT_MAX;
  m_totalLength = 0.0f;
  // The deltas tell updateContentAndAutoScroll how far the ends came back, so they are taken
  // before the positions are cleared. Ends at -220 and 330 give deltas of 220 and -330.
  m_deltaHead = -m_headPosition;
  m_deltaTail = -m_tailPosition;
  m_headPosition = m_tailPosition = 0.0f;
}

// Needs at least one item, since the end items are read without a test; the callers deal with an
// empty table first. On each side the marked item keeps its edge nearest the boundary, and every
// item beyond it is placed against its neighbour. With lengths of 110, items -1 and -2 come to
// -110..0 and -220..-110.
void DoubleStatckScrollControlBase::validateItems() {
  m_dirty = m_visibleDirty = false;
  const int minIndex = MinIndex();
  const int maxIndex = MaxIndex();
  if (m_modifiedHeadIndex >= minIndex) {
    CItem& first = m_itemTable[m_modifiedHeadIndex];
    first.m_minPosition = first.m_maxPosition - first.m_length;
    for (int i = m_modifiedHeadIndex - 1; i >= minIndex; --i) {
      CItem& r = m_itemTable[i];
      r.m_maxPosition = m_itemTable[i + 1].m_minPosition;
      r.m_minPosition = r.m_maxPosition - r.m_length;
    }
  }
  m_modifiedHeadIndex = -INT_MAX;
  if (m_modifiedTailIndex <= maxIndex) {
    CItem& first = m_itemTable[m_modifiedTailIndex];
    first.m_maxPosition = first.m_minPosition + first.m_length;
    for (int i = m_modifiedTailIndex + 1; i <= maxIndex; ++i) {
      CItem& r = m_itemTable[i];
      r.m_minPosition = m_itemTable[i - 1].m_maxPosition;
      r.m_maxPosition = r.m_minPosition + r.m_length;
    }
  }
  m_modifiedTailIndex = INT_MAX;
  m_totalLength = m_itemTable[maxIndex].m_maxPosition - m_itemTable[minIndex].m_minPosition;
  // A side without items ends at the boundary, position 0.
  const float head = m_itemTable.IsMinusEmpty() ? 0.0f : m_itemTable[minIndex].m_minPosition;
  // The delta is taken before the stored end is overwritten. A negative head delta or a positive
  // tail delta means that end grew.
  m_deltaHead = head - m_headPosition;
  m_headPosition = head;
  const float tail = m_itemTable.IsPlusEmpty() ? 0.0f : m_itemTable[maxIndex].m_maxPosition;
  m_deltaTail = tail - m_tailPosition;
  m_tailPosition = tail;
  calculateContent();
}

// Items added in front push the content location by their length, so the
// view location in item positions stays where it was.
void DoubleStatckScrollControlBase::calculateContent() {
  IOpalScrollView* sv = scrollView();
  // If the head moved from 0 to -220, the content location rises by 220 and the same items stay in
  // view. The length leaves out the spacing behind the last item.
  sv->ResetContent(sv->ContentLocation() - m_deltaHead, m_totalLength - m_itemSpacing);
}

void DoubleStatckScrollControlBase::updateVisible() {
  const double loc = currentViewLocation();
  // Remembered so that updateContent and finishMove can skip the work while the view has not
  // moved.
  m_prevViewLocation = loc;
  const double minViewPos = loc - m_viewportGap;
  const double maxViewPos = loc + viewportLength() + m_viewportGap;
  if (m_hasVisible) {
    int head = INT_MAX;
    int tail = INT_MIN;
    for (int i = m_headIndex; i <= m_tailIndex; ++i) {
      // Items may have been popped since the last pass, so an old index is tested against the
      // table before its position is read.
      if (m_itemTable.ValidIndex(i) && overlaps(i, minViewPos, maxViewPos)) {
        transferPiece(i, static_cast<float>(loc - m_itemTable[i].m_minPosition));
        head = std::min(head, i);
        tail = i;
      } else {
        hidePiece(i);
      }
    }
    // Some shown pieces are still in view: they remain one unbroken run, and only its two ends
    // need extending. With none left, as after a long jump, the search starts afresh.
    if (head != INT_MAX) {
      m_headIndex = head;
      m_tailIndex = tail;
      return adjustShowItems(loc, minViewPos, maxViewPos);
    }
    m_hasVisible = false;
    m_headIndex = m_tailIndex = -1;
  }
  detectVisible(loc, minViewPos, maxViewPos);
}

void DoubleStatckScrollControlBase::adjustShowItems(double loc, double minViewPos, double maxViewPos) {
  // Items lie end to end in index order, so the first one outside the view ends the walk. The
  // index is tested first because overlaps reads the item.
  for (int i = m_headIndex - 1; i >= MinIndex() && overlaps(i, minViewPos, maxViewPos); --i) {
    m_headIndex = i;
    showPiece(i, static_cast<float>(loc - m_itemTable[i].m_minPosition));
  }
  for (int i = m_tailIndex + 1; i <= MaxIndex() && overlaps(i, minViewPos, maxViewPos); ++i) {
    m_tailIndex = i;
    showPiece(i, static_cast<float>(loc - m_itemTable[i].m_minPosition));
  }
}

// Finds some item in view, not necessarily the first; adjustShowItems extends from it in both
// directions. Intersect answers 1 when the view lies at higher indices and -1 when it lies at
// lower ones. INT_MIN means none, as -1 is a real index.
int DoubleStatckScrollControlBase::binarySearch(int lIndex, int rIndex, double minViewPos, double maxViewPos) const {
  while (rIndex >= lIndex) {
    const int mid = lIndex + (rIndex - lIndex) / 2;
    const int side = m_itemTable[mid].Intersect(minViewPos, maxViewPos);
    if (side == 1) {
      lIndex = mid + 1;
    } else if (side == -1) {
      rIndex = mid - 1;
    } else {
      return mid;
    }
  }
  return INT_MIN;
}

void DoubleStatckScrollControlBase::detectVisible(double loc, double minViewPos, double maxViewPos) {
  const int count = m_itemTable.Count();
  const float normalized = scrollView()->NormalizedLocation();
  // Guesses a start from the scroll position, where 1 is the head and 0 the tail. With indices -2
  // to 7 and 0.5, ceil(9 * 0.5) = 5 and the guess is 7 - 5 = 2. The clamp keeps a position outside
  // 0..1 within the table.
  int start = MaxIndex() - static_cast<int>(std::ceil((count - 1) * static_cast<double>(normalized)));
  start = std::clamp(start, MinIndex(), MaxIndex());
  int v = INT_MIN;
  const int side = m_itemTable[start].Intersect(minViewPos, maxViewPos);
  if (side == 0) {
    v = start;
  } else if (side == 1) {
    v = binarySearch(start + 1, MaxIndex(), minViewPos, maxViewPos);
  } else {
    v = binarySearch(MinIndex(), start - 1, minViewPos, maxViewPos);
  }
  if (v == INT_MIN) {
    m_hasVisible = false;
    m_headIndex = m_tailIndex = -1;
    return;
  }
  m_hasVisible = true;
  m_headIndex = m_tailIndex = v;
  showPiece(v, static_cast<float>(loc - m_itemTable[v].m_minPosition));
  adjustShowItems(loc, minViewPos, maxViewPos);
}

void DoubleStatckScrollControlBase::refreshContent() {
  // Hiding everything first makes each piece go through showPiece again, whereas updateContent
  // keeps those still in view and only moves them.
  if (m_hasVisible) hideAllVisible();
  if (m_itemTable.IsEmpty()) return emptyContent();
  if (m_dirty) validateItems();
  updateVisible();
}

void DoubleStatckScrollControlBase::updateContent() {
  if (m_itemTable.IsEmpty()) return emptyContent();
  if (m_dirty) {
    validateItems();
    updateVisible();
  } else if (currentViewLocation() != m_prevViewLocation) {
    updateVisible();
  }
}

void DoubleStatckScrollControlBase::updateContentAndAutoScroll() {
  // Read before updateContent, which clears the flag. The deltas keep their values after a layout,
  // so without this test an old change would start the scroll again on a later call.
  const bool wasDirty = m_dirty;
  updateContent();
  if (!wasDirty || (m_deltaHead == 0.0f && m_deltaTail == 0.0f)) return;
  IOpalScrollView* sv = scrollView();
  const bool toTail = sv->IsScrolling() && sv->IsScrollingToTail();
  const bool toHead = sv->IsScrolling() && !sv->IsScrollingToTail();
  if (toTail) {
    // A running scroll to the tail starts again when the tail grew. Any other change of the ends
    // only gives it the new tail location as its target.
    if (m_deltaTail > 0.0f) return sv->ScrollToTail(m_scrollSpeedSec);
    if (m_deltaHead < 0.0f || m_deltaTail < 0.0f) return sv->ChangeScrollTo(tailViewLocation(), false);
    if (m_deltaHead > 0.0f) return sv->ChangeScrollTo(tailViewLocation(), true);
  } else if (toHead) {
    if (m_deltaHead < 0.0f) return sv->ScrollToHead(m_scrollSpeedSec);
    if (m_deltaTail > 0.0f || m_deltaHead > 0.0f) return sv->ChangeScrollTo(headViewLocatoin(), false);
    if (m_deltaTail < 0.0f) return sv->ChangeScrollTo(headViewLocatoin(), true);
  } else if (sv->OnTail() && m_deltaTail > 0.0f) {
    sv->ScrollToTail(m_scrollSpeedSec);
  } else if (sv->OnHead() && m_deltaHead < 0.0f) {
    sv->ScrollToHead(m_scrollSpeedSec);
  }
}

bool DoubleStatckScrollControlBase::prepareMove(bool& wasDirty) {
  if (scrollView() == nullptr) return false;
  if (m_itemTable.IsEmpty()) {
    emptyContent();
    return false;
  }
  // validateItems clears m_dirty, so the old value goes back to the caller. finishMove needs it to
  // refresh the pieces even when the location did not change.
  wasDirty = m_dirty;
  if (m_dirty) validateItems();
  return true;
}

void DoubleStatckScrollControlBase::finishMove(bool wasDirty) {
  if (wasDirty || currentViewLocation() != m_prevViewLocation) updateVisible();
}

void DoubleStatckScrollControlBase::jump(double location) {
  bool wasDirty = false;
  if (!prepareMove(wasDirty)) return;
  scrollView()->MoveTo(location);
  finishMove(wasDirty);
}

double DoubleStatckScrollControlBase::calculteTopViewportLocation(int index) const {
  // Limited to the tail location, so that aligning one of the last items does not scroll past the
  // end: an item at 300 with the tail location at 120 gives 120.
  return std::min(static_cast<double>(m_itemTable[index].m_minPosition) - m_headPosition, tailViewLocation());
}

double DoubleStatckScrollControlBase::calculateBottomViewportLocation(int index) const {
  // Limited to the head location: an item ending at 110 in a viewport of 200 would give -90 and
  // gets 0 instead.
  return std::max(static_cast<double>(m_itemTable[index].m_maxPosition) - m_headPosition - viewportLength(),
                  headViewLocatoin());
}

void DoubleStatckScrollControlBase::moveToHead() {
  bool wasDirty = false;
  if (!prepareMove(wasDirty)) return;
  scrollView()->MoveTo(headViewLocatoin());
  finishMove(wasDirty);
}

void DoubleStatckScrollControlBase::moveToTail() {
  bool wasDirty = false;
  if (!prepareMove(wasDirty)) return;
  IOpalScrollView* sv = scrollView();
  sv->MoveTo(sv->IsScrollable() ? tailViewLocation() : headViewLocatoin());
  finishMove(wasDirty);
}

void DoubleStatckScrollControlBase::moveToAlignOnTop(int index) {
  bool wasDirty = false;
  if (!prepareMove(wasDirty)) return;
  IOpalScrollView* sv = scrollView();
  sv->MoveTo(sv->IsScrollable() ? calculteTopViewportLocation(index) : headViewLocatoin());
  finishMove(wasDirty);
}

void DoubleStatckScrollControlBase::moveToAlignOnBottom(int index) {
  bool wasDirty = false;
  if (!prepareMove(wasDirty)) return;
  IOpalScrollView* sv = scrollView();
  sv->MoveTo(sv->IsScrollable() ? calculateBottomViewportLocation(index) : headViewLocatoin());
  finishMove(wasDirty);
}

void DoubleStatckScrollControlBase::scrollOrJump(double location) {
  IOpalScrollView* sv = scrollView();
  if (sv->IsScrollable()) {
    sv->ScrollTo(location, m_scrollSpeedSec);
  } else {
    // Content that fits the viewport has nowhere to scroll, so it is put at the head whatever
    // location was asked for.
    sv->MoveTo(headViewLocatoin());
  }
}

void DoubleStatckScrollControlBase::scrollToHead() {
  bool wasDirty = false;
  if (!prepareMove(wasDirty)) return;
  scrollOrJump(headViewLocatoin());
  finishMove(wasDirty);
}

void DoubleStatckScrollControlBase::scrollToTail() {
  bool wasDirty = false;
  if (!prepareMove(wasDirty)) return;
  scrollOrJump(tailViewLocation());
  finishMove(wasDirty);
}

void DoubleStatckScrollControlBase::scrollToAlignOnTop(int index) {
  bool wasDirty = false;
  if (!prepareMove(wasDirty)) return;
  scrollOrJump(calculteTopViewportLocation(index));
  finishMove(wasDirty);
}

void DoubleStatckScrollControlBase::scrollToAlignOnBottom(int index) {
  bool wasDirty = false;
  if (!prepareMove(wasDirty)) return;
  scrollOrJump(calculateBottomViewportLocation(index));
  finishMove(wasDirty);
}

double DoubleStatckScrollControlBase::detectSnapViewportLocation() const {
  const double loc = currentViewLocation();
  for (int i = m_headIndex; m_hasVisible && i <= m_tailIndex; ++i) {
    const CItem& r = m_itemTable[i];
    // Only the item under the view's leading edge counts; pieces shown further down or in the gap
    // are passed over.
    if (!r.Intersect(loc)) continue;
    // Picks the nearer edge. For an item from 110 to 220, location 180 is 40 from the far edge,
    // less than 55, and snaps to 220; location 150 snaps back to 110. An exact middle goes to the
    // lower edge.
    const double edge = r.m_maxPosition - loc < r.m_length * 0.5 ? r.m_maxPosition : r.m_minPosition;
    return edge - m_headPosition;
  }
  return scrollView()->ContentLocation();
}

bool DoubleStatckScrollControlBase::Snapping(float velocity) {
  // While the list moves faster than the threshold in either direction nothing is snapped, and
  // false tells the caller so.
  if (std::abs(velocity) > m_snapThreshold) return false;
  if (IOpalScrollView* sv = scrollView()) sv->ScrollTo(detectSnapViewportLocation(), m_snapSpeedSec);
  return true;
}

void DoubleStatckScrollControlBase::beforInitialize() {
  // Comes first because resetCounters and the calls below use the scroll view or its viewport
  // length.
  initializeScrollView();
  resetCounters();
  m_hasVisible = false;
  if (IOpalScrollView* sv = scrollView()) {
    sv->InitViewportBound();
    if (m_snap) sv->BindSnapScrollControl(this);
  }
}

void DoubleStatckScrollControlBase::beforEnable() {
  if (IOpalScrollView* sv = scrollView()) {
    m_listenerId = sv->OnScrollValueChanged().AddListener([this](float) {
      // While the layout is dirty the stored positions do not match the items, so the event is
      // ignored; the next updateContent lays the items out and refreshes the pieces.
      if (m_itemTable.IsEmpty() || m_dirty) return;
      updateVisible();
    });
  }
}

void DoubleStatckScrollControlBase::beforDisable() {
  // The listener holds a pointer to this object, so it is taken off with the id kept in
  // beforEnable.
  if (IOpalScrollView* sv = scrollView()) sv->OnScrollValueChanged().RemoveListener(m_listenerId);
}

/*
 * Turns edits of a data list into positioned row pieces inside a scroll view. StackScrollData
 * keeps the data and passes a measured height per edit to StackScrollCore, which stores it in a
 * CItem and only marks the table dirty. A later refresh, update or move puts the records in
 * sequence, sends the new content length to the scroll view and then calls showPiece,
 * transferPiece and hidePiece, which a derived class implements. Scroll events enter at the last
 * of these steps and change no record. The scroll view has to be bound by beforInitialize before
 * the list is filled; Reset throws without it.
 */
#pragma once
// The virtualised vertical list of items of different heights. One record
// per item keeps where it starts and ends along the content; records are
// put in sequence lazily, from the lowest changed one, at the next refresh,
// update or move. Only the items in or near the viewport have pieces; the
// first visible item is found from the normalized location and a binary
// search, so a jump anywhere costs O(log n).
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/foundation/lists.h"
#include "framework/foundation/opal_errors.h"
#include "platform/core/type_name.h"
#include "platform/text/format.h"
#include "ui/lists/list_support.h"

// One item's extent: its top, its bottom (the next item's top) and its
// length (measured height plus the spacing below it).
struct CItem {
  // Distances from the top of the content, growing downwards. m_maxPosition is derived as
  // m_minPosition + m_length, so after an edit of m_length the positions are out of date until the
  // records are put in sequence again.
  float m_minPosition = 0.0f;
  float m_maxPosition = 0.0f;
  float m_length = 0.0f;

  // Half-open, so a position on a shared edge belongs to the lower item only: with items 0..50 and
  // 50..90, position 50 hits the second. An item of length 0 contains no position.
  bool Intersect(double pos) const { return m_minPosition <= pos && pos < m_maxPosition; }
  // 1: ends at or above minViewPos; -1: starts at or below maxViewPos; 0: overlaps.
  int Intersect(double minViewPos, double maxViewPos) const {
    // Touching edges do not count as overlap. For a view of 100..300, an item at 40..100 gives 1,
    // one at 300..350 gives -1, and one at 299..350 gives 0.
    if (minViewPos >= m_maxPosition) return 1;
    if (maxViewPos <= m_minPosition) return -1;
    return 0;
  }
};

// A stack that also takes insertions, for the chat's list.
template <class T>
class CPomeloStackList {
 public:
  // m_lastIndex mirrors size() - 1 and is -1 when empty. IsEmpty, Last and RemoveAt rely on it, so
  // a new method that changes m_data has to change both.
  std::size_t Capacity() const { return m_data.capacity(); }
  void Capacity(int capacity) {
    // Zero and negative capacities are ignored; a negative one would otherwise turn into a huge
    // size_t. Reserving never shrinks the storage.
    if (capacity > 0) m_data.reserve(static_cast<std::size_t>(capacity));
  }
  const T& First() const { return m_data.at(0); }
  // On an empty list -1 becomes the largest size_t, so at() throws instead of reading outside the
  // storage.
  const T& Last() const { return m_data.at(static_cast<std::size_t>(m_lastIndex)); }
  T& operator[](int index) { return m_data.at(static_cast<std::size_t>(index)); }
  const T& operator[](int index) const { return m_data.at(static_cast<std::size_t>(index)); }
  const std::vector<T>& Data() const { return m_data; }
  bool IsEmpty() const { return m_lastIndex < 0; }
  int Length() const { return static_cast<int>(m_data.size()); }
  int LastIndex() const { return m_lastIndex; }
  void SetData(std::vector<T> src) {
    m_data = std::move(src);
    m_lastIndex = static_cast<int>(m_data.size()) - 1;
  }
  // `index` must lie in 0..Length.
  void Insert(const T& val, int index) {
    ++m_lastIndex;
    m_data.insert(m_data.begin() + index, val);
  }
  void Push(const T& val) {
    ++m_lastIndex;
    m_data.push_back(val);
  }
  T Pop() {
    if (IsEmpty()) throw OpalError("Empty!");
    T top = std::move(m_data.back());
    m_data.pop_back();
    --m_lastIndex;
    return top;
  }
  void Remove(const T& val) {
    // Removes only the first equal element; a value that isn't in the list is silently ignored,
    // unlike a bad index in RemoveAt.
    const auto it = std::find(m_data.begin(), m_data.end(), val);
    if (it == m_data.end()) return;
    m_data.erase(it);
    --m_lastIndex;
  }
  void RemoveAt(int index) {
    if (index < 0 || index > m_lastIndex) throw OpalOutOfRangeError("Invalid index.");
    m_data.erase(m_data.begin() + index);
    --m_lastIndex;
  }
  void Clear() {
    m_lastIndex = -1;
    m_data.clear();
  }

 private:
  std::vector<T> m_data;
  int m_lastIndex = -1;
};

// Everything of the stack list that knows no data type, over an item table
// of either stack kind.
template <class TTable>
class StackScrollCore : public OpalListBehaviour, public ISnapScrollControl {
 public:
  bool IsReady() const { return scrollView() != nullptr; }
  bool HasRebuiltLayout() const {
    IOpalScrollView* sv = scrollView();
    return sv != nullptr && sv->HasRebuiltLayout();
  }

  bool Snapping(float velocity) override {
    // Too fast for snapping: false is returned and no snap scroll is started. At or below the
    // threshold the result is true, even with no view to scroll.
    if (std::abs(velocity) > m_snapThreshold) return false;
    if (IOpalScrollView* sv = scrollView()) sv->ScrollTo(detectSnapViewportLocation(), m_snapSpeedSec);
    return true;
  }

  // Spacing is added to an item's length when the item is pushed or modified, so set it before
  // filling the list; records made earlier keep the old spacing while the tail location already
  // uses the new one.
  void SetItemSpacing(float spacing) { m_itemSpacing = spacing; }
  void SetViewportGap(int gap) { m_viewportGap = gap; }
  void SetScrollSpeedSec(float sec) { m_scrollSpeedSec = sec; }
  void SetSnap(bool snap, float threshold = 50.0f, float speedSec = 0.5f) {
    m_snap = snap;
    m_snapThreshold = threshold;
    m_snapSpeedSec = speedSec;
  }
  const CItem& Record(int index) const { return m_itemTable[index]; }
  int ItemCount() const { return m_itemTable.LastIndex() + 1; }
  float TotalLength() const { return m_totalLength; }
  float DeltaLength() const { return m_deltaLength; }
  int HeadIndex() const { return m_headIndex; }
  int TailIndex() const { return m_tailIndex; }
  bool HasVisible() const { return m_hasVisible; }

 protected:
  virtual float viewportLength() const = 0;
  virtual void initializeScrollView() = 0;
  virtual void showPiece(int index, float position) = 0;
  virtual void hidePiece(int index) = 0;
  virtual void transferPiece(int index, float position) = 0;

  IOpalScrollView* scrollView() const { return m_scrollViewRef.Get(); }
  void bindScrollView(IOpalScrollView* sv) { m_scrollViewRef = sv; }
  // Dereferences the view without a check, so callers need a bound scroll view first.
  double currentViewLocation() const { return scrollView()->ContentLocation(); }
  double headViewLocatoin() const { return 0.0; }
  double tailViewLocation() const {
    // The spacing below the last item is left out, so the tail view ends at that item's own
    // bottom: total 1010, spacing 10, viewport 400 gives 600. The result is negative when the
    // content is shorter than the viewport, which is why the moves ask IsScrollable first.
    return static_cast<double>(m_totalLength) - m_itemSpacing - viewportLength();
  }
  int lastIndex() const { return m_itemTable.LastIndex(); }
  bool isEmptyTable() const { return m_itemTable.IsEmpty(); }
  void setCapacity(int size) { m_itemTable.Capacity(size); }

  void pushItem(float itemLength) {
    m_dirty = true;
    CItem r;
    // m_totalLength does not grow here, so pushes in a row share a provisional top. With a total
    // of 100 and no spacing, pushing 40 and 60 gives 100..140 and 100..160; validateItems then
    // moves the second to 140..200.
    r.m_minPosition = m_totalLength;
    r.m_length = itemLength + m_itemSpacing;
    r.m_maxPosition = r.m_minPosition + r.m_length;
    m_itemTable.Push(r);
    m_modifiedStartIndex = std::min(m_modifiedStartIndex, lastIndex());
  }
  void popItem() {
    m_dirty = true;
    m_modifiedStartIndex = std::min(m_modifiedStartIndex, lastIndex());
    m_itemTable.Pop();
  }
  void modifyItem(int index, float length) {
    m_dirty = true;
    // Only the length changes here; the positions of this record and of those below it are
    // corrected by validateItems, from the lowest modified index on.
    m_itemTable[index].m_length = length + m_itemSpacing;
    m_modifiedStartIndex = std::min(m_modifiedStartIndex, index);
  }
  void modifyVisibleItem(int index, float length) {
    m_dirty = true;
    m_visibleDirty = true;
    m_itemTable[index].m_length = length + m_itemSpacing;
    // Marks from the head, not from index, because updateVisibleContent lays out the visible range
    // from there. The item must be visible: with no visible range the head is -1.
    m_modifiedStartIndex = std::min(m_modifiedStartIndex, m_headIndex);
  }

  void cleanup() {
    // Pieces go back while the head and tail still name them; hiding also resets that range, so
    // nothing refers to records that Clear drops. The data list is not touched, the data layer
    // replaces or clears it itself.
    if (m_hasVisible) hideAllVisible();
    m_itemTable.Clear();
    if (IOpalScrollView* sv = scrollView()) sv->ResetContent(0.0, 0.0f);
    resetCounters();
  }

  void refreshContent() {
    // Hiding everything first makes the visible items go through showPiece again, and so get their
    // data anew. updateContent instead keeps pieces that stay in view and only moves them.
    if (m_hasVisible) hideAllVisible();
    if (isEmptyTable()) return emptyCounters();
    if (m_dirty) validateItems();
    updateVisible();
  }

  void updateContent() {
    if (isEmptyTable()) return emptyContent();
    if (m_dirty) {
      validateItems();
      // Runs even when the location is unchanged, since new lengths can move items into or out of
      // view.
      updateVisible();
    } else if (currentViewLocation() != m_prevViewLocation) {
      updateVisible();
    }
  }

  void refreshContentAndAutoScroll() {
    // Remembered beforehand because the refresh clears m_dirty. m_deltaLength keeps its value from
    // the last layout, so without this flag an old change could start scrolling again.
    const bool wasDirty = m_dirty;
    refreshContent();
    if (wasDirty && m_deltaLength != 0.0f) autoScrolling();
  }
  void updateContentAndAutoScroll() {
    const bool wasDirty = m_dirty;
    updateContent();
    if (wasDirty && m_deltaLength != 0.0f) autoScrolling();
  }

  void emptyContent() {
    if (m_hasVisible) hideAllVisible();
    emptyCounters();
  }

  void hideAllVisible() {
    // Works by index alone and reads no record, so the range may still reach past a table that has
    // become shorter.
    for (int i = m_headIndex; i >= 0 && i <= m_tailIndex; ++i) hidePiece(i);
    m_headIndex = m_tailIndex = -1;
    m_hasVisible = false;
  }

  bool isVisibleItem(int index) const { return m_hasVisible && m_headIndex <= index && index <= m_tailIndex; }

  void moveToHead() {
    move([](IOpalScrollView& sv) { sv.MoveTo(0.0); });
  }
  void moveToTail() {
    // Content that fits the viewport goes to 0. With a total of 210, spacing 10 and viewport 400
    // the tail location would be -200.
    move([this](IOpalScrollView& sv) { sv.MoveTo(sv.IsScrollable() ? tailViewLocation() : 0.0); });
  }
  void moveToAlignOnTop(int index) {
    move([this, index](IOpalScrollView& sv) { sv.MoveTo(sv.IsScrollable() ? calculateTopViewportLocation(index) : 0.0); });
  }
  void moveToAlignOnBottom(int index) {
    move([this, index](IOpalScrollView& sv) {
      sv.MoveTo(sv.IsScrollable() ? calculateBottomViewportLocation(index) : 0.0);
    });
  }
  void scrollToHead() { scrollOrMove([] { return 0.0; }); }
  // The destination is passed as a callable so that it is worked out only after move() has put the
  // records in sequence; a value computed here could come from old positions.
  void scrollToTail() { scrollOrMove([this] { return tailViewLocation(); }); }
  void scrollToAlignOnTop(int index) { scrollOrMove([this, index] { return calculateTopViewportLocation(index); }); }
  void scrollToAlignOnBottom(int index) {
    scrollOrMove([this, index] { return calculateBottomViewportLocation(index); });
  }

  // The visible items under the viewport's top and bottom edges; -1 with
  // no visible range.
  int detectViewportTopIndex() const {
    if (!m_hasVisible) return -1;
    const double loc = currentViewLocation();
    // Above the head's top, as when the content is pulled down past its start, no record contains
    // the location, so the head stands in. The tail does the same below the range.
    if (loc < m_itemTable[m_headIndex].m_minPosition) return m_headIndex;
    for (int i = m_headIndex; i <= m_tailIndex && i <= lastIndex(); ++i) {
      if (m_itemTable[i].Intersect(loc)) return i;
    }
    return m_tailIndex;
  }
  int detectViewportBottomIndex() const {
    if (!m_hasVisible) return -1;
    const double b = currentViewLocation() + viewportLength();
    if (b >= m_itemTable[m_tailIndex].m_maxPosition) return m_tailIndex;
    for (int i = m_tailIndex; i >= m_headIndex; --i) {
      if (m_itemTable[i].Intersect(b)) return i;
    }
    return m_headIndex;
  }
  // A pin is the view location relative to an item's edge. Taking it before the layout changes and
  // setting it after the records are in sequence keeps the item still on screen: location 120 and
  // top 100 give 20; if the top moves to 130, setTopPin asks for 150.
  double getTopPin(int index) const { return currentViewLocation() - m_itemTable[index].m_minPosition; }
  double getBottomPin(int index) const { return currentViewLocation() - m_itemTable[index].m_maxPosition; }
  void setTopPin(int index, double offset) { scrollView()->ClampMoveTo(m_itemTable[index].m_minPosition + offset); }
  void setBottonPin(int index, double offset) { scrollView()->ClampMoveTo(m_itemTable[index].m_maxPosition + offset); }

  // During a height animation: lays the visible records out again from the
  // head's top and follows the total.
  void updateVisibleContent() {
    // Only m_visibleDirty is cleared below. m_dirty stays set, so the next update still puts the
    // records below the tail in sequence.
    if (!m_visibleDirty || !m_hasVisible) return;
    m_visibleDirty = false;
    const double loc = currentViewLocation();
    // The head's top stays fixed as the anchor, so a height change pushes the items below it and
    // not those above.
    float a = m_itemTable[m_headIndex].m_minPosition;
    const int tail = std::min(m_tailIndex, lastIndex());
    const float oldBottom = m_itemTable[tail].m_maxPosition;
    for (int i = m_headIndex; i <= tail; ++i) {
      CItem& r = m_itemTable[i];
      r.m_minPosition = a;
      r.m_maxPosition = a + r.m_length;
      transferPiece(i, static_cast<float>(loc - a));
      a = r.m_maxPosition;
    }
    m_deltaLength = a - oldBottom;
    // Only the shift of the tail's bottom is added, as the records below it have not moved yet. If
    // the visible items grow by 12, the total grows by 12 too.
    m_totalLength += a - oldBottom;
    calculateContent();
  }

  // Items that came into view above the head or below the tail get pieces;
  // the records below the tail are put in sequence as they are reached.
  void adjustVisibleShowItems(double minViewPos, double maxViewPos) {
    // Only adds pieces. Those that have left the view stay until updateVisible hides them.
    if (!m_hasVisible) return;
    const double loc = currentViewLocation();
    for (int i = m_headIndex - 1; i >= 0 && m_itemTable[i].m_maxPosition > minViewPos; --i) {
      m_headIndex = i;
      showPiece(i, static_cast<float>(loc - m_itemTable[i].m_minPosition));
    }
    for (int i = m_tailIndex + 1; i <= lastIndex(); ++i) {
      CItem& r = m_itemTable[i];
      // Written before the range test, so the first record that isn't shown also gets its correct
      // place. The loop then stops, and the cost depends on the items reached, not on the list's
      // length.
      r.m_minPosition = m_itemTable[i - 1].m_maxPosition;
      r.m_maxPosition = r.m_minPosition + r.m_length;
      if (!(r.m_minPosition < maxViewPos)) break;
      m_tailIndex = i;
      showPiece(i, static_cast<float>(loc - r.m_minPosition));
    }
  }

  void beforInitialize() override {
    m_dirty = m_visibleDirty = false;
    m_totalLength = m_deltaLength = 0.0f;
    m_modifiedStartIndex = INT_MAX;
    m_hasVisible = false;
    // Has to run before scrollView() is used below, as it is what binds the reference.
    initializeScrollView();
    // A location the view does not normally rest at, so the first updateContent at location 0 sees
    // a difference and isn't skipped.
    m_prevViewLocation = -static_cast<double>(viewportLength());
    if (IOpalScrollView* sv = scrollView()) {
      sv->InitViewportBound();
      // The view learns of the snap control only if m_snap is already set, so SetSnap belongs
      // before initialization.
      if (m_snap) sv->BindSnapScrollControl(this);
    }
  }
  void beforEnable() override {
    if (IOpalScrollView* sv = scrollView()) {
      // The listener captures this and is registered per enable; beforDisable removes it by the
      // stored id, which keeps it from firing while the list is disabled or from being added
      // twice.
      m_listenerId = sv->OnScrollValueChanged().AddListener([this](float) { onScrollValueChanged(); });
    }
  }
  void beforDisable() override {
    if (IOpalScrollView* sv = scrollView()) sv->OnScrollValueChanged().RemoveListener(m_listenerId);
  }

  void checkIndex(int index, const std::string& what, bool logs) const {
    // A bad index throws whatever `logs` says; the flag decides only whether an error is written
    // first. An empty table rejects 0 as well, since lastIndex() is then -1.
    if (index >= 0 && index <= lastIndex()) return;
    if (logs) _ERR(platform::Format(".{0}({1}): Invalid index.", what, index));
    throw OpalOutOfRangeError("Invalid index");
  }

  // TTable must offer Push, Pop, Clear, Capacity, IsEmpty, LastIndex and operator[]. Its indices
  // match those of the data list in StackScrollData.
  TTable m_itemTable;
  // Extra distance above and below the viewport in which items also get pieces.
  std::int32_t m_viewportGap = 0;
  float m_itemSpacing = 0.0f;
  float m_scrollSpeedSec = 0.5f;
  bool m_snap = false;
  float m_snapThreshold = 50.0f;
  float m_snapSpeedSec = 0.5f;
  // Set by an edit and cleared once the records are in sequence. While it is set, positions from
  // m_modifiedStartIndex on can't be relied on and scroll events are ignored.
  bool m_dirty = false;
  bool m_visibleDirty = false;
  // Lowest record touched since the last layout; INT_MAX means none, so std::min takes the first
  // edit's index as it is.
  int m_modifiedStartIndex = INT_MAX;
  bool m_hasVisible = false;
  // Inclusive range of the items that have pieces, both -1 when m_hasVisible is false.
  int m_headIndex = -1;
  int m_tailIndex = -1;
  double m_prevViewLocation = -1.0;
  // Bottom of the last record as of the last layout, including the spacing below it. m_deltaLength
  // is its signed change in that layout.
  float m_totalLength = 0.0f;
  float m_deltaLength = 0.0f;

 private:
  bool overlaps(int index, double minViewPos, double maxViewPos) const {
    return m_itemTable[index].Intersect(minViewPos, maxViewPos) == 0;
  }
  // Piece positions are relative to the viewport's top and negative below it: with the view at
  // 100, an item whose top is 150 is placed at -50.
  float positionOf(double loc, int index) const { return static_cast<float>(loc - m_itemTable[index].m_minPosition); }

  void resetCounters() {
    m_dirty = m_visibleDirty = false;
    m_totalLength = m_deltaLength = 0.0f;
    m_modifiedStartIndex = INT_MAX;
    m_prevViewLocation = -static_cast<double>(viewportLength());
  }
  void emptyCounters() {
    // With no pending edit the counters are left alone. After one, the old total becomes a
    // negative delta: a list of 300 that was emptied reports -300.
    if (!m_dirty) return;
    m_modifiedStartIndex = INT_MAX;
    m_dirty = m_visibleDirty = false;
    m_deltaLength = -m_totalLength;
    m_totalLength = 0.0f;
  }

  void validateItems() {
    m_dirty = m_visibleDirty = false;
    const int last = lastIndex();
    // After popping the last item the start index can lie past the end; nothing needs moving then,
    // and only the total is taken from the new last record. The table must not be empty here.
    if (m_modifiedStartIndex <= last) {
      CItem& first = m_itemTable[m_modifiedStartIndex];
      // The first changed record keeps its top, as nothing above it changed. With three items of
      // 50, making item 1 80 long gives 50..130 for it and 130..180 for the next, so the total is
      // 180 and the delta 30.
      first.m_maxPosition = first.m_minPosition + first.m_length;
      for (int i = m_modifiedStartIndex + 1; i <= last; ++i) {
        CItem& r = m_itemTable[i];
        r.m_minPosition = m_itemTable[i - 1].m_maxPosition;
        r.m_maxPosition = r.m_minPosition + r.m_length;
      }
    }
    m_modifiedStartIndex = INT_MAX;
    m_deltaLength = m_itemTable[last].m_maxPosition - m_totalLength;
    m_totalLength = m_itemTable[last].m_maxPosition;
    calculateContent();
  }
  // The spacing below the last item is not part of the scrollable content: three items of 50 with
  // spacing 10 total 180, and the content is 170.
  void calculateContent() { scrollView()->ChangeContentLength(m_totalLength - m_itemSpacing); }

  void updateVisible() {
    const double loc = currentViewLocation();
    m_prevViewLocation = loc;
    // The gap widens the view on both sides: location 500, viewport 400 and gap 100 cover
    // 400..1000.
    const double minViewPos = loc - m_viewportGap;
    const double maxViewPos = loc + viewportLength() + m_viewportGap;
    if (m_hasVisible) {
      int head = -1;
      int tail = -1;
      for (int i = m_headIndex; i <= m_tailIndex; ++i) {
        // The index test comes first because the old range may include items popped since; their
        // records no longer exist, so their pieces are hidden without reading them.
        if (i <= lastIndex() && overlaps(i, minViewPos, maxViewPos)) {
          transferPiece(i, positionOf(loc, i));
          // Records in sequence make the overlapping items one unbroken run, so the first and last
          // hits describe it fully. If 3..6 were shown and 3 and 4 have left, the range becomes
          // 5..6 and adjustShowItems adds what follows.
          if (head < 0) head = i;
          tail = i;
        } else {
          hidePiece(i);
        }
      }
      if (head >= 0) {
        m_headIndex = head;
        m_tailIndex = tail;
        return adjustShowItems(loc, minViewPos, maxViewPos);
      }
      // The jump left no old item in view. The range is emptied before the search, which then
      // starts from the scroll position instead of walking from the old items.
      m_hasVisible = false;
      m_headIndex = m_tailIndex = -1;
    }
    detectVisible(loc, minViewPos, maxViewPos, scrollView()->NormalizedLocation());
  }

  void adjustShowItems(double loc, double minViewPos, double maxViewPos) {
    // Walks outwards from a range that already overlaps and stops at the first item that doesn't,
    // so the cost depends on the newly shown items.
    for (int i = m_headIndex - 1; i >= 0 && overlaps(i, minViewPos, maxViewPos); --i) {
      m_headIndex = i;
      showPiece(i, positionOf(loc, i));
    }
    for (int i = m_tailIndex + 1; i <= lastIndex() && overlaps(i, minViewPos, maxViewPos); ++i) {
      m_tailIndex = i;
      showPiece(i, positionOf(loc, i));
    }
  }

  // Needs records in sequence. Returns some overlapping item, not necessarily the first;
  // detectVisible widens it both ways. An empty range, such as start + 1 beyond the last index,
  // gives -1.
  int binarySearch(int lIndex, int rIndex, double minViewPos, double maxViewPos) const {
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
    return -1;
  }

  void detectVisible(double loc, double minViewPos, double maxViewPos, float normalizedValue) {
    const int last = lastIndex();
    // Guesses the item from the scroll position, where 1 is the head and 0 the tail: with last 9
    // and a value of 0.75, ceil(6.75) is 7 and the guess is 2. Unequal heights can make it wrong,
    // so it only decides which side to search.
    int start = last - static_cast<int>(std::ceil(last * static_cast<double>(normalizedValue)));
    // Keeps the index valid when the normalized location lies outside 0..1.
    start = std::clamp(start, 0, last);
    int v = -1;
    const int side = m_itemTable[start].Intersect(minViewPos, maxViewPos);
    if (side == 0) {
      v = start;
    } else if (side == 1) {
      v = binarySearch(start + 1, last, minViewPos, maxViewPos);
    } else {
      v = binarySearch(0, start - 1, minViewPos, maxViewPos);
    }
    if (v < 0) {
      // Nothing is visible: no stale range is left for the hides to walk.
      m_hasVisible = false;
      m_headIndex = m_tailIndex = -1;
      return;
    }
    m_hasVisible = true;
    m_headIndex = m_tailIndex = v;
    showPiece(v, positionOf(loc, v));
    adjustShowItems(loc, minViewPos, maxViewPos);
  }

  void onScrollValueChanged() {
    // With edits pending the stored positions may be stale, so pieces stay where they are until
    // the next refresh, update or move.
    if (isEmptyTable() || m_dirty) return;
    updateVisible();
  }

  // Moves start like an update; the visible range follows the jump.
  template <class Call>
  void move(Call call) {
    IOpalScrollView* sv = scrollView();
    if (sv == nullptr) return;
    if (isEmptyTable()) return emptyContent();
    const bool wasDirty = m_dirty;
    // Before the call, so that the destination and the view's content length come from the current
    // records.
    if (m_dirty) validateItems();
    call(*sv);
    // An animated scroll may not have changed the location yet; the later scroll events then carry
    // the pieces along.
    if (wasDirty || currentViewLocation() != m_prevViewLocation) updateVisible();
  }
  template <class Dest>
  void scrollOrMove(Dest dest) {
    move([this, &dest](IOpalScrollView& sv) {
      if (sv.IsScrollable()) {
        sv.ScrollTo(dest(), m_scrollSpeedSec);
      } else {
        sv.MoveTo(0.0);
      }
    });
  }

  double calculateTopViewportLocation(int index) const {
    // Items near the end can't reach the top without empty space below them, so the location is
    // capped at the tail: top 900 with a tail location of 600 gives 600.
    return std::min(static_cast<double>(m_itemTable[index].m_minPosition), tailViewLocation());
  }
  double calculateBottomViewportLocation(int index) const {
    // An item near the start would need a negative location: bottom 300 in a viewport of 400 gives
    // -100, raised to 0.
    return std::max(static_cast<double>(m_itemTable[index].m_maxPosition) - viewportLength(), 0.0);
  }

  void autoScrolling() {
    IOpalScrollView* sv = scrollView();
    const bool grew = m_deltaLength > 0.0f;
    // A running scroll to the tail is aimed at the new tail. Otherwise a new scroll starts only
    // when the list rests on the tail and has grown; a list resting elsewhere is left where the
    // user put it.
    if (sv->IsScrolling() && sv->IsScrollingToTail()) {
      if (grew) {
        sv->ScrollToTail(m_scrollSpeedSec);
      } else {
        sv->ChangeScrollTo(tailViewLocation(), false);
      }
    } else if (sv->IsScrolling()) {
      sv->ChangeScrollTo(0.0, !grew);
    } else if (sv->OnTail() && grew) {
      sv->ScrollToTail(m_scrollSpeedSec);
    }
  }

  double detectSnapViewportLocation() const {
    const double loc = currentViewLocation();
    for (int i = m_headIndex; m_hasVisible && i <= m_tailIndex; ++i) {
      const CItem& r = m_itemTable[i];
      if (!r.Intersect(loc)) continue;
      // Picks the nearer edge of the item under the viewport's top. For an item at 100..200,
      // location 160 leaves 40, less than half, and snaps to 200; location 150 leaves exactly half
      // and goes back to 100.
      return r.m_maxPosition - loc < r.m_length * 0.5 ? r.m_maxPosition : r.m_minPosition;
    }
    return loc;
  }

  platform::Ref<IOpalScrollView> m_scrollViewRef;
  platform::UiEvent<float>::Id m_listenerId{};
};

// Fixes the record table to a plain stack, matching the data layer's edits: push and pop at the
// end, and changes in place.
class StackScrollControlBase : public StackScrollCore<CStackList<CItem>> {};

// The data layer over a base: the bound data list and the public edits.
// `kLogs`: errors are logged before they are thrown.
template <class TBase, class TDataTable, class TDATA, bool kLogs>
class StackScrollData : public TBase {
 public:
  bool IsEmpty() const { return m_dataTable.IsEmpty(); }
  const std::vector<TDATA>& Data() const { return m_dataTable.Data(); }

  // The list is taken over as the data's storage.
  void Reset(std::vector<TDATA> list) {
    if (!this->IsReady()) {
      if (kLogs) {
        this->_ERR(platform::Format(".Reset({0}): Must have been active previously.",
                                    platform::TypeName<std::vector<TDATA>>()));
      }
      throw OpalInvalidProgramError("have been active previously.");
    }
    // Old pieces and records go before the data is replaced, so no piece is left showing an index
    // of the former list.
    this->cleanup();
    m_dataTable.SetData(std::move(list));
    this->setCapacity(m_dataTable.LastIndex() + 1);
    // Measures the whole list up front, so the cost grows with its length; no piece is shown until
    // a refresh, update or move.
    for (const TDATA& d : m_dataTable.Data()) this->pushItem(simulateHeight(d));
  }
  void Clear() {
    this->cleanup();
    m_dataTable.Clear();
  }
  void Push(const TDATA& data) {
    m_dataTable.Push(data);
    this->pushItem(simulateHeight(data));
  }
  void Pop() {
    if (m_dataTable.IsEmpty()) {
      if (kLogs) this->_ERR(".Pop(): Empty.");
      throw OpalInvalidProgramError("Empty.");
    }
    m_dataTable.Pop();
    this->popItem();
  }
  void ModifyAt(int index, const TDATA& data) {
    this->checkIndex(index, "ModifyAt", kLogs);
    m_dataTable[index] = data;
    // A visible item's piece takes the new data at once and reports its real height; others are
    // measured without being shown. The items below move only at the next layout.
    const float height = this->isVisibleItem(index) ? updatePiece(index, data) : simulateHeight(data);
    this->modifyItem(index, height);
  }
  void RefreshContent() { this->refreshContent(); }
  void UpdateContent() { this->updateContent(); }
  void RefreshContentAndAutoScroll() { this->refreshContentAndAutoScroll(); }
  void UpdateContentAndAutoScroll() { this->updateContentAndAutoScroll(); }
  void MoveToHead() { this->moveToHead(); }
  void MoveToTail() { this->moveToTail(); }
  void MoveTo(int index) {
    this->checkIndex(index, "MoveTo", kLogs);
    this->moveToAlignOnTop(index);
  }
  void ScrollToHead() { this->scrollToHead(); }
  void ScrollToTail() { this->scrollToTail(); }
  void ScrollTo(int index) {
    this->checkIndex(index, "ScrollTo", kLogs);
    this->scrollToAlignOnTop(index);
  }

 protected:
  virtual float updatePiece(int index, const TDATA& data) = 0;
  virtual float simulateHeight(const TDATA& data) = 0;
  const TDATA& item(int index) const { return m_dataTable[index]; }

  // Kept the same length as the core's record table; an edit has to change both, because
  // item(index) is read with the record's index.
  TDataTable m_dataTable;
};

// The public single stack list: plain stacks for both records and data, with errors logged before
// they are thrown.
template <class TDATA>
class StackScrollControl : public StackScrollData<StackScrollControlBase, CStackList<TDATA>, TDATA, true> {};

// The piece of the stack lists.
template <class TDATA>
class ExtensionPieceCtrl : public platform::Component {
 public:
  int ItemIndex() const { return m_itemIndex; }
  void _SetData(int itemIndex, const TDATA& data) {
    // Set before the hook, so onSetData can already read ItemIndex(). Release doesn't reset it,
    // and SimulateHeight doesn't touch it.
    m_itemIndex = itemIndex;
    onSetData(data);
  }
  void Release() { onRelease(); }
  float SimulateHeight(const TDATA& data) { return onSimulateHeight(data); }
  virtual float Height() const = 0;

 protected:
  virtual void onSetData(const TDATA& data) = 0;
  virtual float onSimulateHeight(const TDATA& data) = 0;
  virtual void onRelease() = 0;
  platform::RectTransform* rectTransform() {
    // Looked up on first use and kept; an empty reference triggers a new lookup.
    if (m_rect.Get() == nullptr) m_rect = GetGameObject().template GetComponent<platform::RectTransform>();
    return m_rect.Get();
  }

 private:
  platform::Ref<platform::RectTransform> m_rect;
  int m_itemIndex = -1;
};

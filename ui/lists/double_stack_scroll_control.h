/*
 * Lays out and scrolls a list of items of varying length that can be pushed and popped at either
 * end. The typed template keeps the items in one table, and the untyped base keeps a record for
 * each item in a second table under the same index, so a push, a pop or a change goes to both.
 * Lengths come from the derived class: estimated for an item off screen, reported by its piece for
 * one on screen. The base knows only lengths and indices and reaches the pieces through the show,
 * hide and transfer hooks.
 */
#pragma once
// The stack list that grows at both ends: items pushed in front of the
// first (the head side, indices -1 and down) and after the last (the tail
// side, 0 and up). Records hold item positions in which the boundary
// between -1 and 0 sits at 0; the scroll view's content starts at the first
// item's top, so the view location in item positions is the content
// location plus the head position. Items added in front shift the content
// location by their length: what the reader sees does not move.
#include <climits>
#include <cmath>

#include "ui/lists/simple_stack_scroll_control.h"

class DoubleStatckScrollControlBase : public OpalListBehaviour, public ISnapScrollControl {
 public:
  bool Snapping(float velocity) override;

  void SetItemSpacing(float spacing) { m_itemSpacing = spacing; }
  void SetViewportGap(int gap) { m_viewportGap = gap; }
  void SetScrollSpeedSec(float sec) { m_scrollSpeedSec = sec; }
  void SetSnap(bool snap, float threshold = 50.0f, float speedSec = 0.5f) {
    m_snap = snap;
    m_snapThreshold = threshold;
    m_snapSpeedSec = speedSec;
  }
  // The index runs from MinIndex() to MaxIndex() and is negative on the head side. It is not
  // checked here, so callers keep to that range.
  const CItem& Record(int index) const { return m_itemTable[index]; }
  int MinIndex() const { return m_itemTable.MinIndex(); }
  int MaxIndex() const { return m_itemTable.MaxIndex(); }
  float HeadPosition() const { return m_headPosition; }
  float TailPosition() const { return m_tailPosition; }
  float DeltaHead() const { return m_deltaHead; }
  float DeltaTail() const { return m_deltaTail; }
  float TotalLength() const { return m_totalLength; }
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
  // With 120 of length in front of the boundary the head position is -120, and a content location
  // of 50 gives -70, still on the head side. The scroll view is used without a null test, so it
  // must be bound before this is called.
  double currentViewLocation() const { return scrollView()->ContentLocation() + m_headPosition; }
  double headViewLocatoin() const;
  double tailViewLocation() const;
  void setCapacity(int head, int tail) { m_itemTable.Capacity(head, tail); }

  void pushHeadItem(float itemLength);
  void popHeadItem();
  void pushTailItem(float itemLength);
  void popTailItem();
  void modifyItem(int index, float length);
  void cleanup();
  void refreshContent();
  void updateContent();
  void updateContentAndAutoScroll();
  // The flag is needed: -1 is a real index in this list and also the starting value of m_headIndex
  // and m_tailIndex, so without it item -1 would count as visible before anything is shown.
  bool isVisibleItem(int index) const { return m_hasVisible && m_headIndex <= index && index <= m_tailIndex; }

  void moveToHead();
  void moveToTail();
  void moveToAlignOnTop(int index);
  void moveToAlignOnBottom(int index);
  void scrollToHead();
  void scrollToTail();
  void scrollToAlignOnTop(int index);
  void scrollToAlignOnBottom(int index);

  void beforInitialize() override;
  void beforEnable() override;
  void beforDisable() override;

  CNegativeList<CItem> m_itemTable;
  std::int32_t m_viewportGap = 0;
  float m_itemSpacing = 0.0f;
  float m_scrollSpeedSec = 0.5f;
  bool m_snap = false;
  float m_snapThreshold = 50.0f;
  float m_snapSpeedSec = 0.5f;

 private:
  void resetCounters();
  void emptyContent();
  void hideAllVisible();
  void validateItems();
  void calculateContent();
  void updateVisible();
  void adjustShowItems(double loc, double minViewPos, double maxViewPos);
  int binarySearch(int lIndex, int rIndex, double minViewPos, double maxViewPos) const;
  void detectVisible(double loc, double minViewPos, double maxViewPos);
  // Starts like an update; false on an empty table.
  bool prepareMove(bool& wasDirty);
  void finishMove(bool wasDirty);
  void jump(double location);
  void scrollOrJump(double location);
  double calculteTopViewportLocation(int index) const;
  double calculateBottomViewportLocation(int index) const;
  double detectSnapViewportLocation() const;
  // Zero from Intersect() is the hit; any other value means that the item lies outside the range.
  bool overlaps(int index, double minViewPos, double maxViewPos) const {
    return m_itemTable[index].Intersect(minViewPos, maxViewPos) == 0;
  }

  bool m_dirty = false;
  bool m_visibleDirty = false;
  int m_modifiedTailIndex = INT_MAX;
  int m_modifiedHeadIndex = -INT_MAX;
  float m_tailPosition = 0.0f;
  float m_deltaTail = 0.0f;
  float m_headPosition = 0.0f;
  float m_deltaHead = 0.0f;
  float m_totalLength = 0.0f;
  bool m_hasVisible = false;
  int m_headIndex = -1;
  int m_tailIndex = -1;
  double m_prevViewLocation = 0.0;
  platform::Ref<IOpalScrollView> m_scrollViewRef;
  platform::UiEvent<float>::Id m_listenerId{};
};

// m_dataTable and m_itemTable must hold the same indices, so a derived class should change them
// through the paired calls here and not one table alone.
template <class TDATA>
class DoubleStackScrollControl : public DoubleStatckScrollControlBase {
 public:
  const IReadOnlyNegativeList<TDATA>& Data() const { return m_dataTable; }
  bool IsEmpty() const { return m_dataTable.IsEmpty(); }
  bool IsHeadEmpty() const { return m_dataTable.IsMinusEmpty(); }
  bool IsTailEmpty() const { return m_dataTable.IsPlusEmpty(); }

  void Clear() {
    // Runs while the items are still stored, so a hook reached from it can still read item().
    cleanup();
    m_dataTable.ClearAll();
  }
  void PushHead(const TDATA& data) {
    m_dataTable.PushMinus(data);
    // The item is stored before its record is made, so item() already answers for it here. It has
    // no piece yet, which is why the length is an estimate.
    pushHeadItem(simulateHeight(data));
  }
  void PopHead() {
    // Tested before either table is touched, so a refused pop changes nothing. Only the head side
    // counts: a list with items at 0 and up alone is not empty, yet this throws.
    if (m_dataTable.IsMinusEmpty()) {
      _ERR(".PopHead(): Empty.");
      throw OpalInvalidProgramError("Empty.");
    }
    m_dataTable.PopMinus();
    popHeadItem();
  }
  void PushTail(const TDATA& data) {
    m_dataTable.PushPlus(data);
    pushTailItem(simulateHeight(data));
  }
  void PopTail() {
    if (m_dataTable.IsPlusEmpty()) {
      _ERR(".PopTail(): Empty.");
      throw OpalInvalidProgramError("Empty.");
    }
    m_dataTable.PopPlus();
    popTailItem();
  }
  void ModifyAt(int index, const TDATA& data) {
    if (!m_dataTable.ValidIndex(index)) {
      _ERR(platform::Format(".ModifyAt({0},{1}): Invalid index.", index, lists_detail::Describe(data)));
      throw OpalOutOfRangeError("Invalid index");
    }
    // Written first, so that updatePiece() and the hooks behind modifyItem() read the new item
    // through item().
    m_dataTable[index] = data;
    // A shown item is redrawn and its piece gives the length; a hidden one has no piece to measure
    // and is estimated. Both are full lengths, not differences.
    modifyItem(index, isVisibleItem(index) ? updatePiece(index, data) : simulateHeight(data));
  }
  void RefreshContent() { refreshContent(); }
  void UpdateContent() { updateContent(); }
  void UpdateContentAndAutoScroll() { updateContentAndAutoScroll(); }
  void MoveToHead() { moveToHead(); }
  void MoveToTail() { moveToTail(); }
  void MoveTo(int index) {
    check(index, "MoveTo");
    moveToAlignOnTop(index);
  }
  void ScrollToHead() { scrollToHead(); }
  void ScrollToTail() { scrollToTail(); }
  void ScrollTo(int index) {
    check(index, "ScrollTo");
    scrollToAlignOnTop(index);
  }

 protected:
  virtual float updatePiece(int index, const TDATA& data) = 0;
  // Must work from the data alone, since a push calls it for an item that has no piece. A result
  // far from what updatePiece() returns makes the length jump when the item is modified on screen.
  virtual float simulateHeight(const TDATA& data) = 0;
  const TDATA& item(int index) const { return m_dataTable[index]; }

  CNegativeList<TDATA> m_dataTable;

 private:
  // Throws before the move starts, so a bad index leaves the view where it was.
  void check(int index, const char* op) const {
    if (m_dataTable.ValidIndex(index)) return;
    _ERR(platform::Format(".{0}({1}): Invalid index.", op, index));
    throw OpalOutOfRangeError("Invalid index");
  }
};

template <class TDATA>
class VerticalDoubleStackScrollControl : public VerticalScrollLayer<DoubleStackScrollControl<TDATA>> {};

template <class TDATA>
class SimpleVerticalDoubleStackScrollControl
    : public lists_detail::PooledStackPieces<TDATA, VerticalDoubleStackScrollControl<TDATA>> {};

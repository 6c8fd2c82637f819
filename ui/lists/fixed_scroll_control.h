/*
 * Shows the rows that the view location covers and animates them when the bound list changes. A
 * scroll event leads to updateVisible(), which shows and hides only the rows that differ between
 * the old and the new range. BindTo() and SetDirty() merely mark the list dirty; scroll events are
 * then ignored until ResetContent() lays it out afresh or a transaction compares the stored
 * visible items with the new list. Moves asked for while dirty or in a transaction wait in
 * m_pendingCmd until it ends. Items are found by equality, so a list must not hold equal ones.
 */
#pragma once
// The virtualised vertical list of equal-height rows. It keeps a piece only
// for the rows in the viewport (plus a margin); the rows of any location
// follow from two divisions. A change of the bound list is animated as a
// transaction: kept rows move to their new rows, gone rows vanish, new rows
// appear or enter from below, and the scroll view's input stays locked
// until every piece animation has reported its end.
#include <cmath>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/foundation/opal_errors.h"
#include "framework/foundation/ref_bool.h"
#include "platform/routine/routine.h"
#include "platform/routine/scheduler.h"
#include "platform/text/format.h"
#include "ui/lists/list_support.h"

// What a piece may ask of its list without knowing the item type. Each NotifyBeingMove() needs its
// NotifyFinishMove(), or the transaction stays open and the input locked.
class IFixedScrollControl {
 public:
  virtual ~IFixedScrollControl() = default;
  virtual float ViewportWidth() const = 0;
  virtual float ViewportHeight() const = 0;
  // A piece starts and ends an animation of the running transaction.
  virtual void NotifyBeingMove() = 0;
  virtual void NotifyFinishMove() = 0;
};

enum class PendingCommand : std::int32_t { MOVE_TO = 0, SCROLL_TO = 1, NONE = 2 };

struct PendingCommandInfo_t {
  PendingCommand Cmd = PendingCommand::MOVE_TO;
  std::int32_t ItemIndex = 0;
};

struct visibleInfo_t {
  std::int32_t m_index = 0;
  bool m_isNew = false;
  visibleInfo_t(std::int32_t index, bool isNew) : m_index(index), m_isNew(isNew) {}
};


// TDATA must be copyable and comparable with ==, since visible items are copied and later searched
// for in the new list.
template <class TDATA>
class FixedScrollControl : public OpalListBehaviour, public IFixedScrollControl, public ISnapScrollControl {
 public:
  using DataList = std::vector<TDATA>;
  using DataPtr = std::shared_ptr<const DataList>;

  bool IsValid() const { return m_dataTable != nullptr; }
  const DataPtr& Data() const { return m_dataTable; }
  bool IsEmpty() const { return m_dataTable == nullptr || m_dataTable->empty(); }
  int LastIndex() const { return m_dataTable == nullptr ? -1 : static_cast<int>(m_dataTable->size()) - 1; }
  bool IsTransacting() const { return m_isTransacting.IsON(); }

  // The list stays the caller's: it is read, never changed.
  void BindTo(DataPtr list) {
    m_dataTable = std::move(list);
    // Nothing is laid out yet. The old rows stay on screen and in m_visibleTable, which is what
    // the next transaction compares with the new list.
    m_dirty = true;
  }

  void Unbind() {
    // Dropped first, so a scroll event raised by the calls below meets an empty list and does
    // nothing.
    m_dataTable.reset();
    m_isTransacting.Clear();
    // The transaction is cut off without passing through endTransacting(), so the leaving pieces
    // have to be released here.
    releasePieces();
    m_pendingCmd.Cmd = PendingCommand::NONE;
    if (IOpalScrollView* sv = scrollView()) {
      sv->UnlockInput();
      sv->StopScroll();
      sv->ResetContent(0.0, 0.0f);
    }
    m_totalLength = 0.0f;
    m_dirty = false;
    m_forceTopIndex = -1;
    // The list is already gone at this point, so hideAllPieces() must not read items by row.
    if (m_hasVisible) hideAllVisible();
  }

  void SetDirty() { m_dirty = true; }

  // Goes to the new layout without animation and drops a running transaction together with its
  // waiting move.
  void ResetContent(int topIndex) {
    runInitialize();
    IOpalScrollView* sv = scrollView();
    if (sv == nullptr) return;
    m_isTransacting.Clear();
    releasePieces();
    sv->UnlockInput();
    sv->StopScroll();
    m_pendingCmd.Cmd = PendingCommand::NONE;
    if (IsEmpty()) {
      if (m_hasVisible) hideAllVisible();
      m_totalLength = 0.0f;
      sv->ResetContent(0.0, 0.0f);
      m_dirty = false;
      m_forceTopIndex = -1;
      return;
    }
    m_totalLength = m_itemUnit * static_cast<float>(count());
    // The spacing after the last row is not part of the content: 10 rows of 100 with spacing 10
    // have a unit of 110, a total of 1100 and a content length of 1090.
    sv->ResetContent(detectTopViewportLocation(topIndex), m_totalLength - m_itemSpacing);
    m_dirty = false;
    m_forceTopIndex = -1;
    updateVisible(true);
  }

  // A forceIndex of 0 or more brings that row to the top; a negative one keeps a surviving row
  // where the reader sees it. On an empty list LastIndex() turns any index into a negative one.
  void RefreshContent(int forceIndex) {
    // No second transaction starts while one runs: the rows on screen are only checked against the
    // list, and a waiting move is dropped.
    if (IsTransacting()) {
      dev_validateVisibleTable();
      m_pendingCmd.Cmd = PendingCommand::NONE;
      return;
    }
    m_dirty = true;
    m_forceTopIndex = std::min(forceIndex, LastIndex());
    procTransaction();
  }

  void UpdateContent() {
    if (IsTransacting()) return RefreshContent(-1);
    if (m_dirty) return procTransaction();
    dev_validateVisibleTable();
    updateVisible(true);
  }

  // Drops out when TDATA converts to int; for a list of int it would otherwise make a call with a
  // row number ambiguous.
  void MoveTo(const TDATA& data)
    requires(!std::is_convertible_v<TDATA, int>)
  {
    moveViewpostTo(indexOrThrow(data, "MoveTo"));
  }
  void MoveTo(int index) {
    checkIndex(index, "MoveTo");
    moveViewpostTo(index);
  }
  void MoveToHead() { moveViewpostTo(0); }
  void MoveToTail() { moveViewpostTo(LastIndex()); }
  void ScrollTo(const TDATA& data)
    requires(!std::is_convertible_v<TDATA, int>)
  {
    scrollViewportTo(indexOrThrow(data, "ScrollTo"));
  }
  void ScrollTo(int index) {
    checkIndex(index, "ScrollTo");
    scrollViewportTo(index);
  }
  void ScrollToHead() { scrollViewportTo(0); }
  void ScrollToTail() { scrollViewportTo(LastIndex()); }

  // IFixedScrollControl
  float ViewportWidth() const override { return viewportRectSize().x; }
  float ViewportHeight() const override { return viewportRectSize().y; }
  void NotifyBeingMove() override { beginTransacting(); }
  void NotifyFinishMove() override { endTransacting(); }

  bool Snapping(float velocity) override {
    // Above the threshold, in either direction, the view is too fast to be caught and no snap is
    // started.
    if (std::abs(velocity) > m_snapThreshold) return false;
    if (IOpalScrollView* sv = scrollView()) sv->ScrollTo(detectSnapViewportLocation(), m_snapSpeedSec);
    return true;
  }

  // Settings of the stored layout; tests and screens made in code set them
  // before the list is first active.
  void SetFixedSize(int size) {
    m_fixedSize = size;
    onAfterDeserialize();
  }
  void SetItemSpacing(float spacing) {
    m_itemSpacing = spacing;
    onAfterDeserialize();
  }
  void SetViewportGap(int gap) { m_viewportGap = gap; }
  void SetSnap(bool snap, float threshold = 80.0f, float speedSec = 0.4f) {
    m_snap = snap;
    m_snapThreshold = threshold;
    m_snapSpeedSec = speedSec;
  }
  void SetScrollSpeedSec(float sec) { m_scrollSpeedSec = sec; }
  float ItemUnit() const { return m_itemUnit; }
  int HeadIndex() const { return m_headIndex; }
  int TailIndex() const { return m_tailIndex; }
  bool HasVisible() const { return m_hasVisible; }

 protected:
  virtual float viewportLength() const = 0;
  virtual void initializeScrollView() = 0;
  virtual void showPiece(int index, float position) = 0;
  virtual void hidePiece(int index) = 0;
  virtual void movePiece(int index, float position) = 0;
  virtual void updatePiece(int index, float position) = 0;
  virtual void transferPiece(int index, float targetPos) = 0;
  virtual void appearPiece(int index, float targetPos, int order) = 0;
  virtual void vanishPiece(const TDATA& data) = 0;
  virtual void enterPiece(int index, float targetPos, float delta) = 0;
  virtual void exitPiece(const TDATA& data, float delta) = 0;
  virtual void hideAllPieces() = 0;
  virtual void releasePieces() = 0;

  IOpalScrollView* scrollView() const { return m_scrollViewRef.Get(); }
  void bindScrollView(IOpalScrollView* sv) { m_scrollViewRef = sv; }
  double currentViewLocation() const { return scrollView()->ContentLocation(); }
  double headViewLocatoin() const { return 0.0; }
  double tailViewLocation() const { return m_totalLength - m_itemSpacing - viewportLength(); }
  const TDATA& item(int index) const { return (*m_dataTable)[static_cast<std::size_t>(index)]; }

  // The distance from one row's top to the next. It must stay above 0, because the range and snap
  // calculations divide by it.
  void onAfterDeserialize() { m_itemUnit = static_cast<float>(m_fixedSize) + m_itemSpacing; }

  void beforInitialize() override {
    onAfterDeserialize();
    // A default PendingCommandInfo_t means a move to row 0, so without this the end of the first
    // transaction would jump to the top.
    m_pendingCmd = {PendingCommand::NONE, 0};
    initializeScrollView();
    if (IOpalScrollView* sv = scrollView()) {
      sv->InitViewportBound();
      if (m_snap) sv->BindSnapScrollControl(this);
    }
  }
  void beforSetup() override { platform::StartRoutine(*this, co_capacity()); }
  void beforEnable() override {
    if (IOpalScrollView* sv = scrollView()) {
      m_listenerId = sv->OnScrollValueChanged().AddListener([this](float value) { onScrollValueChanged(value); });
    }
  }
  void beforDisable() override {
    if (IOpalScrollView* sv = scrollView()) sv->OnScrollValueChanged().RemoveListener(m_listenerId);
  }

  int m_fixedSize = 100;
  float m_itemSpacing = 0.0f;
  std::int32_t m_viewportGap = 0;
  float m_scrollSpeedSec = 0.5f;
  bool m_snap = false;
  float m_snapThreshold = 80.0f;
  float m_snapSpeedSec = 0.4f;

 private:
  struct Range {
    int head = 0;
    int tailU = 0;
    int tail = 0;
  };

  int count() const { return LastIndex() + 1; }
  glm::vec2 viewportRectSize() const {
    IOpalScrollView* sv = scrollView();
    const platform::RectTransform* rect = sv != nullptr ? sv->ViewportRect() : nullptr;
    return rect != nullptr ? rect->CanvasRect().size : glm::vec2{0.0f};
  }
  // Row positions are taken in double precision and only then made float,
  // so rows stay exact however long the list is.
  float positionOf(double location, int index) const {
    // Measured from the top of the view, with y upward. At location 250 with a unit of 100, row 2
    // is at 50, partly above the edge, and row 3 at -50.
    return static_cast<float>(location - static_cast<double>(m_itemUnit) * index);
  }

  // With a unit of 100, a viewport of 400 and no gap, location 250 gives rows 2 to 6 and location
  // 200 gives 2 to 5: a row that begins exactly at the lower edge is left out. tailU ignores the
  // end of the list and serves the distances of enter and exit animations.
  Range rangeAt(double location) const {
    const double minViewPos = location - m_viewportGap;
    const double maxViewPos = location + viewportLength() + m_viewportGap;
    Range r;
    r.head = minViewPos > 0.0 ? static_cast<int>(std::floor(minViewPos / m_itemUnit)) : 0;
    r.tailU = static_cast<int>(std::ceil(maxViewPos / m_itemUnit)) - 1;
    r.tail = std::min(r.tailU, LastIndex());
    return r;
  }

  // `update`: rows that stay redraw their item (a reset, a clean update);
  // otherwise they only move (the view moved).
  void updateVisible(bool update) {
    m_prevViewLocation = currentViewLocation();
    const double maxViewPos = m_prevViewLocation + viewportLength() + m_viewportGap;
    if (!m_hasVisible) return detectVisible(maxViewPos);
    const Range r = rangeAt(m_prevViewLocation);
    // The view lies wholly above the first row or below the last one.
    if (maxViewPos < 0.0 || r.head > LastIndex()) return hideAllVisible();
    const int h = m_headIndex;
    const int t = m_tailIndex;
    const double loc = m_prevViewLocation;
    auto keep = [&](int i) {
      if (update) {
        updatePiece(i, positionOf(loc, i));
      } else {
        movePiece(i, positionOf(loc, i));
      }
    };
    auto show = [&](int from, int to) {
      for (int i = from; i <= to; ++i) showPiece(i, positionOf(loc, i));
    };
    auto hide = [&](int from, int to) {
      for (int i = from; i <= to; ++i) hidePiece(i);
    };
    if (r.tail < h || t < r.head) {
      hide(h, t);
      show(r.head, r.tail);
    } else {
      // From rows 2 to 6 to rows 4 to 8: 2 and 3 are hidden, 4 to 6 kept, 7 and 8 shown. The two
      // ends are treated apart, since the range can grow at one and shrink at the other.
      if (r.head < h) {
        show(r.head, h - 1);
      } else {
        hide(h, r.head - 1);
      }
      const int from = std::max(r.head, h);
      if (r.tail < t) {
        for (int i = from; i <= r.tail; ++i) keep(i);
        hide(r.tail + 1, t);
      } else {
        for (int i = from; i <= t; ++i) keep(i);
        show(t + 1, r.tail);
      }
    }
    changeVisible(loc, r.head, r.tail);
  }

  void detectVisible(double maxViewPos) {
    const double loc = currentViewLocation();
    const Range r = rangeAt(loc);
    if (maxViewPos < 0.0 || r.head > LastIndex()) return;
    for (int i = r.head; i <= r.tail; ++i) showPiece(i, positionOf(loc, i));
    changeVisible(loc, r.head, r.tail);
  }

  // Stores copies of the items, so a transaction can still tell what was on screen after the list
  // has changed. The pin is the head row's position in the view: location 250 with head row 2 and
  // a unit of 100 gives 50.
  void changeVisible(double location, int head, int tail) {
    m_headIndex = head;
    m_tailIndex = tail;
    m_hasVisible = true;
    m_visibleTable.clear();
    for (int i = head; i <= tail; ++i) m_visibleTable.push_back(item(i));
    m_visibleTopPin = location - static_cast<double>(m_itemUnit) * head;
  }

  void hideAllVisible() {
    hideAllPieces();
    m_hasVisible = false;
    m_headIndex = m_tailIndex = -1;
    m_visibleTable.clear();
  }

  void onScrollValueChanged(float) {
    // While dirty, the visible rows may no longer match the list, so scrolling must not touch
    // them. The flag stays set during a transaction, so the scroll view moves made at its end are
    // not answered here either.
    if (currentViewLocation() == m_prevViewLocation || m_dirty || IsEmpty()) return;
    dev_validateVisibleTable();
    updateVisible(false);
  }

  // A linear search that stops at the first match; a transaction runs it once for each visible
  // item.
  int indexOf(const TDATA& data) const {
    if (m_dataTable == nullptr) return -1;
    for (std::size_t i = 0; i < m_dataTable->size(); ++i) {
      if ((*m_dataTable)[i] == data) return static_cast<int>(i);
    }
    return -1;
  }

  void procTransaction() {
    if (!IsValid() || scrollView() == nullptr) {
      // A transaction reads the bound list; without one there is nothing
      // to lay out, and the moves waiting for it are dropped with it.
      _ERR(".procTransaction(): Reject, no list is bound.");
      m_dirty = false;
      m_forceTopIndex = -1;
      m_pendingCmd.Cmd = PendingCommand::NONE;
      return;
    }
    m_transactionPinIndex = -1;
    m_totalLength = m_itemUnit * static_cast<float>(count());
    if (!m_hasVisible) {
      beginTransacting();
      return enterVisible();
    }
    bool kept = false;
    int bestRow = INT_MAX;
    int bestK = 0;
    m_transactionMap.Clear();
    for (std::size_t k = 0; k < m_visibleTable.size(); ++k) {
      const TDATA& x = m_visibleTable[k];
      const int n = indexOf(x);
      if (n < 0) {
        m_vanishVisbles.push_back(x);
        continue;
      }
      m_transactionMap.Put(x, m_headIndex + static_cast<int>(k));
      // Among the items that stay, the one with the lowest new row becomes the anchor that holds
      // the view in place.
      if (n < bestRow) {
        bestRow = n;
        bestK = static_cast<int>(k);
        kept = true;
      }
    }
    if (kept) {
      m_transactionPinIndex = bestRow;
      // Solves for the location at which the anchor keeps its position. With pin 50 and unit 100,
      // the item in slot 1 stood at -50; if its new row is 4, the location becomes 350, and 350 -
      // 400 is -50 again. It never goes above the start of the list.
      m_transactionViewLocation = std::max(0.0, m_visibleTopPin + static_cast<double>(m_itemUnit) * (bestRow - bestK));
    }
    // This start is matched by the endTransacting() that closes the call, so the transaction
    // cannot end while pieces are still being given their moves.
    beginTransacting();
    for (auto it = m_vanishVisbles.rbegin(); it != m_vanishVisbles.rend(); ++it) vanishPiece(*it);
    m_vanishVisbles.clear();
    if (!kept) return enterVisible();

    double loc = m_transactionViewLocation;
    // A forced row replaces the anchor and is used up here, so it does not affect the next
    // transaction.
    if (m_forceTopIndex >= 0) {
      m_transactionPinIndex = m_forceTopIndex;
      loc = detectTopViewportLocation(m_forceTopIndex);
      m_forceTopIndex = -1;
      m_transactionViewLocation = loc;
    }
    const Range r = rangeAt(loc);
    if (r.head > LastIndex()) {
      _ERR(".procTransaction(): Invalid m_transactionViewLocation.");
      throw OpalInvalidProgramError("Invalid transaction view location.");
    }
    int lastKept = -1;
    for (int i = r.head; i <= r.tail; ++i) {
      // True for an item that was on screen before. What remains in the map after the loop is
      // still in the list but has left the visible range.
      const bool removed = m_transactionMap.Erase(item(i));
      m_visibleInfos.emplace_back(i, !removed);
      if (removed) lastKept = i;
    }
    if (!m_transactionMap.Empty()) {
      int minOld = INT_MAX;
      for (const auto& e : m_transactionMap.Entries()) minOld = std::min(minOld, e.second);
      // Takes the topmost leaving row to just below the new range, and the others by the same
      // distance. With both locations 0, a unit of 100, tailU 3 and old row 2, this is -400 -
      // (-200) = -200.
      const auto amount = static_cast<float>((loc - static_cast<double>(m_itemUnit) * (r.tailU + 1)) -
                                             (currentViewLocation() - static_cast<double>(m_itemUnit) * minOld));
      for (const auto& e : m_transactionMap.Entries()) exitPiece(e.first, amount);
      m_transactionMap.Clear();
      // Puts every new row in the range before lastKept, so all of them appear from the side and
      // enterAmount goes unused.
      lastKept = INT_MAX;
    }
    // Starts the new rows at the end just below the view. With a unit of 100, lastKept 2 and tailU
    // 3 the amount is 100, so row 3 at location 0 rises from -400 to -300.
    const auto enterAmount = static_cast<float>(static_cast<double>(m_itemUnit) * (static_cast<double>(r.tailU) - lastKept));
    int order = 0;
    for (const visibleInfo_t& info : m_visibleInfos) {
      const float target = positionOf(loc, info.m_index);
      if (!info.m_isNew) {
        transferPiece(info.m_index, target);
      } else if (info.m_index < lastKept) {
        appearPiece(info.m_index, target, order++);
      } else {
        enterPiece(info.m_index, target, enterAmount);
      }
    }
    m_visibleInfos.clear();
    // Stored before endTransacting(), which may finish at once and run a waiting move that relies
    // on these rows.
    changeVisible(m_transactionViewLocation, r.head, r.tail);
    endTransacting();
  }

  // Nothing was on screen, or nothing on screen stays: the visible range
  // rises from below.
  void enterVisible() {
    double loc = currentViewLocation();
    if (m_forceTopIndex >= 0) {
      m_transactionPinIndex = m_forceTopIndex;
      loc = detectTopViewportLocation(m_forceTopIndex);
      m_forceTopIndex = -1;
    }
    m_transactionViewLocation = loc;
    const Range r = rangeAt(loc);
    if (r.head > LastIndex()) {
      m_hasVisible = false;
      m_headIndex = m_tailIndex = -1;
      m_visibleTable.clear();
    } else {
      // The head row starts where the last row of a full view belongs: rows 0 to 3 with a unit of
      // 100 all rise by 300.
      const auto amount = static_cast<float>(static_cast<double>(m_itemUnit) * (r.tailU - r.head));
      for (int i = r.head; i <= r.tail; ++i) enterPiece(i, positionOf(loc, i), amount);
      changeVisible(loc, r.head, r.tail);
    }
    endTransacting();
  }

  void beginTransacting() {
    if (m_isTransacting.ON()) {
      if (IOpalScrollView* sv = scrollView()) sv->LockInput();
    }
  }

  void endTransacting() {
    if (!m_isTransacting.OFF()) return;
    releasePieces();
    finishTransaction();
    IOpalScrollView* sv = scrollView();
    if (sv != nullptr) sv->UnlockInput();
    // Copied and cleared before it runs, so a request made during the move is not wiped
    // afterwards.
    const PendingCommandInfo_t pending = m_pendingCmd;
    m_pendingCmd.Cmd = PendingCommand::NONE;
    if (pending.Cmd == PendingCommand::MOVE_TO) moveToAlignOnTop(pending.ItemIndex);
    if (pending.Cmd == PendingCommand::SCROLL_TO) scrollToAlignOnTop(pending.ItemIndex);
  }

  void finishTransaction() {
    IOpalScrollView* sv = scrollView();
    if (sv == nullptr) return;
    // The new length goes in before the move, since the target is worked out for the new list and
    // may not fit the old length.
    sv->ClampContentLength(m_totalLength - m_itemSpacing);
    if (m_transactionPinIndex >= 0) sv->MoveTo(m_transactionViewLocation);
    m_prevViewLocation = currentViewLocation();
    // Cleared last: the calls above may raise scroll events, which are ignored only while the list
    // is dirty.
    m_dirty = false;
  }

  // The last rows cannot reach the top. With 10 rows of 100, no spacing and a viewport of 400, row
  // 8 gives 600 and not 800.
  double calculateTopViewportLocation(int index) const {
    return std::min(m_totalLength - viewportLength() - m_itemSpacing, m_itemUnit * static_cast<float>(index));
  }
  // Asks m_totalLength and not IsScrollable(), because it is called before the scroll view has
  // been given the new length.
  double detectTopViewportLocation(int index) const {
    return m_totalLength > viewportLength() ? calculateTopViewportLocation(index) : 0.0;
  }
  void moveToAlignOnTop(int index) {
    IOpalScrollView* sv = scrollView();
    sv->MoveTo(sv->IsScrollable() ? calculateTopViewportLocation(index) : 0.0);
  }
  void scrollToAlignOnTop(int index) {
    IOpalScrollView* sv = scrollView();
    if (sv->IsScrollable()) {
      sv->ScrollTo(calculateTopViewportLocation(index), m_scrollSpeedSec);
    } else {
      sv->MoveTo(0.0);
    }
  }

  // One request can wait, and a later one replaces it. On a dirty list the transaction runs first,
  // and the move follows at its end, so the index is always taken in the new list.
  void viewportTo(PendingCommand cmd, int index) {
    if (scrollView() == nullptr) return;
    if (IsTransacting()) {
      dev_validateVisibleTable();
      m_pendingCmd = {cmd, index};
      return;
    }
    if (m_dirty) {
      m_pendingCmd = {cmd, index};
      return procTransaction();
    }
    dev_validateVisibleTable();
    if (cmd == PendingCommand::MOVE_TO) {
      moveToAlignOnTop(index);
    } else {
      scrollToAlignOnTop(index);
    }
  }
  void moveViewpostTo(int index) { viewportTo(PendingCommand::MOVE_TO, index); }
  void scrollViewportTo(int index) { viewportTo(PendingCommand::SCROLL_TO, index); }

  double detectSnapViewportLocation() const {
    const double loc = currentViewLocation();
    const double unit = m_itemUnit;
    const double a = loc < 0.0 ? 0.0 : unit * std::floor(loc / unit);
    // At location 260 with a unit of 100 the next row is 40 away, less than half, so the result is
    // 300. At exactly 250 it stays with 200.
    return unit * 0.5 > a + unit - loc ? a + unit : a;
  }

  // Pieces are found by item, so a list changed in place without a refresh would leave rows
  // without their pieces. This stops such a change before rows are moved or hidden.
  void dev_validateVisibleTable() const {
    if (!m_hasVisible) return;
    for (std::size_t k = 0; k < m_visibleTable.size(); ++k) {
      const int row = m_headIndex + static_cast<int>(k);
      if (row <= LastIndex() && m_visibleTable[k] == item(row)) continue;
      _ERR(" : Changed index order of DataTable. Use after ResetContent or RefreshContent.");
      throw OpalInvalidOperationError("invalid index order.");
    }
  }

  void checkIndex(int index, const char* op) const {
    if (index >= 0 && index <= LastIndex()) return;
    _ERR(platform::Format(".{0}({1}): Invalid index.", op, index));
    throw OpalOutOfRangeError("Invalid index");
  }
  int indexOrThrow(const TDATA& data, const char* op) const {
    const int index = indexOf(data);
    if (index >= 0) return index;
    _ERR(platform::Format(".{0}({1}): Invalid data.", op, lists_detail::Describe(data)));
    throw OpalOutOfRangeError("Invalid data");
  }

  // Waits for the layout, as the viewport has no usable size before it. It only reserves room: a
  // viewport of 450 with a unit of 100 gives 5 + 2 = 7 entries.
  platform::Routine co_capacity() {
    while (scrollView() == nullptr || !scrollView()->HasRebuiltLayout()) co_yield platform::WaitNextFrame{};
    const auto n = static_cast<std::size_t>(std::ceil(viewportLength() / m_itemUnit)) + 2;
    m_visibleTable.reserve(n);
    m_visibleInfos.reserve(n);
    m_vanishVisbles.reserve(n);
    m_transactionMap.Reserve(n);
  }

  float m_itemUnit = 0.0f;
  bool m_dirty = false;
  bool m_hasVisible = false;
  int m_headIndex = -1;
  int m_tailIndex = -1;
  // Starts off 0, so a first scroll event at location 0 is not taken for no change.
  double m_prevViewLocation = -1.0;
  CRefBool m_isTransacting;
  std::vector<TDATA> m_visibleTable;
  std::vector<visibleInfo_t> m_visibleInfos;
  lists_detail::FlatMap<TDATA, int> m_transactionMap;
  std::vector<TDATA> m_vanishVisbles;
  double m_visibleTopPin = 0.0;
  // With -1 no row is pinned, and finishTransaction() sets the length without moving the view.
  int m_transactionPinIndex = -1;
  double m_transactionViewLocation = 0.0;
  int m_forceTopIndex = -1;
  float m_totalLength = 0.0f;
  PendingCommandInfo_t m_pendingCmd;
  DataPtr m_dataTable;
  platform::Ref<IOpalScrollView> m_scrollViewRef;
  platform::UiEvent<float>::Id m_listenerId{};
};

template <class TDATA>
class VerticalFixedScrollControl : public FixedScrollControl<TDATA> {
 public:
  // viewportLength() reads this view directly, but the base receives it only through
  // initializeScrollView(), so it has to be set before the list is initialised.
  void SetScrollView(OpalVerticalScrollViewCore* view) { m_scrollView = view; }

 protected:
  float viewportLength() const override {
    const OpalVerticalScrollViewCore* view = m_scrollView.Get();
    const platform::RectTransform* rect = view != nullptr ? view->ViewportRect() : nullptr;
    return rect != nullptr ? rect->CanvasRect().size.y : 0.0f;
  }
  void initializeScrollView() override { this->bindScrollView(m_scrollView.Get()); }

  platform::Ref<OpalVerticalScrollViewCore> m_scrollView;
};

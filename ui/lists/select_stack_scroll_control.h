/*
 * Holds the rows' data beside the base's height records and keeps at most one row open. A piece's
 * toggleSelect reaches ToggleSelect, which closes the old row and opens the new one; the pieces
 * then report their progress through beginAnimation, notifyAnimation and finishAnimation.
 * Meanwhile a routine lays out the visible rows each frame, and the latest move or scroll waits in
 * a single slot. FinishAnimation does a last layout, runs that slot and gives the input back. Data
 * and height records are added and removed together, so an index means the same row in both.
 */
#pragma once
// A stack list with at most one selected item, which is taller: it opens to
// show more. The selected row's piece animates its height and reports it
// every frame; the list lays the items below it out again, follows the
// content length and shows items that come into view. While a selection
// animation runs the list locks the view's input, refuses edits, drops
// refreshes and keeps a move or scroll for the animation's end.
#include <array>
#include <functional>

#include "framework/foundation/ref_bool.h"
#include "platform/routine/routine.h"
#include "platform/routine/scheduler.h"
#include "ui/lists/simple_stack_scroll_control.h"

// What a row's piece calls on its list. Each BeginAnimation is to be matched by one
// FinishAnimation, with the heights reported in between.
class ISelectScrollControl {
 public:
  virtual ~ISelectScrollControl() = default;
  virtual void ToggleSelect(int itemIndex) = 0;
  virtual void BeginAnimation() = 0;
  virtual void OnAnimation(int itemIndex, float height) = 0;
  virtual void FinishAnimation() = 0;
};

template <class TDATA>
class SelectStackScrollControl : public StackScrollControlBase, public ISelectScrollControl {
 public:
  enum class PendingCommand : std::int32_t {
    UPDATE = 0,
    MOVE_TO_HEAD = 1,
    MOVE_TO_TAIL = 2,
    MOVE_TO = 3,
    SCROLL_TO_HEAD = 4,
    SCROLL_TO_TAIL = 5,
    SCROLL_TO = 6,
  };
  struct PendingCommandInfo_t {
    PendingCommand Cmd = PendingCommand::UPDATE;
    std::int32_t ItemIndex = 0;
  };

  bool IsEmpty() const { return m_dataTable.IsEmpty(); }
  const std::vector<TDATA>& Data() const { return m_dataTable.Data(); }
  bool IsPushable() const { return !m_selecting.IsON(); }
  bool IsEditable() const { return !m_selecting.IsON() && !IsEmpty(); }
  bool IsSelecting() const { return m_selecting.IsON(); }
  int SelectedIndex() const { return selectedIndex; }

  // Both checks come before the first change, so a refused call leaves the list as it was. A
  // negative index opens no row; with an empty list no other index is accepted.
  void Reset(std::vector<TDATA> list, int _selectedIndex) {
    // The size is cast before the subtraction, so an empty list gives -1 here and not a huge
    // unsigned number.
    if (_selectedIndex > static_cast<int>(list.size()) - 1) {
      _ERR(platform::Format(".Reset({0}): Invalid selectedIndex.", platform::TypeName<std::vector<TDATA>>()));
      throw OpalOutOfRangeError("Invalid selectedIndex.");
    }
    if (!IsReady()) {
      _ERR(platform::Format(".Reset({0}): Must have been active previously.", platform::TypeName<std::vector<TDATA>>()));
      throw OpalInvalidProgramError("have been active previously.");
    }
    // Comes before the cleanup because stopPieceAnimations walks the visible range of the old
    // rows.
    endSelection();
    cleanup();
    selectedIndex = _selectedIndex;
    m_dataTable.SetData(std::move(list));
    setCapacity(m_dataTable.LastIndex() + 1);
    for (int i = 0; i <= m_dataTable.LastIndex(); ++i) pushItem(simulateHeight(m_dataTable[i], i == selectedIndex));
    // Its closed height is remembered now, so closing it off screen later
    // gives it that height rather than none.
    if (selectedIndex >= 0) m_unselectHeight = simulateHeight(m_dataTable[selectedIndex], false);
  }

  void Clear() {
    endSelection();
    cleanup();
    selectedIndex = -1;
    m_dataTable.Clear();
  }

  void Select(int index) {
    if (index < 0 || index > m_dataTable.LastIndex()) {
      _ERR(platform::Format(".Select({0}): Invalid index.", index));
      throw OpalOutOfRangeError("Invalid index");
    }
    if (m_selecting.IsON()) {
      _ERR(platform::Format(".Select({0}): Reject, animating.", index));
      throw OpalInvalidProgramError("Invalid call.");
    }
    if (index == selectedIndex) return;
    if (selectedIndex >= 0) {
      // A visible row is set to closed and measured by its piece; an off-screen one takes the
      // remembered closed height. This must be done before m_unselectHeight is overwritten for the
      // new row.
      const float h = isVisibleItem(selectedIndex) ? updatePiece(selectedIndex, m_dataTable[selectedIndex], false)
                                                   : m_unselectHeight;
      modifyItem(selectedIndex, h);
    }
    selectedIndex = index;
    const TDATA& data = m_dataTable[index];
    m_unselectHeight = simulateHeight(data, false);
    modifyItem(index, isVisibleItem(index) ? updatePiece(index, data, true) : simulateHeight(data, true));
    updateContent();
  }

  // Throws while a selection animates, so callers test IsPushable first. The new row starts
  // closed.
  void Push(const TDATA& data) {
    if (m_selecting.IsON()) {
      _ERR(".Push(" + lists_detail::Describe(data) + "): Animating, Invalid call.");
      throw OpalInvalidProgramError("Invalid call.");
    }
    m_dataTable.Push(data);
    pushItem(simulateHeight(data, false));
  }

  void Pop() {
    if (m_dataTable.IsEmpty()) {
      _ERR(".Pop(): Empty.");
      throw OpalInvalidProgramError("Empty.");
    }
    if (m_selecting.IsON()) {
      _ERR(".Pop(): Animating, Invalid call.");
      throw OpalInvalidProgramError("Invalid call.");
    }
    // Tested before the pop, while LastIndex still means the row to be removed: with five rows and
    // row 4 open, the selection becomes -1.
    if (selectedIndex == m_dataTable.LastIndex()) selectedIndex = -1;
    m_dataTable.Pop();
    popItem();
  }

  // Replaces one row's data and height record but, unlike Select, does not lay the list out;
  // UpdateContent or RefreshContent does that afterwards.
  void ModifyAt(int index, const TDATA& data) {
    if (index < 0 || index > m_dataTable.LastIndex()) {
      _ERR(platform::Format(".ModifyAt({0}): Invalid index.", index));
      throw OpalOutOfRangeError("Invalid index");
    }
    if (m_selecting.IsON()) {
      _ERR(platform::Format(".ModifyAt({0},{1}): Reject, animating.", index, lists_detail::Describe(data)));
      throw OpalInvalidProgramError("Invalid call.");
    }
    m_dataTable[index] = data;
    const bool selected = index == selectedIndex;
    modifyItem(index, isVisibleItem(index) ? updatePiece(index, data, selected) : simulateHeight(data, selected));
  }

  void RefreshContent() {
    if (warnSelecting(".RefreshContent(): Reject, Selecting.")) return;
    refreshContent();
  }
  void UpdateContent() {
    if (warnSelecting(".UpdateContent(): Reject, Selecting.")) return;
    updateContent();
  }
  void UpdateContentAndAutoScroll() {
    if (warnSelecting(".UpdateContentAndAutoScroll(): Reject, Selecting.")) return;
    updateContentAndAutoScroll();
  }

  void MoveToHead() { command(PendingCommand::MOVE_TO_HEAD, -1); }
  void MoveToTail() { command(PendingCommand::MOVE_TO_TAIL, -1); }
  void MoveTo(int index) {
    // Checked at the call, even when the command is kept for later. Push and Pop are refused while
    // the animation runs and a reset drops the command, so the index still fits when it is used.
    checkIndex(index, "MoveTo", true);
    command(PendingCommand::MOVE_TO, index);
  }
  void ScrollToHead() { command(PendingCommand::SCROLL_TO_HEAD, -1); }
  void ScrollToTail() { command(PendingCommand::SCROLL_TO_TAIL, -1); }
  void ScrollTo(int index) {
    checkIndex(index, "ScrollTo", true);
    command(PendingCommand::SCROLL_TO, index);
  }

  // ISelectScrollControl
  void ToggleSelect(int itemIndex) override {
    if (selectedIndex >= 0 && selectedIndex == itemIndex) {
      unselectPiece(itemIndex);
      selectedIndex = -1;
      return;
    }
    if (selectedIndex >= 0) {
      if (isVisibleItem(selectedIndex)) {
        unselectPiece(selectedIndex);
      } else {
        // No piece is there to animate, so the record takes its closed height in one step.
        modifyItem(selectedIndex, m_unselectHeight);
      }
    }
    // Set before selectPiece, because a piece may begin its animation in that call and
    // procAnimation reads selectedIndex.
    selectedIndex = itemIndex;
    m_unselectHeight = selectPiece(itemIndex);
  }
  void BeginAnimation() override {
    // When one row closes while another opens, both pieces may call this; only a call for which
    // ON() returns true locks the input and starts the routine.
    if (!m_selecting.ON()) return;
    if (IOpalScrollView* sv = scrollView()) sv->LockInput();
    m_animCo = platform::StartRoutine(*this, co_animation());
  }
  void OnAnimation(int itemIndex, float height) override { modifyVisibleItem(itemIndex, height); }
  void FinishAnimation() override {
    if (!m_selecting.OFF()) return;
    stopRoutine();
    // One more layout, because the routine may not have run since the last heights were reported.
    procAnimation();
    runPending(m_pendingCmd);
    // Without this, the next animation would repeat the old command at its end.
    m_pendingCmd.Cmd = PendingCommand::UPDATE;
    if (IOpalScrollView* sv = scrollView()) sv->UnlockInput();
  }

 protected:
  // Starts opening the row but returns its height when closed, which ToggleSelect stores in
  // m_unselectHeight.
  virtual float selectPiece(int index) = 0;
  virtual void unselectPiece(int index) = 0;
  virtual float updatePiece(int index, const TDATA& data, bool selected) = 0;
  // Must give a height for rows without a piece too, since Reset and Push measure rows before they
  // are shown.
  virtual float simulateHeight(const TDATA& data, bool selected) = 0;
  // Ends the pieces' own animations without their reports.
  virtual void stopPieceAnimations() {}

  void beforInitialize() override {
    StackScrollControlBase::beforInitialize();
    m_pendingCmd = {PendingCommand::UPDATE, -1};
  }

  const TDATA& item(int index) const { return m_dataTable[index]; }

  CStackList<TDATA> m_dataTable;
  int selectedIndex = -1;

 private:
  bool warnSelecting(const char* log) {
    if (!m_selecting.IsON()) return false;
    _WARN(log);
    return true;
  }
  // During an animation only the newest command is kept: MoveToHead followed by ScrollTo(3) leaves
  // just the scroll to row 3.
  void command(PendingCommand cmd, int index) {
    if (m_selecting.IsON()) {
      m_pendingCmd = {cmd, index};
      return;
    }
    runNow(cmd, index);
  }
  void runNow(PendingCommand cmd, int index) {
    switch (cmd) {
      case PendingCommand::UPDATE: break;
      case PendingCommand::MOVE_TO_HEAD: return moveToHead();
      case PendingCommand::MOVE_TO_TAIL: return moveToTail();
      case PendingCommand::MOVE_TO: return moveToAlignOnTop(index);
      case PendingCommand::SCROLL_TO_HEAD: return scrollToHead();
      case PendingCommand::SCROLL_TO_TAIL: return scrollToTail();
      case PendingCommand::SCROLL_TO: return scrollToAlignOnTop(index);
    }
  }
  // The item at the viewport's top keeps its place while the records
  // below it take their final places.
  void pendingUpdate() {
    const int top = detectViewportTopIndex();
    if (top < 0) return updateContent();
    const double pin = getTopPin(top);
    updateContent();
    setTopPin(top, pin);
  }
  // A move replaces the location anyway and needs no pinned update first. A scroll starts from the
  // present place, so the records are settled and the top row is held before it begins.
  void runPending(const PendingCommandInfo_t& pending) {
    switch (pending.Cmd) {
      case PendingCommand::UPDATE: return pendingUpdate();
      case PendingCommand::MOVE_TO_HEAD:
      case PendingCommand::MOVE_TO_TAIL:
      case PendingCommand::MOVE_TO: return runNow(pending.Cmd, pending.ItemIndex);
      case PendingCommand::SCROLL_TO_HEAD:
      case PendingCommand::SCROLL_TO_TAIL:
      case PendingCommand::SCROLL_TO:
        pendingUpdate();
        return runNow(pending.Cmd, pending.ItemIndex);
    }
  }

  void procAnimation() {
    updateVisibleContent();
    IOpalScrollView* sv = scrollView();
    if (sv == nullptr) return;
    // With the view at the head and the last row opening, the growth would run out past the
    // viewport's end, so the view goes to the tail to keep that row in sight.
    if (sv->IsScrollable() && sv->OnHead() && selectedIndex >= 0 && selectedIndex == m_dataTable.LastIndex()) {
      sv->MoveTo(tailViewLocation());
    }
    // Read after the possible move. At location 120 with a viewport of 500, the range to fill is
    // 120 to 620.
    const double loc = currentViewLocation();
    adjustVisibleShowItems(loc, loc + viewportLength());
  }
  platform::Routine co_animation() {
    for (;;) {
      procAnimation();
      co_yield platform::WaitNextFrame{};
    }
  }
  void stopRoutine() {
    if (!m_animCo.IsNull()) platform::StopRoutine(m_animCo);
    m_animCo = {};
  }
  // A reset or clear ends a running selection: the list's routine stops,
  // the pieces stop animating and the view takes input again, so the list
  // never stays frozen.
  void endSelection() {
    // Read before Clear, since the input is unlocked only if a selection was running; otherwise
    // the lock is left as it is.
    const bool was = m_selecting.IsON();
    m_selecting.Clear();
    stopRoutine();
    // The pieces stop without calling FinishAnimation, so the slot is emptied and the input
    // unlocked here instead.
    stopPieceAnimations();
    m_pendingCmd = {PendingCommand::UPDATE, -1};
    if (was) {
      if (IOpalScrollView* sv = scrollView()) sv->UnlockInput();
    }
  }

  CRefBool m_selecting;
  platform::RoutineHandle m_animCo;
  // The open row's height when closed, used when it has to close while off screen and no piece can
  // be measured; -1 until Reset, Select or ToggleSelect sets it.
  float m_unselectHeight = -1.0f;
  PendingCommandInfo_t m_pendingCmd{PendingCommand::UPDATE, 0};
};

// Base of a row's piece. A derived row calls beginAnimation, then notifyAnimation for each new
// height, and finishAnimation at the end. CurrentHeight has to give the height of that moment,
// because the list takes it as the row's height.
template <class TDATA>
class SelectPieceCtrl : public platform::Component {
 public:
  int ItemIndex() const { return m_itemIndex; }
  void BindTo(ISelectScrollControl* scrollCtrl) { m_scrollCtrl = scrollCtrl; }
  void _SetData(int itemIndex, const TDATA& data, bool selected) {
    m_itemIndex = itemIndex;
    onSetData(data, selected);
  }
  void _Select() { onSelected(); }
  void _Unselect() { onUnselected(); }
  void Release() { onRelease(); }
  float SimulateHeight(const TDATA& data, bool selected) { return onSimulateHeight(data, selected); }
  bool IsAnimating() const { return m_isAnimating; }
  // Ends an animation without reporting it (the list was reset).
  void StopAnimating() {
    // Cleared first, so a finishAnimation called from onStopAnimation returns at once and tells
    // the list nothing; notifyAnimation would throw there.
    m_isAnimating = false;
    onStopAnimation();
  }

  virtual float SelectedHeight() const = 0;
  virtual float UnselectedHeight() const = 0;
  virtual float CurrentHeight() const = 0;

 protected:
  virtual void onSetData(const TDATA& data, bool selected) = 0;
  virtual float onSimulateHeight(const TDATA& data, bool selected) = 0;
  virtual void onSelected() = 0;
  virtual void onUnselected() = 0;
  virtual void onRelease() = 0;
  // The row stops its own animation routine here.
  virtual void onStopAnimation() {}

  platform::RectTransform* rectTransform() {
    if (m_rect.Get() == nullptr) m_rect = GetGameObject().template GetComponent<platform::RectTransform>();
    return m_rect.Get();
  }
  void toggleSelect() {
    if (ISelectScrollControl* ctrl = m_scrollCtrl.Get()) ctrl->ToggleSelect(m_itemIndex);
  }
  void beginAnimation() {
    // A repeated call must not reach the list, or its BeginAnimation would lack a matching
    // FinishAnimation.
    if (m_isAnimating) return;
    m_isAnimating = true;
    if (ISelectScrollControl* ctrl = m_scrollCtrl.Get()) ctrl->BeginAnimation();
  }
  void notifyAnimation() {
    if (!m_isAnimating) {
      OpalLog::Error("[Opal] " + platform::TypeName(typeid(*this)) + ".notifyAnimation(): Reject, invalid call.");
      throw OpalInvalidOperationError("invalid call.");
    }
    if (ISelectScrollControl* ctrl = m_scrollCtrl.Get()) ctrl->OnAnimation(m_itemIndex, CurrentHeight());
  }
  void finishAnimation() {
    if (!m_isAnimating) return;
    ISelectScrollControl* ctrl = m_scrollCtrl.Get();
    // The final height goes out before FinishAnimation, which does the last layout with it.
    if (ctrl != nullptr) ctrl->OnAnimation(m_itemIndex, CurrentHeight());
    m_isAnimating = false;
    if (ctrl != nullptr) ctrl->FinishAnimation();
  }

 private:
  platform::Ref<ISelectScrollControl> m_scrollCtrl;
  platform::Ref<platform::RectTransform> m_rect;
  int m_itemIndex = -1;
  bool m_isAnimating = false;
};

template <class TDATA>
class VerticalSelectStackScrollControl : public VerticalScrollLayer<SelectStackScrollControl<TDATA>> {};

// Implements the piece hooks with one prefab, keeping the shown pieces by row index in m_pieces. A
// row may have no piece, so the hooks test for null and measure by simulateHeight where a height
// is needed.
template <class TDATA>
class SimpleVerticalSelectStackScrollControl : public VerticalSelectStackScrollControl<TDATA> {
 public:
  using Piece = SelectPieceCtrl<TDATA>;

  // To be called before initialize, which hands both values to m_pieces.
  void SetPiecePrefab(Piece* prefab, int initCapacity = 5) {
    m_piecePrefab = prefab;
    m_pieceInitCapacity = initCapacity;
  }
  Piece* PieceAt(int index) { return m_pieces.At(index); }
  std::size_t ShownCount() const { return m_pieces.Shown(); }

  void customizePiece(Piece* piece) {
    piece->BindTo(this);
    setupPiece(piece);
  }

 protected:
  virtual void setupPiece(Piece* /*piece*/) {}

  void initialize() override {
    IOpalScrollView* sv = this->scrollView();
    platform::RectTransform* rect = sv != nullptr ? sv->ViewportRect() : nullptr;
    m_pieces.Init(*this, m_piecePrefab.Get(), m_pieceInitCapacity, rect != nullptr ? &rect->GetGameObject() : nullptr,
                  this->viewportLength());
  }
  void showPiece(int index, float position) override {
    // The selected flag is passed each time, so an open row scrolled away and back is set up as
    // open again.
    if (Piece* p = m_pieces.Show(index, position)) p->_SetData(index, this->item(index), index == this->selectedIndex);
  }
  void hidePiece(int index) override { m_pieces.Hide(index); }
  void transferPiece(int index, float position) override { m_pieces.Move(index, position); }
  float selectPiece(int index) override {
    Piece* p = m_pieces.At(index);
    if (p == nullptr) return simulateHeight(this->item(index), false);
    p->_Select();
    return p->UnselectedHeight();
  }
  void unselectPiece(int index) override {
    if (Piece* p = m_pieces.At(index)) p->_Unselect();
  }
  float updatePiece(int index, const TDATA& data, bool selected) override {
    Piece* p = m_pieces.At(index);
    if (p == nullptr) return simulateHeight(data, selected);
    p->_SetData(index, data, selected);
    return p->CurrentHeight();
  }
  float simulateHeight(const TDATA& data, bool selected) override {
    Piece* sim = m_pieces.Simulate();
    return sim != nullptr ? sim->SimulateHeight(data, selected) : 0.0f;
  }
  void stopPieceAnimations() override {
    // Covers the visible range including both ends; a negative head index fails the first test and
    // skips the loop.
    for (int i = this->m_headIndex; i >= 0 && i <= this->m_tailIndex; ++i) {
      if (Piece* p = m_pieces.At(i); p != nullptr && p->IsAnimating()) p->StopAnimating();
    }
  }

  platform::Ref<Piece> m_piecePrefab;
  std::int32_t m_pieceInitCapacity = 5;

 private:
  lists_detail::PieceSet<Piece, SimpleVerticalSelectStackScrollControl> m_pieces;
};

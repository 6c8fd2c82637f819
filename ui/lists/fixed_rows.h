/*
 * Gives each row on screen a piece object, moves it, and returns it to a pool when the row goes.
 * The list calls a public method of the piece, which stores what it needs and then runs a virtual
 * hook; the smooth piece replaces most hooks with routines. Pieces on screen are found by item,
 * not by row number, so they survive a change of order. Pieces on their way out leave that map at
 * once and wait in a second list until releasePieces(). All sit under the viewport, not the
 * scrolled content, so a scroll has to place them again.
 */
#pragma once
// The rows of the fixed-height list and the list a screen places. A plain
// piece places and hides its row at once; the smooth piece animates every
// change of a transaction and reports each animation to its list. The
// simple list takes its pieces from a pool made from one template and maps
// each shown item to its piece.
#include <optional>

#include "framework/app/resources/opal_object_pool.h"
#include "ui/lists/fixed_scroll_control.h"

template <class TDATA>
class FixedSizePieceCtrl : public platform::Component {
 public:
  void BindTo(IFixedScrollControl* scrollCtrl) { m_scrollCtrl = scrollCtrl; }
  // The item shown; none while the piece is free.
  const std::optional<TDATA>& Data() const { return m_data; }
  int ItemIndex() const { return m_itemIndex; }

  void Show(int itemIndex, const TDATA& data, float targetPos) {
    take(itemIndex, data);
    onShow(targetPos);
  }
  void Appear(int itemIndex, const TDATA& data, float targetPos, int order) {
    take(itemIndex, data);
    onAppear(targetPos, order);
  }
  void Enter(int itemIndex, const TDATA& data, float targetPos, float amount) {
    take(itemIndex, data);
    onEnter(targetPos, amount);
  }
  // The item stays the same and only its row changes, so onUpdateData() runs and not
  // onSetupData(). The index is set first so that the hook reads the new one.
  void Transfer(int itemIndex, float targetPos) {
    m_itemIndex = itemIndex;
    onUpdateData();
    onTransfer(targetPos);
  }
  void UpdataData() { onUpdateData(); }
  void Vanish() { onVanish(); }
  void Exit(float amount) { onExit(amount); }
  void Release() {
    // Runs while the item and the index are still set, so an override can use them.
    onRelease();
    m_data.reset();
    m_itemIndex = -1;
  }

 protected:
  virtual void onSetupData() = 0;
  virtual void onUpdateData() = 0;
  virtual void onShow(float targetPos) { place(0.0f, targetPos); }
  virtual void onAppear(float targetPos, int /*order*/) { place(0.0f, targetPos); }
  // Hides the piece but does not release it; that stays with the list. The plain hooks report
  // nothing, so a transaction made of plain pieces ends within the call that began it.
  virtual void onVanish() { GetGameObject().SetActive(false); }
  virtual void onTransfer(float targetPos) { place(0.0f, targetPos); }
  virtual void onEnter(float targetPos, float /*amount*/) { place(0.0f, targetPos); }
  virtual void onExit(float /*amount*/) { GetGameObject().SetActive(false); }
  virtual void onRelease() {}

  void place(float x, float y) { lists_detail::PlaceLocal(GetGameObject(), x, y); }
  glm::vec2 local() const { return lists_detail::LocalOf(GetGameObject()); }
  IFixedScrollControl* scrollCtrl() const { return m_scrollCtrl.Get(); }

 private:
  void take(int itemIndex, const TDATA& data) {
    m_itemIndex = itemIndex;
    m_data = data;
    onSetupData();
  }

  platform::Ref<IFixedScrollControl> m_scrollCtrl;
  std::optional<TDATA> m_data;
  int m_itemIndex = -1;
};

// Each hook that changes a row during a transaction becomes one routine. onShow() keeps the plain
// placement, because a row uncovered by scrolling has to be in place at once.
template <class TDATA>
class SmoothFixedSizePieceCtrl : public FixedSizePieceCtrl<TDATA> {
 public:
  void SetDurations(float appear, float move, float vanish, float appearDelay) {
    m_appearDuration = appear;
    m_moveDuration = move;
    m_vanishDuration = vanish;
    m_appearDelay = appearDelay;
  }
  bool IsAnimating() const { return !m_animCo.IsNull() && !m_animCo.IsDone(); }

 protected:
  void onAppear(float targetPos, int order) override { start(co_appear(targetPos, order)); }
  void onVanish() override { start(co_vanish()); }
  void onTransfer(float targetPos) override { start(co_transfer(targetPos)); }
  void onEnter(float targetPos, float amount) override { start(co_enter(targetPos, amount)); }
  void onExit(float amount) override { start(co_exit(amount)); }
  // start() calls this as well as Release(), so an override also runs before each new animation.
  // It must still call this one, or the old routine goes on placing the piece.
  void onRelease() override {
    if (!m_animCo.IsNull()) platform::StopRoutine(m_animCo);
    m_animCo = {};
  }

  float m_appearDuration = 0.8f;
  float m_moveDuration = 0.4f;
  float m_vanishDuration = 0.2f;
  float m_appearDelay = 0.01f;

 public:
  FIELDS(m_appearDuration, m_moveDuration, m_vanishDuration, m_appearDelay)

 private:
  enum class Axis { X, Y };

  void start(platform::Routine routine) {
    onRelease();
    m_animCo = platform::StartRoutine(*this, std::move(routine));
  }
  static float now() { return static_cast<float>(platform::Time::UnscaledTime()); }
  void begin() {
    if (IFixedScrollControl* ctrl = this->scrollCtrl()) ctrl->NotifyBeingMove();
  }
  void finish() {
    // Cleared before the report: the report may end the transaction and release this very piece,
    // and onRelease() would then try to stop the routine that is still running.
    m_animCo = {};
    if (IFixedScrollControl* ctrl = this->scrollCtrl()) ctrl->NotifyFinishMove();
  }
  float viewportWidth() const {
    IFixedScrollControl* ctrl = this->scrollCtrl();
    return ctrl != nullptr ? ctrl->ViewportWidth() : 0.0f;
  }

  // Eases from `from` by `amount` along one axis, the other held at
  // `other`; the first placement (alpha 0) is in the start frame.
  platform::Routine slide(Axis axis, float from, float amount, float duration, float other) {
    const float startTime = now();
    for (;;) {
      const double t = std::clamp(static_cast<double>(now() - startTime) / duration, 0.0, 1.0);
      // From 400 by -400, half of the duration gives an eased 0.875, so the piece is already at
      // 50.
      const double alpha = platform::scroll_math::EaseOutCubic(t);
      // Leaves without placing the end value, so a caller that needs the exact end places it
      // afterwards.
      if (platform::scroll_math::NearlyEqual(alpha, 1.0)) break;
      const auto at = static_cast<float>(from + amount * alpha);
      if (axis == Axis::X) {
        this->place(at, other);
      } else {
        this->place(other, at);
      }
      co_yield platform::WaitNextFrame{};
    }
  }

  platform::Routine co_appear(float targetPos, int order) {
    const float width = viewportWidth();
    // Put just outside the right edge before the wait, so the row does not show at its target
    // during the delay. With a step of 0.01 the row of order 3 waits 0.03 seconds.
    this->place(width, targetPos);
    // Reported before the wait, so the transaction stays open for rows that have not started to
    // slide.
    begin();
    co_yield platform::WaitForSeconds{m_appearDelay * static_cast<float>(order)};
    co_yield slide(Axis::X, width, -width, m_appearDuration, targetPos);
    this->place(0.0f, targetPos);
    finish();
  }
  platform::Routine co_vanish() {
    const glm::vec2 p = this->local();
    begin();
    co_yield slide(Axis::X, p.x, viewportWidth(), m_vanishDuration, p.y);
    // Hidden before the report: the report may end the transaction, which
    // hands the piece back to the pool.
    this->GetGameObject().SetActive(false);
    finish();
  }
  platform::Routine co_transfer(float targetPos) {
    const float from = this->local().y;
    // A piece already in place still runs the routine and reports start and end, but with a tiny
    // duration, which also keeps the division in slide() away from zero.
    const float duration = platform::scroll_math::NearlyEqual(targetPos, from) ? 0.001f : m_moveDuration;
    begin();
    co_yield slide(Axis::Y, from, targetPos - from, duration, 0.0f);
    this->place(0.0f, targetPos);
    finish();
  }
  platform::Routine co_enter(float tragetPos, float amount) {
    // y grows upward, so a positive amount starts below the target: target -300 with amount 100
    // starts at -400.
    const float from = tragetPos - amount;
    this->place(0.0f, from);
    begin();
    co_yield slide(Axis::Y, from, amount, m_moveDuration, 0.0f);
    this->place(0.0f, tragetPos);
    finish();
  }
  // Unlike co_vanish() it leaves the piece active at its end position; the list takes it back when
  // the transaction ends.
  platform::Routine co_exit(float amount) {
    const float from = this->local().y;
    begin();
    co_yield slide(Axis::Y, from, amount, m_moveDuration, 0.0f);
    this->place(0.0f, from + amount);
    finish();
  }

  platform::RoutineHandle m_animCo;
};

template <class TDATA>
class SimpleVerticalFixedScrollControl : public VerticalFixedScrollControl<TDATA> {
 public:
  using Piece = FixedSizePieceCtrl<TDATA>;

  class CPiecePool : public CCustomObjectPool<Piece> {
   public:
    void SetScrollControl(SimpleVerticalFixedScrollControl* ctrl) { m_ctrl = ctrl; }

   protected:
    void customize(Piece* comp) override {
      SimpleVerticalFixedScrollControl* ctrl = m_ctrl.Get();
      if (ctrl == nullptr) return;
      // Bound before setupPiece(), so that hook gets a piece that already knows its list.
      comp->BindTo(ctrl);
      ctrl->setupPiece(comp);
    }

   private:
    platform::Ref<SimpleVerticalFixedScrollControl> m_ctrl;
  };

  // Handed to the pool in initialize() only, so it has to be set before the list is initialised.
  void SetPiecePrefab(Piece* prefab) { m_piecePrefab = prefab; }
  std::size_t PooledCount() const { return m_piecePool.Count(); }
  std::size_t ShownCount() const { return m_pieceMap.Size(); }
  std::size_t LeavingCount() const { return m_releasePieces.size(); }
  // The piece showing `data`, none when it is not on screen.
  Piece* PieceOf(const TDATA& data) {
    const auto* ref = m_pieceMap.Find(data);
    return ref != nullptr ? ref->Get() : nullptr;
  }

 protected:
  virtual void setupPiece(Piece* /*piece*/) {}

  void initialize() override {
    platform::GameObject* owner = viewport();
    m_piecePool.SetOwner(owner);
    m_piecePool.SetScrollControl(this);
    if (Piece* prefab = m_piecePrefab.Get()) m_piecePool.SetPrefab(prefab);
    m_pieceMap.Reserve(16);
    m_releasePieces.reserve(16);
  }

  void showPiece(int index, float position) override {
    if (Piece* p = take(index)) p->Show(index, this->item(index), position);
  }
  void appearPiece(int index, float targetPos, int order) override {
    if (Piece* p = take(index)) p->Appear(index, this->item(index), targetPos, order);
  }
  void enterPiece(int index, float targetPos, float delta) override {
    if (Piece* p = take(index)) p->Enter(index, this->item(index), targetPos, delta);
  }
  void hidePiece(int index) override {
    // The piece is looked up through the bound list, so a row past its end has no key to search
    // with and is skipped.
    if (index < 0 || index > this->LastIndex()) return;
    const TDATA& key = this->item(index);
    Piece* p = mapped(key);
    if (p == nullptr) return;
    p->Release();
    m_piecePool.Release(p);
    m_pieceMap.Erase(key);
  }
  void movePiece(int index, float position) override {
    // Placed directly and not through a hook of the piece, so a scroll never starts an animation.
    if (Piece* p = mappedAt(index)) lists_detail::PlaceLocal(p->GetGameObject(), 0.0f, position);
  }
  void updatePiece(int index, float position) override {
    if (Piece* p = mappedAt(index)) {
      lists_detail::PlaceLocal(p->GetGameObject(), 0.0f, position);
      p->UpdataData();
    }
  }
  void transferPiece(int index, float targetPos) override {
    if (Piece* p = mappedAt(index)) p->Transfer(index, targetPos);
  }
  // Takes the item and not a row, because the item no longer has a row in the bound list. It is
  // put on the release list before Vanish(), so a release caused by the piece's own report finds
  // it there.
  void vanishPiece(const TDATA& data) override {
    Piece* p = mapped(data);
    if (p == nullptr) return;
    m_releasePieces.emplace_back(p);
    m_pieceMap.Erase(data);
    p->Vanish();
  }
  void exitPiece(const TDATA& data, float delta) override {
    Piece* p = mapped(data);
    if (p == nullptr) return;
    m_releasePieces.emplace_back(p);
    m_pieceMap.Erase(data);
    p->Exit(delta);
  }
  // Walks the map and never asks for a row, so it also works after the list has been unbound.
  // Pieces already leaving are not in the map and stay for releasePieces().
  void hideAllPieces() override {
    for (auto& e : m_pieceMap.Entries()) {
      if (Piece* p = e.second.Get()) {
        p->Release();
        m_piecePool.Release(p);
      }
    }
    m_pieceMap.Clear();
  }
  void releasePieces() override {
    while (!m_releasePieces.empty()) {
      Piece* p = m_releasePieces.back().Get();
      // Taken off the list before Release(), so a piece is handed back once even if the release
      // leads here again.
      m_releasePieces.pop_back();
      if (p == nullptr) continue;
      p->Release();
      m_piecePool.Release(p);
    }
  }

  platform::Ref<Piece> m_piecePrefab;

 private:
  platform::GameObject* viewport() const {
    IOpalScrollView* sv = this->scrollView();
    platform::RectTransform* rect = sv != nullptr ? sv->ViewportRect() : nullptr;
    return rect != nullptr ? &rect->GetGameObject() : nullptr;
  }
  Piece* mapped(const TDATA& data) {
    auto* ref = m_pieceMap.Find(data);
    return ref != nullptr ? ref->Get() : nullptr;
  }
  Piece* mappedAt(int index) {
    if (index < 0 || index > this->LastIndex()) return nullptr;
    return mapped(this->item(index));
  }
  Piece* take(int index) {
    Piece* p = m_piecePool.Assign();
    platform::GameObject* owner = viewport();
    if (p == nullptr || owner == nullptr) return nullptr;
    lists_detail::ShowUnder(p->GetGameObject(), *owner);
    m_pieceMap.Put(this->item(index), platform::Ref<Piece>(p));
    return p;
  }

  CPiecePool m_piecePool;
  // Keyed by item, so the items of one list must differ from each other; equal ones cannot each
  // have their own piece.
  lists_detail::FlatMap<TDATA, platform::Ref<Piece>> m_pieceMap;
  std::vector<platform::Ref<Piece>> m_releasePieces;
};

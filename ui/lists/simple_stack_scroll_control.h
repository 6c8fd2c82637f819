#pragma once
// The layers that make a stack list a component a screen places: the
// vertical layer binds the framework's scroll view, the simple layer takes
// its pieces from a pool made from one template, keeps the pieces on screen
// by item index and measures items off screen with one kept piece.
#include "framework/app/resources/opal_object_pool.h"
#include "ui/lists/stack_scroll_control.h"

// Binds the vertical scroll view and reads its viewport's height.
template <class TBase>
class VerticalScrollLayer : public TBase {
 public:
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

template <class TDATA>
class VerticalStackScrollControl : public VerticalScrollLayer<StackScrollControl<TDATA>> {};

namespace lists_detail {

// The measuring piece sits this far below the viewport's bottom edge:
// laid out like a row, never seen.
constexpr float kSimulateDepth = 4096.0f;

// The pool, the pieces on screen by index and the measuring piece.
template <class TPiece, class TCtrl>
class PieceSet {
 public:
  class CPiecePool : public CCustomObjectPool<TPiece> {
   public:
    void SetScrollControl(TCtrl* ctrl) { m_ctrl = ctrl; }
    void SetInitCapacity(int n) { this->m_initCapacity = n; }

   protected:
    void customize(TPiece* comp) override {
      if (TCtrl* ctrl = m_ctrl.Get()) ctrl->customizePiece(comp);
    }

   private:
    platform::Ref<TCtrl> m_ctrl;
  };

  // Fills the pool and takes the measuring piece out of it.
  void Init(TCtrl& ctrl, TPiece* prefab, int initCapacity, platform::GameObject* viewport, float viewportLength) {
    m_viewport = viewport;
    m_pool.SetOwner(viewport);
    m_pool.SetScrollControl(&ctrl);
    m_pool.SetInitCapacity(initCapacity);
    if (prefab != nullptr) m_pool.SetPrefab(prefab);
    m_table.Reserve(32);
    m_pool.Init();
    TPiece* sim = m_pool.Assign();
    if (sim == nullptr || viewport == nullptr) return;
    sim->GetGameObject().SetName("_SimulatePiece");
    if (sim->GetGameObject().Parent() != viewport) platform::World::Current()->SetParent(sim->GetGameObject(), viewport, false);
    PlaceLocal(sim->GetGameObject(), 0.0f, -(viewportLength + kSimulateDepth));
    platform::World::Current()->SetActive(sim->GetGameObject(), true);
    m_simulate = sim;
  }

  TPiece* Show(int index, float position) {
    TPiece* p = m_pool.Assign();
    platform::GameObject* viewport = m_viewport.Get();
    if (p == nullptr || viewport == nullptr) return nullptr;
    PlaceLocal(p->GetGameObject(), 0.0f, position);
    ShowUnder(p->GetGameObject(), *viewport);
    m_table.Put(index, platform::Ref<TPiece>(p));
    return p;
  }
  // A stale index without a piece is skipped.
  void Hide(int index) {
    TPiece* p = At(index);
    if (p == nullptr) return;
    p->Release();
    m_pool.Release(p);
    m_table.Erase(index);
  }
  void Move(int index, float position) {
    if (TPiece* p = At(index)) PlaceLocal(p->GetGameObject(), 0.0f, position);
  }
  TPiece* At(int index) {
    auto* ref = m_table.Find(index);
    return ref != nullptr ? ref->Get() : nullptr;
  }
  TPiece* Simulate() const { return m_simulate.Get(); }
  std::size_t Pooled() const { return m_pool.Count(); }
  std::size_t Shown() const { return m_table.Size(); }

 private:
  CPiecePool m_pool;
  FlatMap<int, platform::Ref<TPiece>> m_table;
  platform::Ref<TPiece> m_simulate;
  platform::Ref<platform::GameObject> m_viewport;
};

}  // namespace lists_detail

namespace lists_detail {

// The pooled row pieces of a simple list, whichever stack it rides on: the
// single stack list and the double-ended one place their rows the same way.
template <class TDATA, class TBase>
class PooledStackPieces : public TBase {
 public:
  using Piece = ExtensionPieceCtrl<TDATA>;

  void SetPiecePrefab(Piece* prefab, int initCapacity = 5) {
    m_piecePrefab = prefab;
    m_pieceInitCapacity = initCapacity;
  }
  Piece* PieceAt(int index) { return m_pieces.At(index); }
  Piece* SimulatePiece() const { return m_pieces.Simulate(); }
  std::size_t PooledCount() const { return m_pieces.Pooled(); }
  std::size_t ShownCount() const { return m_pieces.Shown(); }

  // The pool's hook for every new piece.
  void customizePiece(Piece* piece) { setupPiece(piece); }

 protected:
  virtual void setupPiece(Piece* /*piece*/) {}

  void initialize() override {
    IOpalScrollView* sv = this->scrollView();
    platform::RectTransform* rect = sv != nullptr ? sv->ViewportRect() : nullptr;
    m_pieces.Init(*this, m_piecePrefab.Get(), m_pieceInitCapacity, rect != nullptr ? &rect->GetGameObject() : nullptr,
                  this->viewportLength());
  }
  void showPiece(int index, float position) override {
    if (Piece* p = m_pieces.Show(index, position)) p->_SetData(index, this->item(index));
  }
  void hidePiece(int index) override { m_pieces.Hide(index); }
  void transferPiece(int index, float position) override { m_pieces.Move(index, position); }
  float updatePiece(int index, const TDATA& data) override {
    Piece* p = m_pieces.At(index);
    if (p == nullptr) return simulateHeight(data);
    p->_SetData(index, data);
    return p->Height();
  }
  float simulateHeight(const TDATA& data) override {
    Piece* sim = m_pieces.Simulate();
    return sim != nullptr ? sim->SimulateHeight(data) : 0.0f;
  }

  platform::Ref<Piece> m_piecePrefab;
  std::int32_t m_pieceInitCapacity = 5;

 private:
  PieceSet<Piece, PooledStackPieces> m_pieces;
};

}  // namespace lists_detail

template <class TDATA>
class SimpleVerticalStackScrollControl
    : public lists_detail::PooledStackPieces<TDATA, VerticalStackScrollControl<TDATA>> {};

// Scroll lists under load: fling, jump plus detection, and a page of older
// chat messages in front.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "allocation_counter.h"
#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_registry.h"
#include "platform/core/log.h"
#include "platform/object/component_registry.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "ui/lists/fixed_rows.h"
#include "ui/lists/pomelo_stack_scroll_control.h"

namespace {

struct Row {
  int id = 0;
  bool operator==(const Row&) const = default;
};

// Showing a row costs one int copy, which leaves the list's own work as the bulk of what is
// measured.
class BenchRow : public FixedSizePieceCtrl<Row> {
 protected:
  void onSetupData() override { m_shown = Data()->id; }
  void onUpdateData() override { m_shown = Data()->id; }

 private:
  int m_shown = 0;
};

class BenchFixedList : public SimpleVerticalFixedScrollControl<Row> {};

// The item is its own height: an item of 64 makes a piece 64 high.
class HeightPiece : public ExtensionPieceCtrl<int> {
 public:
  float Height() const override { return static_cast<float>(m_height); }

 protected:
  void onSetData(const int& data) override { m_height = data; }
  // Must agree with what Height() returns after onSetData, or the places worked out from measured
  // heights would not fit the shown pieces.
  float onSimulateHeight(const int& data) override { return static_cast<float>(data); }
  void onRelease() override {}

 private:
  int m_height = 0;
};

class BenchStackList : public SimpleVerticalStackScrollControl<int> {};

// A chat list that hands the scroll control's show, hide and move calls to a piece set, and can
// take older messages in front without losing the reader's place.
class BenchChat : public VerticalPomeloStackScrollControl<int> {
 public:
  void SetPrefab(HeightPiece* prefab) { m_prefab = prefab; }
  void customizePiece(ExtensionPieceCtrl<int>*) {}
  void InsertOlder(const std::vector<int>& page) {
    // The bottom item's index is read before anything changes, as it is what the view is lined up
    // with again at the end.
    const int b = detectViewportBottomIndex();
    // Pieces are shown by index, and inserting in front shifts the index of each item already
    // there, so the shown ones are put away first.
    HideAllVisible();
    // Going backwards while inserting at 0 keeps the page's order: for a, b, c the inserts are c,
    // b, a, and the list then starts a, b, c.
    for (auto it = page.rbegin(); it != page.rend(); ++it) Insert(*it, 0);
    recalculateItem();
    // The old bottom item now sits one page further on: index 9999 with a page of 50 becomes
    // 10049. A negative index means no bottom item was found, and the view is not moved.
    if (b >= 0) moveToAlignOnBottom(b + static_cast<int>(page.size()));
    RefreshContent();
  }

 protected:
  void initialize() override {
    // Reads the prefab and the scroll view, so both must be set before this runs; the benchmark
    // sets them while the list is still inactive.
    m_pieces.Init(*this, m_prefab.Get(), 8, &scrollView()->ViewportRect()->GetGameObject(), viewportLength());
  }
  void showPiece(int index, float position) override {
    // Show can give no piece, and then there is nothing to fill.
    if (auto* p = m_pieces.Show(index, position)) p->_SetData(index, item(index));
  }
  void hidePiece(int index) override { m_pieces.Hide(index); }
  void transferPiece(int index, float position) override { m_pieces.Move(index, position); }
  // The height comes from the data and not from a shown piece, so items outside the view can be
  // measured too.
  float updatePiece(int, const int& data) override { return simulateHeight(data); }
  float simulateHeight(const int& data) override { return m_pieces.Simulate()->SimulateHeight(data); }

 private:
  platform::Ref<HeightPiece> m_prefab;
  lists_detail::PieceSet<ExtensionPieceCtrl<int>, BenchChat> m_pieces;
};

// A framework runtime with a 400 x 500 viewport under a canvas.
class ListRun {
 public:
  ListRun() {
    platform::Log::SetConsoleEnabled(false);
    RegisterFrameworkTypes();
    // The benchmark's own piece types are registered before the runtime is made and before
    // Template adds them to an object.
    platform::ComponentRegistry::Register<BenchRow>();
    platform::ComponentRegistry::Register<HeightPiece>();
    m_runtime = std::make_unique<platform::Runtime>();
    OpalApp::__runtimeInitialize();
    OpalAppHelper::__runtimeInitialize();
    platform::World& w = m_runtime->GetWorld();
    platform::GameObject& canvas = w.CreateObject("Canvas");
    w.AddComponent<platform::RectTransform>(canvas);
    w.AddComponent<platform::Canvas>(canvas);
    w.AddComponent<platform::GraphicRaycaster>(canvas);
    w.AddComponent<platform::EventSystem>(canvas);
    platform::GameObject& viewObject = w.CreateObject("ScrollView", &canvas);
    auto& rect = w.AddComponent<platform::RectTransform>(viewObject);
    // With anchors and pivot at the corner, the view covers x 100 to 500 and y 100 to 600 on the
    // canvas, so the points that Fling touches fall inside it.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({100, 100});
    rect.SetSizeDelta({400, 500});
    w.AddComponent<platform::Image>(viewObject);
    platform::GameObject& viewportObject = w.CreateObject("Viewport", &viewObject);
    auto& viewport = w.AddComponent<platform::RectTransform>(viewportObject);
    // Anchors at opposite corners with no size difference stretch the viewport over the whole
    // view, 400 x 500.
    viewport.SetAnchorMin({0, 0});
    viewport.SetAnchorMax({1, 1});
    viewport.SetSizeDelta({0, 0});
    viewport.SetPivot({0, 1});
    view = &w.AddComponent<OpalVerticalScrollView>(viewObject);
    view->SetViewportRect(&viewport);
  }

  template <class TPiece>
  TPiece& Template() {
    // The template stays inactive: it serves as the prefab for pieces and is not a row itself.
    platform::GameObject& o = m_runtime->GetWorld().CreateInactiveObject("Template");
    m_runtime->GetWorld().AddComponent<platform::RectTransform>(o);
    return m_runtime->GetWorld().AddComponent<TPiece>(o);
  }
  template <class TList>
  TList& List() {
    // Made inactive so the caller can set the scroll view, sizes and prefab first; Activate then
    // starts the list.
    platform::GameObject& o = m_runtime->GetWorld().CreateInactiveObject("List");
    return m_runtime->GetWorld().AddComponent<TList>(o);
  }
  void Activate(platform::Component& c) { m_runtime->GetWorld().SetActive(c.GetGameObject(), true); }
  void Step() { m_runtime->Step(); }

  // A quick upward swipe over the viewport: the view coasts after it.
  void Fling() {
    // The finger goes from y 150 to 325 over three frames, by 15, 80 and 80, and lifts where it
    // last was, so the release adds no movement of its own.
    platform::UiEvents::PointerDown(1, {300, 150});
    platform::UiEvents::PointerMove(1, {300, 165});
    Step();
    platform::UiEvents::PointerMove(1, {300, 245});
    Step();
    platform::UiEvents::PointerMove(1, {300, 325});
    Step();
    platform::UiEvents::PointerUp(1, {300, 325});
  }

  OpalVerticalScrollView* view = nullptr;

 private:
  // Owns the world, so the view and what Template and List return must not be used after this
  // object is gone.
  std::unique_ptr<platform::Runtime> m_runtime;
};

// An iteration either starts a fling or runs one coasting frame; allocations are counted around
// the coasting frames alone.
void BM_FixedListFling(benchmark::State& state) {
  ListRun run;
  auto& row = run.Template<BenchRow>();
  auto& list = run.List<BenchFixedList>();
  list.SetScrollView(run.view);
  list.SetFixedSize(100);
  list.SetItemSpacing(10);
  list.SetPiecePrefab(&row);
  run.Activate(list);
  auto rows = std::make_shared<std::vector<Row>>();
  for (int i = 0; i < state.range(0); ++i) rows->push_back({i});
  list.BindTo(rows);
  list.ResetContent(0);
  // Warm: every piece and scratch list the fling needs is made.
  for (int i = 0; i < 3; ++i) {
    // Three rounds of 3 swipe frames and 30 coasting frames, 99 in all, before counting starts.
    run.Fling();
    for (int f = 0; f < 30; ++f) run.Step();
  }
  std::uint64_t frames = 0;
  std::uint64_t allocations = 0;
  int sinceFling = 0;
  for (auto _ : state) {
    // Zero is the first iteration; after that a new fling starts once the view has slowed below
    // 200.
    if (sinceFling == 0 || run.view->Velocity() < 200.0f) {
      // A row takes 100 plus 10 spacing, so 20,000 is about 180 rows. That close to the tail the
      // view goes back to the start, to leave the next fling room to coast.
      if (run.view->ContentLocation() > run.view->TailViewLocation() - 20000) run.view->MoveTo(0);
      run.Fling();
      sinceFling = 1;
      continue;
    }
    const std::uint64_t before = bench::AllocationCount();
    run.Step();
    allocations += bench::AllocationCount() - before;
    ++frames;
    ++sinceFling;
  }
  // With a single iteration there is just the fling and no counted frame, so the division is
  // guarded.
  state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0.0;
  state.counters["shown_rows"] = static_cast<double>(list.ShownCount());
}
BENCHMARK(BM_FixedListFling)->Arg(1'000)->Arg(100'000);

void BM_StackListMoveToAndDetect(benchmark::State& state) {
  ListRun run;
  auto& piece = run.Template<HeightPiece>();
  auto& list = run.List<BenchStackList>();
  list.SetScrollView(run.view);
  list.SetItemSpacing(4);
  list.SetPiecePrefab(&piece, 16);
  run.Activate(list);
  const auto n = static_cast<int>(state.range(0));
  std::vector<int> heights;
  // Heights run from 40 to 159 in a mixed order: 40, 77, 114, 151, 68 and so on, so an item's
  // place can't be had by multiplying its index.
  for (int i = 0; i < n; ++i) heights.push_back(40 + (i * 37) % 120);
  list.Reset(std::move(heights));
  list.RefreshContent();
  std::uint32_t seed = 12345;
  for (auto _ : state) {
    // The unsigned product wraps, which gives the same run of jumps each time; the remainder by n
    // keeps the target within 0 to n - 1.
    seed = seed * 1664525u + 1013904223u;
    list.MoveTo(static_cast<int>(seed % static_cast<std::uint32_t>(n)));
    benchmark::DoNotOptimize(list.HeadIndex());
  }
  state.SetComplexityN(n);
}
// The two sizes are fitted to a logarithmic curve, so a search that walks the items would show up
// as a poor fit.
BENCHMARK(BM_StackListMoveToAndDetect)->Arg(1'000)->Arg(100'000)->Complexity(benchmark::oLogN);

void BM_ChatInsertPageOf50(benchmark::State& state) {
  ListRun run;
  auto& piece = run.Template<HeightPiece>();
  auto& chat = run.List<BenchChat>();
  chat.SetScrollView(run.view);
  chat.SetPrefab(&piece);
  run.Activate(chat);
  std::vector<int> messages;
  for (int i = 0; i < 10'000; ++i) messages.push_back(40 + (i * 29) % 90);
  const std::vector<int> page(50, 64);
  for (auto _ : state) {
    // Each round goes back to 10,000 messages at the tail with the clock stopped. Without this the
    // list would grow by 50 a round and later rounds would measure a longer chat.
    state.PauseTiming();
    chat.Reset(messages);
    chat.MoveToTail();
    state.ResumeTiming();
    chat.InsertOlder(page);
  }
}
BENCHMARK(BM_ChatInsertPageOf50)->Unit(benchmark::kMicrosecond);

}  // namespace

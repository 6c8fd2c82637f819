// The ready popup's opening and the stage list's pages and scrolling.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "framework/foundation/localization/localization_types.h"
#include "match/screens/ready/basic_match_ready_popup.h"
#include "match/screens/ready/result_ready_listeners.h"
#include "match/screens/stage_list/match_list_popup.h"
#include "platform/core/log.h"
#include "tests/match/screens/result_kit.h"
#include "ui/common/common_ui_types.h"

namespace {

// Stands in for the screens' real listener: it reports no custom close and ignores the other
// calls, so a press or an opening starts no further work, such as loading a match, while frames
// are being timed.
struct QuietListener final : IBasicMatchReadyListener {
  bool IsCustomClose() const override { return false; }
  void OnEnable() override {}
  void OnOpened() override {}
  void OpenInventory() override {}
  void OnClickedClose() override {}
  void LoadMatch(const CMatchStageDataPtr&, MatchAssistant) override {}
};

// Builds the stage both benches run on, with the player's progress set to matchStage. The type
// registrations come before the stage is made and opened. Returns null when the stage does not
// open, so callers must test the result before using it.
std::unique_ptr<result_kit::CResultStage> OpenStage(int matchStage) {
  // The console stays silent unless BENCH_LOG is set; its value does not matter, only its
  // presence.
  platform::Log::SetConsoleEnabled(std::getenv("BENCH_LOG") != nullptr);
  RegisterLocalizationTypes();
  RegisterCommonUiTypes();
  auto s = std::make_unique<result_kit::CResultStage>(modes_kit::RegularStage(20, {modes_kit::GoalOf(3, 1, {0})}));
  if (!s->Open()) return nullptr;
  PomeloGame::MyUserInfo().MatchStage = matchStage;
  PomeloGame::MyUserInfo().CurrentMatchStage = 0;
  PomeloGame::__SetUserBasicMatchInfo(
      CUserBasicMatchInfo(CPersistentBasicMatchData{}, modes_kit::RegularStage(20, {modes_kit::GoalOf(3, 1, {0})})), 300);
  return s;
}

// Finds a live T under the world's roots. With several, the last one visited wins. It returns null
// while the popup manager is in transit, even if the component already exists, so a non-null
// result means the popup has come to rest.
template <class T>
T* Shown(result_kit::CResultStage& s) {
  T* shown = nullptr;
  s.World().ForEachRoot([&](platform::GameObject& root) {
    // A destroyed component leaves the earlier find in place instead of clearing it.
    for (T* c : root.GetComponentsInChildren<T>(false)) shown = c->IsDestroyed() ? shown : c;
  });
  return shown != nullptr && !PomeloPopupUIManager::Inst()->IsTransiting() ? shown : nullptr;
}

// From the spawn request to a popup at rest and interactable.
void BM_ReadyPopupOpenToInteractive(benchmark::State& state) {
  std::unique_ptr<result_kit::CResultStage> s = OpenStage(30);
  if (!s) {
    state.SkipWithError("the stage did not open");
    return;
  }
  for (auto _ : state) {
    result_ready::OpenReadyPopup([](PomeloPopupUIOpalComponent&) { return std::make_shared<QuietListener>(); }, false);
    BasicMatchReadyPopup_UICtrl* popup = nullptr;
    int frames = 0;
    // The test runs before each step, so frames ends as the number of steps taken until the popup
    // was at rest: one found on the test after twelve steps gives 12. The limit of 600 keeps a
    // popup that never settles from hanging the bench.
    for (; frames < 600 && (popup = Shown<BasicMatchReadyPopup_UICtrl>(*s)) == nullptr; ++frames) s->Step(1);
    if (popup == nullptr) {
      state.SkipWithError("the popup never opened");
      return;
    }
    // Overwritten in each iteration, so the report shows the last opening's frame count, not an
    // average.
    state.counters["frames"] = frames;
    // Closing is kept off the clock but must still finish here: a popup left alive could satisfy
    // Shown in the next iteration before the new one has opened.
    state.PauseTiming();
    popup->CloseBtn->OnClick().Invoke();
    for (int i = 0; i < 120 && (PomeloPopupUIManager::Inst()->Count() > 0 || PomeloPopupUIManager::Inst()->IsTransiting());
         ++i) {
      s->Step(1);
    }
    s->Step(2);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReadyPopupOpenToInteractive)->Unit(benchmark::kMillisecond);

// Three pages of 100 stages filled in turn, each grid scrolled end to end.
void BM_StageList300ScrolledEndToEnd(benchmark::State& state) {
  std::unique_ptr<result_kit::CResultStage> s = OpenStage(299);
  if (!s) {
    state.SkipWithError("the stage did not open");
    return;
  }
  // Opened once, ahead of the timed loop, so the measurement holds page changes and scrolling but
  // not the popup's opening.
  result_ready::OpenMatchList([](PomeloPopupUIOpalComponent&) { return std::make_shared<QuietListener>(); });
  MatchListPopup_UICtrl* list = nullptr;
  for (int i = 0; i < 600 && (list = Shown<MatchListPopup_UICtrl>(*s)) == nullptr; ++i) s->Step(1);
  if (list == nullptr || list->PageButtons().size() != 3) {
    state.SkipWithError("the stage list never opened with its three pages");
    return;
  }
  PersistentBasicMatchTable rows;
  rows.m_table.resize(300);
  // Difficulties run 0, 1, 2, 0, ... so neighbouring stages differ in theirs.
  for (std::size_t i = 0; i < rows.m_table.size(); ++i) rows.m_table[i].m_difficulty = static_cast<MatchStageDifficulty>(i % 3);
  list->__SetTable(rows);
  constexpr int kSteps = 40;
  for (auto _ : state) {
    // No page is clicked twice in a row, not even across iterations: 0 ends one round and 1 starts
    // the next, so each click asks for a change of page.
    for (const int page : {1, 2, 0}) {
      list->onClickedPage(page);
      for (int i = 0; i < 30 && PomeloPopupUIManager::Inst()->IsTransiting(); ++i) s->Step(1);
      s->Step(2);
      platform::ScrollRect* grid = list->m_matchBtnscrollRect.Get();
      // Both ends are included: 41 positions, 0, 0.025, ... 1, with one frame stepped after each.
      // Three pages make 123 scroll frames per iteration.
      for (int step = 0; step <= kSteps; ++step) {
        grid->SetNormalizedPosition({0.0f, static_cast<float>(step) / kSteps});
        s->Step(1);
      }
    }
  }
  // Read once after the loop and not divided by the iterations, so it is the list's own count at
  // the end of the run.
  state.counters["requests"] = list->Requests();
}
BENCHMARK(BM_StageList300ScrolledEndToEnd)->Unit(benchmark::kMillisecond);

}  // namespace

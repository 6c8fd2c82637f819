// A day change while the player stands in the shipped town, on the offline
// server: the clock passes the day-change stamp, the town asks the server,
// and every step of the new day runs, from the pre-change event to the
// post-change one. The player is past stage 9 and every automatic screen
// is due (the basic and the running events' check-ins, the club-event tip, the
// season-pass guide and the exchange announcement); those screens close on
// the frame after they open, a cashback popup too, and the mail is pulled.
// Measured in wall time and in frames per day.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/log.h"
#include "platform/storage/storage.h"
#include "tests/app/stage_road_kit.h"
#include "town/world/town_contracts.h"
#include "town/world/town_manager.h"
#include "ui/common/cashback_popup.h"

namespace {

// Every screen is due, the check-ins as the server's new day left them;
// each opened one closes on the next frame.
class InstantDayScreens final : public ITownDayScreens {
 public:
  std::vector<std::function<void()>> open;
  int opened = 0;
  bool IsDue(TownDayScreen screen, std::int32_t uid) override {
    const CMyUserInfo& user = PomeloGame::MyUserInfo();
    if (screen == TownDayScreen::AttendanceBasic) return user.AttendanceBasic.m_checkable;
    if (screen == TownDayScreen::AttendanceEvent) {
      const auto it = user.AttendanceEvents.find(uid);
      return it != user.AttendanceEvents.end() && it->second.m_checkable;
    }
    return true;
  }
  void Open(TownDayScreen, std::int32_t, std::function<void()> onClose) override {
    ++opened;
    open.push_back(std::move(onClose));
  }
  void CloseAll() {
    std::vector<std::function<void()>> closing;
    closing.swap(open);
    for (auto& close : closing) close();
  }
};

void BM_TownDayChangeWithEveryStep(benchmark::State& state) {
  platform::Log::SetLevel(platform::LogLevel::Error);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pomelo_bench_day_change";
  std::filesystem::remove_all(dir);
  platform::Storage::SetDataDir(dir);
  stage_road::CStageRoad road;
  if (!road.Start() || !road.ToTown("Mina").empty() ||
      !road.StepUntil([] { return TownManager::IsExist() && TownManager::Inst()->IsWaitingChangeDate(); }, 600)) {
    state.SkipWithError("no town");
    return;
  }
  auto owned = std::make_unique<InstantDayScreens>();
  InstantDayScreens& screens = *owned;
  TownContracts::SetDayScreens(std::move(owned));
  CMyUserInfo& user = PomeloGame::MyUserInfo();
  user.MatchStage = 20;
  PomeloGame::MyClubInfo().ClubID = 5;
  int posts = 0;
  TownManager::Inst()->AddOnPostChangeDate(VoidDelegate<>([&posts] { ++posts; }));

  std::int64_t frames = 0;
  for (auto _ : state) {
    // The clock stands a second past the stamp the server gave last; the
    // town's wait counts real seconds, so it starts over from that clock,
    // as a town entry starts it.
    road.runtime->Clock().SetUtcNow(
        std::chrono::system_clock::time_point((user.ChangeDateStamp + std::chrono::seconds(1)).time_since_epoch()));
    TownManager::Inst()->StartCheckChangeDate();
    const int before = posts;
    const std::int64_t start = road.runtime->Clock().FrameCount();
    // Bounded by wall time, not frames: each of the day's answers waits for
    // its save to reach the disk, and headless frames are so short that a
    // slow sync on a busy disk outlasts any fixed count of them.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (posts == before && std::chrono::steady_clock::now() < giveUp) {
      screens.CloseAll();
      if (PomeloCashback_UICtrl* cashback = road.Find<PomeloCashback_UICtrl>()) {
        if (platform::Button* close = cashback->m_closeBtn.Get(); close != nullptr && close->IsInteractable()) {
          close->OnClick().Invoke();
        }
      }
      road.runtime->Step();
    }
    if (posts == before) {
      state.SkipWithError("the day did not change");
      break;
    }
    frames += road.runtime->Clock().FrameCount() - start;
  }
  state.counters["frames/day"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.counters["screens/day"] =
      benchmark::Counter(static_cast<double>(screens.opened), benchmark::Counter::kAvgIterations);
  road.Stop();
  TownContracts::__Reset();
  platform::Storage::ClearDataDirOverride();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TownDayChangeWithEveryStep)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

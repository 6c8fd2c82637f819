// One drawn frame of each screen the town's HUD opens, in the shipped game:
// a new player booted to the town (the offline server's account) on SDL's
// offscreen software renderer at 720 x 1280, the HUD's button pressed, the
// screen past its opening; then each frame is the logic and the drawing of
// the screen over the town, with its heap allocations.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <cstdlib>
#include <typeinfo>

#include "allocation_counter.h"
#include "collections/book/collection_book_ui.h"
#include "collections/craft/town_craft_screen.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/ui/event_system.h"
#include "match/screens/ready/weekly_ready_popup.h"
#include "progression/daily/attendance_calendar.h"
#include "progression/daily/attendance_steps.h"
#include "progression/missions/mission_popup.h"
#include "progression/rewards/mailbox_popup.h"
#include "progression/witch_world/witch_world_open_button.h"
#include "progression/witch_world/witch_world_screens.h"
#include "shop/shop_popup.h"
#include "social/club/club_screen.h"
#include "social/friends/friends_screen.h"
#include "tests/app/stage_road_kit.h"
#include "town/world/town_manager.h"
#include "town/world/town_menu.h"
#include "ui/common/options_screen.h"

namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// A player far enough on for the HUD's screens to be open to them (clubs
// later in the story, the weekly challenge from stage 70, the witch world
// after chapter 33). The attendance's gate is read when the town's
// interface scene loads, so a new account's menu keeps it locked: the
// attendance is opened the way its button opens it.
constexpr int kStage = 80;
constexpr int kChapter = 33;

class HudScreens {
  // A new install's data folder, made before the game starts and gone with
  // the benchmark.
  stage_road::CFreshFolder m_folder{"pomelo_bench_hud_screens"};

 public:
  HudScreens() {
    platform::Log::SetLevel(platform::LogLevel::Error);
    platform::Log::SetConsoleEnabled(false);
    platform::Input::Reset();
    platform::UiEvents::Reset();
    platform::Screen::SetSize(kWidth, kHeight);
    // POMELO_BENCH_WHOLE=1 redraws every frame whole, for comparison.
    platform::BackendOptions options{platform::BackendKind::Offscreen, kWidth, kHeight, false};
    options.retain = std::getenv("POMELO_BENCH_WHOLE") == nullptr;
    m_backend = platform::SdlBackend::Create(options, &m_error);
    if (m_backend == nullptr || !road.Start()) {
      m_error = "no offscreen window or no boot: " + m_error;
      return;
    }
    road.runtime->OnInput().Add([this] { m_backend->PollEvents(); });
    // An evening: the offline calendar has the witch world open 18:00 to 23:00.
    road.runtime->Clock().SetUtcNow(std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + 19h);
    if (const std::string why = road.ToTown("Mina"); !why.empty()) {
      m_error = why;
      return;
    }
    if (!road.StepUntil([] { return HudReady(); }, 2000)) {
      m_error = "the town never became the player's";
      return;
    }
    // The gates are read when the menu is made: made again for the player.
    PomeloGame::MyUserInfo().MatchStage = kStage;
    PomeloGame::MyUserInfo().ChapterID = kChapter;
    TutorialMgr::FW()->Clear();
    TutorialMgr::FW()->InitAvailableList();
    TownMenu_UICtrl& menu = *TownMainUI::Ext()->TownMenuUI();
    road.runtime->GetWorld().SetActive(menu.GetGameObject(), false);
    road.runtime->GetWorld().SetActive(menu.GetGameObject(), true);
    if (!road.StepUntil([] { return HudReady(); }, 900)) m_error = "the menu did not come back for the player";
  }
  ~HudScreens() {
    road.Stop();
    m_backend.reset();
    platform::Screen::Reset();
    platform::Input::Reset();
    platform::UiEvents::Reset();
  }
  HudScreens(const HudScreens&) = delete;
  HudScreens& operator=(const HudScreens&) = delete;

  const std::string& Error() const { return m_error; }

  static TownMenu_UICtrl& Menu() { return *TownMainUI::Ext()->TownMenuUI(); }
  static bool HudReady() {
    return TownManager::IsExist() && TownManager::Inst()->IsMainAction() && TownMainUI::IsExist() &&
           Menu().GetGameObject().ActiveInHierarchy() && Menu().IsStable() && !OpalSceneSYS::IsLoading();
  }
  template <class T>
  T* Opened() {
    T* found = road.Find<T>();
    return found != nullptr && found->GetGameObject().ActiveInHierarchy() ? found : nullptr;
  }

  // Presses `button` and waits for screen `T`, then past its opening.
  template <class T>
  bool Open(platform::Button* button) {
    if (button == nullptr || !button->GetGameObject().ActiveInHierarchy()) {
      m_error = "its HUD button is not shown";
      return false;
    }
    return Open<T>([button] { button->OnClick().Invoke(); });
  }
  template <class T>
  bool Open(const std::function<void()>& open) {
    open();
    if (!road.StepUntil([&] { return Opened<T>() != nullptr && !OpalSceneSYS::IsLoading(); }, 900)) {
      m_error = "its screen never opened";
      return false;
    }
    for (int i = 0; i < 150; ++i) Frame();
    // With POMELO_BENCH_SHOTS naming a folder, the opened screen's picture
    // is kept there, to look at what is timed.
    if (const char* dir = std::getenv("POMELO_BENCH_SHOTS")) {
      std::string error;
      m_backend->SavePng(std::string(dir) + "/" + typeid(T).name() + ".png", &error);
    }
    return true;
  }
  void Frame() {
    road.runtime->Step(1);
    m_backend->DrawScene();
  }

  const platform::Painter& Painter() const { return m_backend->GetPainter(); }

  stage_road::CStageRoad road;

 private:
  std::unique_ptr<platform::SdlBackend> m_backend;
  std::string m_error;
};

void Measure(benchmark::State& state, HudScreens& town) {
  const std::uint64_t before = bench::AllocationCount();
  double redrawn = 0.0;
  for (auto _ : state) {
    bench::AllocationTrace trace;
    town.Frame();
    redrawn += static_cast<double>(town.Painter().RedrawnPixels());
  }
  const double frames = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) / frames;
  state.counters["draw_calls"] = town.Painter().DrawCalls();
  state.counters["hidden_draws"] = town.Painter().HiddenDraws();
  // The share of the window drawn again, on average.
  state.counters["redrawn"] = redrawn / frames / (static_cast<double>(kWidth) * kHeight);
}

// The screen `T` the HUD's `button` opens, drawn over the town.
template <class T>
void ScreenFrame(benchmark::State& state, platform::Ref<platform::Button> TownMenu_UICtrl::* button) {
  HudScreens town;
  if (!town.Error().empty() || !town.Open<T>((HudScreens::Menu().*button).Get())) {
    state.SkipWithError(town.Error().c_str());
    return;
  }
  Measure(state, town);
}

// The town itself with its HUD, as the shipped game draws it.
void BM_ShippedTownFrame(benchmark::State& state) {
  HudScreens town;
  if (!town.Error().empty()) {
    state.SkipWithError(town.Error().c_str());
    return;
  }
  for (int i = 0; i < 150; ++i) town.Frame();
  Measure(state, town);
}
BENCHMARK(BM_ShippedTownFrame)->Unit(benchmark::kMillisecond);

void BM_OptionsFrame(benchmark::State& s) { ScreenFrame<PomeloOption_UICtrl>(s, &TownMenu_UICtrl::OptionBtn); }
void BM_ShopFrame(benchmark::State& s) { ScreenFrame<PomeloShop_UICtrl>(s, &TownMenu_UICtrl::GoToShopBtn); }
void BM_ClubFrame(benchmark::State& s) { ScreenFrame<TownClub_UICtrl>(s, &TownMenu_UICtrl::ClubBtn); }
void BM_FriendsFrame(benchmark::State& s) { ScreenFrame<TownFriendsList_UICtrl>(s, &TownMenu_UICtrl::FriendBtn); }
void BM_BookFrame(benchmark::State& s) {
  ScreenFrame<TownCollectionBook_UICtrl>(s, &TownMenu_UICtrl::CollectionBookBtn);
}
void BM_MissionsFrame(benchmark::State& s) { ScreenFrame<TownMission_UICtrl>(s, &TownMenu_UICtrl::MissionBtn); }
void BM_MailFrame(benchmark::State& s) { ScreenFrame<TownMail_UICtrl>(s, &TownMenu_UICtrl::MailBtn); }
// The attendance calendars, opened as their HUD button opens them.
void BM_AttendanceFrame(benchmark::State& state) {
  HudScreens town;
  if (!town.Error().empty() ||
      !town.Open<TownAttendanceBasic_UICtrl>([] { TownAttendanceSteps::OpenForViewing({}); })) {
    state.SkipWithError(town.Error().c_str());
    return;
  }
  Measure(state, town);
}
void BM_CraftFrame(benchmark::State& s) { ScreenFrame<TownCraft_UICtrl>(s, &TownMenu_UICtrl::CraftBtn); }
void BM_WeeklyFrame(benchmark::State& s) {
  ScreenFrame<WeeklyChallengeMatchReadyPopup_UICtrl>(s, &TownMenu_UICtrl::WeeklyChallengeBtn);
}
BENCHMARK(BM_OptionsFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShopFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClubFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FriendsFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BookFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MissionsFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MailFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AttendanceFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CraftFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeeklyFrame)->Unit(benchmark::kMillisecond);

// The witch world's main screen, entered from its HUD button.
void BM_WitchWorldFrame(benchmark::State& state) {
  HudScreens town;
  TownWitchWorldOpen_UICtrl* open = town.Error().empty() ? town.road.Find<TownWitchWorldOpen_UICtrl>() : nullptr;
  if (open == nullptr || !town.Open<TownWitchWorldMain_UICtrl>(open->m_button.Get())) {
    state.SkipWithError(town.Error().empty() ? "the HUD carries no witch world button" : town.Error().c_str());
    return;
  }
  Measure(state, town);
}
BENCHMARK(BM_WitchWorldFrame)->Unit(benchmark::kMillisecond);

}  // namespace

#pragma once
// The shipped game booted to the town for a drawn-frame benchmark: a new
// player (the offline server's account) on SDL's offscreen software
// renderer at 720 x 1280, moved on far enough for the HUD's screens to be
// open; a screen is opened the way the player opens it, then each timed
// frame is the logic and the drawing, with its heap allocations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "allocation_counter.h"
#include "bench/runtime/redraw_variants.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/ui/event_system.h"
#include "progression/witch_world/witch_invitation.h"
#include "tests/app/stage_road_kit.h"
#include "town/world/town_manager.h"
#include "town/world/town_menu.h"
#include "ui/common/loading_screens.h"

namespace town_screens {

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
  // As the game runs: its units' skeletons record no calls.
  platform::SkeletonRecordingOff m_quietSkeletons;
  // A new install's data folder, made before the game starts and gone with
  // the benchmark.
  stage_road::CFreshFolder m_folder{"pomelo_bench_hud_screens"};

 public:
  // Where the boot stops: at the title, untouched, in the town as the day's
  // witch-world invitation comes up over it, or in the player's town.
  enum class Until { Title, Invitation, Town };
  explicit HudScreens(Until until = Until::Town) {
    platform::Log::SetLevel(platform::LogLevel::Error);
    platform::Log::SetConsoleEnabled(false);
    platform::Input::Reset();
    platform::UiEvents::Reset();
    platform::Screen::SetSize(kWidth, kHeight);
    // The "/whole" variants redraw every frame whole, for comparison.
    platform::BackendOptions options{platform::BackendKind::Offscreen, kWidth, kHeight, false};
    options.retain = !bench::WholeRedraws();
    m_backend = platform::SdlBackend::Create(options, &m_error);
    if (m_backend == nullptr || !road.Start()) {
      m_error = "no offscreen window or no boot: " + m_error;
      return;
    }
    road.runtime->OnInput().Add([this] { m_backend->PollEvents(); });
    // An evening: the offline calendar has the witch world open 18:00 to 23:00.
    road.runtime->Clock().SetUtcNow(std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + 19h);
    if (until == Until::Title) return;
    if (const std::string why = road.ToTown("Mina"); !why.empty()) {
      m_error = why;
      return;
    }
    if (!road.StepUntil([] { return HudReady(); }, 2000)) {
      m_error = "the town never became the player's";
      return;
    }
    PomeloGame::MyUserInfo().MatchStage = kStage;
    PomeloGame::MyUserInfo().ChapterID = kChapter;
    TutorialMgr::FW()->Clear();
    TutorialMgr::FW()->InitAvailableList();
    if (!RemakeMenu()) m_error = "the menu did not come back for the player";
    if (until == Until::Town && m_error.empty() && !CloseInvitation()) m_error = "the invitation did not close";
  }
  // The world is open this evening and unlocked for the player, so the idle
  // town brings up the day's invitation into it; the player closes it, and
  // the town is theirs. True when the HUD is ready again.
  bool CloseInvitation() {
    const auto invitation = [] {
      TownQuickOpenWitch_UICtrl* popup = TownQuickOpenWitch::IsExist() ? TownQuickOpenWitch::Ext()->Popup() : nullptr;
      return popup != nullptr && popup->GetGameObject().ActiveInHierarchy() && popup->m_canvasGroup->Interactable()
                 ? popup
                 : nullptr;
    };
    if (!road.StepUntil([&] { return invitation() != nullptr; }, 300)) return HudReady();
    invitation()->CloseBtn->OnClick().Invoke();
    return road.StepUntil(
        [] { return (!TownQuickOpenWitch::IsExist() || TownQuickOpenWitch::Ext()->Popup() == nullptr) && HudReady(); },
        900);
  }
  // The gates are read when the menu is made: made again once what they
  // read changed (the player's stage, a pass or an event that runs now).
  bool RemakeMenu() {
    road.runtime->GetWorld().SetActive(Menu().GetGameObject(), false);
    road.runtime->GetWorld().SetActive(Menu().GetGameObject(), true);
    return road.StepUntil([] { return HudReady(); }, 900);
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

  // Presses `button` and waits for screen `T`, then past its opening; its
  // picture is named `shot` (the screen's type when none is given).
  template <class T>
  bool Open(platform::Button* button, const std::string& shot = {}) {
    return Press(button) && Open<T>([button] { button->OnClick().Invoke(); }, shot);
  }
  template <class T>
  bool Open(const std::function<void()>& open, const std::string& shot = {}) {
    open();
    if (!road.StepUntil([&] { return Opened<T>() != nullptr && !OpalSceneSYS::IsLoading(); }, 900)) {
      return Fail("its screen never opened");
    }
    Settle(shot.empty() ? typeid(T).name() : shot);
    return true;
  }
  // A button the player sees, pressed.
  bool Press(platform::Button* button) {
    if (button == nullptr || !button->GetGameObject().ActiveInHierarchy()) return Fail("its button is not shown");
    button->OnClick().Invoke();
    return true;
  }
  // Past what the screen plays as it opens. With POMELO_BENCH_SHOTS naming
  // a folder, the screen's picture is kept there as `shot`, to look at what
  // is timed.
  void Settle(const std::string& shot) {
    for (int i = 0; i < 150; ++i) Frame();
    if (const char* dir = std::getenv("POMELO_BENCH_SHOTS")) {
      std::string error;
      m_backend->SavePng(std::string(dir) + "/" + shot + ".png", &error);
    }
  }
  // A first visit shows the screen's guide over it; the player reads it and
  // closes it. True when none is left.
  bool CloseGuide() {
    PomeloInformation_UICtrl* guide = Opened<PomeloInformation_UICtrl>();
    if (guide == nullptr) return true;
    if (!Press(guide->m_closeBtn.Get())) return false;
    return road.StepUntil([&] { return Opened<PomeloInformation_UICtrl>() == nullptr; }, 300) ||
           Fail("its guide did not close");
  }
  bool Fail(const std::string& why) {
    m_error = why;
    return false;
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

inline void Measure(benchmark::State& state, HudScreens& town) {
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

// The game booted as far as `until`, `reach` takes the player to the
// screen, then each benchmark iteration is one frame of it.
inline void Timed(benchmark::State& state, const std::function<bool(HudScreens&)>& reach,
                  HudScreens::Until until = HudScreens::Until::Town) {
  HudScreens town(until);
  if (!town.Error().empty() || !reach(town)) {
    state.SkipWithError(town.Error().c_str());
    return;
  }
  Measure(state, town);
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

}  // namespace town_screens

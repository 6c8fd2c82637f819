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
#include "bench/road/town_screens_fixture.h"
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

using town_screens::HudScreens;
using town_screens::Measure;
using town_screens::ScreenFrame;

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
POMELO_SCREEN_BENCHMARK(BM_ShippedTownFrame, ->Unit(benchmark::kMillisecond));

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
POMELO_SCREEN_BENCHMARK(BM_OptionsFrame, ->Unit(benchmark::kMillisecond));
POMELO_SCREEN_BENCHMARK(BM_ShopFrame, ->Unit(benchmark::kMillisecond));
POMELO_SCREEN_BENCHMARK(BM_ClubFrame, ->Unit(benchmark::kMillisecond));
POMELO_SCREEN_BENCHMARK(BM_FriendsFrame, ->Unit(benchmark::kMillisecond));
POMELO_SCREEN_BENCHMARK(BM_BookFrame, ->Unit(benchmark::kMillisecond));
POMELO_SCREEN_BENCHMARK(BM_MissionsFrame, ->Unit(benchmark::kMillisecond));
POMELO_SCREEN_BENCHMARK(BM_MailFrame, ->Unit(benchmark::kMillisecond));
POMELO_SCREEN_BENCHMARK(BM_AttendanceFrame, ->Unit(benchmark::kMillisecond));
POMELO_SCREEN_BENCHMARK(BM_CraftFrame, ->Unit(benchmark::kMillisecond));
POMELO_SCREEN_BENCHMARK(BM_WeeklyFrame, ->Unit(benchmark::kMillisecond));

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
POMELO_SCREEN_BENCHMARK(BM_WitchWorldFrame, ->Unit(benchmark::kMillisecond));

}  // namespace

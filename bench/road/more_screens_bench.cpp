// One drawn frame of each further screen a player opens from the town: the
// HUD's other buttons, the tabs and panels inside its screens, the passes
// and events that run for a while, and the witch world's own screens. The
// town is the one `bench_hud_screens` times its screens over: the shipped
// game on a new account, on SDL's offscreen software renderer at 720 x 1280,
// the player moved on far enough for every screen to be open to them. Each
// screen is reached as the player reaches it, past its opening and its
// first visit's guide; each frame is then its logic and its drawing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

#include "bench/road/town_screens_fixture.h"
#include "collections/indoor/town_indoor_bgm.h"
#include "collections/inventory/town_inventory_avatar.h"
#include "match/screens/ready/basic_match_ready_popup.h"
#include "match/screens/stage_list/match_list_popup.h"
#include "platform/core/random.h"
#include "progression/album/episode_album_popup.h"
#include "progression/daily/town_ad_popup.h"
#include "progression/missions/roulette_mission_panel.h"
#include "progression/witch_world/witch_invitation.h"
#include "progression/witch_world/witch_world_open_button.h"
#include "progression/witch_world/witch_world_screens.h"
#include "shop/cash_package_ui.h"
#include "shop/clothes_pass.h"
#include "shop/everyday_event.h"
#include "shop/exchange_event.h"
#include "shop/heart_shop.h"
#include "shop/season_pass.h"
#include "shop/shop_popup.h"
#include "social/club/club_screen.h"
#include "tests/app/running_passes.h"
#include "town/world/town_menu_badges.h"
#include "ui/common/cashback_popup.h"
#include "ui/common/coupon_popup.h"
#include "ui/common/options_screen.h"
#include "ui/common/roulette_popup.h"

namespace {

using town_screens::HudScreens;
using town_screens::Timed;
using MenuButton = platform::Ref<platform::Button> TownMenu_UICtrl::*;

// Screen `T` opened by `open`, past its opening and the guide a first visit
// shows over it.
template <class T>
bool Reach(HudScreens& town, const std::function<void()>& open, const std::string& shot) {
  if (!town.Open<T>(open, shot)) return false;
  if (town.Opened<PomeloInformation_UICtrl>() == nullptr) return true;
  if (!town.CloseGuide()) return false;
  town.Settle(shot);
  return true;
}
template <class T>
bool Reach(HudScreens& town, platform::Button* button, const std::string& shot) {
  return town.Press(button) && Reach<T>(town, [] {}, shot);
}
template <class T>
bool Reach(HudScreens& town, MenuButton button, const std::string& shot) {
  return Reach<T>(town, (HudScreens::Menu().*button).Get(), shot);
}

// Inside the opened screen `T`: `press` shows one of its tabs or panels,
// which then settles.
template <class T>
bool Inside(HudScreens& town, MenuButton button, const std::function<bool(T&)>& press, const std::string& shot) {
  if (!Reach<T>(town, button, shot)) return false;
  T* screen = town.Opened<T>();
  if (screen == nullptr || !press(*screen)) return town.Fail("the screen's own button is not shown");
  town.Settle(shot);
  return true;
}

// ---- the way in from the title ---------------------------------------------------------------

// The title once it takes a touch, past the logo and the patch screen.
TitleLogic* Title(HudScreens& boot) {
  TitleLogic* title = nullptr;
  if (!boot.road.StepUntil([&] {
        title = boot.road.Find<TitleLogic>();
        return boot.road.Loaded("Title") && title != nullptr && title->m_touchBtn->IsInteractable();
      })) {
    boot.Fail("the title never took a touch");
    return nullptr;
  }
  boot.Settle("title");
  return title;
}
// A touch on the title asks how to sign in (no provider is remembered).
bool SignIn(HudScreens& boot) {
  TitleLogic* title = Title(boot);
  return title != nullptr && boot.Press(title->m_touchBtn.Get()) && boot.Open<PomeloAuth_UICtrl>([] {}, "sign_in");
}
void BM_TitleFrame(benchmark::State& state) {
  Timed(state, [](HudScreens& boot) { return Title(boot) != nullptr; }, HudScreens::Until::Title);
}
void BM_SignInFrame(benchmark::State& state) { Timed(state, SignIn, HudScreens::Until::Title); }
// The guest goes on to name the new account.
void BM_AccountCreationFrame(benchmark::State& state) {
  Timed(
      state,
      [](HudScreens& boot) {
        if (!SignIn(boot)) return false;
        PomeloAuth_UICtrl* panel = boot.Opened<PomeloAuth_UICtrl>();
        return panel != nullptr && panel->m_guestBtn &&
               boot.Press(panel->m_guestBtn->GetComponent<platform::Button>()) &&
               boot.Open<CreateUserLogic>([] {}, "account_creation");
      },
      HudScreens::Until::Title);
}
POMELO_SCREEN_BENCHMARK(BM_TitleFrame, ->Unit(benchmark::kMillisecond));
POMELO_SCREEN_BENCHMARK(BM_SignInFrame, ->Unit(benchmark::kMillisecond));
POMELO_SCREEN_BENCHMARK(BM_AccountCreationFrame, ->Unit(benchmark::kMillisecond));

// ---- the HUD's other buttons -----------------------------------------------------------------

template <class T>
void HudScreen(benchmark::State& state, MenuButton button, const char* shot) {
  Timed(state, [&](HudScreens& town) { return Reach<T>(town, button, shot); });
}

void BM_CashPackagesFrame(benchmark::State& s) {
  HudScreen<PomeloCashPackage_UICtrl>(s, &TownMenu_UICtrl::CashPackageBtn, "cash_packages");
}
void BM_FreeRubyFrame(benchmark::State& s) { HudScreen<TownAD_UICtrl>(s, &TownMenu_UICtrl::ADBtn, "free_ruby"); }
void BM_MusicFrame(benchmark::State& s) { HudScreen<TownIndoorBgm_UICtrl>(s, &TownMenu_UICtrl::BgmBtn, "music"); }
void BM_ExchangeEventFrame(benchmark::State& s) {
  HudScreen<PomeloExchangeEvent_UICtrl>(s, &TownMenu_UICtrl::ExchangeEventBtn, "exchange_event");
}
void BM_EverydayEventFrame(benchmark::State& s) {
  HudScreen<PomeloEverydayEvent_UICtrl>(s, &TownMenu_UICtrl::EverydayEventBtn, "everyday_event");
}
void BM_EpisodeAlbumFrame(benchmark::State& s) {
  HudScreen<TownEpisodeAlbum_UICtrl>(s, &TownMenu_UICtrl::EpisodeAlbumBtn, "episode_album");
}
void BM_StageListFrame(benchmark::State& s) {
  HudScreen<MatchListPopup_UICtrl>(s, &TownMenu_UICtrl::MatchListBtn, "stage_list");
}
void BM_DressUpFrame(benchmark::State& s) {
  HudScreen<TownInventoryAvatar_UICtrl>(s, &TownMenu_UICtrl::InventoryBtn, "dress_up");
}
POMELO_SCREEN_BENCHMARK(BM_CashPackagesFrame, ->Unit(benchmark::kMillisecond));
POMELO_SCREEN_BENCHMARK(BM_FreeRubyFrame, ->Unit(benchmark::kMillisecond));
POMELO_SCREEN_BENCHMARK(BM_MusicFrame, ->Unit(benchmark::kMillisecond));
POMELO_SCREEN_BENCHMARK(BM_ExchangeEventFrame, ->Unit(benchmark::kMillisecond));
POMELO_SCREEN_BENCHMARK(BM_EverydayEventFrame, ->Unit(benchmark::kMillisecond));
POMELO_SCREEN_BENCHMARK(BM_EpisodeAlbumFrame, ->Unit(benchmark::kMillisecond));
POMELO_SCREEN_BENCHMARK(BM_StageListFrame, ->Unit(benchmark::kMillisecond));
POMELO_SCREEN_BENCHMARK(BM_DressUpFrame, ->Unit(benchmark::kMillisecond));

// The ready popup before a stage; its first opening may play a tutorial
// step over it, which the player skips.
void BM_ReadyPopupFrame(benchmark::State& state) {
  Timed(state, [](HudScreens& town) {
    if (!Reach<BasicMatchReadyPopup_UICtrl>(town, &TownMenu_UICtrl::MatchReadyBtn, "ready_popup")) return false;
    const bool quiet = town.road.StepUntil([] {
      stage_road::CStageRoad::SkipCutScene();
      return !CutSceneMgr::IsExist() || CutSceneMgr::Inst()->Director() == nullptr ||
             !CutSceneMgr::Inst()->Director()->IsPlaying();
    }, 900);
    if (!quiet) return town.Fail("the ready popup's tutorial step never ended");
    town.Settle("ready_popup");
    return true;
  });
}
POMELO_SCREEN_BENCHMARK(BM_ReadyPopupFrame, ->Unit(benchmark::kMillisecond));

// Out of hearts, the heart counter opens the heart shop.
void BM_HeartShopFrame(benchmark::State& state) {
  Timed(state, [](HudScreens& town) {
    PomeloGame::MyPoints().SetWithoutDirty(PointKind::HEART, 0);
    town.road.runtime->Step(3);
    if (!town.road.StepUntil([] { return HudScreens::HudReady(); }, 900)) return town.Fail("the HUD never came back");
    return Reach<PomeloHeartShop_UICtrl>(town, &TownMenu_UICtrl::HeartGoToShopBtn, "heart_shop");
  });
}
POMELO_SCREEN_BENCHMARK(BM_HeartShopFrame, ->Unit(benchmark::kMillisecond));

// ---- passes and events that run for a while --------------------------------------------------

// A season pass running for two days, its button shown by the menu made again.
void BM_SeasonPassFrame(benchmark::State& state) {
  Timed(state, [](HudScreens& town) {
    running_passes::RunSeasonPass();
    return town.RemakeMenu() && Reach<PomeloSeasonPass_UICtrl>(town, &TownMenu_UICtrl::SeasonPassBtn, "season_pass");
  });
}
// The group's first clothes pass bought, its button on the HUD's badges.
void BM_ClothesPassFrame(benchmark::State& state) {
  Timed(state, [](HudScreens& town) {
    running_passes::BuyClothesPass();
    if (!town.RemakeMenu()) return town.Fail("the menu did not come back with the pass");
    auto* badges = HudScreens::Menu().GetGameObject().GetComponent<TownMenuBadges_UICtrl>();
    return badges != nullptr && Reach<PomeloClothesPass_UICtrl>(town, badges->ClothesPassBtn.Get(), "clothes_pass");
  });
}
POMELO_SCREEN_BENCHMARK(BM_SeasonPassFrame, ->Unit(benchmark::kMillisecond));
POMELO_SCREEN_BENCHMARK(BM_ClothesPassFrame, ->Unit(benchmark::kMillisecond));

// The roulette and the cashback run from an hour ago to tomorrow; their
// buttons show as the menu shows a running event's.
bool EventsRun(HudScreens& town) {
  const auto now = CPomeloHelper::UtcNow();
  PomeloGame::RouletteEventInfo().m_startStamp = now - std::chrono::hours(1);
  PomeloGame::RouletteEventInfo().m_endStamp = now + std::chrono::hours(24);
  PomeloGame::CashbackScheduleInfo().m_startStamp = now - std::chrono::hours(1);
  PomeloGame::CashbackScheduleInfo().m_endStamp = now + std::chrono::hours(24);
  for (platform::Button* timed : {HudScreens::Menu().RouletteEventBtn.Get(), HudScreens::Menu().CashbackBtn.Get()}) {
    if (timed == nullptr) return town.Fail("the menu has no button of a running event");
    town.road.runtime->GetWorld().SetActive(timed->GetGameObject(), true);
  }
  return true;
}
void BM_RouletteFrame(benchmark::State& state) {
  Timed(state, [](HudScreens& town) {
    return EventsRun(town) && Reach<PomeloRouletteUI_Ctrl>(town, &TownMenu_UICtrl::RouletteEventBtn, "roulette");
  });
}
void BM_RouletteMissionsFrame(benchmark::State& state) {
  Timed(state, [](HudScreens& town) {
    if (!EventsRun(town) || !Reach<PomeloRouletteUI_Ctrl>(town, &TownMenu_UICtrl::RouletteEventBtn, "roulette")) {
      return false;
    }
    PomeloRouletteUI_Ctrl* roulette = town.Opened<PomeloRouletteUI_Ctrl>();
    return roulette != nullptr &&
           Reach<TownMissionRouletteEvent_UICtrl>(town, roulette->m_missionBtn.Get(), "roulette_missions");
  });
}
void BM_CashbackFrame(benchmark::State& state) {
  Timed(state, [](HudScreens& town) {
    return EventsRun(town) && Reach<PomeloCashback_UICtrl>(town, &TownMenu_UICtrl::CashbackBtn, "cashback");
  });
}
POMELO_SCREEN_BENCHMARK(BM_RouletteFrame, ->Unit(benchmark::kMillisecond));
POMELO_SCREEN_BENCHMARK(BM_RouletteMissionsFrame, ->Unit(benchmark::kMillisecond));
POMELO_SCREEN_BENCHMARK(BM_CashbackFrame, ->Unit(benchmark::kMillisecond));

// ---- tabs and panels inside the HUD's screens ------------------------------------------------

// The shop opens on its gold tab (`BM_ShopFrame`); the others, each pressed.
struct ShopTab {
  const char* name;
  platform::Ref<platform::Button> PomeloShop_UICtrl::* button;
};
constexpr ShopTab kShopTabs[] = {{"shop_ruby", &PomeloShop_UICtrl::RubyCategoryBtn},
                                 {"shop_items", &PomeloShop_UICtrl::GameItemCategoryBtn},
                                 {"shop_clothes", &PomeloShop_UICtrl::ClothesCategoryBtn}};
void BM_ShopTabFrame(benchmark::State& state) {
  const ShopTab& tab = kShopTabs[state.range(0)];
  state.SetLabel(tab.name);
  Timed(state, [&](HudScreens& town) {
    return Inside<PomeloShop_UICtrl>(
        town, &TownMenu_UICtrl::GoToShopBtn, [&](PomeloShop_UICtrl& shop) { return town.Press((shop.*tab.button).Get()); },
        tab.name);
  });
}
POMELO_SCREEN_BENCHMARK(BM_ShopTabFrame, ->DenseRange(0, 2)->Unit(benchmark::kMillisecond));

// The club screen opens on the creation panel for a player without a club
// (`BM_ClubFrame`); its join and ranking panels.
struct ClubPanel {
  const char* name;
  ClubTabType tab;
};
constexpr ClubPanel kClubPanels[] = {{"club_join", ClubTabType::Join}, {"club_rank", ClubTabType::Rank}};
void BM_ClubPanelFrame(benchmark::State& state) {
  const ClubPanel& panel = kClubPanels[state.range(0)];
  state.SetLabel(panel.name);
  Timed(state, [&](HudScreens& town) {
    return Inside<TownClub_UICtrl>(
        town, &TownMenu_UICtrl::ClubBtn,
        [&](TownClub_UICtrl& club) {
          club.ShowPanel(panel.tab, true);
          return town.road.StepUntil([&] { return !club.IsSwitching(); }, 600);
        },
        panel.name);
  });
}
POMELO_SCREEN_BENCHMARK(BM_ClubPanelFrame, ->DenseRange(0, 1)->Unit(benchmark::kMillisecond));

// The options' coupon entry, credits and profile settings.
template <class T>
bool FromOptions(HudScreens& town, platform::Ref<platform::Button> PomeloOption_UICtrl::* button, const char* shot) {
  if (!Reach<PomeloOption_UICtrl>(town, &TownMenu_UICtrl::OptionBtn, shot)) return false;
  PomeloOption_UICtrl* options = town.Opened<PomeloOption_UICtrl>();
  return options != nullptr && Reach<T>(town, (options->*button).Get(), shot);
}
void BM_CouponFrame(benchmark::State& state) {
  Timed(state, [](HudScreens& town) {
    return FromOptions<PomeloCouponPopup_UICtrl>(town, &PomeloOption_UICtrl::m_couponBtn, "options_coupon");
  });
}
void BM_CreditsFrame(benchmark::State& state) {
  Timed(state, [](HudScreens& town) {
    return FromOptions<TownStaffRoll_UICtrl>(town, &PomeloOption_UICtrl::StaffRollBtn, "options_credits");
  });
}
void BM_ProfileFrame(benchmark::State& state) {
  Timed(state, [](HudScreens& town) {
    return Inside<PomeloOption_UICtrl>(
        town, &TownMenu_UICtrl::OptionBtn,
        [&](PomeloOption_UICtrl& options) {
          return town.Press(options.ProfileSettingBtn.Get()) &&
                 town.road.StepUntil([&] { return options.EmblemPanel->ActiveInHierarchy(); }, 600);
        },
        "options_profile");
  });
}
POMELO_SCREEN_BENCHMARK(BM_CouponFrame, ->Unit(benchmark::kMillisecond));
POMELO_SCREEN_BENCHMARK(BM_CreditsFrame, ->Unit(benchmark::kMillisecond));
POMELO_SCREEN_BENCHMARK(BM_ProfileFrame, ->Unit(benchmark::kMillisecond));

// ---- the witch world's screens ---------------------------------------------------------------

// The world entered from the HUD's button (the evening the fixture sets has
// it open), its main screen usable; the ladder drawn from a seed of its own.
TownWitchWorldMain_UICtrl* EnterWitchWorld(HudScreens& town) {
  platform::Random::Seed(13);
  TownWitchWorldOpen_UICtrl* open = town.road.Find<TownWitchWorldOpen_UICtrl>();
  if (open == nullptr || !Reach<TownWitchWorldMain_UICtrl>(town, open->m_button.Get(), "witch_world")) {
    town.Fail(town.Error().empty() ? "the HUD carries no witch world button" : town.Error());
    return nullptr;
  }
  TownWitchWorldMain_UICtrl* main = TownWitchWorldMain_UICtrl::UInst();
  if (main == nullptr || !town.road.StepUntil([&] { return main->m_canvasGroup->Interactable(); }, 900)) {
    town.Fail("the witch world's main screen never took a touch");
    return nullptr;
  }
  return main;
}
// The current stage's ready popup, its shop and, out of hearts, its heart shop.
void BM_WitchReadyPopupFrame(benchmark::State& state) {
  Timed(state, [](HudScreens& town) {
    TownWitchWorldMain_UICtrl* main = EnterWitchWorld(town);
    return main != nullptr && !main->m_pieces.empty() && main->m_pieces[0] &&
           Reach<TownWitchWorldReadyPopup_UICtrl>(town, main->m_pieces[0]->m_button.Get(), "witch_ready_popup");
  });
}
void BM_WitchShopFrame(benchmark::State& state) {
  Timed(state, [](HudScreens& town) {
    TownWitchWorldMain_UICtrl* main = EnterWitchWorld(town);
    return main != nullptr && Reach<TownWitchWorldShop_UICtrl>(town, main->m_shopBtn.Get(), "witch_shop");
  });
}
void BM_WitchHeartShopFrame(benchmark::State& state) {
  Timed(state, [](HudScreens& town) {
    TownWitchWorldMain_UICtrl* main = EnterWitchWorld(town);
    if (main == nullptr) return false;
    PomeloGame::MyPoints().SetWithoutDirty(PointKind::HEART, 0);
    if (!town.road.StepUntil([&] { return main->m_heartGoToShopBtn->IsInteractable(); }, 600)) {
      return town.Fail("the ladder's heart button never took a touch");
    }
    return Reach<PomeloHeartShop_UICtrl>(town, main->m_heartGoToShopBtn.Get(), "witch_heart_shop");
  });
}
// The day's invitation over the idle town, as it comes up by itself.
void BM_WitchInvitationFrame(benchmark::State& state) {
  Timed(
      state, [](HudScreens& town) { return town.Open<TownQuickOpenWitch_UICtrl>([] {}, "witch_invitation"); },
      HudScreens::Until::Invitation);
}
POMELO_SCREEN_BENCHMARK(BM_WitchInvitationFrame, ->Unit(benchmark::kMillisecond));
POMELO_SCREEN_BENCHMARK(BM_WitchReadyPopupFrame, ->Unit(benchmark::kMillisecond));
POMELO_SCREEN_BENCHMARK(BM_WitchShopFrame, ->Unit(benchmark::kMillisecond));
POMELO_SCREEN_BENCHMARK(BM_WitchHeartShopFrame, ->Unit(benchmark::kMillisecond));

}  // namespace

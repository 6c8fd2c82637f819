// The shipped game's HUD, toured as a new player would: a fresh data
// folder, the title, the guest sign-in, the account, the town; then every
// HUD button pressed with the mouse in turn, and from each screen the
// buttons that open further screens, each screen closed with its close
// button. Each step checks that the real screen came (its controller, never
// a stand-in), keeps a picture of it, and that nothing was logged as a
// warning or an error beyond the lines a step provokes on purpose.
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/hud_links.h"
#include "platform/audio/audio.h"
#include "framework/app/ui/modal/msg_box.h"
#include "match/screens/ready/basic_match_ready_popup.h"
#include "match/screens/stage_list/match_list_popup.h"
#include "platform/core/log.h"
#include "platform/services/game_service_store.h"
#include "progression/album/episode_album_popup.h"
#include "progression/daily/town_ad_popup.h"
#include "progression/missions/mission_popup.h"
#include "progression/missions/roulette_mission_panel.h"
#include "progression/rewards/mailbox_popup.h"
#include "collections/book/collection_book_ui.h"
#include "collections/craft/town_craft_screen.h"
#include "collections/indoor/town_indoor_bgm.h"
#include "shop/cash_package_ui.h"
#include "shop/everyday_event.h"
#include "shop/exchange_event.h"
#include "shop/goods_tabs.h"
#include "shop/heart_shop.h"
#include "shop/shop_popup.h"
#include "social/club/club_screen.h"
#include "social/friends/friends_screen.h"
#include "story/tutorial/tutorial_mgr.h"
#include "tests/app/drawn_town_fixture.h"
#include "tests/app/quiet_log.h"
#include "tests/net/protocol/game_framework.h"
#include "ui/common/account_panels.h"
#include "ui/common/cashback_popup.h"
#include "ui/common/coupon_popup.h"
#include "ui/common/loading_screens.h"
#include "ui/common/options_screen.h"
#include "ui/common/roulette_popup.h"

namespace {

// Lines the tour provokes on purpose, each with its reason.
const std::vector<road_log::Provoked> kProvoked = {
    {"the information button has no screen", "the information button is meant to report that it opens nothing"},
};

class HudReach : public drawn_town::DrawnTown {
 protected:
  void ExpectQuiet(const std::string& step) { m_quiet.ExpectQuiet(step); }

  template <class T>
  T* Opened() {
    T* found = road.Find<T>();
    return found != nullptr && found->GetGameObject().ActiveInHierarchy() ? found : nullptr;
  }
  static bool Shown(const platform::Ref<platform::Button>& button) {
    return button.Get() != nullptr && button->GetGameObject().ActiveInHierarchy() && button->IsInteractable();
  }
  void Press(const platform::Ref<platform::Button>& button, const std::string& what) {
    ASSERT_TRUE(Shown(button)) << what << " is not shown";
    platform::Audio::Silent().Clear();
    Click(*button);
    EXPECT_TRUE(Heard("ui_button")) << what << ": the press is not heard";
  }
  // Whether the interface's channel played the clip since the last press.
  static bool Heard(std::string_view clip) {
    for (const platform::AudioEvent& e : platform::Audio::Silent().Events()) {
      if (e.clip.find(clip) != std::string::npos && e.group == "UI") return true;
    }
    return false;
  }
  template <class Screen>
  Screen* WaitFor(const std::string& step) {
    Screen* screen = nullptr;
    road.StepUntil([&] { return (screen = Opened<Screen>()) != nullptr; }, 900);
    EXPECT_NE(screen, nullptr) << step << ": its screen never opened";
    if (screen == nullptr) return nullptr;
    // Past the opening timeline, so the picture shows the screen at rest.
    road.runtime->Step(90);
    Draw("hud_reach_" + step);
    return screen;
  }
  // A HUD button: the menu closes, the screen opens, `inside` walks its
  // further screens, the screen's close button brings the menu back.
  template <class Screen>
  void Visit(const std::string& step, const platform::Ref<platform::Button>& button,
             const std::function<platform::Button*(Screen&)>& closeOf,
             const std::function<void(Screen&)>& inside = {}) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(road.StepUntil([] { return HudReady(); }, 900)) << "the HUD was not ready for " << step;
    Press(button, step);
    Screen* screen = WaitFor<Screen>(step);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(Heard("ui_popup_open")) << step << ": the screen opens unheard";
    // A first visit shows the screen's guide over it: read, it goes.
    if (PomeloInformation_UICtrl* guide = road.Find<PomeloInformation_UICtrl>()) {
      Click(*guide->m_closeBtn);
      EXPECT_TRUE(road.StepUntil([&] { return road.Find<PomeloInformation_UICtrl>() == nullptr; }, 300))
          << step << ": its guide did not close";
    }
    if (inside) inside(*screen);
    screen = Opened<Screen>();
    ASSERT_NE(screen, nullptr) << step << ": the screen went before its close";
    platform::Button* close = closeOf(*screen);
    ASSERT_NE(close, nullptr);
    Click(*close);
    EXPECT_TRUE(road.StepUntil([&] { return Opened<Screen>() == nullptr && HudReady(); }, 900))
        << step << ": the menu did not come back after the close";
    ExpectQuiet(step);
  }
  // A screen opened from another: it opens over it and its close button
  // takes it away again.
  template <class Inner>
  void Inside(const std::string& step, const platform::Ref<platform::Button>& button,
              const std::function<platform::Button*(Inner&)>& closeOf) {
    SCOPED_TRACE(step);
    Press(button, step);
    Inner* inner = WaitFor<Inner>(step);
    ASSERT_NE(inner, nullptr);
    Click(*closeOf(*inner));
    EXPECT_TRUE(road.StepUntil([&] { return Opened<Inner>() == nullptr; }, 600)) << step << " did not close";
    road.runtime->Step(30);
    ExpectQuiet(step);
  }
  // A locked button: its box says why, and its one button takes it away.
  void Locked(const std::string& step, const platform::Ref<platform::Button>& button, const std::string& says) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(road.StepUntil([] { return HudReady(); }, 900));
    Press(button, step);
    road.runtime->Step(30);
    Draw("hud_reach_" + step);
    bool confirmed = false;
    for (const game_framework::ShownBox& b : game_framework::OpenBoxList()) {
      if (b.text != says) continue;
      for (const MsgBox::ButtonInfo& group : b.box->ButtonGroups()) {
        if (confirmed || !group.Root || !group.Root->ActiveSelf() || group.Buttons.empty()) continue;
        Click(*group.Buttons[0]);
        confirmed = true;
      }
    }
    EXPECT_TRUE(confirmed) << step << ": no box said \"" << says << "\"";
    EXPECT_TRUE(road.StepUntil([] { return HudReady(); }, 600));
    ExpectQuiet(step);
  }
  // The shop's tabs, each shown in turn.
  void ShopTabs(PomeloShop_UICtrl& shop, const std::string& step) {
    const std::pair<const char*, platform::Ref<platform::Button> PomeloShop_UICtrl::*> tabs[] = {
        {"gold", &PomeloShop_UICtrl::GoldCategoryBtn},
        {"ruby", &PomeloShop_UICtrl::RubyCategoryBtn},
        {"items", &PomeloShop_UICtrl::GameItemCategoryBtn},
        {"clothes", &PomeloShop_UICtrl::ClothesCategoryBtn}};
    for (const auto& [name, tab] : tabs) {
      Press(shop.*tab, step + " tab " + name);
      road.runtime->Step(40);
      Draw("hud_reach_" + step + "_" + name);
    }
    ExpectQuiet(step + " tabs");
  }

  // Listening from the fixture's start, before the town is set up.
  road_log::CQuietLog m_quiet{kProvoked};
};

template <class T>
platform::Button* CloseBtnOf(T& screen) {
  return screen.m_closeBtn.Get();
}

TEST_F(HudReach, EveryHudButtonOpensItsRealScreenAndEveryScreenClosesBackToTheTown) {
  ExpectQuiet("the way to the town");
  Draw("hud_reach_town");
  TownMenu_UICtrl& menu = Menu();

  Visit<PomeloOption_UICtrl>("options", menu.OptionBtn, [](PomeloOption_UICtrl& s) { return s.CloseBtn.Get(); },
                             [&](PomeloOption_UICtrl& options) {
                               Inside<PomeloCouponPopup_UICtrl>("options_coupon", options.m_couponBtn,
                                                                CloseBtnOf<PomeloCouponPopup_UICtrl>);
                               Inside<TownStaffRoll_UICtrl>("options_credits", options.StaffRollBtn,
                                                            CloseBtnOf<TownStaffRoll_UICtrl>);
                               SCOPED_TRACE("options_profile");
                               Press(options.ProfileSettingBtn, "the profile");
                               ASSERT_TRUE(road.StepUntil([&] { return options.EmblemPanel->ActiveInHierarchy(); }, 600));
                               road.runtime->Step(60);
                               Draw("hud_reach_options_profile");
                               Click(*options.EmblemCloseBtn);
                               ASSERT_TRUE(road.StepUntil([&] { return !options.EmblemPanel->ActiveInHierarchy(); }, 600));
                               ExpectQuiet("options_profile");
                             });

  Visit<PomeloShop_UICtrl>("shop", menu.GoToShopBtn, [](PomeloShop_UICtrl& s) { return s.CloseBtn.Get(); },
                           [&](PomeloShop_UICtrl& shop) { ShopTabs(shop, "shop"); });

  // The ruby counter's shop opens on its ruby tab, which lists the store's
  // goods with the table's price; a purchase goes through the store to the
  // offline server and the rubies arrive.
  const std::uint32_t rubies = PomeloGame::MyTotalRuby();
  Visit<PomeloShop_UICtrl>(
      "ruby_shop", menu.RubyGoToShopBtn, [](PomeloShop_UICtrl& s) { return s.CloseBtn.Get(); },
      [&](PomeloShop_UICtrl& shop) {
        EXPECT_EQ(shop.Category(), PomeloShop_UICtrl::ShopCategory::Ruby);
        auto& tab = *static_cast<PomeloRubyShop_UICtrl*>(shop.Tab(PomeloShop_UICtrl::ShopCategory::Ruby));
        ASSERT_FALSE(tab.PieceUIs().empty()) << "the ruby tab lists the offline store's goods";
        Click(*tab.PieceUIs().front()->PieceBtn);
        ASSERT_TRUE(road.StepUntil([&] { return tab.PurchaseUI->GetGameObject().ActiveInHierarchy(); }, 120));
        road.runtime->Step(40);
        Draw("hud_reach_ruby_shop_confirm");
        Click(*tab.PurchaseUI->PurchaseBtn);
        ASSERT_TRUE(road.StepUntil([&] { return !tab.IsPurchasing(); }, 900));
        EXPECT_EQ(PomeloGame::MyTotalRuby(), rubies + 100) << "the store's purchase reached the offline server";
        road.runtime->Step(30);
        Draw("hud_reach_ruby_shop_bought");
        const auto takeRewards = [&] {
          for (int i = 0; i < 3 && Opened<PomeloMultiReward_UICtrl>() != nullptr; ++i) {
            if (PomeloMultiReward_UICtrl* reward = Opened<PomeloMultiReward_UICtrl>()) Click(*reward->m_touchBtn);
            road.runtime->Step(60);
          }
        };
        takeRewards();
        ExpectQuiet("ruby_shop purchase");
        // The second purchase grants its own rubies only: the first one's
        // receipt was settled with the store when its rubies were granted,
        // so the settling before this purchase has nothing to hand in.
        Click(*tab.PieceUIs().front()->PieceBtn);
        ASSERT_TRUE(road.StepUntil([&] { return tab.PurchaseUI->GetGameObject().ActiveInHierarchy(); }, 120));
        road.runtime->Step(40);
        Click(*tab.PurchaseUI->PurchaseBtn);
        ASSERT_TRUE(road.StepUntil([&] { return !tab.IsPurchasing(); }, 900));
        EXPECT_EQ(PomeloGame::MyTotalRuby(), rubies + 200) << "each purchase is granted once";
        EXPECT_TRUE(platform::GameServiceStore::Unconsumed().empty());
        takeRewards();
        ExpectQuiet("ruby_shop second purchase");
      });
  Visit<PomeloShop_UICtrl>("gold_shop", menu.GoldGoToShopBtn, [](PomeloShop_UICtrl& s) { return s.CloseBtn.Get(); },
                           [&](PomeloShop_UICtrl& shop) {
                             EXPECT_EQ(shop.Category(), PomeloShop_UICtrl::ShopCategory::Gold);
                           });

  // The cash packages show the store's prices.
  Visit<PomeloCashPackage_UICtrl>(
      "cash_packages", menu.CashPackageBtn, CloseBtnOf<PomeloCashPackage_UICtrl>, [&](PomeloCashPackage_UICtrl& screen) {
        for (const platform::Text* text : screen.GetGameObject().GetComponentsInChildren<platform::Text>(false)) {
          EXPECT_NE(text->GetText(), "-") << "a package without its store price";
        }
      });

  Visit<TownMail_UICtrl>("mail", menu.MailBtn, CloseBtnOf<TownMail_UICtrl>);
  Visit<TownMission_UICtrl>("missions", menu.MissionBtn, CloseBtnOf<TownMission_UICtrl>);
  Visit<TownAD_UICtrl>("free_ruby", menu.ADBtn, CloseBtnOf<TownAD_UICtrl>);
  Visit<TownCraft_UICtrl>("craft", menu.CraftBtn, CloseBtnOf<TownCraft_UICtrl>);
  Visit<TownCollectionBook_UICtrl>("book", menu.CollectionBookBtn, CloseBtnOf<TownCollectionBook_UICtrl>);
  Visit<TownIndoorBgm_UICtrl>("music", menu.BgmBtn, [](TownIndoorBgm_UICtrl& s) { return s.CloseBtn.Get(); });
  Visit<PomeloExchangeEvent_UICtrl>("exchange", menu.ExchangeEventBtn, CloseBtnOf<PomeloExchangeEvent_UICtrl>);
  Visit<PomeloEverydayEvent_UICtrl>("everyday", menu.EverydayEventBtn, CloseBtnOf<PomeloEverydayEvent_UICtrl>);
  // The popup's first opening plays its tutorial step over it, which the
  // tour skips as a player may.
  Visit<BasicMatchReadyPopup_UICtrl>(
      "play", menu.MatchReadyBtn, [](BasicMatchReadyPopup_UICtrl& s) { return s.CloseBtn.Get(); },
      [&](BasicMatchReadyPopup_UICtrl&) {
        for (int frame = 0; frame < 120; ++frame) {
          stage_road::CStageRoad::SkipCutScene();
          road.runtime->Step(1);
        }
        EXPECT_TRUE(road.StepUntil([] {
          stage_road::CStageRoad::SkipCutScene();
          return !CutSceneMgr::IsExist() || CutSceneMgr::Inst()->Director() == nullptr ||
                 !CutSceneMgr::Inst()->Director()->IsPlaying();
        }, 900)) << "the ready popup's tutorial step never ended";
        road.runtime->Step(30);
      });

  // The events with a period of their own: the roulette and the cashback
  // run now, and their buttons show as the menu would show them.
  PomeloGame::RouletteEventInfo().m_startStamp = CPomeloHelper::UtcNow() - std::chrono::hours(1);
  PomeloGame::RouletteEventInfo().m_endStamp = CPomeloHelper::UtcNow() + std::chrono::hours(24);
  PomeloGame::CashbackScheduleInfo().m_startStamp = CPomeloHelper::UtcNow() - std::chrono::hours(1);
  PomeloGame::CashbackScheduleInfo().m_endStamp = CPomeloHelper::UtcNow() + std::chrono::hours(24);
  for (platform::Button* timed : {menu.RouletteEventBtn.Get(), menu.CashbackBtn.Get()}) {
    ASSERT_NE(timed, nullptr);
    road.runtime->GetWorld().SetActive(timed->GetGameObject(), true);
  }
  Visit<PomeloRouletteUI_Ctrl>("roulette", menu.RouletteEventBtn, CloseBtnOf<PomeloRouletteUI_Ctrl>,
                               [&](PomeloRouletteUI_Ctrl& roulette) {
                                 Inside<TownMissionRouletteEvent_UICtrl>("roulette_missions", roulette.m_missionBtn,
                                                                         CloseBtnOf<TownMissionRouletteEvent_UICtrl>);
                               });
  Visit<PomeloCashback_UICtrl>("cashback", menu.CashbackBtn, CloseBtnOf<PomeloCashback_UICtrl>);

  // The information button reports that it opens nothing; the album
  // shows the story's shipped episodes.
  Press(menu.InformationBtn, "information");
  road.runtime->Step(10);
  EXPECT_TRUE(HudReady()) << "the information press changes nothing";
  ExpectQuiet("information");
  Visit<TownEpisodeAlbum_UICtrl>("album", menu.EpisodeAlbumBtn,
                                 [](TownEpisodeAlbum_UICtrl& s) { return s.CloseBtn.Get(); });

  // A new player's gated buttons say why they are locked.
  Locked("club_locked", menu.ClubBtn, "Clubs open later in the story.");
  Locked("weekly_locked", menu.WeeklyChallengeBtn, "The weekly challenge opens at stage 70.");
  Locked("attendance_locked", menu.AttendanceBtn, "Attendance opens at stage 9.");

  // Further on, the stage list shows and clubs open: the club screen's panels.
  PomeloGame::MyUserInfo().MatchStage = 31;
  TutorialMgr::FW()->Clear();
  TutorialMgr::FW()->InitAvailableList();
  road.runtime->GetWorld().SetActive(menu.GetGameObject(), false);
  road.runtime->GetWorld().SetActive(menu.GetGameObject(), true);
  ASSERT_TRUE(road.StepUntil([] { return HudReady(); }, 900));
  Visit<MatchListPopup_UICtrl>("stage_list", menu.MatchListBtn, [](MatchListPopup_UICtrl& s) { return s.CloseBtn.Get(); });
  Visit<TownClub_UICtrl>("club", menu.ClubBtn, [](TownClub_UICtrl& s) { return s.CloseBtn.Get(); },
                         [&](TownClub_UICtrl& club) {
                           const std::pair<const char*, ClubTabType> panels[] = {
                               {"join", ClubTabType::Join}, {"rank", ClubTabType::Rank}, {"create", ClubTabType::Create}};
                           for (const auto& [name, tab] : panels) {
                             club.ShowPanel(tab, true);
                             road.StepUntil([&] { return !club.IsSwitching(); }, 600);
                             road.runtime->Step(30);
                             Draw(std::string("hud_reach_club_") + name);
                           }
                           ExpectQuiet("club panels");
                         });
  Visit<TownFriendsList_UICtrl>("friends", menu.FriendBtn, CloseBtnOf<TownFriendsList_UICtrl>);

  // Out of hearts, the heart counter opens the heart shop; its ask-the-club
  // button opens the club screen in place of the shop, on the creation tab
  // for a player without a club.
  PomeloGame::MyPoints().SetWithoutDirty(PointKind::HEART, 0);
  road.runtime->Step(3);
  ASSERT_TRUE(road.StepUntil([] { return HudReady(); }, 900));
  Press(menu.HeartGoToShopBtn, "the heart counter");
  PomeloHeartShop_UICtrl* hearts = WaitFor<PomeloHeartShop_UICtrl>("heart_shop");
  ASSERT_NE(hearts, nullptr);
  Press(hearts->m_requestBtn, "ask the club");
  ASSERT_TRUE(road.StepUntil(
      [] { return TownClub_UICtrl::Current() != nullptr && TownClub_UICtrl::Current()->GetGameObject().ActiveInHierarchy(); },
      900))
      << "asking the club for hearts opened no club screen";
  road.runtime->Step(90);
  Draw("hud_reach_heart_shop_club");
  EXPECT_EQ(TownClub_UICtrl::Current()->LeftTab->CurTab(), ClubTabType::Create);
  Click(*TownClub_UICtrl::Current()->CloseBtn);
  EXPECT_TRUE(road.StepUntil([&] { return Opened<TownClub_UICtrl>() == nullptr && HudReady(); }, 900));
  ExpectQuiet("heart shop's club ask");
}

// The offline store sells every product the shipped shop sells for money,
// each with a price text, and a list a test gave stays.
TEST(OfflineStore, StocksEveryProductOfTheShopsMoneyGoodsUnlessAListWasGiven) {
  std::ifstream in(std::string(POMELO_SOURCE_DIR) + "/content/tables/preload/shop_table.json");
  const nlohmann::json shop = nlohmann::json::parse(in);
  std::set<std::string> sold;
  for (const auto& row : shop.at("IAPGoodsTbl")) sold.insert(row.at("ProductID").get<std::string>());
  std::set<std::string> stocked;
  for (const OfflineStoreProduct& product : kOfflineStoreProducts) {
    stocked.insert(product.productId);
    EXPECT_FALSE(std::string(product.priceText).empty()) << product.productId;
  }
  EXPECT_EQ(stocked, sold);

  platform::GameServiceStore::Reset();
  platform::GameServiceStore::SetProducts({{"pomelo.ruby.100", false, "$9"}});
  EXPECT_FALSE(platform::GameServiceStore::StockUnlessGiven({{"pomelo.ruby.100", true, "$0.99"}}))
      << "a list the run gave stays";
  platform::GameServiceStore::Reset();
  EXPECT_TRUE(platform::GameServiceStore::StockUnlessGiven({{"pomelo.ruby.100", true, "$0.99"}}));
  platform::GameServiceStore::Reset();
}

}  // namespace

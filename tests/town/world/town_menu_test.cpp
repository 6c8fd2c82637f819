// The town's HUD menu from the shipped interface scene: its two timelines
// and the stable flag, the play button's heart check and ready popup, the
// back key, the counters and the weekly button's gate and request.
#include <gtest/gtest.h>

#include "game/shell/passive_item_manager.h"
#include "match/modes/weekly_challenge.h"
#include "tests/town/world/town_fixture.h"
#include "town/world/town_club_link.h"
#include "town/world/town_friends_link.h"
#include "town/world/town_menu_badges.h"
#include "town/world/town_screen_openers.h"

namespace {

using town_test::FakeTutorial;
using town_test::TownServer;
using town_test::TownTest;

class TownMenuTest : public TownTest {
 protected:
  void SetUp() override {
    TownTest::SetUp();
    BootFramework();
  }
  // The town with its HUD, the player at `stage` with `hearts`.
  void Enter(int stage, std::uint32_t hearts) {
    PomeloGame::MyUserInfo().MatchStage = stage;
    PomeloGame::MyPoints().Set(PointKind::HEART, hearts);
    MakeTown();
    LoadHud();
    Town().EnterTown();
    Town().AddOnChangedState([this](TownStateWord w) { words.push_back(w); });
    Frames(2);
  }
  void Click(const platform::Ref<platform::Button>& button) {
    ASSERT_NE(button.Get(), nullptr);
    button->OnClick().Invoke();
  }
  bool MenuShown() { return Menu().GetGameObject().ActiveInHierarchy(); }
  template <class T>
  std::vector<T*> Spawned() {
    std::vector<T*> out;
    world().ForEachRoot([&](platform::GameObject& root) {
      for (T* c : root.GetComponentsInChildren<T>(false)) out.push_back(c);
    });
    return out;
  }
  std::vector<TownStateWord> words;
};

class TownMenuHeartLackTest : public TownMenuTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(TownMenuHeartLackTest, NoHeartsAsksForHeartsUnderOneLockThatEitherButtonReleases) {
  const std::size_t button = GetParam();
  Enter(3, 0);
  Click(Menu().MatchReadyBtn);
  Frames(2);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"You have no hearts left. Get more in the shop?"}));
  EXPECT_EQ(Town().MainActionLockCount(), 1);
  EXPECT_FALSE(Town().IsMainAction());
  EXPECT_TRUE(MenuShown()) << "the menu stays while the box asks";
  ASSERT_TRUE(PressBox("You have no hearts left. Get more in the shop?", button));
  EXPECT_EQ(Town().MainActionLockCount(), 0);
  EXPECT_TRUE(BoxTexts().empty());
  // The first button goes on to the heart shop: the menu gives way to it.
  // Without a shop installed the heart shop's press brings the menu back.
  Frames(30);
  EXPECT_TRUE(MenuShown());
  EXPECT_TRUE(Spawned<BasicMatchReadyPopup_UICtrl>().empty());
}

INSTANTIATE_TEST_SUITE_P(BothButtons, TownMenuHeartLackTest, ::testing::Values(std::size_t{0}, std::size_t{1}));

TEST_F(TownMenuTest, PlayClosesTheMenuAndOpensTheReadyPopupWithItsListenerFirst) {
  Enter(0, 5);
  words.clear();
  Click(Menu().MatchReadyBtn);
  Click(Menu().MatchReadyBtn);  // the closing menu is not stable: ignored
  EXPECT_FALSE(Menu().IsStable());
  EXPECT_FALSE(Town().StateFlags() & TownStateFlag::MAIN_UI);
  Frames(30);
  EXPECT_FALSE(MenuShown());
  const std::vector<BasicMatchReadyPopup_UICtrl*> popups = Spawned<BasicMatchReadyPopup_UICtrl>();
  ASSERT_EQ(popups.size(), 1u);
  BasicMatchReadyPopup_UICtrl* popup = popups[0];
  EXPECT_TRUE(popup->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(popup->m_stageUI->m_stageText->GetText(), "01");
  // The listener's enable took the news lock; the opened popup gave it back
  // and asked the ready tutorial to play.
  bool newsLocked = false;
  for (const TownStateWord w : words) newsLocked |= (w & TownStateFlag::TOWN_NEWS_LOCK) != 0;
  EXPECT_TRUE(newsLocked);
  EXPECT_FALSE(Town().StateFlags() & TownStateFlag::TOWN_NEWS_LOCK);
  EXPECT_EQ(FakeTutorial::plays, 1);

  // Closing the last popup brings the menu back with its open timeline.
  EXPECT_TRUE(TownMainUI::Ext()->IsMenuListening());
  EXPECT_EQ(PomeloPopupUIManager::Inst()->Count(), 1u);
  popup->CloseBtn->OnClick().Invoke();
  Frames(20);
  EXPECT_EQ(PomeloPopupUIManager::Inst()->Count(), 0u);
  EXPECT_TRUE(MenuShown());
  EXPECT_TRUE(Menu().IsStable());
  EXPECT_TRUE(Town().IsMainAction());
  // Again while it is open: the open timeline plays again and ends stable.
  Menu().onClosedLastPopupUI();
  EXPECT_FALSE(Menu().IsStable());
  Frames(3);
  EXPECT_TRUE(Menu().IsStable());
  EXPECT_FALSE(Town().TouchInput()->IsLocked());
}

TEST_F(TownMenuTest, StartFromTheReadyPopupAsksTheServerForTheCurrentStage) {
  Enter(2, 5);
  Click(Menu().MatchReadyBtn);
  Frames(30);
  BasicMatchReadyPopup_UICtrl* popup = Spawned<BasicMatchReadyPopup_UICtrl>().at(0);
  EXPECT_EQ(PomeloGame::MyUserInfo().CurrentMatchStage, 2) << "the player's next stage is the one shown";
  popup->PlayBtn->OnClick().Invoke();
  popup->PlayBtn->OnClick().Invoke();  // one start at a time
  Frames(3);
  EXPECT_EQ(TownServer::Count("StartMatch"), 1);
  EXPECT_EQ(TownServer::calls.back().arg, "2");
}

TEST_F(TownMenuTest, ACloseOfAHiddenMenuRunsItsEndAtOnce) {
  Enter(0, 5);
  Click(Menu().OptionBtn);
  Frames(10);
  ASSERT_FALSE(MenuShown());
  int ends = 0;
  TownMainUI::Ext()->CloseMenuUI([&ends] { ++ends; });
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(Town().TouchInput()->IsLocked());
}

TEST_F(TownMenuTest, TheFriendsButtonHoldsTheNewsAndMainActionsUntilTheScreenHasClosed) {
  std::function<void()> close;
  TownFriendsLink::SetOpener([&close](std::function<void()> onClose) {
    close = std::move(onClose);
    return true;
  });
  Enter(0, 5);
  Click(Menu().FriendBtn);
  Frames(2);
  ASSERT_TRUE(close);
  EXPECT_TRUE(Town().StateFlags() & TownStateFlag::TOWN_NEWS_LOCK);
  EXPECT_EQ(Town().MainActionLockCount(), 1);
  close();
  EXPECT_FALSE(Town().StateFlags() & TownStateFlag::TOWN_NEWS_LOCK);
  EXPECT_EQ(Town().MainActionLockCount(), 0);

  // Without a friends screen the button holds nothing.
  TownFriendsLink::__Reset();
  Click(Menu().FriendBtn);
  EXPECT_FALSE(Town().StateFlags() & TownStateFlag::TOWN_NEWS_LOCK);
  EXPECT_EQ(Town().MainActionLockCount(), 0);
}

TEST_F(TownMenuTest, TheClubButtonIsGreyedAndSaysWhyUntilClubsAreUnlockedWhenTheMenuIsSetUp) {
  int opened = 0;
  TownClubLink::SetOpener([&opened] {
    ++opened;
    return true;
  });
  bool unlocked = false;
  TownClubLink::SetIsActive([&unlocked] { return unlocked; });
  Enter(0, 5);
  platform::Image* face = Menu().ClubBtn->GetGameObject().GetComponent<platform::Image>();
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->Color(), glm::vec4(0.55f, 0.55f, 0.55f, 1.0f));
  Click(Menu().ClubBtn);
  Frames(2);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Clubs open later in the story."}));
  EXPECT_EQ(opened, 0);
  ASSERT_TRUE(PressBox("Clubs open later in the story.", 0));

  // Unlocked meanwhile: the menu set up again lights the button.
  unlocked = true;
  world().SetActive(Menu().GetGameObject(), false);
  world().SetActive(Menu().GetGameObject(), true);
  Frames(2);
  EXPECT_EQ(face->Color(), glm::vec4(0.25f, 0.4f, 0.65f, 1.0f)) << "the shipped face again";
  Click(Menu().ClubBtn);
  Frames(30);
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(opened, 1);
  TownClubLink::__Reset();
}

// The club opens as its tutorial step starts, while the menu stands: the
// step sends the player to the button, which must answer.
TEST_F(TownMenuTest, TheClubButtonOpensAsItsTutorialStepStarts) {
  int opened = 0;
  TownClubLink::SetOpener([&opened] {
    ++opened;
    return true;
  });
  TownClubLink::SetIsActive([] { return false; });
  Enter(31, 5);
  Menu().OnPrePlay(static_cast<std::int32_t>(TownTutorialID::UNLOCK_CLUB));
  EXPECT_EQ(Menu().ClubBtn->GetGameObject().GetComponent<platform::Image>()->Color(),
            glm::vec4(0.25f, 0.4f, 0.65f, 1.0f))
      << "the shipped face at once";
  Click(Menu().ClubBtn);
  Frames(30);
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(opened, 1);
  // The menu shown again before the step is cleared keeps it open.
  world().SetActive(Menu().GetGameObject(), false);
  world().SetActive(Menu().GetGameObject(), true);
  Frames(2);
  EXPECT_EQ(Menu().ClubBtn->GetGameObject().GetComponent<platform::Image>()->Color(),
            glm::vec4(0.25f, 0.4f, 0.65f, 1.0f));
  TownClubLink::__Reset();
}

struct StageGateCase {
  const char* name;
  platform::Ref<platform::Button> TownMenu_UICtrl::*button;
  int unlockStage;
  const char* lockedText;
};

class TownMenuStageGateTest : public TownMenuTest, public ::testing::WithParamInterface<StageGateCase> {};

// A stage gate followed while the menu stands: locked one stage short,
// open once the player's stage reaches it and the menu shows again (as it
// does when the last popup over it closes).
TEST_P(TownMenuStageGateTest, AGateReachedWhileTheMenuStandsOpensWhenTheMenuShowsAgain) {
  const StageGateCase c = GetParam();
  int visits = 0;
  TownScreenOpeners::__VisitAttendance = [&visits](std::function<void()> onEnd) {
    ++visits;
    onEnd();
  };
  int weekly = 0;
  TownScreenOpeners::__OpenWeeklyChallengeReady = [&weekly] { ++weekly; };
  TownServer::weeklySilent = true;
  Enter(c.unlockStage - 1, 5);
  Click(Menu().*c.button);
  Frames(2);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{c.lockedText}));
  ASSERT_TRUE(PressBox(c.lockedText, 0));

  PomeloGame::MyUserInfo().MatchStage = c.unlockStage;
  Menu().CloseUI(nullptr);
  Frames(60);
  Menu().onClosedLastPopupUI();
  Frames(120);
  ASSERT_TRUE(Menu().IsStable() && MenuShown()) << "the menu came back";
  Click(Menu().*c.button);
  Frames(60);
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  EXPECT_EQ(visits + weekly, 1) << "the button opened its screen";
  TownScreenOpeners::__VisitAttendance = nullptr;
  TownScreenOpeners::__OpenWeeklyChallengeReady = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Gates, TownMenuStageGateTest,
    ::testing::Values(StageGateCase{"attendance", &TownMenu_UICtrl::AttendanceBtn, 9, "Attendance opens at stage 9."},
                      StageGateCase{"weekly", &TownMenu_UICtrl::WeeklyChallengeBtn, 70,
                                    "The weekly challenge opens at stage 70."}),
    [](const ::testing::TestParamInfo<StageGateCase>& info) { return std::string(info.param.name); });

TEST_F(TownMenuTest, BackKeyAsksToQuitOnlyFromTheMainAction) {
  Enter(0, 5);
  Menu().OnEscape();
  Frames(2);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Quit the game?"}));
  EXPECT_EQ(Town().MainActionLockCount(), 1);
  Menu().OnEscape();  // the box's lock stops a second ask
  Frames(2);
  EXPECT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(Town().MainActionLockCount(), 1);
  ASSERT_TRUE(PressBox("Quit the game?", 1));
  EXPECT_EQ(Town().MainActionLockCount(), 0);
  EXPECT_EQ(game_framework::QuitCount(), 0);

  Town().CutSceneON();
  Menu().OnEscape();
  Frames(2);
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(TownMenuTest, CountersShowThousandsAndTheHeartShopAtZero) {
  Enter(0, 0);
  EXPECT_EQ(Menu().HeartTMP->GetText(), "0");
  EXPECT_TRUE(Menu().HeartChargePanel->ActiveSelf());
  EXPECT_TRUE(Menu().HeartGoToShopBtn->IsInteractable());
  PomeloGame::MyPoints().Set(PointKind::HEART, 1234);
  PomeloGame::MyPoints().Set(PointKind::GOLD, 1234567);
  EXPECT_EQ(Menu().HeartTMP->GetText(), "1,234");
  EXPECT_FALSE(Menu().HeartChargePanel->ActiveSelf());
  EXPECT_FALSE(Menu().HeartGoToShopBtn->IsInteractable());
  EXPECT_EQ(Menu().GoldText->GetText(), "1,234,567");
  EXPECT_EQ(TownMenu_UICtrl::FormatCount(0), "0");
  EXPECT_EQ(TownMenu_UICtrl::FormatCount(999), "999");
  EXPECT_EQ(TownMenu_UICtrl::FormatCount(1000), "1,000");
}

// Unlimited hearts: the counter reads "∞" whatever the count, the heart
// shop is inert, and play goes on at 0 hearts.
TEST_F(TownMenuTest, UnlimitedHeartsShowInfinityAndPlayAtZero) {
  const platform::UtcStamp now = std::chrono::floor<std::chrono::seconds>(platform::Time::UtcNow());
  PassiveItemManager::FW()->Init(now);
  PassiveItemManager::FW()->SetPassiveTime(PassiveItemType::HEART, now + std::chrono::hours(1));
  ASSERT_TRUE(HeartMgr::IsPassive());
  Enter(0, 0);
  EXPECT_EQ(Menu().HeartTMP->GetText(), "∞");
  EXPECT_FALSE(Menu().HeartChargePanel->ActiveSelf());
  EXPECT_FALSE(Menu().HeartGoToShopBtn->IsInteractable());
  PomeloGame::MyPoints().Set(PointKind::HEART, 3);
  EXPECT_EQ(Menu().HeartTMP->GetText(), "∞");
  PomeloGame::MyPoints().Set(PointKind::HEART, 0);
  Click(Menu().MatchReadyBtn);
  Frames(30);
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(Town().MainActionLockCount(), 0);
  ASSERT_EQ(Spawned<BasicMatchReadyPopup_UICtrl>().size(), 1u);
}

TEST_F(TownMenuTest, WeeklyButtonIsLockedBelowStageSeventy) {
  Enter(69, 5);
  Click(Menu().WeeklyChallengeBtn);
  Frames(2);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"The weekly challenge opens at stage 70."}));
  EXPECT_EQ(Town().MainActionLockCount(), 1);
  EXPECT_EQ(TownServer::Count("GetWeeklyChallengeInfo"), 0);
  ASSERT_TRUE(PressBox("The weekly challenge opens at stage 70.", 0));
  EXPECT_EQ(Town().MainActionLockCount(), 0);
}

struct WeeklyCase {
  const char* cost;
  const char* stage;
  bool opens;
};

class TownMenuWeeklyTest : public TownMenuTest, public ::testing::WithParamInterface<WeeklyCase> {};

// A cost of fewer than three fields, or a stage the weekly table does not
// have, is refused and the menu stays; an opened week carries its stage.
TEST_P(TownMenuWeeklyTest, WeeklyButtonFetchesOnceAndOpensOnlyAWholeAnswer) {
  const WeeklyCase c = GetParam();
  TownServer::weekly = CMyWeeklyChallengeInfo{.id_week = 7, .stage = c.stage, .score_levels = "1000:2000:3000",
                                              .cost = c.cost, .best_score = 2500};
  TownServer::answerFrames = 3;
  int opened = 0;
  TownScreenOpeners::__OpenWeeklyChallengeReady = [&opened] { ++opened; };
  Enter(70, 5);
  Click(Menu().WeeklyChallengeBtn);
  Click(Menu().WeeklyChallengeBtn);  // while the first request runs
  EXPECT_TRUE(Menu().IsStable()) << "the menu waits open for the answer";
  Frames(20);
  TownScreenOpeners::__OpenWeeklyChallengeReady = nullptr;
  EXPECT_EQ(TownServer::Count("GetWeeklyChallengeInfo"), 1);
  EXPECT_EQ(opened, c.opens ? 1 : 0);
  EXPECT_EQ(MenuShown(), !c.opens);
  if (c.opens) {
    const WeeklyChallengeInfo& week = PomeloGame::MyWeeklyChallengeInfo();
    EXPECT_EQ(week.scoreLevel, 2);
    EXPECT_EQ(week.cost3, "30");
    const auto* stage = dynamic_cast<const WeeklyChallengeStageData*>(week.stageData.get());
    ASSERT_NE(stage, nullptr) << "the popup's start needs the week's stage";
    EXPECT_EQ(stage->m_sceneName, "Stage_0001");
    EXPECT_EQ(stage->m_turnCount, 20);
  }
}

// A server that keeps no weekly challenge ends the request without an
// answer: no error box, the default week replaces the one kept from before,
// and its popup opens.
TEST_F(TownMenuTest, AnUnansweredWeeklyRequestOpensThePopupOnTheDefaultWeek) {
  TownServer::weeklySilent = true;
  TownServer::answerFrames = 3;
  PomeloGame::MyWeeklyChallengeInfo().idweek = 6;
  PomeloGame::MyWeeklyChallengeInfo().cost1 = "10";
  int opened = 0;
  TownScreenOpeners::__OpenWeeklyChallengeReady = [&opened] { ++opened; };
  Enter(70, 5);
  Click(Menu().WeeklyChallengeBtn);
  Frames(20);
  TownScreenOpeners::__OpenWeeklyChallengeReady = nullptr;
  EXPECT_EQ(TownServer::Count("GetWeeklyChallengeInfo"), 1);
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  EXPECT_EQ(opened, 1);
  const WeeklyChallengeInfo& week = PomeloGame::MyWeeklyChallengeInfo();
  EXPECT_EQ(week.idweek, 0);
  EXPECT_EQ(week.cost1, "");
  EXPECT_EQ(week.stageData, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Costs, TownMenuWeeklyTest,
                         ::testing::Values(WeeklyCase{"10:20:30", "Stage_0001", true},
                                           WeeklyCase{"10:20", "Stage_0001", false},
                                           WeeklyCase{"10:20:30", "Stage_9999", false}));

// The season pass and the exchange event leave the popup stack: the menu
// closes, stops listening to the stack while the screen is up, and comes
// back from the screen's own close.
struct OffStackCase {
  const char* name;
  platform::Ref<platform::Button> TownMenu_UICtrl::*button;
  std::function<void(std::function<void()>)>* hook;
};

class TownMenuOffStackTest : public TownMenuTest, public ::testing::WithParamInterface<OffStackCase> {
 protected:
  void TearDown() override {
    *GetParam().hook = nullptr;
    TownMenuTest::TearDown();
  }
};

TEST_P(TownMenuOffStackTest, TheScreenOpensAfterTheMenusCloseAndItsCloseBringsTheMenuBack) {
  const OffStackCase& c = GetParam();
  std::function<void()> close;
  int opened = 0;
  *c.hook = [&](std::function<void()> onClose) {
    ++opened;
    close = std::move(onClose);
  };
  Enter(12, 5);
  Click(Menu().*c.button);
  Click(Menu().*c.button);  // the closing menu is not stable: ignored
  Frames(30);
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(MenuShown());
  EXPECT_FALSE(TownMainUI::Ext()->IsMenuListening()) << "popups inside the screen must not bring the menu back";
  ASSERT_TRUE(close);
  close();
  Frames(20);
  EXPECT_TRUE(MenuShown());
  EXPECT_TRUE(Menu().IsStable());
  EXPECT_TRUE(TownMainUI::Ext()->IsMenuListening());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, TownMenuOffStackTest,
    ::testing::Values(OffStackCase{"SeasonPass", &TownMenu_UICtrl::SeasonPassBtn, &TownShopHooks::__OpenSeasonPass},
                      OffStackCase{"Exchange", &TownMenu_UICtrl::ExchangeEventBtn, &TownShopHooks::__OpenExchangeEvent}),
    [](const ::testing::TestParamInfo<OffStackCase>& info) { return std::string(info.param.name); });

TEST_F(TownMenuTest, TheSeasonPassPressHidesItsDotAndTheEverydayPopupComesBackThroughTheStack) {
  int everyday = 0;
  TownShopHooks::__OpenEverydayEvent = [&everyday] { ++everyday; };
  TownShopHooks::__OpenSeasonPass = [](std::function<void()>) {};
  Enter(12, 5);
  TownMenuBadges_UICtrl* badges = Menu().GetGameObject().GetComponent<TownMenuBadges_UICtrl>();
  ASSERT_NE(badges, nullptr);
  platform::World::Current()->SetActive(*badges->m_seasonPassRedDot.Get(), true);
  Click(Menu().SeasonPassBtn);
  EXPECT_FALSE(badges->m_seasonPassRedDot->ActiveSelf()) << "the press hides the pass's dot";
  TownShopHooks::__OpenSeasonPass = nullptr;
  Frames(30);
  TownMainUI::Ext()->ActiveMenuUI();
  Menu().OpenUI();
  Frames(20);

  Click(Menu().EverydayEventBtn);
  Frames(30);
  EXPECT_EQ(everyday, 1);
  EXPECT_FALSE(MenuShown());
  EXPECT_TRUE(TownMainUI::Ext()->IsMenuListening()) << "the everyday popup is on the popup stack";
  TownShopHooks::__OpenEverydayEvent = nullptr;

  // Without the shop the button's press brings the menu back.
  Menu().OpenUI();
  Frames(20);
  Click(Menu().ExchangeEventBtn);
  Frames(60);
  EXPECT_TRUE(MenuShown());
  EXPECT_TRUE(Menu().IsStable());
}

}  // namespace

// The exchange screen over the shipped table (group 1: row 1, five
// exchanges of 10 event coins for 2,000 gold; row 2, one of 50 coins for
// item 1702) and layout: counts and marks at and below the price, one
// exchange at a time, a refusal, the event's end; and the announcement.
// The screen is drawn and exchanged in with the mouse.
#include "framework/app/ui/opal_screen_system.h"
#include "shop/event_entries.h"
#include "shop/exchange_event.h"
#include "tests/shop/shop_drawn.h"

namespace {

using namespace shop_test;
using std::chrono::hours;

// Event sets up the player's side and the server's side of the exchange, and Open then shows the
// screen. Both test classes use it, one headless and one drawn.
template <class Base>
class ExchangeKit : public Base {
 protected:
  // The map gives the exchanges left by row, and a row that isn't in it has no count in the
  // record. Calling it again replaces the event, the balance and the server's rows.
  void Event(std::map<std::uint32_t, std::uint32_t> left, std::uint32_t coins) {
    CExchangeEventInfo info;
    info.m_groupID = 1;
    info.m_startStamp = CPomeloHelper::UtcNow() - hours(24);
    // 53 hours are two days and five hours, which the screen shows as "2 days left".
    info.m_endStamp = CPomeloHelper::UtcNow() + hours(53);
    info.m_exchangeLimitInfos = std::move(left);
    this->Game().SetExchangeEventInfo(info);
    PomeloGame::MyPoints().Set(PointKind::EVENT_COIN_1, coins);
    // The server's copy of row 1 has to agree with the shipped table: 10 coins for 2,000 gold. Row
    // 2 isn't given to the server, so these tests look at it but don't exchange it.
    PersistentExchangeEvent one;
    one.m_uid = 1;
    one.m_exchangeKind = PointKind::EVENT_COIN_1;
    one.m_exchangeCount = 10;
    one.m_points = {PointInfo{PointKind::GOLD, 2000}};
    ShopServer::exchangeRows = {one};
  }
  // Gives null when no screen or more than one is alive, so an earlier screen must be closed
  // before the next opening.
  PomeloExchangeEvent_UICtrl* Open() {
    closed = 0;
    platform::StartRoutine(*PomeloRPC::FW(), PomeloExchangeEventUI::OpenUI([this] { ++closed; }));
    this->Frames(60);
    auto all = this->template Alive<PomeloExchangeEvent_UICtrl>();
    return all.size() == 1 ? all.front() : nullptr;
  }
  static PomeloExchangeEventPiece_UICtrl& Row(PomeloExchangeEvent_UICtrl& s, std::size_t i) { return *s.Pieces()[i]; }
  int closed = 0;
};

class ExchangeEvent : public ExchangeKit<ShopTest> {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    BootShop();
  }
};

TEST_F(ExchangeEvent, ARowIsOpenFromItsPriceAndARowWithoutCountsIsSoldOut) {
  struct Case {
    std::uint32_t coins;
    bool open;
  };
  // One coin below the price of 10 and exactly the price. Row 1 has three exchanges left in both
  // rounds, so only the balance can lock it.
  for (const Case c : {Case{9, false}, Case{10, true}}) {
    SCOPED_TRACE(c.coins);
    // Row 2 is left out of the counts, so it must show 0 of 1 and be sold out.
    Event({{1, 3}}, c.coins);
    PomeloExchangeEvent_UICtrl* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Pieces().size(), 2u);
    PomeloExchangeEventPiece_UICtrl& first = Row(*screen, 0);
    EXPECT_EQ(first.m_exchangeText->GetText(), "3/5 left");
    EXPECT_EQ(first.m_exchangePointText->GetText(), "10");
    EXPECT_EQ(first.m_rewardBtn->IsInteractable(), c.open);
    EXPECT_EQ(first.m_activeObj->ActiveSelf(), c.open);
    EXPECT_EQ(first.m_inactiveObj->ActiveSelf(), !c.open);
    EXPECT_FALSE(first.m_soldoutObj->ActiveSelf());
    PomeloExchangeEventPiece_UICtrl& second = Row(*screen, 1);
    EXPECT_EQ(second.m_exchangeText->GetText(), "0/1 left") << "no count in the record: none left";
    EXPECT_TRUE(second.m_soldoutObj->ActiveSelf());
    EXPECT_FALSE(second.m_rewardBtn->IsInteractable());
    EXPECT_EQ(screen->m_pointText->GetText(), std::to_string(c.coins)) << "the balance shows at once";
    EXPECT_NE(screen->m_pointImg->GetSprite(), nullptr);
    EXPECT_EQ(screen->m_remainDayText->GetText(), "2 days left");
    // Closed in each round, because a screen left alive would make the next Open return null.
    Click(screen->m_closeBtn);
    Frames(30);
    EXPECT_EQ(closed, 1);
  }
}

TEST_F(ExchangeEvent, OneExchangeAtATimeAndTheLastOneSellsTheRowOut) {
  // One exchange is left, but 25 coins would pay for two. A second request could not be blamed on
  // a short balance, so it has to be the running exchange that stops it.
  Event({{1, 1}}, 25);
  PomeloExchangeEvent_UICtrl* screen = Open();
  ASSERT_NE(screen, nullptr);
  Click(Row(*screen, 0).m_rewardBtn);
  screen->onClickedReward(0);
  // The close is pressed while the exchange is still running. It must be dropped and not carried
  // out later, so the counter stays at 0.
  Click(screen->m_closeBtn);
  Frames(20);
  EXPECT_EQ(RecordingServer::Count("ExchangeReward"), 1) << "a second press during the exchange is ignored";
  EXPECT_EQ(RecordingServer::calls.back().arg, "1");
  EXPECT_EQ(closed, 0) << "the close waited out the exchange and was dropped";
  ASSERT_EQ(RewardPopups().size(), 1u);
  EXPECT_EQ(Described(*RewardPopups()[0]), (std::vector<std::string>{"point 0 x2000"}));
  EXPECT_EQ(Row(*screen, 0).m_exchangeText->GetText(), "0/5 left");
  EXPECT_TRUE(Row(*screen, 0).m_soldoutObj->ActiveSelf());
  // The 15 coins left still cover the price of 10, so it is the used-up count that locks the
  // button.
  EXPECT_FALSE(Row(*screen, 0).m_rewardBtn->IsInteractable()) << "sold out whatever the balance";
  EXPECT_EQ(screen->m_pointText->GetText(), "15");
}

TEST_F(ExchangeEvent, ARefusalShowsTheFailureWithItsCodeAndChangesNothing) {
  Event({{1, 3}}, 25);
  PomeloExchangeEvent_UICtrl* screen = Open();
  ASSERT_NE(screen, nullptr);
  // The next answer is an error. Row 1 is affordable and has exchanges left, so the request does
  // go out and the refusal comes from the server.
  ShopServer::answers = {PomeloREQError::Unknown};
  Click(Row(*screen, 0).m_rewardBtn);
  Frames(20);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"The purchase did not go through.[1]"}));
  EXPECT_EQ(Row(*screen, 0).m_exchangeText->GetText(), "3/5 left");
  // Checked in the game's own balance and not only on the screen: no coins may be taken before the
  // server agrees.
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::EVENT_COIN_1), 25u);
  EXPECT_TRUE(RewardPopups().empty());
}

TEST_F(ExchangeEvent, AtTheEndTheTimeOverTextShowsTheRowsLockAndTheScreenStays) {
  Event({{1, 3}}, 25);
  PomeloExchangeEvent_UICtrl* screen = Open();
  ASSERT_NE(screen, nullptr);
  // The clock is put on the event's end while the screen is open, and the frames that follow let
  // it notice by itself.
  m_runtime.Clock().SetUtcNow(PomeloGame::GetExchangeEventInfo().m_endStamp);
  Frames(90);
  EXPECT_TRUE(screen->IsEnded());
  EXPECT_EQ(screen->m_remainDayText->GetText(), "The event has ended.");
  // With three exchanges left and 25 coins the row would be open, so only the end of the event
  // locks it.
  EXPECT_FALSE(Row(*screen, 0).m_rewardBtn->IsInteractable());
  EXPECT_EQ(Row(*screen, 0).m_exchangeText->GetText(), "3/5 left") << "the count stays";
  EXPECT_EQ(Alive<PomeloExchangeEvent_UICtrl>().size(), 1u);
  EXPECT_EQ(closed, 0);
}

class ExchangeEventDrawn : public ExchangeKit<ShopDrawn> {};

TEST_F(ExchangeEventDrawn, TheScreenAndTheAnnouncementAreDrawnAndUsedWithTheMouse) {
  BootDrawn();
  // Both rows have a count and 60 coins cover either price, 10 or 50, so both are drawn in their
  // open look.
  Event({{1, 3}, {2, 1}}, 60);
  PomeloExchangeEvent_UICtrl* screen = Open();
  ASSERT_NE(screen, nullptr);
  Audit(screen->GetGameObject(), "exchange_event");
  ClickAt(*Row(*screen, 0).m_rewardBtn, 30);
  ASSERT_EQ(RecordingServer::Count("ExchangeReward"), 1) << "the mouse reached the row";
  EXPECT_EQ(Row(*screen, 0).m_exchangeText->GetText(), "2/5 left");
  // The reward popups are closed first, so that the mouse can reach the screen's close button. The
  // limit of five rounds keeps a popup that won't close from hanging the test.
  for (int i = 0; i < 5 && !RewardPopups().empty(); ++i) {
    Click(RewardPopups().front()->m_touchBtn);
    Frames(40);
  }
  ClickAt(*screen->m_closeBtn, 40);
  EXPECT_EQ(closed, 1);

  // The announcement has its own routine and counter. It is opened only after the screen is
  // closed, so the two are drawn and clicked separately.
  int announced = 0;
  platform::StartRoutine(*PomeloRPC::FW(), PomeloExchangeEventUI::OpenEventPopupUI([&announced] { ++announced; }));
  Frames(40);
  auto popups = Alive<PomeloExchangeEventPopup_UICtrl>();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_NE(popups[0]->m_dateTimeText->GetText(), "");
  Audit(popups[0]->GetGameObject(), "exchange_announcement");
  ClickAt(*popups[0]->m_closeBtn, 40);
  EXPECT_EQ(announced, 1);
  EXPECT_TRUE(Alive<PomeloExchangeEventPopup_UICtrl>().empty());
}

}  // namespace

// As the season pass: the menu waiting for the close comes back.
TEST_F(ExchangeEvent, AScreenWhoseTemplateIsMissingStillReportsItsCloseAndFreesTheInput) {
  // The template has to be gone before Open loads it. No screen can appear, yet the close callback
  // must still run once, or whoever waits for it would wait forever, and a lock left on the input
  // would block the player.
  std::filesystem::remove(m_content.Content() / "ui/shop/pf_exchange_event.json");
  EXPECT_EQ(Open(), nullptr);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(OpalScreenSystemCore::FW()->InputLockCount(), 0);
}

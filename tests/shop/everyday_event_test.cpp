// The everyday event's popup over the shipped table (group 1: row 1, a
// heart free from 12:00 to 13:00 UTC; row 2, item 9002 from 18:00 to
// 20:00, 10 rubies afterwards) and layout: a row that turns claimable when
// its window opens while the popup is open, a claim, a purchase at and
// below the price, rows missing from the schedule; drawn and claimed with
// the mouse.
#include "shop/event_entries.h"
#include "shop/everyday_event.h"
#include "tests/shop/shop_drawn.h"

namespace {

using namespace shop_test;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;
using St = event_rules::EverydayState;

// Puts the clock and the schedule in place and opens the popup, for the headless and the drawn
// tests alike. At has to run before Open, since the rows take their state from both.
template <class Base>
class EverydayKit : public Base {
 protected:
  // Today at `time` UTC, with the events of `uids` in the schedule.
  void At(seconds time, std::vector<std::uint32_t> uids) {
    const platform::UtcStamp today = std::chrono::floor<std::chrono::days>(CPomeloHelper::UtcNow());
    // The windows are offsets from midnight UTC, so the time is set from the start of the current
    // day. The schedule runs from a day before to three days after, which leaves the windows alone
    // to decide the rows' states.
    this->m_runtime.Clock().SetUtcNow(today + time);
    CEverydayEventScheduleInfo schedule;
    schedule.m_groupID = 1;
    schedule.m_startStamp = today - hours(24);
    schedule.m_endStamp = today + hours(72);
    for (std::uint32_t uid : uids) {
      // Uid 1 gets the noon window and any other uid gets event 2's data, so only 1 and 2 make
      // sense here.
      schedule.m_events[uid] = uid == 1 ? CEverydayEventInfo{1, false, hours(12), hours(13)}
                                        : CEverydayEventInfo{2, false, hours(18), hours(20)};
    }
    this->Game().SetEverydayEventScheduleInfo(schedule);
  }
  // Returns null unless exactly one popup is alive, so callers assert on the result before using
  // it. The close counter restarts at each opening.
  PomeloEverydayEvent_UICtrl* Open() {
    closed = 0;
    platform::StartRoutine(*PomeloRPC::FW(), PomeloEverydayEventUI::OpenUI([this] { ++closed; }));
    this->Frames(60);
    // The word template is needed because Alive belongs to a base that depends on Base; without it
    // the < would be read as a comparison.
    auto all = this->template Alive<PomeloEverydayEvent_UICtrl>();
    return all.size() == 1 ? all.front() : nullptr;
  }
  static PomeloEverydayEventPiece_UICtrl& Row(PomeloEverydayEvent_UICtrl& p, std::size_t i) { return *p.m_pieceUIs[i]; }
  int closed = 0;
};

class EverydayPopup : public EverydayKit<ShopTest> {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    BootShop();
  }
};

TEST_F(EverydayPopup, ARowWaitingForItsWindowTurnsClaimableWhenItOpensAndAClaimTakesIt) {
  // Just short of 12:00, so row 1 is still waiting when the popup opens. The three seconds added
  // below carry the clock past the window's start without reopening the popup.
  At(hours(11) + minutes(59) + seconds(58), {1, 2});
  PomeloEverydayEvent_UICtrl* popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Row(*popup, 0).State(), St::Ing);
  EXPECT_TRUE(Row(*popup, 0).m_ingObj->ActiveSelf());
  EXPECT_FALSE(Row(*popup, 0).m_rewardBtn->GetGameObject().ActiveSelf());
  m_runtime.Clock().SetUtcNow(m_runtime.Clock().UtcNow() + seconds(3));
  Frames(90);
  EXPECT_EQ(Row(*popup, 0).State(), St::Reward) << "the window opened with the popup open";
  EXPECT_TRUE(Row(*popup, 0).m_rewardBtn->GetGameObject().ActiveSelf());
  EXPECT_FALSE(Row(*popup, 0).m_ingObj->ActiveSelf());
  Click(Row(*popup, 0).m_rewardBtn);
  // A second claim is made straight through the handler before the test runs further frames, so
  // the first is still under way. Only one request may reach the server.
  popup->onClickedReward(0);
  Frames(20);
  EXPECT_EQ(RecordingServer::Count("EverydayEventReward"), 1) << "one claim at a time";
  // The handler takes the row's index, 0, while the server gets the event's uid, 1.
  EXPECT_EQ(RecordingServer::calls.back().arg, "1");
  EXPECT_EQ(Row(*popup, 0).State(), St::Complete);
  EXPECT_TRUE(Row(*popup, 0).m_completeObj->ActiveSelf());
  ASSERT_EQ(RewardPopups().size(), 1u);
  EXPECT_EQ(Described(*RewardPopups()[0]), (std::vector<std::string>{"point 1 x1"}));
}

TEST_F(EverydayPopup, APassedWindowSellsTheRowForRubiesFromExactlyItsPrice) {
  // At 20:30 both windows are over, so both rows are for sale: row 2 for the price test and row 1
  // for the refusal at the end.
  At(hours(20) + minutes(30), {1, 2});
  SetRubies(9);
  PomeloEverydayEvent_UICtrl* popup = Open();
  ASSERT_NE(popup, nullptr);
  PomeloEverydayEventPiece_UICtrl& row = Row(*popup, 1);
  EXPECT_EQ(row.State(), St::Purchase);
  EXPECT_EQ(row.m_purchaseText->GetText(), "10");
  Click(row.m_purchaseBtn);
  Frames(5);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Not enough rubies. Buy rubies?"}));
  ASSERT_TRUE(PressBox("Not enough rubies. Buy rubies?", 1));
  Frames(5);
  // The missing ruby is noticed before the server is asked, so no request was sent.
  EXPECT_EQ(RecordingServer::Count("EverydayEventPurchase"), 0);
  // Neither amount reaches the price alone; together they make exactly 10, which must be enough.
  SetRubies(4, 6);
  Click(row.m_purchaseBtn);
  Frames(20);
  EXPECT_EQ(RecordingServer::Count("EverydayEventPurchase"), 1);
  EXPECT_EQ(row.State(), St::Complete);

  // The server's next answer is a refusal. It is tried on the other row, because the one just
  // bought is complete and can't show it.
  ShopServer::answers = {PomeloREQError::Unknown};
  Click(Row(*popup, 0).m_purchaseBtn);
  Frames(20);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"The purchase did not go through.[1]"}));
  EXPECT_EQ(Row(*popup, 0).State(), St::Purchase) << "a refusal keeps the row";
}

TEST_F(EverydayPopup, ARowMissingFromTheScheduleIsSkippedAndTheNextMovesUp) {
  // The table has two rows but the schedule holds only event 2, so its row must fill the first
  // slot and not leave a gap. 19:00 lies inside its window of 18:00 to 20:00.
  At(hours(19), {2});
  PomeloEverydayEvent_UICtrl* popup = Open();
  ASSERT_NE(popup, nullptr);
  // Ends the test if the slot is empty, because the next line reads through the optional.
  ASSERT_TRUE(Row(*popup, 0).GetInfo().has_value());
  EXPECT_EQ(Row(*popup, 0).GetInfo()->m_uid, 2u);
  EXPECT_EQ(Row(*popup, 0).State(), St::Reward);
  EXPECT_FALSE(Row(*popup, 1).GetInfo().has_value()) << "the slot after stays as authored";
  Click(popup->m_closeBtn);
  Frames(40);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(Alive<PomeloEverydayEvent_UICtrl>().empty());
}

// Without a SetUp, so the test calls BootDrawn itself before it sets the time.
class EverydayPopupDrawn : public EverydayKit<ShopDrawn> {};

TEST_F(EverydayPopupDrawn, ThePopupIsDrawnAndAFreeRewardIsTakenWithTheMouse) {
  BootDrawn();
  // The middle of row 1's window, so its reward button is there from the start and needs no
  // waiting.
  At(hours(12) + minutes(30), {1, 2});
  PomeloEverydayEvent_UICtrl* popup = Open();
  ASSERT_NE(popup, nullptr);
  Audit(popup->GetGameObject(), "everyday_event");
  ClickAt(*Row(*popup, 0).m_rewardBtn, 30);
  ASSERT_EQ(RecordingServer::Count("EverydayEventReward"), 1) << "the mouse reached the row";
  EXPECT_EQ(Row(*popup, 0).State(), St::Complete);
}

}  // namespace

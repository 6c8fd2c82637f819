// The missions popup over the tracker and the protocol facade: its rows,
// the single and take-all rewards with their request, the reward popup, the
// take-all button and the red dots, failures that change nothing, and the
// icon atlases it holds only while it is open.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/app/core/opal_app.h"
#include "net/protocol/pomelo_rpc.h"
#include "net/protocol/protocol_with_server.h"
#include "game/shell/pomelo_helper.h"
#include "game/shell/town_events.h"
#include "progression/missions/mission_popup.h"
#include "progression/rewards/mailbox_popup.h"
#include "tests/progression/mission_popup_fixture.h"
#include "ui/common/common_ui_types.h"
#include "ui/lists/list_types.h"

namespace {

using Tab = TownMission_UICtrl::TabType;
using RowState = MissionScrollPieceCtrl::State;


// The order of the steps matters: the missions are made before the popup opens, and the server's
// answer is queued before the press that sends the request.
TEST_F(MissionPopup, TakeAllPaysEveryReadyDailyMissionInOneRequestAndOneRewardPopup) {
  FourDailies();
  TownMission_UICtrl* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Tab(), Tab::Daily);
  EXPECT_TRUE(Shown(popup->m_dailyActiveBG));
  EXPECT_FALSE(Shown(popup->m_weekActiveBG));
  MissionScrollControl& list = DailyList(*popup);
  // Ready missions come first, then those in progress, then the rewarded ones. FourDailies hands
  // them over as 1003, 1004, 1001, 1002, so this order is the list's own.
  EXPECT_EQ(ListedUids(list), (std::vector<std::uint32_t>{1001, 1002, 1004, 1003}));
  ASSERT_NE(Row(list, 1002), nullptr);
  EXPECT_EQ(Row(list, 1002)->m_countText->GetText(), " (5/5) ");
  EXPECT_EQ(Row(list, 1002)->CurrentState(), RowState::Reward);
  EXPECT_TRUE(Row(list, 1002)->m_rewardBtn->IsInteractable());
  EXPECT_EQ(Row(list, 1004)->CurrentState(), RowState::Ing);
  EXPECT_FALSE(Row(list, 1004)->m_rewardBtn->IsInteractable());
  EXPECT_EQ(Row(list, 1003)->CurrentState(), RowState::Complete);
  EXPECT_TRUE(popup->IsRewardAllActive());
  EXPECT_TRUE(Shown(popup->m_dailyMissionRedDot));
  EXPECT_FALSE(Shown(popup->m_weekMissionRedDot));

  Answer(R"({"err_code":0})");
  Press(popup->m_rewardAllBtn);
  // The completion is recorded through the CompleteDaily notification, so waiting for it means the
  // answer has been handled. Until then the request count below would prove little.
  ASSERT_TRUE(StepUntil([&] { return !completed.empty(); }, 200));
  ASSERT_EQ(fake->requests.size(), 1u);
  EXPECT_NE(fake->requests[0].url.find("MISSION/C_TakeMsnDayRwd.php"), std::string::npos);
  // The ready uids go into one field, joined by an underscore. 1004 stands at 2 of 5 and 1003 is
  // already rewarded, so neither is sent.
  EXPECT_EQ(FormP(fake->requests[0].body)["str_msn_day_data"], "1001_1002");
  // One notification carries the number of missions taken. Two notifications of 1 would fail here.
  EXPECT_EQ(completed, (std::vector<int>{2}));
  runtime.Step(60);

  const auto rewards = RewardPopups();
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_FALSE(rewards[0]->Datas().empty());
  // The two taken missions drop behind 1003, which was rewarded earlier, although their uids are
  // lower. Rewarded rows therefore keep the order in which the tracker was given them: 1003, 1001,
  // 1002.
  EXPECT_EQ(ListedUids(list), (std::vector<std::uint32_t>{1004, 1003, 1001, 1002}));
  ASSERT_NE(Row(list, 1001), nullptr);
  EXPECT_EQ(Row(list, 1001)->CurrentState(), RowState::Complete);
  EXPECT_TRUE(Shown(Row(list, 1001)->m_rewardCompleteBG));
  EXPECT_FALSE(Shown(Row(list, 1001)->m_rewardActiveBG));
  EXPECT_FALSE(popup->IsRewardAllActive());
  EXPECT_FALSE(popup->m_rewardAllBtn->IsInteractable());
  EXPECT_FALSE(Shown(popup->m_dailyMissionRedDot));
  // The first half of the pair holds the uids that are ready to take. The tracker itself is asked
  // here, so a popup that merely redrew its rows would not pass.
  EXPECT_TRUE(PomeloMission::Daily()->ActiveAndCompleteDatas().first.empty());
}

TEST_F(MissionPopup, AFailedTakeShowsTheErrorBoxAndChangesNothing) {
  FourDailies();
  TownMission_UICtrl* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  MissionScrollControl& list = DailyList(*popup);
  // The HTTP exchange succeeds with status 200 and the refusal is in err_code, so this exercises
  // the game's error path and not a transport failure.
  Answer(R"({"err_code":12})");
  Press(Row(list, 1001)->m_rewardBtn);
  ASSERT_TRUE(StepUntil([&] { return OpenBoxes(BoxKind::Message, "Something went wrong (USER_DATA_EMPTY).") == 1; },
                        200));
  // A single take uses the same form field as take-all, with one uid and no separator.
  EXPECT_EQ(FormP(fake->requests.at(0).body)["str_msn_day_data"], "1001");
  ASSERT_TRUE(Press(BoxKind::Message));
  runtime.Step(30);
  // No completion is notified and no reward popup shows, because progress may change only after
  // the server accepts. The order, the row state, the button and the red dot below must all match
  // what they were before the press.
  EXPECT_TRUE(completed.empty());
  EXPECT_TRUE(RewardPopups().empty());
  EXPECT_EQ(ListedUids(list), (std::vector<std::uint32_t>{1001, 1002, 1004, 1003}));
  EXPECT_EQ(Row(list, 1001)->CurrentState(), RowState::Reward);
  EXPECT_TRUE(popup->IsRewardAllActive());
  EXPECT_TRUE(Shown(popup->m_dailyMissionRedDot));
  EXPECT_EQ(PomeloMission::Daily()->ActiveAndCompleteDatas().first, (std::vector<std::uint32_t>{1001, 1002}));

  // Trying again works.
  Answer(R"({"err_code":0})");
  // The row is looked up again by uid instead of being kept from the first try, because a resort
  // may give a mission another row object.
  Press(Row(list, 1001)->m_rewardBtn);
  ASSERT_TRUE(StepUntil([&] { return !completed.empty(); }, 200));
  EXPECT_EQ(completed, (std::vector<int>{1}));
  runtime.Step(30);
  // Only 1001 moves. It goes from the ready group to the end of the rewarded group, behind 1003,
  // while 1002 stays first.
  EXPECT_EQ(ListedUids(list), (std::vector<std::uint32_t>{1002, 1004, 1003, 1001}));
  EXPECT_TRUE(popup->IsRewardAllActive());  // 1002 is still ready
}

TEST_F(MissionPopup, ProgressWhileOpenUpdatesTheRowAndAReachedGoalResortsTheList) {
  // The stock is set before the missions are made, so only the two spends below are counted: 10 to
  // 9 adds 1 and 9 to 6 adds 3.
  PomeloGame::MyPoints().SetWithoutDirty(PointKind::BOOSTER_AIRPLANE, 10);
  Tracker().MakeDaily({Info(1004, 3), Info(1003, 1, true)});
  TownMission_UICtrl* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  MissionScrollControl& list = DailyList(*popup);
  EXPECT_FALSE(popup->IsRewardAllActive());
  PomeloGame::MyPoints().Set(PointKind::BOOSTER_AIRPLANE, 9);
  // The text is read without a step in between, so the row must follow the count at once: 3 + 1 =
  // 4. That is still below the goal of 5, and take-all stays off.
  EXPECT_EQ(Row(list, 1004)->m_countText->GetText(), " (4/5) ");
  EXPECT_FALSE(popup->IsRewardAllActive());
  PomeloGame::MyPoints().Set(PointKind::BOOSTER_AIRPLANE, 6);
  runtime.Step(30);
  // The count runs past the goal, 4 + 3 = 7 of 5, and is shown as it is. The goal is reached by
  // passing it, not only by landing on it.
  EXPECT_EQ(Row(list, 1004)->m_countText->GetText(), " (7/5) ");
  EXPECT_EQ(Row(list, 1004)->CurrentState(), RowState::Reward);
  EXPECT_TRUE(popup->IsRewardAllActive());
  EXPECT_FALSE(Shown(popup->m_dailyMissionRedDot));  // red dots are set when the popup opens and after a take
}

TEST_F(MissionPopup, TabsAlwaysOpenOnDailyAndAKindWithoutMissionsTakesNothing) {
  FourDailies();
  TownMission_UICtrl* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_NE(TownMission_UICtrl::PointAtlas(), nullptr);
  EXPECT_EQ(TownMission_UICtrl::ItemAtlasCount(), 1u);  // the one item of the rewards
  Press(popup->m_weekTabBtn);
  EXPECT_EQ(popup->Tab(), Tab::Week);
  EXPECT_TRUE(Shown(popup->m_weekActiveBG));
  EXPECT_FALSE(Shown(popup->m_dailyActiveBG));
  // Switching tabs turns the daily list's object off, so just one list is active at a time.
  EXPECT_FALSE(popup->m_dailyUI->GetGameObject().ActiveSelf());
  // No weekly missions: take-all keeps the daily tab's state and does nothing.
  EXPECT_TRUE(popup->IsRewardAllActive());
  // 1001 and 1002 are ready on the daily tab, so this press also proves that take-all works on the
  // tab in front. A request here would mean it had claimed daily rewards from the weekly tab.
  Press(popup->m_rewardAllBtn);
  runtime.Step(10);
  EXPECT_TRUE(fake->requests.empty());

  Press(popup->m_closeBtn);
  ASSERT_TRUE(StepUntil([&] { return PomeloPopupUIManager::Inst()->Count() == 0; }, 200));
  runtime.Step(2);
  // The atlases go with the popup. The two steps after the stack has emptied leave time for that
  // release, which need not fall in the same frame as the count reaching zero.
  EXPECT_EQ(TownMission_UICtrl::PointAtlas(), nullptr);
  EXPECT_EQ(TownMission_UICtrl::ItemAtlasCount(), 0u);
  popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  // The popup was closed on the weekly tab, so a remembered tab would show up here.
  EXPECT_EQ(popup->Tab(), Tab::Daily);
  EXPECT_NE(TownMission_UICtrl::PointAtlas(), nullptr);
}

TEST_F(MissionPopup, TheComingDayChangeClosesTheOpenPopupAndAClosedOneNoLongerListens) {
  FourDailies();
  TownMission_UICtrl* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  // The event is raised with the popup fully shown and no button pressed, so the closing can come
  // only from the popup listening to it.
  CTownEvents::OnPreChangeDate().Raise();
  ASSERT_TRUE(StepUntil([&] { return PomeloPopupUIManager::Inst()->Count() == 0; }, 200));
  runtime.Step(2);
  EXPECT_EQ(TownMission_UICtrl::PointAtlas(), nullptr);
  // Closed, it is not told again; opened again, it hears the next change.
  CTownEvents::OnPreChangeDate().Raise();
  runtime.Step(5);
  EXPECT_EQ(PomeloPopupUIManager::Inst()->Count(), 0u);
  popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  // The count is taken before the second raise, so the empty stack awaited below is a real close
  // and not one left from before.
  EXPECT_EQ(PomeloPopupUIManager::Inst()->Count(), 1u);
  CTownEvents::OnPreChangeDate().Raise();
  EXPECT_TRUE(StepUntil([&] { return PomeloPopupUIManager::Inst()->Count() == 0; }, 200));
}

// These checks need no fixture: both functions are static and work from their arguments alone, so
// no world is started.
TEST(MissionRowText, CountsAreShownUncappedAndStatesFollowTheDetail) {
  EXPECT_EQ(MissionScrollPieceCtrl::CountText(7, 5), " (7/5) ");
  EXPECT_EQ(MissionScrollPieceCtrl::CountText(0, 12), " (0/12) ");
  struct Case {
    int cur, goal;
    bool rewarded;
    RowState state;
  };
  // The reward flag is looked at before the count: 1 of 5 with the flag set is Complete. Without
  // it, a count at or above the goal is Reward, which makes 0 of 0 ready straight away.
  for (const Case& c : {Case{4, 5, false, RowState::Ing}, Case{5, 5, false, RowState::Reward},
                        Case{9, 5, false, RowState::Reward}, Case{0, 0, false, RowState::Reward},
                        Case{9, 5, true, RowState::Complete}, Case{1, 5, true, RowState::Complete}}) {
    CPomeloMissionDetail d;
    d.m_curVal = c.cur;
    d.m_goalVal = c.goal;
    d.m_isReward = c.rewarded;
    EXPECT_EQ(MissionScrollPieceCtrl::StateOf(d), c.state) << c.cur << "/" << c.goal << " " << c.rewarded;
  }
}

}  // namespace

// ---- the mailbox, over the same facade ------------------------------------------------

namespace {

// Builds on the missions popup's fixture to reuse its fake HTTP client, facade and popup stack,
// and adds three mails whose end times test how the time left is worded.
class Mailbox : public MissionPopup {
 protected:
  void SetUp() override {
    // The base set-up comes first because it resets the process state and boots the game. The time
    // and the mails below belong to that fresh state.
    MissionPopup::SetUp();
    const platform::UtcStamp now = CPomeloHelper::UtcNow();
    using std::chrono::hours;
    using std::chrono::minutes;
    using std::chrono::seconds;
    const auto mail = [&](std::uint32_t id, platform::UtcStamp end, std::string text) {
      CMailInfo m;
      m.m_mailID = id;
      m.m_contents = std::move(text);
      m.m_endStamp = end;
      m.m_points = {PointInfo(PointKind::GOLD, 100 * id)};
      return m;
    };
    // The box is static and reached by reference, so mails from an earlier test would still be in
    // it without the clear.
    auto& box = TownMail_UICtrl::Mails();
    box.clear();
    // 53 hours are 2 days and 5 hours, and the label names only the whole days. In the same way 5
    // hours 59 minutes reads as 5 hours, but the 40 seconds of mail 13 are shown as 1 minute, not
    // 0.
    box[11] = mail(11, now + hours(53), "<b>Welcome</b> back");
    box[12] = mail(12, now + hours(5) + minutes(59), "A gift");
    box[13] = mail(13, now + seconds(40), "Hurry");
  }
  TownMail_UICtrl* OpenMailbox() {
    EXPECT_TRUE(TownMail_UICtrl::Open());
    TownMail_UICtrl* popup = ShownPopup<TownMail_UICtrl>();
    runtime.Step(5);
    return popup;
  }
  static TownMailPiece_UICtrl* MailRowOf(TownMail_UICtrl& popup, std::uint32_t id) {
    // The row is found by mail id, not by position, so it can still be asked for after another row
    // has gone.
    return dynamic_cast<TownMailPiece_UICtrl*>(popup.m_scroll->PieceOf(MailRow{id}));
  }
  static std::vector<std::uint32_t> Rows(TownMail_UICtrl& popup) {
    std::vector<std::uint32_t> out;
    if (popup.m_scroll->Data()) {
      for (const MailRow& r : *popup.m_scroll->Data()) out.push_back(r.id);
    }
    return out;
  }
};

TEST_F(Mailbox, MailsShowTheirTimeLeftAndTakingOneRemovesExactlyThatRow) {
  // The answers are used in order: opening the mailbox asks for the mail list, and the take gets
  // the second one. The empty mail_list does not wipe the box, as the three rows below show.
  fake->answers = {{platform::HttpFailure::None, 200, R"({"err_code":0,"mail_list":[]})"},
                   {platform::HttpFailure::None, 200, R"({"err_code":0})"}};
  TownMail_UICtrl* popup = OpenMailbox();
  ASSERT_NE(popup, nullptr);
  EXPECT_NE(fake->requests.at(0).url.find("C_GetMailList"), std::string::npos) << fake->requests.at(0).url;
  EXPECT_EQ(Rows(*popup), (std::vector<std::uint32_t>{11, 12, 13}));
  EXPECT_EQ(MailRowOf(*popup, 11)->m_remainText->GetText(), "2 days left");
  EXPECT_EQ(MailRowOf(*popup, 12)->m_remainText->GetText(), "5 hours left");
  EXPECT_EQ(MailRowOf(*popup, 13)->m_remainText->GetText(), "1 minute left");
  EXPECT_EQ(MailRowOf(*popup, 11)->m_contentText->GetText(), "Welcome back");
  EXPECT_FALSE(Shown(popup->m_emptyObj));

  // Mail 12 carries 100 * 12 = 1200 gold. The balance is kept to show that the client does not add
  // that amount by itself.
  const std::uint32_t gold = PomeloGame::MyPoints().Get(PointKind::GOLD);
  MailRowOf(*popup, 12)->m_rewardBtn->OnClick().Invoke();
  ASSERT_TRUE(StepUntil([&] { return TownMail_UICtrl::Mail(12) == nullptr; }, 200));
  EXPECT_EQ(FormP(fake->requests.at(1).body).dump().find("12") != std::string::npos, true);
  runtime.Step(30);
  EXPECT_EQ(Rows(*popup), (std::vector<std::uint32_t>{11, 13}));
  EXPECT_EQ(RewardPopups().size(), 1u);
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::GOLD), gold);  // the server's answer carried no change

  // The last one expires while shown: its take turns off and take-all skips it.
  runtime.Clock().SetUtcNow(CPomeloHelper::UtcNow() + std::chrono::seconds(41));
  runtime.Step(70);
  // Mail 13 had 40 seconds and the clock was moved on by 41. Its row stays in the list, marked as
  // expired, while ValidMailIDs leaves it out.
  EXPECT_EQ(MailRowOf(*popup, 13)->m_remainText->GetText(), "Expired");
  EXPECT_FALSE(MailRowOf(*popup, 13)->m_rewardBtn->IsInteractable());
  EXPECT_EQ(TownMail_UICtrl::ValidMailIDs(), (std::vector<std::uint32_t>{11}));
}

TEST(MailText, RichTextTagsAreLeftOut) {
  EXPECT_EQ(TownMail_UICtrl::PlainText("<color=#ff0000>Red</color> and <b>bold</b>"), "Red and bold");
  // A lone < with no closing > is ordinary text and must survive, so the tag removal cannot simply
  // cut from the first < onwards.
  EXPECT_EQ(TownMail_UICtrl::PlainText("2 < 3"), "2 < 3");
  EXPECT_EQ(TownMail_UICtrl::PlainText("plain"), "plain");
}

}  // namespace

// The cashback popup on the booted framework over the shipped table (steps
// at 1000, 3000 and 5000): the daily opening from stage 9, the step
// buttons, taking a step's reward, and the red dot that follows the
// reached, untaken steps.
#include "ui/common/cashback_popup.h"

#include "game/shell/pomelo_helper.h"
#include "game/shell/red_dot.h"
#include "tests/ui/common/screen_fixture.h"

namespace {

// Each test starts from a save with an open event window, an amount of 3000 and step 1 already
// taken, then changes the input it is about. StartDaily runs the opening routine on the game,
// Popup finds the resulting panel among the active scene's roots, and Buttons, Close and Dot read
// or drive what a player would see. A refused opening ends its routine at once, while an accepted
// one keeps it running until the popup closes. The schedule, user info and day stamp are shared
// game state, so reopening within one test means moving the stamp back first.
class CashbackPopup : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Boot();
    Game().SetupSaveGame("cashback-tester");
    const platform::UtcStamp now = CPomeloHelper::UtcNow();
    // One clock reading serves the window and the day change, so "now" lies 24 hours from either
    // end.
    PomeloGame::CashbackScheduleInfo() = {now - std::chrono::hours(24), now + std::chrono::hours(24)};
    CMyUserInfo& user = PomeloGame::MyUserInfo();
    user.MatchStage = 9;
    // The daily opening stores this stamp, and being five hours ahead it blocks a second opening.
    user.ChangeDateStamp = now + std::chrono::hours(5);
    // With index 1 taken, 3000 puts the steps in three different states: 1000 is done, 3000 is
    // exactly reached and 5000 is still ahead.
    user.AccCashback = 3000;
    user.RecvCashbackIndex = {1};
    PomeloPopupUIManager::Inst()->AddOnLastClosed([this] { ++lastClosed; });
  }

  // Starts the daily opening; true when it has already ended.
  platform::RoutineHandle StartDaily() {
    const platform::RoutineHandle h = platform::StartRoutine(Game(), PomeloCashback_UICtrl::__Co_OpenOnce());
    // Twenty frames let the popup open before a test looks for it.
    Frames(20);
    return h;
  }
  PomeloCashback_UICtrl* Popup() {
    for (platform::GameObject* root : world().RootObjects(world().ActiveScene())) {
      if (auto* popup = root->GetComponent<PomeloCashback_UICtrl>()) return popup;
    }
    return nullptr;
  }
  // Per step: "done", "shop" or "reward".
  std::vector<std::string> Buttons(const PomeloCashback_UICtrl& popup) {
    std::vector<std::string> out;
    for (const auto& piece : popup.Pieces()) {
      const bool done = piece->m_completedObj->ActiveSelf();
      const bool shop = piece->m_shopBtn->GetGameObject().ActiveSelf();
      const bool reward = piece->m_rewardBtn->GetGameObject().ActiveSelf();
      // The flags add up as integers, so a piece with none or several of its parts visible gives
      // "?" and fails the comparison. Done and shop together make 2, for example.
      out.push_back(done + shop + reward != 1 ? "?" : done ? "done" : shop ? "shop" : "reward");
    }
    return out;
  }
  void Close(PomeloCashback_UICtrl& popup) {
    popup.m_closeBtn->OnClick().Invoke();
    // The daily routine needs frames after the click to notice the closing and end.
    Frames(5);
  }
  bool Dot() { return CPomeloRedDot::__Simple().Has(RedDotSimplePos::Cashback); }

  int lastClosed = 0;
};

TEST_F(CashbackPopup, TheDailyOpeningNeedsStageNineAndHappensOncePerGameDay) {
  PomeloGame::MyUserInfo().MatchStage = 8;
  EXPECT_TRUE(StartDaily().IsDone());
  EXPECT_EQ(Popup(), nullptr);

  PomeloGame::MyUserInfo().MatchStage = 9;
  const platform::RoutineHandle day = StartDaily();
  PomeloCashback_UICtrl* popup = Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->GetGameObject().ActiveSelf());
  EXPECT_EQ(PomeloPopupUIManager::Inst()->Count(), 1u);
  // This stored stamp is what refuses the third StartDaily below, although stage and window still
  // allow it.
  EXPECT_EQ(Game().TodayStamp(PomeloGame::DailyStamp::Cashback), PomeloGame::MyUserInfo().ChangeDateStamp);
  EXPECT_EQ(popup->m_accPointText->GetText(), "Total 3000");
  EXPECT_FALSE(day.IsDone()) << "the day change waits for the popup";
  Close(*popup);
  EXPECT_TRUE(day.IsDone());
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_EQ(lastClosed, 0) << "the daily popup does not raise the stack's last-closed event";

  EXPECT_TRUE(StartDaily().IsDone()) << "not again before the next day change";
  EXPECT_EQ(Popup(), nullptr);

  // A stamp one second in the past counts as passed, so only the day condition changes here.
  Game().SetTodayStamp(PomeloGame::DailyStamp::Cashback, CPomeloHelper::UtcNow() - std::chrono::seconds(1));
  StartDaily();
  EXPECT_NE(Popup(), nullptr) << "the next game day opens it again";
}

TEST_F(CashbackPopup, AnEventOverIsNeverShownAndTheWaitEnds) {
  const platform::UtcStamp now = CPomeloHelper::UtcNow();
  PomeloGame::CashbackScheduleInfo().m_endStamp = now;
  EXPECT_TRUE(StartDaily().IsDone()) << "the window excludes its end";
  EXPECT_EQ(Popup(), nullptr);

  // Ended between the daily check and the table: closes itself unseen.
  PomeloGame::CashbackScheduleInfo().m_endStamp = now + std::chrono::hours(1);
  // StartDaily would step twenty frames before the end could be moved. Starting the routine
  // directly lets the first check pass with an hour left and the window end before the next frame.
  const platform::RoutineHandle day = platform::StartRoutine(Game(), PomeloCashback_UICtrl::__Co_OpenOnce());
  PomeloGame::CashbackScheduleInfo().m_endStamp = now;
  Frames(30);
  EXPECT_TRUE(day.IsDone());
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_EQ(PomeloPopupUIManager::Inst()->Count(), 0u);
}

TEST_F(CashbackPopup, StepButtonsFollowTheAmountAndTheRedDotTheReachedUntakenSteps) {
  // The dot is set by hand, so the final false proves that it was cleared and not merely never
  // set.
  CPomeloRedDot::__Simple().Add(RedDotSimplePos::Cashback);
  StartDaily();
  PomeloCashback_UICtrl* popup = Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Buttons(*popup), (std::vector<std::string>{"done", "reward", "shop"})) << "3000 reaches the 3000 step";
  EXPECT_EQ(popup->Pieces()[1]->m_text->GetText(), "From 3000");
  // Step 1 shows one point, step 2 one item: one icon each, the other hidden.
  EXPECT_TRUE(popup->Pieces()[0]->m_rewardUI[0]->GetGameObject().ActiveSelf());
  EXPECT_FALSE(popup->Pieces()[0]->m_rewardUI[1]->GetGameObject().ActiveSelf());
  EXPECT_EQ(popup->Pieces()[0]->m_rewardUI[0]->m_text->GetText(), "x 5,000");
  Close(*popup);
  EXPECT_TRUE(Dot()) << "step 2 is reached and untaken";

  // Without moving the stamp back, the reopening would be refused as the same game day.
  Game().SetTodayStamp(PomeloGame::DailyStamp::Cashback, CPomeloHelper::UtcNow() - std::chrono::seconds(1));
  StartDaily();
  popup = Popup();
  ASSERT_NE(popup, nullptr);
  // The answer has to be queued before the click that asks for it.
  RecordingServer::cashback.push_back(PomeloREQError::Unknown);
  popup->Pieces()[1]->m_rewardBtn->OnClick().Invoke();
  Frames(5);
  EXPECT_EQ(Buttons(*popup), (std::vector<std::string>{"done", "reward", "shop"})) << "a failure changes nothing";
  EXPECT_TRUE(RewardPopups().empty());

  RecordingServer::cashback.push_back(PomeloREQError::NONE);
  popup->Pieces()[1]->m_rewardBtn->OnClick().Invoke();
  Frames(5);
  // The server is sent the step number counted from 1, so Pieces()[1] goes out as "2".
  EXPECT_EQ(RecordingServer::calls.back().arg, "2");
  EXPECT_EQ(Buttons(*popup), (std::vector<std::string>{"done", "done", "shop"}));
  EXPECT_EQ(RewardPopups().size(), 1u);
  EXPECT_FALSE(ModalSystem::FW()->IsINGShown());
  Close(*popup);
  // Steps 1 and 2 are now taken and 3000 is short of 5000.
  EXPECT_FALSE(Dot()) << "nothing reached is left untaken";
}

}  // namespace

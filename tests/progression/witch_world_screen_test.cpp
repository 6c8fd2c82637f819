// The witch world's main screen and ready popup in a town whose server
// calendar the test sets: closed by default; open, the ladder shows the
// stage after the cleared ones as current, and Play starts that stage
// through the server (hearts permitting) and hands it to the stage loader.
#include <gtest/gtest.h>

#include "tests/progression/witch_world_fixture.h"

namespace {

using witch_test::WitchCalendarServer;
using S = witch_test::WitchWorldScreen::S;

// Adds nothing to the shared fixture. The local name matters because TEST_F uses it as the suite
// name.
class WitchWorldScreen : public witch_test::WitchWorldScreen {};

TEST_F(WitchWorldScreen, TheWorldIsClosedUntilTheCalendarOpensIt) {
  MakeTimer();
  EXPECT_GE(RecordingServer::Count("RequestWitchWorldTime"), 1);
  EXPECT_FALSE(TownWitchWorldMgr::IsOpen());
  SetStages({true, true, false, false});
  TownWitchWorldMain_UICtrl& main = MakeMain();
  // Stages are already set at this point, so the hidden ladder comes from the closed calendar and
  // not from missing data.
  main.CheckOpen();
  EXPECT_TRUE(main.IsShutdown());
  EXPECT_EQ(main.m_remainTimeText->GetText(), "00:00:00");
  EXPECT_EQ(Ladder(main), std::vector<S>(4, S::Hidden));

  // The next town entry finds the calendar open.
  WitchCalendarServer::open = true;
  // The old manager has to be gone before MakeTimer makes another, hence the frame after Destroy.
  // The remaining-time stamp lives in the player's data and not in the manager, so it is put back
  // to its minimum by hand.
  world().Destroy(TownWitchWorldMgr::Inst()->GetGameObject());
  Frames(1);
  PomeloGame::MyWitchInfo().m_remainStamp = platform::kMinStamp;
  MakeTimer();
  EXPECT_TRUE(TownWitchWorldMgr::IsOpen());
  // The same screen is checked again: CheckOpen works the state out anew, so an earlier shutdown
  // does not stick.
  main.CheckOpen();
  EXPECT_FALSE(main.IsShutdown());
}

TEST_F(WitchWorldScreen, TheStageAfterTheClearedOnesIsCurrentAndTheOthersLocked) {
  WitchCalendarServer::open = true;
  MakeTimer();
  // Stop here if the world is closed, since the ladder would then be hidden and each row below
  // would fail for that one reason.
  ASSERT_TRUE(TownWitchWorldMgr::IsOpen());
  TownWitchWorldMain_UICtrl& main = MakeMain();
  struct Case {
    std::vector<bool> cleared;
    std::vector<S> ladder;
    std::optional<std::size_t> current;
  };
  for (const Case& c : std::vector<Case>{
           {{false, false, false, false}, {S::Current, S::Locked, S::Locked, S::Locked}, 0},
           {{true, true, false, false}, {S::Cleared, S::Cleared, S::Current, S::Locked}, 2},
           {{true, true, true, false}, {S::Cleared, S::Cleared, S::Cleared, S::Current}, 3},
           {{true, true, true, true}, {S::Cleared, S::Cleared, S::Cleared, S::Cleared}, std::nullopt}}) {
    // One screen serves all the rows, so CheckOpen must replace the whole layout. Going from three
    // cleared to four, index 3 has to change from current to cleared and no stage stays current.
    SetStages(c.cleared);
    main.CheckOpen();
    EXPECT_EQ(Ladder(main), c.ladder);
    EXPECT_EQ(main.CurrentStage(), c.current);
  }
  SetStages({true, true, false, false});
  main.CheckOpen();
  // With two stages cleared, index 2 is the current one. It alone is checked to be clickable with
  // its points shown; the cleared rung before it is neither.
  EXPECT_EQ(main.m_pieces[2]->m_pointText->GetText(), "3,000");
  EXPECT_TRUE(main.m_pieces[2]->m_button->IsInteractable());
  EXPECT_FALSE(main.m_pieces[1]->m_button->IsInteractable());
  EXPECT_FALSE(main.m_pieces[1]->m_pointPanel->ActiveSelf());
  EXPECT_TRUE(main.m_pieces[2]->m_pointPanel->ActiveSelf());
}

TEST_F(WitchWorldScreen, PlayWithHeartsStartsTheCurrentStageAndHandsItToTheLoader) {
  WitchCalendarServer::open = true;
  MakeTimer();
  SetStages({true, true, false, false});
  std::optional<std::uint32_t> loaded;
  // The hook replaces the real stage load and keeps just the id. It refers to a local variable, so
  // it is valid only while this test body runs.
  WitchWorldHooks::__LoadStage = [&loaded](const PersistentWitchWorldData& row) { loaded = row.m_witchID; };
  PomeloGame::MyPoints().Set(PointKind::HEART, 3);
  TownWitchWorldMain_UICtrl& main = MakeMain();
  main.CheckOpen();
  main.CheckOpen();  // a second check lays out again without a second subscription
  main.m_pieces[2]->m_button->OnClick().Invoke();
  Frames(5);
  TownWitchWorldReadyPopup_UICtrl& ready = *main.m_readyUI.Get();
  ASSERT_TRUE(ready.GetGameObject().ActiveSelf());
  // Both presses fall in the same frame. The count of 1 below shows that the second does not send
  // another start.
  ready.m_playBtn->OnClick().Invoke();
  ready.m_playBtn->OnClick().Invoke();
  Frames(5);
  EXPECT_EQ(RecordingServer::Count("StartMatch_Witch"), 1);
  // The server is sent the stage's id, not its place on the ladder: the rung at index 2 carries id
  // 702.
  EXPECT_EQ(RecordingServer::calls.back().arg, "702");
  EXPECT_EQ(loaded, 702u);
  EXPECT_EQ(MatchGame::ViewType(), MatchViewType::WITCH);
  ASSERT_NE(MatchGame::WitchData(), nullptr);
  EXPECT_EQ(MatchGame::WitchData()->m_witchID, 702u);
}

TEST_F(WitchWorldScreen, PlayWithoutHeartsAsksForTheHeartShopAndARefusedStartLoadsNothing) {
  WitchCalendarServer::open = true;
  MakeTimer();
  SetStages({false, false, false, false});
  bool loaded = false;
  WitchWorldHooks::__LoadStage = [&loaded](const PersistentWitchWorldData&) { loaded = true; };
  // The ready popup still opens with no hearts; they are checked when Play is pressed, before
  // anything is sent.
  PomeloGame::MyPoints().Set(PointKind::HEART, 0);
  TownWitchWorldMain_UICtrl& main = MakeMain();
  main.CheckOpen();
  main.m_pieces[0]->m_button->OnClick().Invoke();
  Frames(5);
  TownWitchWorldReadyPopup_UICtrl& ready = *main.m_readyUI.Get();
  ready.m_playBtn->OnClick().Invoke();
  Frames(3);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{game_framework::Shown("#ID_HEART_LACK")}));
  EXPECT_EQ(RecordingServer::Count("StartMatch_Witch"), 0);
  ASSERT_TRUE(PressBox(game_framework::Shown("#ID_HEART_LACK"), 1));
  // The popup must leave its starting state after the box is answered, because the same popup
  // makes the second attempt below.
  EXPECT_FALSE(ready.IsStarting());

  // One heart is enough to pass the local check, so this time the request does go out and the
  // refusal comes from the server. The match state must then stay as it was, with no load and no
  // witch view.
  PomeloGame::MyPoints().Set(PointKind::HEART, 1);
  WitchCalendarServer::startOk = false;
  ready.m_playBtn->OnClick().Invoke();
  Frames(5);
  EXPECT_EQ(RecordingServer::Count("StartMatch_Witch"), 1);
  EXPECT_FALSE(loaded);
  EXPECT_FALSE(ready.IsStarting());
  EXPECT_NE(MatchGame::ViewType(), MatchViewType::WITCH);
}

}  // namespace

// The roulette event's mission panel, opened into its popup's object: its
// rows, the single and take-all rewards through the event's operation, the
// close callback, and icon atlases kept apart from the missions popup's.
#include <gtest/gtest.h>

#include "game/shell/pomelo_game.h"
#include "progression/missions/roulette_mission_panel.h"
#include "tests/progression/mission_popup_fixture.h"

namespace {

using RowState = MissionScrollPieceCtrl::State;

// Opens the panel as a child of a host object, the way its owning popup does, and records the
// closing and the activities raised along the way.
class RouletteMissions : public MissionPopup {
 protected:
  void SetUp() override {
    // The base comes first because it creates the runtime used here.
    MissionPopup::SetUp();
    host = &runtime.GetWorld().CreateObject("RoulettePopup");
    // Weekly completions go into the base's list with 100 added, so they can be told from daily
    // ones.
    weekly = [this](int n) { completed.push_back(100 + n); };
    CPomeloUserActivityTrigger::__Add<int>(UserActivityIDs::CompleteWeek, weekly);
  }
  void TearDown() override {
    // The delegate holds this fixture's address, so it must be gone before the fixture is.
    CPomeloUserActivityTrigger::__Remove<int>(UserActivityIDs::CompleteWeek, weekly);
    MissionPopup::TearDown();
  }
  // 3001 at 4 of 4 and 3002 at 1 of 1 are ready, 3003 at 1 of 4 is not.
  void ThreeEventMissions() {
    Tracker().MakeEventDaily({{PomeloMissionEventType::Roulette, {Info(3001, 4), Info(3002, 1), Info(3003, 1)}}});
  }
  // Returns null if the panel does not appear, so callers assert on the result. The close callback
  // also notes whether the panel was still active at that moment; closedWhileShown starts as true,
  // so a callback that never ran fails the check too.
  TownMissionRouletteEvent_UICtrl* OpenPanel() {
    TownMissionRouletteEvent_UICtrl::OpenIn(*host, [this] {
      ++closes;
      closedWhileShown = panel != nullptr && panel->GetGameObject().ActiveSelf();
    });
    // Opening takes several frames, so the search is repeated and the condition itself stores the
    // panel it finds.
    EXPECT_TRUE(StepUntil([&] { return (panel = Find<TownMissionRouletteEvent_UICtrl>()) != nullptr; }, 300));
    runtime.Step(30);  // the atlases and the opening timeline
    return panel;
  }
  void ClosePanel() {
    Press(panel->m_closeBtn);
    runtime.Step(30);
  }
  RouletteEventDailyScrollControl& List() { return *panel->m_eventDailyScroll.Get(); }
  // Gives the uids in list order, which lets the tests check the sorting as well as the contents.
  std::vector<std::uint32_t> Listed() {
    std::vector<std::uint32_t> out;
    if (List().Data()) {
      for (const auto& d : *List().Data()) out.push_back(d.m_uid);
    }
    return out;
  }
  // The key carries nothing but a uid, so the list has to match pieces by uid. Look the row up
  // again after a reward, since the list is sorted anew.
  MissionScrollPieceCtrl* EventRow(std::uint32_t uid) {
    CPomeloMissionDetail key;
    key.m_uid = uid;
    return dynamic_cast<RouletteEventDailyScrollPieceCtrl*>(List().PieceOf(key));
  }

  platform::GameObject* host = nullptr;
  TownMissionRouletteEvent_UICtrl* panel = nullptr;
  int closes = 0;
  bool closedWhileShown = true;
  VoidDelegate<int> weekly;
};

TEST_F(RouletteMissions, TakeAllPaysEveryReadyEventMissionAndTellsTheConditionsNothing) {
  ThreeEventMissions();
  ASSERT_NE(OpenPanel(), nullptr);
  EXPECT_EQ(Listed(), (std::vector<std::uint32_t>{3001, 3002, 3003}));
  ASSERT_NE(EventRow(3003), nullptr);
  EXPECT_EQ(EventRow(3003)->m_countText->GetText(), " (1/4) ");
  EXPECT_EQ(EventRow(3001)->CurrentState(), RowState::Reward);
  EXPECT_TRUE(panel->IsRewardAllActive());
  EXPECT_TRUE(panel->m_rewardAllBtn->IsInteractable());

  // The answer must be queued before the press, which sends the request.
  Answer(R"({"err_code":0})");
  Press(panel->m_rewardAllBtn);
  ASSERT_TRUE(StepUntil([&] { return !RewardPopups().empty(); }, 200));
  ASSERT_EQ(fake->requests.size(), 1u);
  EXPECT_NE(fake->requests[0].url.find("MISSION/C_TakeMsnEvtRwd.php"), std::string::npos);
  // One request covers both ready missions, their uids joined by '_'; the unfinished 3003 is left
  // out.
  EXPECT_EQ(FormP(fake->requests[0].body)["str_msn_evt_data"], "3001_3002");
  // Further frames give a second popup or a late activity time to show up before the checks that
  // there is none.
  runtime.Step(30);
  EXPECT_EQ(RewardPopups().size(), 1u);
  EXPECT_TRUE(completed.empty()) << "neither CompleteDaily nor CompleteWeek";
  // Rewarded missions sink below the unfinished one and keep their order among themselves.
  EXPECT_EQ(Listed(), (std::vector<std::uint32_t>{3003, 3001, 3002}));
  EXPECT_EQ(EventRow(3001)->CurrentState(), RowState::Complete);
  EXPECT_FALSE(panel->IsRewardAllActive());
  EXPECT_FALSE(panel->m_rewardAllBtn->IsInteractable());
  EXPECT_TRUE(Shown(panel->m_rewardAllInactiveBG));
}

TEST_F(RouletteMissions, ARowTakesItsOwnRewardAndAFailureChangesNothing) {
  ThreeEventMissions();
  ASSERT_NE(OpenPanel(), nullptr);
  // The refusal must leave the order, the row state and the rewards as they were, so that the same
  // row can be pressed again.
  Answer(R"({"err_code":12})");
  Press(EventRow(3002)->m_rewardBtn);
  ASSERT_TRUE(StepUntil([&] { return OpenBoxes(BoxKind::Message, "Something went wrong (USER_DATA_EMPTY).") == 1; },
                        200));
  ASSERT_TRUE(Press(BoxKind::Message));
  runtime.Step(30);
  EXPECT_TRUE(RewardPopups().empty());
  EXPECT_EQ(Listed(), (std::vector<std::uint32_t>{3001, 3002, 3003}));
  EXPECT_EQ(EventRow(3002)->CurrentState(), RowState::Reward);

  Answer(R"({"err_code":0})");
  Press(EventRow(3002)->m_rewardBtn);
  ASSERT_TRUE(StepUntil([&] { return !RewardPopups().empty(); }, 200));
  // Index 1 is the retry; the refused request is still at index 0.
  EXPECT_EQ(FormP(fake->requests.at(1).body)["str_msn_evt_data"], "3002");
  runtime.Step(30);
  EXPECT_EQ(Listed(), (std::vector<std::uint32_t>{3001, 3003, 3002}));
  EXPECT_TRUE(panel->IsRewardAllActive());  // 3001 is still ready
  EXPECT_TRUE(completed.empty());
}

TEST_F(RouletteMissions, WithoutEventMissionsThePanelIsEmptyAndClosingStillCallsBackOnce) {
  ASSERT_NE(OpenPanel(), nullptr);
  EXPECT_TRUE(Listed().empty());
  EXPECT_FALSE(panel->IsRewardAllActive());
  // With nothing ready the press must not reach the server.
  Press(panel->m_rewardAllBtn);
  runtime.Step(10);
  EXPECT_TRUE(fake->requests.empty());
  ClosePanel();
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(closedWhileShown) << "the callback runs once the panel is off";
  EXPECT_FALSE(panel->GetGameObject().ActiveSelf());

  // The next opening looks the tracker up again and reuses the same panel;
  // its callback replaces the first one.
  ThreeEventMissions();
  // The callback refers to this local, so the panel has to be closed before the test ends.
  int second = 0;
  TownMissionRouletteEvent_UICtrl::OpenIn(*host, [&second] { ++second; });
  runtime.Step(30);
  EXPECT_EQ(host->GetComponentsInChildren<TownMissionRouletteEvent_UICtrl>(true).size(), 1u);
  EXPECT_EQ(Listed(), (std::vector<std::uint32_t>{3001, 3002, 3003}));
  EXPECT_TRUE(panel->IsRewardAllActive());
  ClosePanel();
  // The first callback stays at 1, which shows that it was replaced and not added to.
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(second, 1);
}

// Both screens are open at once and each class counts its own atlases. Closing the panel brings
// its count from 2 to 0, while the popup still holds its point atlas and one item atlas.
TEST_F(RouletteMissions, ThePanelsAtlasesGoWhenItClosesAndAreKeptApartFromTheMissionsPopups) {
  ThreeEventMissions();
  FourDailies();
  TownMission_UICtrl* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(OpenPanel(), nullptr);
  EXPECT_EQ(TownMissionRouletteEvent_UICtrl::LoadedAtlasCount(), 2u);  // points and the one item atlas
  ASSERT_NE(TownMissionRouletteEvent_UICtrl::PointAtlas(), nullptr);
  ClosePanel();
  EXPECT_EQ(TownMissionRouletteEvent_UICtrl::LoadedAtlasCount(), 0u);
  EXPECT_NE(TownMission_UICtrl::PointAtlas(), nullptr) << "the missions popup keeps its own";
  EXPECT_EQ(TownMission_UICtrl::ItemAtlasCount(), 1u);
}

}  // namespace

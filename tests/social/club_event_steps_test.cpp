// The club steps of the enter-town sequence: the tip once per game day,
// and in the school district the ranking with the answered bracket's
// reward over it.
#include <gtest/gtest.h>

#include "game/boot/town_logic.h"
#include "game/shell/pomelo_helper.h"
#include "game/shell/town_game.h"
#include "social/club_event/club_event_popups.h"
#include "tests/social/club_fixture.h"
#include "ui/common/multi_reward.h"

namespace {

using S = ScriptedClubServer;
using Step = CEnterTownSequence::Step;

// Drives the installed enter-town steps by hand: each test scripts the server, puts the club and
// event state into PomeloGame, then runs one step's hook and looks at the popups in the active
// scene. Run stands in for the sequence by asking the hook's condition first and opening only if
// it agrees, with a flag that the step's completion callback raises. Popup, RewardPopups and Close
// then find and shut what the step showed. The hooks and the town district are static state, so
// TearDown resets both before the base fixture takes the framework down.
class ClubEventSteps : public ClubTest {
 protected:
  void TearDown() override {
    CEnterTownSequence::ClearHooks();
    TownGame::District = TownDistrictID::SorvelFrontYard;
    ClubTest::TearDown();
  }
  // Runs a step as the sequence does: true when it opened something, and
  // then whether it has closed after the player pressed every box.
  bool Run(Step step, bool* closed) {
    const CEnterTownSequence::Hook* hook = CEnterTownSequence::HookOf(step);
    if (hook == nullptr || !hook->when()) return false;
    *closed = false;
    hook->open([closed] { *closed = true; });
    Frames(10);
    return true;
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const game_framework::ShownBox& b : game_framework::OpenBoxList()) out.push_back(b.text);
    return out;
  }
  void PressAll() {
    for (const game_framework::ShownBox& b : game_framework::OpenBoxList()) {
      for (const MsgBox::ButtonInfo& group : b.box->ButtonGroups()) {
        if (group.Root && !group.Buttons.empty()) group.Buttons[0]->OnClick().Invoke();
      }
    }
    Frames(20);
  }
  int RewardPopups() {
    int n = 0;
    for (platform::GameObject* root : world().RootObjects(world().ActiveScene())) {
      // Looks at the root object itself, not its children, and skips inactive roots, so a waiting
      // template is not counted.
      n += root->GetComponent<PomeloMultiReward_UICtrl>() != nullptr && root->ActiveSelf() ? 1 : 0;
    }
    return n;
  }
  template <class T>
  T* Popup() {
    T* found = nullptr;
    world().ForEachRoot([&found](platform::GameObject& root) {
      if (found != nullptr) return;
      // Templates wait inactive; a popup is a live copy.
      for (T* c : root.GetComponentsInChildren<T>()) {
        // Active in the hierarchy, not just on itself: a template's child may be active under an
        // inactive parent.
        if (found == nullptr && c->GetGameObject().ActiveInHierarchy()) found = c;
      }
    });
    return found;
  }
  void Close(CClubEventPopup& popup) {
    popup.m_closeBtn->OnClick().Invoke();
    Frames(20);
  }
};

}  // namespace

TEST_F(ClubEventSteps, TheTipShowsOncePerGameDayAndTheSchoolDistrictPresentsTheAnsweredReward) {
  Boot();
  PomeloClubEventUI::InstallEnterTownSteps();
  PomeloGame::MyClubInfo().ClubID = 7;
  const platform::UtcStamp now = CPomeloHelper::UtcNow();
  PomeloGame::MyClubEventScheduleInfo() = {.m_uid = 3, .m_cond = ClubEventRankCondition::MatchStage_Clear,
                                           .m_startStamp = now - std::chrono::hours(1),
                                           .m_endStamp = now + std::chrono::hours(30)};
  // Puts the day change five hours ahead, so both tip runs in this test fall in one game day.
  PomeloGame::MyUserInfo().ChangeDateStamp = now + std::chrono::hours(5);
  bool closed = false;
  ASSERT_TRUE(Run(Step::ClubEventTip, &closed));
  Frames(10);
  auto* tip = Popup<PomeloClubEventTip_UICtrl>();
  ASSERT_NE(tip, nullptr) << ::testing::PrintToString(log.Lines());
  EXPECT_TRUE(tip->IsOpen());
  EXPECT_EQ(tip->m_eventDesc->GetText(), "Score by clearing stages.");
  ASSERT_NE(tip->m_eventImg->GetSprite(), nullptr);
  EXPECT_EQ(tip->m_eventImg->GetSprite()->Name(), "T_Img_ClubEvent_Tip_MatchStage_Clear");
  EXPECT_FALSE(closed);
  Close(*tip);
  EXPECT_TRUE(closed);
  EXPECT_EQ(Popup<PomeloClubEventTip_UICtrl>(), nullptr) << "a closed popup is gone";
  EXPECT_FALSE(Run(Step::ClubEventTip, &closed));  // the same game day

  CClubEventInfo& info = PomeloGame::MyClubEventInfo();
  info.m_rankInfos = {CClubEventRankInfo{.m_rank = 2, .m_clubID = 7}};
  info.m_hasReward = true;
  // The ranking and the reward flag are already set, so the district alone refuses here.
  EXPECT_FALSE(Run(Step::ClubEventRankReward, &closed));  // not in the school district
  TownGame::District = TownDistrictID::School;
  S::rankRewards = {{ClubEventRankType::SECOND, E::NONE}};
  ASSERT_TRUE(Run(Step::ClubEventRankReward, &closed));
  Frames(20);
  EXPECT_EQ(S::Count("GetClubEventRankReward"), 1);
  auto* rank = Popup<PomeloClubEventRank_UICtrl>();
  ASSERT_NE(rank, nullptr);
  EXPECT_EQ(rank->m_minePiece->m_rankNumText->GetText(), "2");
  EXPECT_EQ(RewardPopups(), 1) << "the answered bracket's reward over the ranking";
  // The scripted server lowers this flag for a real bracket answered with NONE. That is also why
  // the last Run is refused although district and ranking are unchanged.
  EXPECT_FALSE(info.m_hasReward);
  EXPECT_FALSE(closed);
  Close(*rank);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(Run(Step::ClubEventRankReward, &closed));
}

TEST_F(ClubEventSteps, ARewardAnswerWithoutABracketStillOpensTheRankingAndPresentsNothing) {
  Boot();
  PomeloClubEventUI::InstallEnterTownSteps();
  PomeloGame::MyClubInfo().ClubID = 7;
  PomeloGame::MyClubEventInfo().m_rankInfos = {CClubEventRankInfo{.m_rank = 30, .m_clubID = 7}};
  PomeloGame::MyClubEventInfo().m_hasReward = true;
  TownGame::District = TownDistrictID::School;
  // COUNT stands for no bracket, and the scripted server then leaves m_hasReward up. The second
  // Run below relies on that to be due again.
  S::rankRewards = {{ClubEventRankType::COUNT, E::NONE}};
  bool closed = false;
  ASSERT_TRUE(Run(Step::ClubEventRankReward, &closed));
  Frames(20);
  ASSERT_NE(Popup<PomeloClubEventRank_UICtrl>(), nullptr);
  EXPECT_EQ(RewardPopups(), 0);

  // A failed ask opens nothing and lets the sequence go on.
  Close(*Popup<PomeloClubEventRank_UICtrl>());
  ASSERT_TRUE(closed);
  S::rankRewards = {{ClubEventRankType::FIRST, E::Unknown}};
  // Run returns true because the condition held, even though no popup follows. It also resets
  // closed to false, so the later true comes from this step's own callback.
  ASSERT_TRUE(Run(Step::ClubEventRankReward, &closed));
  Frames(20);
  EXPECT_TRUE(closed);
  EXPECT_EQ(Popup<PomeloClubEventRank_UICtrl>(), nullptr);
}

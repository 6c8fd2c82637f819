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
      n += root->GetComponent<PomeloMultiReward_UICtrl>() != nullptr && root->ActiveSelf() ? 1 : 0;
    }
    return n;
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
  PomeloGame::MyUserInfo().ChangeDateStamp = now + std::chrono::hours(5);
  bool closed = false;
  ASSERT_TRUE(Run(Step::ClubEventTip, &closed));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Score by clearing stages."}));
  EXPECT_FALSE(closed);
  PressAll();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(Run(Step::ClubEventTip, &closed));  // the same game day

  CClubEventInfo& info = PomeloGame::MyClubEventInfo();
  info.m_rankInfos = {CClubEventRankInfo{.m_rank = 2, .m_clubID = 7}};
  info.m_hasReward = true;
  EXPECT_FALSE(Run(Step::ClubEventRankReward, &closed));  // not in the school district
  TownGame::District = TownDistrictID::School;
  S::rankRewards = {{ClubEventRankType::SECOND, E::NONE}};
  ASSERT_TRUE(Run(Step::ClubEventRankReward, &closed));
  Frames(20);
  EXPECT_EQ(S::Count("GetClubEventRankReward"), 1);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Your club stands at 2 in the club event."}));
  EXPECT_EQ(RewardPopups(), 1);
  EXPECT_FALSE(info.m_hasReward);
  PressAll();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(Run(Step::ClubEventRankReward, &closed));
}

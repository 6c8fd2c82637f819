// The stage list, spawned from its shipped layout over a stage: pages of
// 100, the locked look, the server's stars, page and stage clicks.
#include <gtest/gtest.h>

#include "framework/foundation/localization/localization_types.h"
#include "match/screens/ready/result_ready_listeners.h"
#include "match/screens/stage_list/match_list_popup.h"
#include "tests/match/screens/result_kit.h"
#include "ui/common/common_ui_types.h"

using result_kit::ScriptedServer;

namespace {

// Both functions under test are static, so this case needs no popup, stage or server.
TEST(StageListPages, HundredStagesAPageAndTheStripFollowsTheSelection) {
  struct Count {
    int matchStage, pages;
  };
  // The pairs sit on both sides of a page edge. The highest open stage is an index counted from 0,
  // so 99 is the last slot of the first page and 100 already needs a second one.
  for (const Count& c : {Count{0, 1}, Count{99, 1}, Count{100, 2}, Count{299, 3}}) {
    EXPECT_EQ(MatchListPopup_UICtrl::PageCount(c.matchStage), c.pages) << c.matchStage;
  }
  struct Page {
    int stage, page;
  };
  // A stage of -1 falls on page 0 and not on a negative page; 250 shows that the division rounds
  // down, to page 2.
  for (const Page& c : {Page{-1, 0}, Page{0, 0}, Page{99, 0}, Page{100, 1}, Page{250, 2}}) {
    EXPECT_EQ(MatchListPopup_UICtrl::PageOf(c.stage), c.page) << c.stage;
  }
  // The strip is not spread evenly. With three pages the first sits at 0, while the second sits at
  // (1 + 1) / 3 and not at one half, and the last reaches exactly 1.
  EXPECT_FLOAT_EQ(MatchListPopup_UICtrl::StripPosition(0, 3), 0.0f);
  EXPECT_FLOAT_EQ(MatchListPopup_UICtrl::StripPosition(1, 3), 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(MatchListPopup_UICtrl::StripPosition(2, 3), 1.0f);
}

// Stands in for the opener of the list. Only the request for the ready popup is counted; the other
// calls do nothing, so a test can read one number to see whether a stage click got through.
struct ListListener final : IBasicMatchReadyListener {
  bool IsCustomClose() const override { return true; }
  void OnEnable() override {}
  void OnOpened() override {}
  void OpenInventory() override {}
  void OnClickedClose() override {}
  void LoadMatch(const CMatchStageDataPtr&, MatchAssistant) override {}
  void OpenMatchReady() override { ++readies; }
  int readies = 0;
};

class StageList : public ::testing::Test {
 protected:
  // The stage member is built first; the types are registered in the body, ahead of any Open call
  // that spawns the layout.
  StageList() : s(modes_kit::RegularStage(20, {modes_kit::GoalOf(3, 1, {0})})) {
    RegisterLocalizationTypes();
    RegisterCommonUiTypes();
  }
  // Opens the list for a player whose highest open stage and current stage are given as indexes
  // from 0. Returns null when the stage does not open or the popup has not come to rest within 300
  // frames, so callers assert on the result before they touch the list.
  MatchListPopup_UICtrl* Open(int matchStage, int current) {
    if (!s.Open()) return nullptr;
    // Both values are written before the popup is asked for, because the number of pages, the
    // locks and the first selected page follow from them.
    PomeloGame::MyUserInfo().MatchStage = matchStage;
    PomeloGame::MyUserInfo().CurrentMatchStage = current;
    result_ready::OpenMatchList([this](PomeloPopupUIOpalComponent&) { return listener; });
    for (int i = 0; i < 300 && !AtRest(); ++i) s.Step(1);
    return AtRest() ? list.Get() : nullptr;
  }
  // Looks the popup up on demand, since it appears some frames after the request. Once found it is
  // kept in the list field, and later calls only check that it is visible and that no popup
  // transition is still running.
  bool AtRest() {
    if (list.Get() == nullptr) {
      s.World().ForEachRoot([&](platform::GameObject& root) {
        for (auto* p : root.GetComponentsInChildren<MatchListPopup_UICtrl>(false)) list = p;
      });
    }
    return list.Get() != nullptr && list->GetGameObject().ActiveInHierarchy() &&
           !PomeloPopupUIManager::Inst()->IsTransiting();
  }
  // The index is the stage's place within the shown page, from 0; an index beyond the grid throws
  // from at().
  MatchBtn_UICtrl& Button(std::size_t k) { return *list->StageButtons().at(k).Get(); }
  int LitStars(std::size_t k) {
    int n = 0;
    for (const auto& star : Button(k).StarObjs) n += star->ActiveSelf() ? 1 : 0;
    return n;
  }

  result_kit::CResultStage s;
  std::shared_ptr<ListListener> listener = std::make_shared<ListListener>();
  platform::Ref<MatchListPopup_UICtrl> list;
};

TEST_F(StageList, ShowsTheTablesStagesWithTheServersStarsAndLocksThoseAhead) {
  // The server answers with two stages at two stars each, which gives the total of 4 checked at
  // the end.
  ScriptedServer::pageAnswers = {{PomeloREQError::NONE, 2}};
  ScriptedServer::pageStars = 2;
  ASSERT_NE(Open(1, 1), nullptr);
  EXPECT_EQ(list->PageButtons().size(), 1u);
  EXPECT_TRUE(list->PageButtons()[0]->Selected());
  ASSERT_EQ(list->StageButtons().size(), 100u);
  // The request counts pages from 1, while the list's own index counts from 0: page index 0 is
  // asked for as "1".
  EXPECT_EQ(ScriptedServer::calls.back().args, (std::vector<std::string>{"1"}));
  EXPECT_EQ(Button(0).MatchText->GetText(), "1");
  EXPECT_EQ(LitStars(0), 2);
  EXPECT_EQ(LitStars(1), 2);
  EXPECT_EQ(LitStars(2), 0) << "a page shorter than the grid shows no stars for the rest";
  // With the highest open stage at index 1, buttons 0 and 1 are open and button 2 is the first
  // locked one. It stays visible at half alpha but takes no clicks.
  EXPECT_FLOAT_EQ(Button(1).Group()->Alpha(), 1.0f);
  EXPECT_FLOAT_EQ(Button(2).Group()->Alpha(), 0.5f);
  EXPECT_FALSE(Button(2).Group()->Interactable());
  // The shipped ladder's 76 stages fill the first 76 buttons of the grid.
  for (std::size_t k = 3; k < 76; ++k) ASSERT_TRUE(Button(k).GetGameObject().ActiveSelf()) << k;
  for (std::size_t k = 76; k < 100; ++k) ASSERT_FALSE(Button(k).GetGameObject().ActiveSelf()) << k;
  EXPECT_EQ(list->TotalStar(), 4);
  // The shipped table's second stage is hard: its outline takes the hard colour.
  EXPECT_EQ(Button(1).MatchOutLine->Color(), Button(1).colorHard);
}

TEST_F(StageList, TheSelectedPageAsksNothingAndAnotherPageAsksItsOwn) {
  // Stage 150 needs two pages, and the current stage 120 lies on the second, so the list opens at
  // page index 1 and asks for page "2".
  ASSERT_NE(Open(150, 120), nullptr);
  ASSERT_EQ(list->PageButtons().size(), 2u);
  EXPECT_EQ(list->CurrentListIndex(), 1);
  EXPECT_EQ(ScriptedServer::calls.back().args, (std::vector<std::string>{"2"}));
  // Opening has already asked for a page, so the later checks compare against this count and not
  // against zero.
  const int asked = ScriptedServer::Count("GetMatchList");
  list->PageButtons()[1]->m_matchListBtn->OnClick().Invoke();
  s.Step(5);
  EXPECT_EQ(ScriptedServer::Count("GetMatchList"), asked);
  list->PageButtons()[0]->m_matchListBtn->OnClick().Invoke();
  s.Step(5);
  EXPECT_EQ(ScriptedServer::Count("GetMatchList"), asked + 1);
  EXPECT_EQ(ScriptedServer::calls.back().args, (std::vector<std::string>{"1"}));
  EXPECT_TRUE(list->PageButtons()[0]->Selected());
  EXPECT_FALSE(list->PageButtons()[1]->Selected());
}

TEST_F(StageList, AFailedPageShowsTheErrorAndKeepsTheGrid) {
  // The answers are used in order: the first fills the page shown on opening, the second fails the
  // page asked for by the click.
  ScriptedServer::pageAnswers = {{PomeloREQError::NONE, 3}, {PomeloREQError::Unknown, 0}};
  ScriptedServer::pageStars = 1;
  ASSERT_NE(Open(150, 0), nullptr);
  EXPECT_EQ(LitStars(0), 1);
  list->PageButtons()[1]->m_matchListBtn->OnClick().Invoke();
  s.Step(5);
  // The selection moves to the clicked page even though its answer failed; only the contents of
  // the grid stay behind.
  EXPECT_EQ(list->CurrentListIndex(), 1);
  EXPECT_EQ(LitStars(0), 1) << "the buttons keep what they showed";
  EXPECT_TRUE(Button(0).GetGameObject().ActiveSelf());
}

TEST_F(StageList, ChoosingAStageMakesItCurrentAndAsksForItsReadyPopup) {
  // Stage index 1 is open but is not the current one, so the change of the current stage from 2 to
  // 1 can be seen.
  ASSERT_NE(Open(2, 2), nullptr);
  Button(1).MatchBtn->OnClick().Invoke();
  // The request reaches the listener some frames after the click at the latest, so the loop stops
  // at the first one or gives up after 60 frames.
  for (int i = 0; i < 60 && listener->readies == 0; ++i) s.Step(1);
  EXPECT_EQ(listener->readies, 1);
  EXPECT_EQ(PomeloGame::MyUserInfo().CurrentMatchStage, 1);
  ASSERT_TRUE(PomeloGame::UserBasicMatchInfo().has_value());
  // The second stage of the shipped table is hard, so this shows that the data loaded belongs to
  // the clicked stage and not to the one that was current.
  EXPECT_EQ(PomeloGame::UserBasicMatchInfo()->BasicData.m_difficulty, MatchStageDifficulty::HARD);
}

}  // namespace

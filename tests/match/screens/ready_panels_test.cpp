// The ready popups' small panels: the stage number with the current stage's
// difficulty, the difficulty marker and the regular stage's goals.
#include <gtest/gtest.h>

#include "match/screens/ready/stage_level_panels.h"
#include "platform/ui/outline.h"
#include "tests/match/screens/screens_kit.h"

using screens_kit::CScreenStage;

namespace {

CScreenStage Screens() { return CScreenStage(modes_kit::RegularStage(20, {modes_kit::GoalOf(3, 1, {0})})); }

CPersistentBasicMatchData RowOf(MatchStageDifficulty difficulty) {
  CPersistentBasicMatchData row;
  row.m_difficulty = difficulty;
  return row;
}

// Makes a stage of `difficulty` the player's current one in a table of `rows` stages, the number a
// panel shows after the slash ("09/250" for 250 rows). Without `data` a small regular stage stands
// in, so the info holds stage data in either case; the test that needs none sets std::nullopt
// itself.
void SetCurrent(MatchStageDifficulty difficulty, int rows, CMatchStageDataPtr data = nullptr) {
  if (!data) data = modes_kit::RegularStage(20, {modes_kit::GoalOf(3, 1, {0})});
  PomeloGame::__SetUserBasicMatchInfo(CUserBasicMatchInfo(RowOf(difficulty), std::move(data)), rows);
}

// Builds the panel with its labels, outline and difficulty entries by hand. It keeps references
// into the world of `s`, so the stage must outlive it.
struct LevelPanel {
  explicit LevelPanel(CScreenStage& s) : panel(s.Element<TownMatchStageLevelPanel_UICtrl>("Level")) {
    panel.m_stageText = &s.Element<platform::Text>("Stage", &panel.GetGameObject());
    panel.m_difficultyText = &s.Element<platform::Text>("Difficulty", &panel.GetGameObject());
    stageOutline = &s.World().AddComponent<platform::Outline>(panel.m_stageText->GetGameObject());
    for (int i = 0; i < 3; ++i) {
      TownMatchStageLevelPanel_UICtrl::CDifficultyInfo& entry = panel.m_difficultyInfo[static_cast<std::size_t>(i)];
      // The hell entry has no picture of its own.
      if (i < 2) entry.Img = &s.World().CreateObject("Img" + std::to_string(i));
      // Every entry gets colours of its own, red 0.1, 0.2, 0.3 and outline green 0.2, 0.4, 0.6, so
      // one channel is enough to tell which entry the panel applied.
      entry.StageFontColor = {0.1f * static_cast<float>(i + 1), 0.0f, 0.0f, 1.0f};
      entry.OutlineColor = {0.0f, 0.2f * static_cast<float>(i + 1), 0.0f, 1.0f};
    }
  }
  TownMatchStageLevelPanel_UICtrl& panel;
  platform::Outline* stageOutline = nullptr;
};

// Indices count from zero and labels from one with at least two digits: 0 reads "01", 8 with the
// total reads "09/250", 122 reads "123". One panel serves the cases in turn, so each Show must
// also switch off the picture the case before it lit.
TEST(StageLevelPanel, ShowsTheNumberAndTheCurrentStagesDifficulty) {
  CScreenStage s = Screens();
  ASSERT_TRUE(s.LoadStage());
  LevelPanel level(s);
  struct Case {
    int index;
    bool total;
    MatchStageDifficulty difficulty;
    const char* number;
    const char* key;
  };
  for (const Case& c : {Case{0, false, MatchStageDifficulty::NORMAL, "01", "#ID_DIFFICULTY_NORMAL"},
                        Case{8, true, MatchStageDifficulty::HARD, "09/250", "#ID_DIFFICULTY_HARD"},
                        Case{122, false, MatchStageDifficulty::HELL, "123", "#ID_DIFFICULTY_HELL"}}) {
    SCOPED_TRACE(c.number);
    SetCurrent(c.difficulty, 250);
    level.panel.Show(c.index, c.total);
    EXPECT_TRUE(level.panel.GetGameObject().ActiveSelf());
    EXPECT_EQ(level.panel.m_stageText->GetText(), c.number);
    EXPECT_EQ(level.panel.m_difficultyText->GetText(), c.key) << "a plain label shows the key with no tables";
    // The enum's integer value doubles as the index into the entries. For the hell stage it
    // matches neither picture, so both are expected off while the colours still come from the
    // third entry.
    const int d = static_cast<int>(c.difficulty);
    EXPECT_FLOAT_EQ(level.panel.m_stageText->Color().r, 0.1f * static_cast<float>(d + 1));
    EXPECT_FLOAT_EQ(level.stageOutline->EffectColor().g, 0.2f * static_cast<float>(d + 1));
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(level.panel.m_difficultyInfo[static_cast<std::size_t>(i)].Img->ActiveSelf(), i == d) << i;
    }
  }
}

TEST(StageLevelPanel, WithoutStageDataHidesAndTouchesNoLabel) {
  CScreenStage s = Screens();
  ASSERT_TRUE(s.LoadStage());
  LevelPanel level(s);
  // A marker text: if Show wrote to the label before finding that there is no stage data, this
  // word would be lost.
  level.panel.m_stageText->SetText("kept");
  PomeloGame::__SetUserBasicMatchInfo(std::nullopt, 3);
  level.panel.Show(4, true);
  EXPECT_FALSE(level.panel.GetGameObject().ActiveSelf());
  EXPECT_EQ(level.panel.m_stageText->GetText(), "kept");
}

// The two pictures start the wrong way round, normal on and hard off, so the marker has to change
// both to pass. The third entry is left empty and must be skipped.
TEST(DifficultyMarker, ShowsOnlyTheCurrentDifficultyOnceAndSkipsAbsentEntries) {
  CScreenStage s = Screens();
  ASSERT_TRUE(s.LoadStage());
  SetCurrent(MatchStageDifficulty::HARD, 3);
  platform::GameObject& host = s.World().CreateInactiveObject("Marker");
  auto& marker = s.World().AddComponent<BasicMatchStageDifficultyPanel_UICtrl>(host);
  platform::GameObject& normal = s.World().CreateObject("Normal");
  platform::GameObject& hard = s.World().CreateInactiveObject("Hard");
  marker.m_difficultyObjs = {&normal, &hard, {}};
  // The host was created inactive, so the marker is switched on only after its objects are
  // assigned; the frame stepped next gives it time to choose.
  s.World().SetActive(host, true);
  s.play.stage.runtime.Step(1);
  EXPECT_FALSE(normal.ActiveSelf());
  EXPECT_TRUE(hard.ActiveSelf());

  SetCurrent(MatchStageDifficulty::NORMAL, 3);
  // Switching the host off and on gives the marker a fresh enable with another difficulty current.
  // The hard picture staying lit proves that the choice is made once and not on every enable.
  s.World().SetActive(host, false);
  s.World().SetActive(host, true);
  s.play.stage.runtime.Step(1);
  EXPECT_TRUE(hard.ActiveSelf()) << "later changes of the current stage are not followed";
}

// Builds a goal panel with `slots` pieces, each with its own icon and count label. The number of
// slots is independent of the stage's goals, which lets a test leave some spare.
struct GoalPanel {
  GoalPanel(CScreenStage& s, int slots) : panel(s.Element<TownMatchReadyGoal_Regular_UICtrl>("Goals")) {
    for (int i = 0; i < slots; ++i) {
      auto& piece = s.Element<TownMatchReadyGoalPiece_Regular_UICtrl>("Goal" + std::to_string(i), &panel.GetGameObject());
      piece.m_Image = &s.Element<platform::Image>("Icon", &piece.GetGameObject());
      piece.m_Text = &s.Element<platform::Text>("Count", &piece.GetGameObject());
      panel.m_pieces.emplace_back(&piece);
    }
  }
  TownMatchReadyGoalPiece_Regular_UICtrl& Piece(int i) { return *panel.m_pieces[static_cast<std::size_t>(i)].Get(); }
  TownMatchReadyGoal_Regular_UICtrl& panel;
};

// Two goals go into four slots: the labels read "12" and "7", the first arguments of GoalOf, and
// slots 2 and 3 are hidden.
TEST(GoalPanel, ARegularStageFillsItsGoalsAndHidesTheSpareSlots) {
  CScreenStage s = Screens();
  ASSERT_TRUE(s.LoadStage());
  GoalPanel goals(s, 4);
  const CMatchStageDataPtr stage = modes_kit::RegularStage(20, {modes_kit::GoalOf(12, 1, {0}), modes_kit::GoalOf(7, 2, {0})});
  const IOpalAsyncPtr wait = goals.panel.LoadRes(stage);
  ASSERT_NE(wait, nullptr);
  // The atlas loads over several frames, so the wait is polled; the bound of 60 frames turns a
  // load that does not finish into a failed assertion instead of a hang.
  for (int i = 0; i < 60 && !wait->IsDone(); ++i) s.play.stage.runtime.Step(1);
  ASSERT_TRUE(wait->IsDone());
  EXPECT_TRUE(goals.panel.HoldsAtlas());
  EXPECT_EQ(goals.Piece(0).m_Text->GetText(), "12");
  EXPECT_EQ(goals.Piece(1).m_Text->GetText(), "7");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(goals.Piece(i).GetGameObject().ActiveSelf(), i < 2) << i;

  goals.panel.Cleanup();
  EXPECT_FALSE(goals.panel.HoldsAtlas());
  goals.panel.Cleanup();  // a second clean-up has nothing to release
}

// The caller still gets a wait object and not null, and it is done before a frame has been
// stepped, so code that waits on it needs no special case for weekly stages.
TEST(GoalPanel, AWeeklyStageHidesThePanelAndTheWaitEndsAtOnce) {
  CScreenStage s = Screens();
  ASSERT_TRUE(s.LoadStage());
  GoalPanel goals(s, 2);
  const IOpalAsyncPtr wait = goals.panel.LoadRes(modes_kit::WeeklyStage(20, {modes_kit::GoalOf(3, 1, {0})}));
  ASSERT_NE(wait, nullptr);
  EXPECT_TRUE(wait->IsDone());
  EXPECT_FALSE(goals.panel.GetGameObject().ActiveSelf());
  EXPECT_FALSE(goals.panel.HoldsAtlas());
}

}  // namespace

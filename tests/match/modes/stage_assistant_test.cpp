// The assistant in the game's own stages: its rows come from the table the
// match loader read, a weekly stage's character from its record through the
// loader, and without the table the stage plays with the assistant off.
#include <gtest/gtest.h>

#include "framework/app/core/opal_framework.h"
#include "game/shell/match_assist_info.h"
#include "game/shell/pomelo_game.h"
#include "tests/match/modes/modes_kit.h"
#include "tests/support/log_recorder.h"

namespace {

TEST(StageAssistant, AWeeklyStageTakesItsCharacterFromTheLoadersTableOrPlaysWithoutOne) {
  struct Case {
    bool tableRead;
    int npcKind;  // the character the loader shows: the assistant's value + 1, 28 for none
    bool available;
  } cases[] = {{true, 2, true}, {false, 2, false}, {true, 28, false}, {true, 4, false}};
  for (const Case& c : cases) {
    modes_kit::CModeStage play(modes_kit::WeeklyStage(20, {modes_kit::GoalOf(1000, 1, {0})}));
    platform::GameObject& fw = play.stage.world.CreateInactiveObject("Framework");
    play.stage.world.AddComponent<OpalFramework>(fw);
    play.stage.world.AddComponent<PomeloGame>(fw);
    play.stage.world.SetActive(fw, true);
    MatchAssistInfoData rows;
    rows.list = {{7001, MatchAssistant::POMELO}, {7002, MatchAssistant::TIRSA}};
    MatchAssistInfoData::__SetLoaded(c.tableRead ? std::optional(rows) : std::nullopt);
    MatchGame::m_npcKind = c.npcKind;
    LogRecorder log;
    ASSERT_TRUE(play.Open());
    auto* assist = play.stage.logic->GetGameObject().GetComponent<MatchRegularAssist_Basic>();
    ASSERT_NE(assist, nullptr);
    EXPECT_EQ(assist->IsAvailable(), c.available) << "table " << c.tableRead << ", character " << c.npcKind;
    if (c.available) {
      EXPECT_EQ(assist->SkillType(), MatchSkillType::TIRSA);
    } else {
      EXPECT_EQ(log.Count("the assistant is off"), 1) << "one line says why";
    }
    MatchAssistInfoData::__SetLoaded(std::nullopt);
  }
}

}  // namespace

// A played stage is heard: the first stage from the town, played by the
// hint search's moves, asks the game's sound manager for the units' effect
// clips (the bricks' breaks at least, each special piece's own sounds when
// one is made), on the effects channel of the silent backend, which records
// every play; the stage's music plays, the clear banner or the fail screen
// sounds as it shows, the button that leaves the stage sounds its press, and
// back in the town the ready popup sounds as it opens.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/audio/audio.h"
#include "tests/app/stage_road_kit.h"
#include "town/world/town_manager.h"
#include "town/world/town_menu.h"
#include "tests/support/log_recorder.h"

namespace {

std::map<std::string, int> PlayedOn(const std::string& group) {
  std::map<std::string, int> out;
  for (const platform::AudioEvent& e : platform::Audio::Silent().Events()) {
    if (e.group == group && (e.kind == platform::AudioEvent::Kind::Play || e.kind == platform::AudioEvent::Kind::PlayOneShot)) {
      ++out[e.clip];
    }
  }
  return out;
}

// What a channel played, for a failure's message.
std::string Listed(const std::string& group) {
  std::string out;
  for (const auto& [clip, count] : PlayedOn(group)) out += " " + clip;
  return out;
}

}  // namespace

TEST(StageSounds, APlayedStageAsksForTheUnitsEffectClips) {
  LogRecorder log;
  stage_road::CFreshFolder folder("pomelo_stage_sounds");
  stage_road::CStageRoad road;
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  platform::Audio::Silent().Clear();

  std::string why;
  const bool won = road.PlayStage(0, &why);
  ASSERT_TRUE(why.empty()) << why;
  EXPECT_TRUE(PlayedOn("Music").count("BGM_Match1.ogg")) << "the stage's music; played:" << Listed("Music");

  const std::map<std::string, int> effects = PlayedOn("SFX");
  ASSERT_TRUE(effects.count("sfx_brick_break")) << "a broken brick is heard";
  // Whatever the effects channel played is a unit's clip of the shipped
  // templates; a skill made on the board is heard being made.
  const std::set<std::string> unitClips = {
      "sfx_brick_break", "sfx_merge",        "sfx_skill_spawn",    "sfx_airplane", "sfx_missile",
      "sfx_bomb",        "sfx_mirror_ball", "sfx_combo",          "sfx_fusion",   "sfx_obstacle_hit",
      "sfx_obstacle_break", "sfx_coin"};
  for (const auto& [clip, count] : effects) EXPECT_TRUE(unitClips.count(clip)) << clip << " x" << count;
  if (effects.count("sfx_merge")) {
    EXPECT_TRUE(effects.count("sfx_skill_spawn")) << "a merge makes a skill";
  }
  EXPECT_EQ(log.Count("clip is null"), 0);
  EXPECT_EQ(log.Count("Reject, Invalid id"), 0) << "every event id has its slot";

  ASSERT_TRUE(road.Report(0, won));
  EXPECT_TRUE(PlayedOn("UI").count(won ? "sfx_stage_clear" : "sfx_stage_fail"))
      << (won ? "won" : "lost") << "; played:" << Listed("UI");
  EXPECT_TRUE(PlayedOn("UI").count("ui_button")) << "the screen's button that leads to the town; played:" << Listed("UI");
  platform::Audio::Silent().Clear();
  ASSERT_TRUE(road.StepUntil([] {
    return TownMainUI::IsExist() && TownMainUI::Ext()->TownMenuUI() != nullptr &&
           TownMainUI::Ext()->TownMenuUI()->IsStable() && TownManager::IsExist() && TownManager::Inst()->IsMainAction();
  }, 600));
  TownMainUI::Ext()->TownMenuUI()->MatchReadyBtn->OnClick().Invoke();
  EXPECT_TRUE(road.StepUntil([] { return PlayedOn("UI").count("ui_popup_open") > 0; }, 300))
      << "the ready popup is heard opening";
  EXPECT_EQ(log.Count("clip is null"), 0);
  road.Stop();
}

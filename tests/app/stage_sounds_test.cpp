// A played stage is heard: the first stage from the town, played by the
// hint search's moves, asks the game's sound manager for the units' effect
// clips (the bricks' breaks at least, each special piece's own sounds when
// one is made), on the effects channel of the silent backend, which records
// every play.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/audio/audio.h"
#include "tests/app/stage_road_kit.h"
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

}  // namespace

TEST(StageSounds, APlayedStageAsksForTheUnitsEffectClips) {
  LogRecorder log;
  stage_road::CFreshFolder folder("pomelo_stage_sounds");
  stage_road::CStageRoad road;
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  platform::Audio::Silent().Clear();

  std::string why;
  road.PlayStage(0, &why);
  ASSERT_TRUE(why.empty()) << why;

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
  road.Stop();
}

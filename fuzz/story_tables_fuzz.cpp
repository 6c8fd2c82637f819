// The tables the town's story scenes, music and characters read (a
// character's speech, the town events, the town's tracks, the characters'
// message tables, the NPC table with its station lists, the witch
// rewards), each input read as each of them.
#include "fuzz/fuzz_support.h"
#include "game/shell/match_assist_info.h"
#include "game/shell/table_reader.h"
#include "story/cutscene/town_story_scene_mgr.h"
#include "town/npc/npc_loc_loader.h"
#include "town/npc/npc_meeting.h"
#include "town/npc/npc_table.h"
#include "town/world/town_bgm_table.h"

POMELO_FUZZ_QUIET_LOG

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  std::string error;
  (void)ParseTable<NPCSpeechMsgTableData>(text, &error);
  (void)ParseTable<PersistentTownEventSceneData>(text, &error);
  (void)ParseTable<PersistentTownBgmData>(text, &error);
  (void)MatchAssistInfoData::Parse(text, &error);
  (void)ParseTable<NPCBalloonMsgTableData>(text, &error);
  (void)ParseTable<NPCActionBalloonMsgTableData>(text, &error);
  if (const auto npcs = ParseTable<PersistentNpcData>(text, &error)) {
    (void)npcs->CheckOrder();
    for (const PersistentTownNpcInfo& row : npcs->datas) (void)row.AreaPoints();
  }
  (void)ParseTable<CTownWitchRewardTable>(text, &error);
  return 0;
}

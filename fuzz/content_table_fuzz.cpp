// Content tables: every table the shell and the offline server read, each
// input read as each of them.
#include "fuzz/fuzz_support.h"
#include "game/shell/event_tables.h"
#include "game/shell/favor_mission_contract.h"
#include "game/shell/match_mode_tables.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/story_tables.h"
#include "game/shell/table_reader.h"
#include "social/club_chat/club_chat_emoji_table.h"

POMELO_FUZZ_QUIET_LOG

namespace {

// The fold runs ParseTable for each type from left to right on the same text. Results are dropped,
// since any outcome is acceptable as long as the reader returns.
template <class... T>
void ReadAs(std::string_view text) {
  std::string error;
  ((void)ParseTable<T>(text, &error), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The input carries no mark of which table it is, so one run tries it as each type; a new table
  // joins the fuzzing by being added to this list.
  ReadAs<WordFilterData, PersistentItemData, PersistentBoosterData, PersistentShopData, PomeloSharedData,
         PersistentCraftData, PersistentMissionData, PersistentCollectionBookData, PersistentBasicMatchTable,
         MatchStageTable, PersistentFavorMissionTable, PersistentAttendanceTable, PersistentCashbackTable,
         PersistentRouletteEventTable, PersistentSeasonPassTable, PersistentEverydayEventData,
         PersistentExchangeEventData, PersistentClubData, PersistentEpisodeData, PersistentFullSetTable,
         MatchRegularDataTable, MatchTimeScoreDataTable>(
      fuzz::Text(data, size));
  // The emoji table is read through its own Parse rather than ParseTable, so it cannot join the
  // list above.
  std::string error;
  (void)PersistentTownClubChatEmojiTable::Parse(fuzz::Text(data, size), &error);
  return 0;
}

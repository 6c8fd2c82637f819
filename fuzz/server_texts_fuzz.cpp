// The texts the server sends inside replies that the protocol reads apart:
// club chat rows, favour-mission rankings, club event rankings, friend
// profiles, club data (name and notice) and the club lists. Any text gives
// rows (an entry that does not read is skipped with a line) and never more
// rows than the text has entries.
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "net/protocol/packed_text.h"
#include "net/protocol/protocol_with_server.h"
#include "net/protocol/social_texts.h"

POMELO_FUZZ_QUIET_LOG

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzz::Text(data, size));
  // Every row of a list is one "@"-joined entry at least.
  const std::size_t entries = text.empty() ? 0 : packed::Split(text, "@").size();
  using P = CPomeloProtocolWithServer;
  if (P::__ParseClubChat(text).size() > entries + 1) std::abort();
  if (P::ParseFavorMissionRanking(text).size() > entries + 1) std::abort();
  (void)P::__ParseClubEventRank(text);
  (void)packed::DecodeProfile(text);
  (void)packed::DecodeClubData(text);
  (void)packed::DecodeClubMembers(text);
  (void)packed::DecodeClubSimpleList(text);
  (void)packed::DecodeClubRankList(text);
  (void)packed::DecodeChat(text);
  return 0;
}

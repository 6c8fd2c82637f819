// The packed texts inside replies ("_"- and "@"-joined fields): every
// decoder over the same input.
#include "fuzz/fuzz_support.h"
#include "net/protocol/packed_text.h"
#include "net/protocol/social_texts.h"

// Runs the packed-text decoders one after another on a single view and drops what they return. No
// call takes another's result and nothing is compared, so a fault shows as a crash, a hang or an
// exception that escapes a decoder.
POMELO_FUZZ_QUIET_LOG

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Split's separator is the input's own first size % 3 bytes: 7 bytes split on one byte, 6 on an
  // empty separator.
  const std::string_view text = fuzz::Text(data, size);
  (void)packed::Split(text, text.substr(0, size % 3));
  (void)packed::ParseDate(text);
  (void)packed::ParseTimeOfDay(text);
  (void)packed::DecodeRubyPair(text);
  (void)packed::DecodePointList(text);
  (void)packed::DecodeU32List(text);
  (void)packed::DecodeI32List(text);
  (void)packed::DecodePassiveList(text);
  (void)packed::DecodeU32PairList(text);
  (void)packed::DecodeProfile(text);
  (void)packed::DecodeKindUidList(text);
  (void)packed::DecodeClubData(text);
  (void)packed::DecodeClubMembers(text);
  (void)packed::DecodeClubEventRank(text);
  (void)packed::DecodeDailyMissions(text);
  (void)packed::DecodeAchievements(text);
  (void)packed::DecodeEventMissions(text);
  (void)packed::DecodeEverydayEvents(text);
  (void)packed::DecodeShopWindows(text);
  (void)packed::DecodeClubSimpleList(text);
  (void)packed::DecodeClubRankList(text);
  (void)packed::DecodeClubHearts(text);
  (void)packed::DecodeChat(text);
  (void)packed::DecodeMailRewards(text);
  (void)packed::DecodeNextAchievements(text);
  (void)packed::DecodeWitchOffers(text);
  return 0;
}

#pragma once
// The packed texts of the club, chat, mail and witch-world replies (the
// common form is in packed_text.h). Entries that carry a peer's text (a
// nickname, a club name or description, a chat message) are read only
// when they hold exactly their number of fields: such a text holding "_"
// or "@" would shift every field after it, so its entry is skipped with a
// log line and the rest of the reply still reads.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "net/protocol/packed_text.h"
#include "platform/text/stamp.h"

namespace packed {

// True when a text the player typed would break the packed form it
// travels in; such a text is refused before it is sent.
bool HoldsSeparator(std::string_view text);

// A club of a search, a recommendation ("id_icon_name_members") or the
// ranking ("id_icon_name_members_score"); `score` 0 in the first form.
struct ClubSimpleEntry {
  std::uint32_t id = 0;
  std::uint32_t icon = 0;
  std::string name;
  std::int32_t members = 0;
  std::uint32_t score = 0;
};
std::vector<ClubSimpleEntry> DecodeClubSimpleList(std::string_view text);
std::vector<ClubSimpleEntry> DecodeClubRankList(std::string_view text);

// "emblem_nickname_account_stamp_givers_given".
struct ClubHeartEntry {
  std::uint32_t emblem = 0;
  std::string nickname;
  std::string authId;
  platform::UtcStamp stamp{};
  std::uint32_t giveUsers = 0;
  bool given = false;
};
std::vector<ClubHeartEntry> DecodeClubHearts(std::string_view text);

// "id_type_body_stamp", and for a type below 3 also
// "_nickname_icon_frame_badge_effect", optionally followed by "_account":
// the sender's account id (a nickname names no one for sure: players rename,
// and two may share one).
struct ChatEntry {
  std::int32_t id = 0;
  std::int32_t type = 0;
  std::string body;
  platform::UtcStamp stamp{};
  std::string nickname;
  std::int32_t icon = 0;
  std::uint32_t frame = 0;
  std::uint32_t badge = 0;
  std::uint32_t nameEffect = 0;
  std::string authId;  // empty when the entry carries none
};
std::vector<ChatEntry> DecodeChat(std::string_view text);

// A mail's rewards: "class_id_count" entries.
struct MailRewardEntry {
  std::uint32_t kind = 0;
  std::uint32_t id = 0;
  std::uint32_t count = 0;
};
std::vector<MailRewardEntry> DecodeMailRewards(std::string_view text);

// The next levels of claimed achievements: "uid_level_value" entries.
std::vector<MissionEntry> DecodeNextAchievements(std::string_view text);

// The witch world's shop: "shop_flag" entries, flag 1 purchased.
struct WitchOfferEntry {
  std::uint32_t shop = 0;
  bool purchased = false;
};
std::vector<WitchOfferEntry> DecodeWitchOffers(std::string_view text);

}  // namespace packed

#pragma once
// The packed texts of the wire: fields of an entry joined by "_", entries
// by "@" (one nested list uses "@@" and "__"), numbers in decimal, dates as
// "yyyy-MM-dd HH:mm:ss" in UTC. There is no escaping.
//
// Decoders never throw: an entry with too few fields, or a field that does
// not read as its type, is skipped with one log line naming the decoder,
// so one bad entry from the server costs that entry, not the session. An
// empty text decodes to nothing.
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/stamp.h"

namespace packed {

// Splits on `sep`; an empty text gives no parts. An empty separator is
// refused with a log line and gives no parts.
std::vector<std::string_view> Split(std::string_view text, std::string_view sep);

std::optional<std::uint32_t> ParseU32(std::string_view text);
std::optional<std::int32_t> ParseI32(std::string_view text);
// The server's date text (and the other forms the shared stamp reader takes).
std::optional<platform::UtcStamp> ParseDate(std::string_view text);
std::string FormatDate(platform::UtcStamp stamp);
// "H:mm" or "H:mm:ss", a time of day.
std::optional<std::chrono::seconds> ParseTimeOfDay(std::string_view text);

// ---- encoders -------------------------------------------------------------

struct PointEntry {
  std::int32_t kind = 0;
  std::uint32_t amount = 0;
  bool operator==(const PointEntry&) const = default;
};

std::string JoinU32(std::span<const std::uint32_t> values, std::string_view sep = "_");
std::string JoinI32(std::span<const std::int32_t> values, std::string_view sep = "_");
// `sb_point` and the point list: "kind_amount@kind_amount".
std::string EncodePointList(std::span<const PointEntry> points);

// ---- decoders of the reply encodings --------------------------------------

struct RubyPair {
  std::uint32_t paid = 0;
  std::uint32_t free = 0;
  bool operator==(const RubyPair&) const = default;
};
std::optional<RubyPair> DecodeRubyPair(std::string_view text);

std::vector<PointEntry> DecodePointList(std::string_view text);
// Item UID list, booster list and the other "_"-joined unsigned lists.
std::vector<std::uint32_t> DecodeU32List(std::string_view text);
std::vector<std::int32_t> DecodeI32List(std::string_view text);

struct PassiveEntry {
  std::uint32_t type = 0;
  platform::UtcStamp end{};
  bool operator==(const PassiveEntry&) const = default;
};
std::vector<PassiveEntry> DecodePassiveList(std::string_view text);

// Buy limits ("uid_count") and the exchange event's remaining counts share
// one form.
struct U32Pair {
  std::uint32_t first = 0;
  std::uint32_t second = 0;
  bool operator==(const U32Pair&) const = default;
};
std::vector<U32Pair> DecodeU32PairList(std::string_view text, const char* what = "DecodeU32PairList");

struct Profile {
  std::string nickname;
  std::uint32_t emblem = 0;
  std::uint32_t frame = 0;
  std::uint32_t badge = 0;
  std::uint32_t nameEffect = 0;
  bool operator==(const Profile&) const = default;
};
std::optional<Profile> DecodeProfile(std::string_view text);

// Loadout list: "kind_uid@kind_uid" with a signed kind.
struct KindUid {
  std::int32_t kind = 0;
  std::uint32_t uid = 0;
  bool operator==(const KindUid&) const = default;
};
std::vector<KindUid> DecodeKindUidList(std::string_view text);

// ---- decoders of the texts the login applies ------------------------------

struct ClubData {
  std::uint32_t id = 0;
  std::string leader;
  std::uint32_t icon = 0;
  std::string name;
  std::string desc;
};
std::optional<ClubData> DecodeClubData(std::string_view text);

struct ClubMemberEntry {
  std::string authId;
  std::uint32_t score = 0;
  platform::UtcStamp stamp{};
  std::uint32_t giveCount = 0;
  std::string nickname;
  std::uint32_t emblem = 0;
  std::uint32_t frame = 0;
  std::uint32_t badge = 0;
  std::uint32_t nameEffect = 0;
};
std::vector<ClubMemberEntry> DecodeClubMembers(std::string_view text);

struct ClubEventRankEntry {
  std::int32_t rank = 0;  // the entry's position from 1
  std::uint32_t score = 0;
  std::uint32_t clubId = 0;
  std::string clubName;
  std::uint32_t icon = 0;
};
std::vector<ClubEventRankEntry> DecodeClubEventRank(std::string_view text);

struct MissionEntry {
  std::uint32_t uid = 0;
  std::int32_t level = 1;
  std::int32_t value = 0;
  bool isReward = false;
  bool operator==(const MissionEntry&) const = default;
};
// Daily and weekly: "uid_value_flag".
std::vector<MissionEntry> DecodeDailyMissions(std::string_view text);
// Achievements: "uid_level_value_flag".
std::vector<MissionEntry> DecodeAchievements(std::string_view text);
// Event daily: "Kind__uid_value_flag@...@@Kind__...", keyed by the kind's
// text. A kind given twice fails the whole text (none).
std::optional<std::map<std::string, std::vector<MissionEntry>>> DecodeEventMissions(std::string_view text);

struct EverydayEntry {
  std::uint32_t uid = 0;
  std::chrono::seconds start{};
  std::chrono::seconds end{};
  bool isReward = false;
};
std::vector<EverydayEntry> DecodeEverydayEvents(std::string_view text);

struct ShopWindow {
  std::uint32_t uid = 0;
  platform::UtcStamp start{};
  platform::UtcStamp end{};
};
std::vector<ShopWindow> DecodeShopWindows(std::string_view text);

}  // namespace packed

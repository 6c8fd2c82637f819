/*
 * Turns the delimited texts of the wire into typed entries and back. A list decoder usually hands
 * its text to DecodeEntries, which cuts it with Split, checks the field count through Fields and
 * lets the decoder's lambda read the parts; the remaining decoders run their own loop or checks
 * with the same helpers. The parts are views into the caller's text, while the decoded entries
 * copy what they keep, so the text has to outlive only the decoding call. No state is kept between
 * calls, so their order is free.
 */
#include "net/protocol/packed_text.h"

#include <charconv>
#include <cstdio>
#include <set>

#include "platform/core/log.h"

namespace packed {

namespace {

// Only writes the log line. Dropping the entry is left to the caller, which has to continue or
// return after this.
void Skip(const char* what, std::string_view entry, const char* why) {
  platform::Log::Warning(std::string("[Pomelo] ") + what + "(): Skip entry '" + std::string(entry) + "', " + why +
                         ".");
}

// Splits an entry and checks it has at least `fields` parts.
bool Fields(const char* what, std::string_view entry, std::size_t fields, std::vector<std::string_view>* out) {
  *out = Split(entry, "_");
  // The count is a minimum, so extra parts pass. A decoder that needs an exact number compares the
  // size itself, as DecodeClubData does.
  if (out->size() >= fields) return true;
  Skip(what, entry, "too few fields");
  return false;
}

// Entries that pass keep their order in the text. For a point list, "1_5@x_2@3_7" gives {1,5} and
// {3,7}, with a warning for "x_2". A trailing "@" leaves an empty last entry, which has no parts
// and is skipped with a warning too.
template <class T, class F>
std::vector<T> DecodeEntries(const char* what, std::string_view text, std::size_t fields, F make) {
  std::vector<T> out;
  std::vector<std::string_view> parts;
  for (const std::string_view entry : Split(text, "@")) {
    if (!Fields(what, entry, fields, &parts)) continue;
    std::optional<T> value = make(parts);
    if (!value) {
      Skip(what, entry, "a field does not read");
      continue;
    }
    out.push_back(std::move(*value));
  }
  return out;
}

// Reads the whole text as one decimal number or gives nothing. The empty check has to come before
// the first character is looked at. "-0" reads as 0 for a signed type and is refused for an
// unsigned one.
template <class T>
std::optional<T> ParseInt(std::string_view text) {
  T value{};
  if (text.empty()) return std::nullopt;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  if constexpr (std::is_unsigned_v<T>) {
    if (*begin == '-') return std::nullopt;
  }
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  // from_chars stops at the first character it can't use, so the end test is what refuses "12a". A
  // number too large for T, such as 4294967296 for 32 unsigned bits, is refused through ec.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::string Join(const auto& values, std::string_view sep) {
  std::string out;
  bool first = true;
  for (const auto v : values) {
    if (!first) out.append(sep);
    first = false;
    out += std::to_string(v);
  }
  return out;
}

}  // namespace

// Returns views into `text`, which must outlive them. Separators side by side or at an edge give
// empty parts: "a__b" on "_" gives "a", "" and "b", and "1_" gives "1" and "".
std::vector<std::string_view> Split(std::string_view text, std::string_view sep) {
  std::vector<std::string_view> out;
  if (sep.empty()) {
    // Every position would match: there is nothing to split on.
    platform::Log::Error("[Pomelo] packed::Split(): Reject, an empty separator.");
    return out;
  }
  if (text.empty()) return out;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t at = text.find(sep, begin);
    if (at == std::string_view::npos) {
      // The rest after the last separator is a part even when it is empty, so a text with n
      // separators gives n + 1 parts.
      out.push_back(text.substr(begin));
      return out;
    }
    out.push_back(text.substr(begin, at - begin));
    begin = at + sep.size();
  }
}

std::optional<std::uint32_t> ParseU32(std::string_view text) { return ParseInt<std::uint32_t>(text); }
std::optional<std::int32_t> ParseI32(std::string_view text) { return ParseInt<std::int32_t>(text); }

std::optional<platform::UtcStamp> ParseDate(std::string_view text) { return platform::ParseEnUsStamp(text); }

std::string FormatDate(platform::UtcStamp stamp) {
  // floor rounds towards the earlier day, so the time of day can't be negative. One second before
  // the 1970 epoch falls on the previous day at 23:59:59.
  const auto days = std::chrono::floor<std::chrono::days>(stamp);
  const std::chrono::year_month_day ymd{days};
  const std::chrono::hh_mm_ss hms{stamp - days};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                static_cast<int>(hms.seconds().count()));
  return buf;
}

// Leading zeros are optional, and missing seconds count as 0: "9:30" gives 9 * 3600 + 30 * 60 =
// 34200. The largest value is "23:59:59", 86399; "24:00" is refused.
std::optional<std::chrono::seconds> ParseTimeOfDay(std::string_view text) {
  const auto parts = Split(text, ":");
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  const auto h = ParseU32(parts[0]);
  const auto m = ParseU32(parts[1]);
  const auto s = parts.size() == 3 ? ParseU32(parts[2]) : std::optional<std::uint32_t>(0);
  if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59) return std::nullopt;
  return std::chrono::seconds(*h * 3600 + *m * 60 + *s);
}

std::string JoinU32(std::span<const std::uint32_t> values, std::string_view sep) { return Join(values, sep); }
std::string JoinI32(std::span<const std::int32_t> values, std::string_view sep) { return Join(values, sep); }

std::string EncodePointList(std::span<const PointEntry> points) {
  std::string out;
  for (const PointEntry& p : points) {
    // Every entry adds at least three characters, so an empty `out` reliably means that this is
    // the first one.
    if (!out.empty()) out.push_back('@');
    out += std::to_string(p.kind);
    out.push_back('_');
    out += std::to_string(p.amount);
  }
  return out;
}

// Reads the text as a list and keeps the first entry that decodes; later ones are dropped. None is
// returned when no entry reads, which includes an empty text.
std::optional<RubyPair> DecodeRubyPair(std::string_view text) {
  const auto pairs = DecodeEntries<RubyPair>("DecodeRubyPair", text, 2, [](const auto& f) -> std::optional<RubyPair> {
    const auto paid = ParseU32(f[0]);
    const auto free = ParseU32(f[1]);
    if (!paid || !free) return std::nullopt;
    return RubyPair{*paid, *free};
  });
  if (pairs.empty()) return std::nullopt;
  return pairs.front();
}

std::vector<PointEntry> DecodePointList(std::string_view text) {
  return DecodeEntries<PointEntry>("DecodePointList", text, 2, [](const auto& f) -> std::optional<PointEntry> {
    const auto kind = ParseI32(f[0]);
    const auto amount = ParseU32(f[1]);
    if (!kind || !amount) return std::nullopt;
    return PointEntry{*kind, *amount};
  });
}

// Here "_" separates whole values, not fields of an entry, so a bad part costs one number: "1_x_3"
// gives 1 and 3. After a skip, an index in the result no longer matches the position in the text.
std::vector<std::uint32_t> DecodeU32List(std::string_view text) {
  std::vector<std::uint32_t> out;
  for (const std::string_view part : Split(text, "_")) {
    const auto v = ParseU32(part);
    if (!v) {
      Skip("DecodeU32List", part, "not a number");
      continue;
    }
    out.push_back(*v);
  }
  return out;
}

std::vector<std::int32_t> DecodeI32List(std::string_view text) {
  std::vector<std::int32_t> out;
  for (const std::string_view part : Split(text, "_")) {
    const auto v = ParseI32(part);
    if (!v) {
      Skip("DecodeI32List", part, "not a number");
      continue;
    }
    out.push_back(*v);
  }
  return out;
}

// The date needs no special care when splitting, because its wire form uses "-", ":" and spaces
// but neither "_" nor "@".
std::vector<PassiveEntry> DecodePassiveList(std::string_view text) {
  return DecodeEntries<PassiveEntry>("DecodePassiveList", text, 2, [](const auto& f) -> std::optional<PassiveEntry> {
    const auto type = ParseU32(f[0]);
    const auto end = ParseDate(f[1]);
    if (!type || !end) return std::nullopt;
    return PassiveEntry{*type, *end};
  });
}

// `what` goes into the log line of a skipped entry, so a caller can have its own name shown there.
// It must not be null.
std::vector<U32Pair> DecodeU32PairList(std::string_view text, const char* what) {
  return DecodeEntries<U32Pair>(what, text, 2, [](const auto& f) -> std::optional<U32Pair> {
    const auto a = ParseU32(f[0]);
    const auto b = ParseU32(f[1]);
    if (!a || !b) return std::nullopt;
    return U32Pair{*a, *b};
  });
}

// Handles a single entry, so "@" is not treated as a separator. The nickname is kept as text; the
// four numbers after it must all read, or the whole profile is refused.
std::optional<Profile> DecodeProfile(std::string_view text) {
  const auto f = Split(text, "_");
  if (f.size() < 5) {
    Skip("DecodeProfile", text, "too few fields");
    return std::nullopt;
  }
  const auto emblem = ParseU32(f[1]);
  const auto frame = ParseU32(f[2]);
  const auto badge = ParseU32(f[3]);
  const auto nameEffect = ParseU32(f[4]);
  if (!emblem || !frame || !badge || !nameEffect) {
    Skip("DecodeProfile", text, "a field does not read");
    return std::nullopt;
  }
  return Profile{std::string(f[0]), *emblem, *frame, *badge, *nameEffect};
}

std::vector<KindUid> DecodeKindUidList(std::string_view text) {
  return DecodeEntries<KindUid>("DecodeKindUidList", text, 2, [](const auto& f) -> std::optional<KindUid> {
    const auto kind = ParseI32(f[0]);
    const auto uid = ParseU32(f[1]);
    if (!kind || !uid) return std::nullopt;
    return KindUid{*kind, *uid};
  });
}

// The order is id, leader, icon, name, description. The description may be empty: "7_x_3_y_" still
// has five parts. One unreadable number refuses the whole text, since there is only this one
// entry.
std::optional<ClubData> DecodeClubData(std::string_view text) {
  std::vector<std::string_view> f;
  if (!Fields("DecodeClubData", text, 5, &f)) return std::nullopt;
  // A name or description holding a separator shifts every field after it.
  if (f.size() != 5) {
    Skip("DecodeClubData", text, "too many fields");
    return std::nullopt;
  }
  const auto id = ParseU32(f[0]);
  const auto icon = ParseU32(f[2]);
  if (!id || !icon) {
    Skip("DecodeClubData", text, "a field does not read");
    return std::nullopt;
  }
  return ClubData{*id, std::string(f[1]), *icon, std::string(f[3]), std::string(f[4])};
}

// Field 0 is the id text and field 4 the nickname; the rest are numbers and a date. An entry with
// more than nine parts is refused by the lambda, so its log line says that a field does not read.
std::vector<ClubMemberEntry> DecodeClubMembers(std::string_view text) {
  return DecodeEntries<ClubMemberEntry>(
      "DecodeClubMembers", text, 9, [](const auto& f) -> std::optional<ClubMemberEntry> {
        if (f.size() != 9) return std::nullopt;  // a nickname holding "_"
        const auto score = ParseU32(f[1]);
        const auto stamp = ParseDate(f[2]);
        const auto give = ParseU32(f[3]);
        const auto emblem = ParseU32(f[5]);
        const auto frame = ParseU32(f[6]);
        const auto badge = ParseU32(f[7]);
        const auto effect = ParseU32(f[8]);
        if (!score || !stamp || !give || !emblem || !frame || !badge || !effect) return std::nullopt;
        return ClubMemberEntry{std::string(f[0]), *score, *stamp,  *give,  std::string(f[4]),
                               *emblem,           *frame, *badge, *effect};
      });
}

std::vector<ClubEventRankEntry> DecodeClubEventRank(std::string_view text) {
  std::vector<ClubEventRankEntry> out;
  std::vector<std::string_view> f;
  std::int32_t position = 0;
  for (const std::string_view entry : Split(text, "@")) {
    // Counted before any check, so a skipped entry still uses up its rank: in
    // "500_1_a_2@bad@300_3_c_4" the second survivor has rank 3. This is why the loop is written
    // out here: the lambda of DecodeEntries sees only the fields, not the position.
    ++position;
    if (!Fields("DecodeClubEventRank", entry, 4, &f)) continue;
    if (f.size() != 4) {
      Skip("DecodeClubEventRank", entry, "too many fields");
      continue;
    }
    const auto score = ParseU32(f[0]);
    const auto club = ParseU32(f[1]);
    const auto icon = ParseU32(f[3]);
    if (!score || !club || !icon) {
      Skip("DecodeClubEventRank", entry, "a field does not read");
      continue;
    }
    out.push_back({position, *score, *club, std::string(f[2]), *icon});
  }
  return out;
}

// The text has no level, so it is set to 1: "12_3_1" gives uid 12, level 1, value 3 and a taken
// flag of true. The flag is compared as text; whatever is not exactly "1" means false and does not
// drop the entry.
std::vector<MissionEntry> DecodeDailyMissions(std::string_view text) {
  return DecodeEntries<MissionEntry>("DecodeDailyMissions", text, 3, [](const auto& f) -> std::optional<MissionEntry> {
    const auto uid = ParseU32(f[0]);
    const auto value = ParseI32(f[1]);
    if (!uid || !value) return std::nullopt;
    return MissionEntry{*uid, 1, *value, f[2] == "1"};
  });
}

// The level comes second and moves the value to third place: "12_2_30_0" is uid 12, level 2, value
// 30, flag false.
std::vector<MissionEntry> DecodeAchievements(std::string_view text) {
  return DecodeEntries<MissionEntry>("DecodeAchievements", text, 4, [](const auto& f) -> std::optional<MissionEntry> {
    const auto uid = ParseU32(f[0]);
    const auto level = ParseI32(f[1]);
    const auto value = ParseI32(f[2]);
    if (!uid || !level || !value) return std::nullopt;
    return MissionEntry{*uid, *level, *value, f[3] == "1"};
  });
}

// "A__1_5_0@2_3_1@@B__3_0_0" gives two missions under "A" and one under "B". An empty text gives
// an empty map, not none; none is returned only for a repeated kind, and then the groups already
// decoded are dropped as well.
std::optional<std::map<std::string, std::vector<MissionEntry>>> DecodeEventMissions(std::string_view text) {
  std::map<std::string, std::vector<MissionEntry>> out;
  for (const std::string_view part : Split(text, "@@")) {
    // The first "__" ends the kind, so a kind may hold single underscores: "A_B__1_5_0" has the
    // kind "A_B".
    const std::size_t at = part.find("__");
    if (at == std::string_view::npos) {
      Skip("DecodeEventMissions", part, "too few fields");
      continue;
    }
    const std::string kind(part.substr(0, at));
    if (out.contains(kind)) {
      platform::Log::Error("[Pomelo] DecodeEventMissions(): Kind '" + kind + "' given twice.");
      return std::nullopt;
    }
    // Skips the two characters of "__" and decodes the rest as a daily list. Bad missions in it
    // are logged under DecodeDailyMissions, and a kind left without missions stays in the map with
    // an empty list.
    out.emplace(kind, DecodeDailyMissions(part.substr(at + 2)));
  }
  return out;
}

// Start and end become seconds since midnight: "5_9:00_18:30_1" gives 32400 and 66600.
std::vector<EverydayEntry> DecodeEverydayEvents(std::string_view text) {
  return DecodeEntries<EverydayEntry>(
      "DecodeEverydayEvents", text, 4, [](const auto& f) -> std::optional<EverydayEntry> {
        const auto uid = ParseU32(f[0]);
        const auto start = ParseTimeOfDay(f[1]);
        const auto end = ParseTimeOfDay(f[2]);
        // Unlike the mission flags, this one must read as a number: "x" drops the entry, while 2
        // is kept as false.
        const auto flag = ParseI32(f[3]);
        if (!uid || !start || !end || !flag) return std::nullopt;
        return EverydayEntry{*uid, *start, *end, *flag == 1};
      });
}

// Both dates must read; a window with only one readable end is skipped whole.
std::vector<ShopWindow> DecodeShopWindows(std::string_view text) {
  return DecodeEntries<ShopWindow>("DecodeShopWindows", text, 3, [](const auto& f) -> std::optional<ShopWindow> {
    const auto uid = ParseU32(f[0]);
    const auto start = ParseDate(f[1]);
    const auto end = ParseDate(f[2]);
    if (!uid || !start || !end) return std::nullopt;
    return ShopWindow{*uid, *start, *end};
  });
}

}  // namespace packed

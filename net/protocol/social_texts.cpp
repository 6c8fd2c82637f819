/*
 * Turns packed reply texts into vectors of typed entries. A decoder names the field counts it
 * accepts and hands a conversion function to Entries, which splits the text into entries and
 * fields, keeps what converts and logs what it skips, so a bad entry costs only itself. No state
 * outlives a call, and the results keep the order of the text.
 */
#include "net/protocol/social_texts.h"

#include <optional>

#include "net/protocol/packed_text.h"
#include "platform/core/log.h"

namespace packed {

namespace {

void Skip(const char* what, std::string_view entry, const char* why) {
  platform::Log::Warning(std::string("[Pomelo] ") + what + "(): Skip entry '" + std::string(entry) + "', " + why +
                         ".");
}

// Each "@"-entry split on "_" and handed to `make` when its field count is
// one of `counts`; `make` answers none for a field that does not read.
template <class T, class F>
std::vector<T> Entries(const char* what, std::string_view text, std::initializer_list<std::size_t> counts, F make) {
  std::vector<T> out;
  for (const std::string_view entry : Split(text, "@")) {
    // The fields are string views, so `make` has to copy what it keeps, as the decoders do with
    // std::string for names and bodies.
    const std::vector<std::string_view> f = Split(entry, "_");
    bool fits = false;
    // The count is checked before `make` runs, which is why the conversion functions index their
    // fields without a bounds check. A new count in a decoder's list needs a look at each index
    // used there.
    for (const std::size_t n : counts) fits = fits || f.size() == n;
    if (!fits) {
      Skip(what, entry, "not its number of fields");
      continue;
    }
    std::optional<T> value = make(f);
    if (!value) {
      Skip(what, entry, "a field does not read");
      continue;
    }
    out.push_back(std::move(*value));
  }
  return out;
}

// Serves both club forms: the fifth field is touched only when present, otherwise `score` stays 0.
// In the ranking, "12_3_Abc_20_450" gives id 12, icon 3, name Abc, 20 members and score 450; the
// simple list would skip the same entry for its five fields.
std::optional<ClubSimpleEntry> SimpleClub(const std::vector<std::string_view>& f) {
  const auto id = ParseU32(f[0]);
  const auto icon = ParseU32(f[1]);
  const auto members = ParseI32(f[3]);
  if (!id || !icon || !members) return std::nullopt;
  ClubSimpleEntry e{*id, *icon, std::string(f[2]), *members, 0};
  if (f.size() == 5) {
    const auto score = ParseU32(f[4]);
    if (!score) return std::nullopt;
    e.score = *score;
  }
  return e;
}

}  // namespace

bool HoldsSeparator(std::string_view text) { return text.find_first_of("_@") != std::string_view::npos; }

std::vector<ClubSimpleEntry> DecodeClubSimpleList(std::string_view text) {
  return Entries<ClubSimpleEntry>("DecodeClubSimpleList", text, {4}, SimpleClub);
}

std::vector<ClubSimpleEntry> DecodeClubRankList(std::string_view text) {
  return Entries<ClubSimpleEntry>("DecodeClubRankList", text, {5}, SimpleClub);
}

std::vector<ClubHeartEntry> DecodeClubHearts(std::string_view text) {
  return Entries<ClubHeartEntry>("DecodeClubHearts", text, {6}, [](const auto& f) -> std::optional<ClubHeartEntry> {
    const auto emblem = ParseU32(f[0]);
    const auto stamp = ParseDate(f[3]);
    const auto givers = ParseU32(f[4]);
    const auto given = ParseI32(f[5]);
    if (!emblem || !stamp || !givers || !given) return std::nullopt;
    // Only the value 1 counts as given; another number still reads and yields false.
    return ClubHeartEntry{*emblem, std::string(f[1]), std::string(f[2]), *stamp, *givers, *given == 1};
  });
}

std::vector<ChatEntry> DecodeChat(std::string_view text) {
  return Entries<ChatEntry>("DecodeChat", text, {4, 9, 10}, [](const auto& f) -> std::optional<ChatEntry> {
    const auto id = ParseI32(f[0]);
    const auto type = ParseI32(f[1]);
    const auto stamp = ParseDate(f[3]);
    if (!id || !type || !stamp) return std::nullopt;
    ChatEntry e{*id, *type, std::string(f[2]), *stamp};
    // Messages (and types 0 and below) carry the sender; notices do not.
    const bool message = *type < 3;
    // Type and form have to agree: a type 2 entry with 4 fields or a type 3 entry with 9 is
    // dropped. Past this check a message has at least 9 fields, so f[4] to f[8] exist.
    if (message != (f.size() >= 9)) return std::nullopt;
    if (!message) return e;
    const auto icon = ParseI32(f[5]);
    const auto frame = ParseU32(f[6]);
    const auto badge = ParseU32(f[7]);
    const auto effect = ParseU32(f[8]);
    if (!icon || !frame || !badge || !effect) return std::nullopt;
    e.nickname = std::string(f[4]);
    e.icon = *icon;
    e.frame = *frame;
    e.badge = *badge;
    e.nameEffect = *effect;
    if (f.size() == 10) e.authId = std::string(f[9]);
    return e;
  });
}

std::vector<MailRewardEntry> DecodeMailRewards(std::string_view text) {
  return Entries<MailRewardEntry>("DecodeMailRewards", text, {3}, [](const auto& f) -> std::optional<MailRewardEntry> {
    const auto kind = ParseU32(f[0]);
    const auto id = ParseU32(f[1]);
    const auto count = ParseU32(f[2]);
    if (!kind || !id || !count) return std::nullopt;
    return MailRewardEntry{*kind, *id, *count};
  });
}

std::vector<MissionEntry> DecodeNextAchievements(std::string_view text) {
  return Entries<MissionEntry>("DecodeNextAchievements", text, {3}, [](const auto& f) -> std::optional<MissionEntry> {
    const auto uid = ParseU32(f[0]);
    const auto level = ParseI32(f[1]);
    const auto value = ParseI32(f[2]);
    if (!uid || !level || !value) return std::nullopt;
    // The text has no fourth value, so the last member is false for each entry.
    return MissionEntry{*uid, *level, *value, false};
  });
}

std::vector<WitchOfferEntry> DecodeWitchOffers(std::string_view text) {
  return Entries<WitchOfferEntry>("DecodeWitchOffers", text, {2}, [](const auto& f) -> std::optional<WitchOfferEntry> {
    const auto shop = ParseU32(f[0]);
    const auto flag = ParseU32(f[1]);
    if (!shop || !flag) return std::nullopt;
    return WitchOfferEntry{*shop, *flag == 1};
  });
}

}  // namespace packed

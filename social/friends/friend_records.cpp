/*
 * Turns the server's friend rows into the records the friends pages draw, and works out the page
 * numbers, button states and message keys that go with them. Each converter runs a row's packed
 * profile text through ParseFriendProfile, which cuts it with Split and reads its numbers with
 * Number. Nothing here keeps state between calls, and input that does not parse falls back to 0,
 * an empty value or a general message.
 */
#include "social/friends/friend_records.h"

#include <charconv>

#include "game/shell/pomelo_helper.h"

namespace {

// The parts are views into `text`, so the caller's characters must outlive them. Even an empty
// text gives one empty part, which is why parts[0] needs no check; "a__b" gives "a", "" and "b".
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(sep);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// The whole text has to be the number: "12x", an empty text, a value too big for T and, for an
// unsigned T, "-5" all read as 0.
template <class T>
T Number(std::string_view text) {
  T value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc{} && ptr == end ? value : T{0};
}

std::uint32_t Uid(const std::vector<std::string_view>& parts, std::size_t i) {
  return i < parts.size() ? Number<std::uint32_t>(parts[i]) : 0u;
}

}  // namespace

CFriendProfileText ParseFriendProfile(std::string_view userData) {
  const std::vector<std::string_view> parts = Split(userData, '_');
  CFriendProfileText out;
  out.nickname = std::string(parts[0]);
  out.emblemItemUID = Uid(parts, 1);
  out.frameItemUID = Uid(parts, 2);
  out.badgeItemUID = Uid(parts, 3);
  out.nameEffectItemUID = Uid(parts, 4);
  return out;
}

std::vector<FriendMember> ConvertMainFriends(const std::vector<FriendsListData>& rows) {
  std::vector<FriendMember> out;
  out.reserve(rows.size());
  for (const FriendsListData& row : rows) {
    if (row.status == 2) continue;
    const CFriendProfileText profile = ParseFriendProfile(row.user_data_s);
    // The action members stay empty here; the pages test them before a call.
    FriendMember m;
    m.NickName = profile.nickname;
    m.userID = row.id_user;
    m.status = row.status;
    m.emblemItemUID = profile.emblemItemUID;
    m.frameItemUID = profile.frameItemUID;
    m.badgeItemUID = profile.badgeItemUID;
    m.nameEffectItemUID = profile.nameEffectItemUID;
    m.stage = std::to_string(row.cur_match_stage);
    m.receivedHeart = row.friend_send_heart;
    m.sendHeart = row.me_send_heart;
    m.sendHeartTime = row.me_dt_send_heart;
    m.friendRequestID = row.id_friend_request;
    out.push_back(std::move(m));
  }
  return out;
}

std::vector<FriendRequestMember> ConvertFriendRequests(const std::vector<FriendRequestListData>& rows) {
  std::vector<FriendRequestMember> out;
  for (const FriendRequestListData& row : rows) {
    if (row.status != 0) continue;
    const CFriendProfileText profile = ParseFriendProfile(row.user_data_s);
    // Filled by position: userID and friendRequestID are both int32, so swapping them in the
    // struct would mix up the ids without a compile error.
    out.push_back({profile.nickname, row.id_user, row.id_friend_request, profile.nameEffectItemUID});
  }
  return out;
}

std::vector<FriendRecommendMember> ConvertRecommendations(const std::vector<FriendRecommendListData>& rows) {
  std::vector<FriendRecommendMember> out;
  for (const FriendRecommendListData& row : rows) {
    const CFriendProfileText profile = ParseFriendProfile(row.user_data_s);
    out.push_back({profile.nickname, row.id_user, profile.nameEffectItemUID});
  }
  return out;
}

CFriendPageNumbers FriendPageNumbers(int page, int rowsOnPage, int count) {
  CFriendPageNumbers out;
  // Rounds up: 23 rows make (23 + 4) / 5 = 5 sides. A count of 0 gives 0, and `sides` stays empty.
  const int sides = (count + 4) / 5;
  if (sides >= 1) out.sides = sides;
  if (rowsOnPage <= 0) return out;
  out.leftShown = true;
  out.rightShown = rowsOnPage >= 6;
  // With 23 rows, page 3 holds 3 of them: the left side shows number 5, and the right number 6 is
  // set but its side stays hidden.
  out.curLeft = 2 * page - 1;
  out.curRight = 2 * page;
  return out;
}

std::pair<bool, bool> FriendPageButtons(int page, int count) {
  // 10 rows are (10 + 9) / 10 = 1 page, so next is off; with 11 rows it is 2 pages and next is on
  // from page 1.
  const int pages = (count + kFriendPageContentMax - 1) / kFriendPageContentMax;
  if (page <= 1) return {false, pages > 1};
  return {true, page < pages};
}

std::vector<std::pair<std::int32_t, std::uint32_t>> ParseFriendEquipItems(std::string_view items) {
  std::vector<std::pair<std::int32_t, std::uint32_t>> out;
  if (items.empty()) return out;
  // "3_120@@5" gives (3, 120) and (5, 0): the empty entry is dropped, and an entry without "_"
  // keeps its slot with UID 0.
  for (std::string_view entry : Split(items, '@')) {
    if (entry.empty()) continue;
    const std::size_t at = entry.find('_');
    const std::string_view slot = entry.substr(0, at);
    const std::string_view uid = at == std::string_view::npos ? std::string_view{} : entry.substr(at + 1);
    out.emplace_back(Number<std::int32_t>(slot), Number<std::uint32_t>(uid));
  }
  return out;
}

std::optional<std::string> FriendClubName(std::string_view clubData) {
  if (clubData.empty()) return std::nullopt;
  const std::vector<std::string_view> parts = Split(clubData, '_');
  // A fourth part that is there but empty also counts as no club name.
  if (parts.size() < 4 || parts[3].empty()) return std::nullopt;
  return std::string(parts[3]);
}

std::string FriendItemIconName(std::uint32_t uid) {
  std::string digits = std::to_string(uid);
  // UID 7 becomes "T_GUI_Icon_07", while 123 keeps its three digits.
  if (digits.size() < 2) digits.insert(0, "0");
  return "T_GUI_Icon_" + digits;
}

bool HeartSentThisGameDay(std::string_view sendHeartTime, platform::UtcStamp now, platform::UtcStamp changeDate) {
  if (sendHeartTime.empty()) return false;
  const platform::UtcStamp sent = CPomeloHelper::ToDateTime(sendHeartTime);
  if (sent == platform::kMinStamp) return false;
  // The day is half-open: with a change at 05:00 tomorrow, a heart sent at 05:00 today counts and
  // one at 04:59 does not. A change date already past, kMinStamp included, takes the calendar path
  // below.
  if (changeDate > now) {
    const platform::UtcStamp dayStart = changeDate - std::chrono::hours(24);
    return sent >= dayStart && sent < changeDate;
  }
  return CPomeloHelper::LocalMidnightOf(sent) == CPomeloHelper::LocalMidnightOf(now);
}

std::string FriendRefusalMessage(FriendOp op, std::int32_t rawCode) {
  // A code has its own message only under the operation that lists it: 3008 from Reply says the
  // list is full, 3008 from Request gets the general error.
  switch (op) {
    case FriendOp::Detail:
      if (rawCode == 3009) return "#ID_FRIEND_DETAIL_NOT_FRIEND";
      break;
    case FriendOp::TakeHeart:
      if (rawCode == 13 || rawCode == 63) return "#ID_FRIEND_HEART_MAX";
      if (rawCode == 3005) return "#ID_FRIEND_HEART_NONE";
      break;
    case FriendOp::Reply:
      if (rawCode == 3008) return "#ID_FRIEND_ADD_COUNT_FULL";
      break;
    case FriendOp::Request:
      if (rawCode == 3007) return "#ID_FRIEND_REQUEST_FULL";
      break;
    default:
      break;
  }
  return "#ID_MSG_SYSTEM_ERR";
}

#pragma once
// The friends screen's display records, built from the server's rows, and
// the plain rules of its pages: the profile text, paging by ten, the
// two-sided page numbers, the profile's equipment and club texts, the
// "sent today" test and the message of each refused operation.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/protocol/reply_records.h"
#include "platform/text/stamp.h"

// The "_"-separated profile text of a listed player: nickname, emblem,
// frame, badge and name-effect item UIDs. Missing parts and numbers that
// do not parse read as empty and 0.
struct CFriendProfileText {
  std::string nickname;
  std::uint32_t emblemItemUID = 0;
  std::uint32_t frameItemUID = 0;
  std::uint32_t badgeItemUID = 0;
  std::uint32_t nameEffectItemUID = 0;
  bool operator==(const CFriendProfileText&) const = default;
};
CFriendProfileText ParseFriendProfile(std::string_view userData);

// A routine factory the screen binds into a row: an id and what to run
// once the server accepted.
using FriendAction = std::function<void(std::int32_t id, std::function<void()> done)>;

struct FriendMember {
  std::string NickName;
  std::int32_t userID = 0;
  // 0: a request the player sent that still waits; anything else a friend.
  std::int32_t status = 0;
  std::uint32_t emblemItemUID = 0;
  std::uint32_t frameItemUID = 0;
  std::uint32_t badgeItemUID = 0;
  std::uint32_t nameEffectItemUID = 0;
  std::string stage;
  std::int32_t receivedHeart = 0;
  std::int32_t sendHeart = 0;
  std::string sendHeartTime;
  std::int32_t friendRequestID = 0;
  FriendAction sendHeartFunc;
  FriendAction takeHeartFunc;
  FriendAction cancelRequestFunc;

  bool IsPending() const { return status == 0; }
};

struct FriendRequestMember {
  std::string nickName;
  std::int32_t userID = 0;
  std::int32_t friendRequestID = 0;
  std::uint32_t nameEffectItemUID = 0;
};

struct FriendRecommendMember {
  std::string nickName;
  std::int32_t userID = 0;
  std::uint32_t nameEffectItemUID = 0;
};

// The rows the pages show, in server order: the main list drops status 2,
// the received requests keep status 0 only.
std::vector<FriendMember> ConvertMainFriends(const std::vector<FriendsListData>& rows);
std::vector<FriendRequestMember> ConvertFriendRequests(const std::vector<FriendRequestListData>& rows);
std::vector<FriendRecommendMember> ConvertRecommendations(const std::vector<FriendRecommendListData>& rows);

inline constexpr int kFriendPageContentMax = 10;

// Row k goes to page k / 10; an empty list has no pages.
template <class T>
std::vector<std::vector<T>> SeparateMainContent(const std::vector<T>& list, int pageMax = kFriendPageContentMax) {
  std::vector<std::vector<T>> pages;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i % static_cast<std::size_t>(pageMax) == 0) pages.emplace_back();
    pages.back().push_back(list[i]);
  }
  return pages;
}

// A page of ten is a spread of two sides of five: page p shows the side
// numbers 2p - 1 and 2p, the right side only from its sixth row, and the
// total is the number of sides, ceil(count / 5) (none below one).
struct CFriendPageNumbers {
  bool leftShown = false;
  bool rightShown = false;
  int curLeft = 0;
  int curRight = 0;
  std::optional<int> sides;
  bool operator==(const CFriendPageNumbers&) const = default;
};
CFriendPageNumbers FriendPageNumbers(int page, int rowsOnPage, int count);
// Previous and next of page p of a list of `count` rows.
std::pair<bool, bool> FriendPageButtons(int page, int count);

// The profile's equipment: "@"-separated "slot_uid" entries; empty entries
// are skipped, numbers that do not parse read 0.
std::vector<std::pair<std::int32_t, std::uint32_t>> ParseFriendEquipItems(std::string_view items);
// The club's name is the fourth "_" part of the club text; none when the
// text is empty or shorter.
std::optional<std::string> FriendClubName(std::string_view clubData);
// "T_GUI_Icon_" and the UID with at least two digits.
std::string FriendItemIconName(std::uint32_t uid);

// Whether the last heart was sent within the current game day, the day
// that ends at `changeDate` (the user's next day change). Both stamps are
// UTC, so a device zone never moves the day; without a known day change
// the local calendar day of `now` stands in.
bool HeartSentThisGameDay(std::string_view sendHeartTime, platform::UtcStamp now, platform::UtcStamp changeDate);

// The operations whose refusals have messages of their own.
enum class FriendOp { List, Detail, SendHeart, TakeHeart, Delete, Reply, Request, Search, Cancel };
// The message key of a refusal by the server's raw code.
std::string FriendRefusalMessage(FriendOp op, std::int32_t rawCode);

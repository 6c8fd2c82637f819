#pragma once
// What the friend operations leave for the friends screen, which reads it
// after their callback: the lists and records as the server sent them and
// the raw server codes of the three calls whose refusals the screen tells
// apart. Each successful call replaces the property it writes; a failed
// one leaves the last success in place.
#include <cstdint>
#include <optional>
#include <vector>

#include "net/protocol/reply_records.h"

struct CFriendReplyStore {
  static inline std::optional<std::vector<FriendsListData>> mainPageFriendListOrigin;
  static inline std::optional<std::vector<FriendRequestListData>> requestPageUserListOrigin;
  static inline std::optional<std::vector<FriendRecommendListData>> recommendPageUserListOrigin;
  static inline std::optional<CreateFriendRequest> createFriendRequestData;
  static inline std::optional<SearchFriendData> searchFriendData;
  static inline std::int32_t takeFriendHeartErrorCode = 0;
  static inline std::int32_t friendDetailErrorCode = 0;
  static inline std::int32_t responseRequestErrorCode = 0;

  static void __Reset() {
    mainPageFriendListOrigin.reset();
    requestPageUserListOrigin.reset();
    recommendPageUserListOrigin.reset();
    createFriendRequestData.reset();
    searchFriendData.reset();
    takeFriendHeartErrorCode = 0;
    friendDetailErrorCode = 0;
    responseRequestErrorCode = 0;
  }
};

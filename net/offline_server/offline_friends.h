#pragma once
// The offline server's friends: a made-up neighbourhood of players, the
// user's friends and sent requests among them, the requests they sent the
// user, and the hearts both ways. The relations live in memory for the run
// (the made-up players are made anew at each launch); only the hearts the
// user takes are saved, through the user's points.
//
// Refusals carry the game server's raw codes, which the friends screen
// tells apart: 3005 no heart to take, 3007 too many sent requests, 3008 the
// friend list is full, 3009 not a friend, 13 the user's hearts are full.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/offline_server/offline_environment.h"
#include "net/protocol/reply_records.h"

struct COfflineFriendPlayer {
  std::int32_t id = 0;
  std::string nickname;
  std::string looks;  // "_emblem_frame_badge_nameEffect"
  std::int32_t stage = 0;
  DummyTime lastAccess = kDummyMinTime;

  std::string UserData() const { return nickname + looks; }
};

class COfflineFriends {
 public:
  static constexpr int kFriendLimit = 100;
  static constexpr int kSentRequestLimit = 20;
  static constexpr int kRecommendCount = 5;
  static constexpr int kHeartsPerFriend = 1;
  static constexpr std::int32_t kNoHeart = 3005;
  static constexpr std::int32_t kRequestsFull = 3007;
  static constexpr std::int32_t kFriendsFull = 3008;
  static constexpr std::int32_t kNotFriend = 3009;
  static constexpr std::int32_t kHeartsFull = 13;
  static constexpr std::int32_t kAll = -1;

  // `playerCount` made-up players; the first two are friends (one with a
  // heart waiting), the next one waits for the user's answer to its request.
  void MakeUp(int playerCount, DummyTime now);
  // A made-up player asks the user to be friends.
  void Receive(std::int32_t userID, DummyTime now);

  // The answer of an operation: 0 or a raw refusal code.
  struct Answer {
    std::int32_t code = 0;
    bool ok() const { return code == 0; }
  };

  std::vector<FriendsListData> MainList() const;
  std::vector<FriendRequestListData> ReceivedRequests() const;
  // Players that are neither friends nor in a request with the user, a
  // window of `kRecommendCount` that moves on at each call.
  std::vector<FriendRecommendListData> Recommend();
  std::optional<DoFriendDetailInfo> Detail(std::int32_t userID, DummyTime now, std::int32_t& code) const;
  // `sentOnDay`: whether a heart sent at a stamp counts for the current day.
  template <class SentToday>
  Answer SendHeart(std::int32_t userID, DummyTime now, SentToday sentToday);
  // Hearts the friend(s) sent, at most `room`; `taken` says how many.
  Answer TakeHeart(std::int32_t userID, std::uint32_t room, std::uint32_t& taken);
  Answer Delete(std::int32_t userID);
  // reply 1 accepts, 2 refuses; `kAll` answers every waiting request.
  Answer Reply(std::int32_t requestID, std::int32_t reply, DummyTime now, std::int32_t& answered);
  Answer Request(std::int32_t userID, DummyTime now, CreateFriendRequest& made);
  Answer Cancel(std::int32_t requestID);
  std::optional<SearchFriendData> Search(const std::string& nickname) const;

  const std::vector<COfflineFriendPlayer>& Players() const { return m_players; }
  std::size_t FriendCount() const;

 private:
  struct Relation {
    std::int32_t userID = 0;
    std::int32_t status = 1;  // 1 friend, 0 a sent request waiting
    std::int32_t requestID = 0;
    std::int32_t friendSentHearts = 0;
    bool meSent = false;
    DummyTime meSentAt = kDummyMinTime;
    DummyTime created = kDummyMinTime;
  };
  struct Received {
    std::int32_t requestID = 0;
    std::int32_t userID = 0;
    DummyTime created = kDummyMinTime;
  };

  const COfflineFriendPlayer* player(std::int32_t id) const;
  Relation* relation(std::int32_t userID);
  const Relation* relation(std::int32_t userID) const;
  bool inRequest(std::int32_t userID) const;

  std::vector<COfflineFriendPlayer> m_players;
  std::vector<Relation> m_relations;
  std::vector<Received> m_received;
  std::int32_t m_nextRequestID = 1;
  std::size_t m_recommendFrom = 0;
};

template <class SentToday>
COfflineFriends::Answer COfflineFriends::SendHeart(std::int32_t userID, DummyTime now, SentToday sentToday) {
  bool any = false;
  for (Relation& r : m_relations) {
    if (r.status != 1 || (userID != kAll && r.userID != userID)) continue;
    any = true;
    if (r.meSent && sentToday(r.meSentAt)) {
      if (userID != kAll) return {kNoHeart};
      continue;
    }
    r.meSent = true;
    r.meSentAt = now;
  }
  if (!any && userID != kAll) return {kNotFriend};
  return {};
}

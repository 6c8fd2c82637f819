/*
 * Keeps the made-up players and what stands between them and the user in three lists: players,
 * relations (friends and sent requests, told apart by status) and received requests. `MakeUp`
 * fills them; after that, requests add relations, replies turn received requests into relations,
 * and deleting or cancelling removes them. A player stands in the relations or in the received
 * requests, never in both, and the checks in `Receive` and `Request` keep it so. Request ids of
 * both directions come from one counter. The list methods look up each player by id and build
 * fresh reply rows.
 */
#include "net/offline_server/offline_friends.h"

#include <algorithm>

#include "platform/text/stamp.h"

namespace {

std::string Stamp(DummyTime t) { return platform::ToEnUsStamp(ToUtcStamp(t)); }

}  // namespace

// Starts from nothing, ids included, so a second call leaves no trace of the first. Player 3, for
// example, becomes "Pomfriend3" with looks "_103_0_0_0", stage 31 and a last access 9 days before
// `now`.
void COfflineFriends::MakeUp(int playerCount, DummyTime now) {
  m_players.clear();
  m_relations.clear();
  m_received.clear();
  m_nextRequestID = 1;
  m_recommendFrom = 0;
  for (int i = 1; i <= playerCount; ++i) {
    COfflineFriendPlayer p;
    p.id = i;
    p.nickname = "Pomfriend" + std::to_string(i);
    p.looks = "_" + std::to_string(100 + i % 4) + "_0_0_0";
    p.stage = 10 + 7 * i;
    // The remainder keeps the age between 0 and 39 days: player 14 gives 42 % 40, so 2 days.
    p.lastAccess = now - std::chrono::hours(24 * ((i * 3) % 40));
    m_players.push_back(std::move(p));
  }
  for (std::int32_t id = 1; id <= std::min(2, playerCount); ++id) {
    Relation r;
    r.userID = id;
    r.requestID = m_nextRequestID++;
    r.friendSentHearts = id == 1 ? kHeartsPerFriend : 0;
    r.created = now;
    m_relations.push_back(r);
  }
  // Comes after the friends are made, since `Receive` checks the player and relation lists; the
  // request gets id 3, after the two friends' ids.
  if (playerCount >= 3) Receive(3, now);
}

// Does nothing for an unknown player, a friend, or one with a request waiting in either direction.
void COfflineFriends::Receive(std::int32_t userID, DummyTime now) {
  if (player(userID) == nullptr || relation(userID) != nullptr || inRequest(userID)) return;
  m_received.push_back({m_nextRequestID++, userID, now});
}

const COfflineFriendPlayer* COfflineFriends::player(std::int32_t id) const {
  const auto it = std::find_if(m_players.begin(), m_players.end(), [id](const auto& p) { return p.id == id; });
  return it == m_players.end() ? nullptr : &*it;
}

// The pointer leads into the vector, so adding or erasing a relation can invalidate it; use it
// before such a change.
COfflineFriends::Relation* COfflineFriends::relation(std::int32_t userID) {
  const auto it = std::find_if(m_relations.begin(), m_relations.end(), [userID](const auto& r) { return r.userID == userID; });
  return it == m_relations.end() ? nullptr : &*it;
}

// The cast saves a second copy of the search; the other overload changes nothing, and the result
// is const again.
const COfflineFriends::Relation* COfflineFriends::relation(std::int32_t userID) const {
  return const_cast<COfflineFriends*>(this)->relation(userID);
}

// Sees received requests only. A sent one is a relation with status 0, so callers that need both
// directions also ask `relation`.
bool COfflineFriends::inRequest(std::int32_t userID) const {
  return std::any_of(m_received.begin(), m_received.end(), [userID](const auto& r) { return r.userID == userID; });
}

std::size_t COfflineFriends::FriendCount() const {
  return static_cast<std::size_t>(std::count_if(m_relations.begin(), m_relations.end(), [](const auto& r) { return r.status == 1; }));
}

// Sent requests are listed along with friends; the row's status tells them apart. `me_send_heart`
// says that a heart was sent at some time, and the stamp beside it tells when.
std::vector<FriendsListData> COfflineFriends::MainList() const {
  std::vector<FriendsListData> rows;
  rows.reserve(m_relations.size());
  for (const Relation& r : m_relations) {
    const COfflineFriendPlayer* p = player(r.userID);
    if (p == nullptr) continue;
    FriendsListData row;
    row.id_user = r.userID;
    row.status = r.status;
    row.dt_create = Stamp(r.created);
    row.friend_send_heart = r.friendSentHearts;
    row.me_send_heart = r.meSent ? 1 : 0;
    row.me_dt_send_heart = r.meSent ? Stamp(r.meSentAt) : std::string();
    row.user_data_s = p->UserData();
    row.cur_match_stage = p->stage;
    row.id_friend_request = r.requestID;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<FriendRequestListData> COfflineFriends::ReceivedRequests() const {
  std::vector<FriendRequestListData> rows;
  for (const Received& r : m_received) {
    const COfflineFriendPlayer* p = player(r.userID);
    if (p == nullptr) continue;
    FriendRequestListData row;
    row.id_friend_request = r.requestID;
    row.id_user = r.userID;
    row.status = 0;
    row.dt_create = Stamp(r.created);
    row.dt_update = row.dt_create;
    row.user_data_s = p->UserData();
    row.cur_match_stage = p->stage;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<FriendRecommendListData> COfflineFriends::Recommend() {
  std::vector<const COfflineFriendPlayer*> free;
  for (const COfflineFriendPlayer& p : m_players) {
    if (relation(p.id) == nullptr && !inRequest(p.id)) free.push_back(&p);
  }
  std::vector<FriendRecommendListData> rows;
  // Also keeps the remainders below from dividing by zero.
  if (free.empty()) return rows;
  const std::size_t n = std::min<std::size_t>(kRecommendCount, free.size());
  for (std::size_t i = 0; i < n; ++i) {
    // The window wraps round. With players 4 to 12 free, the first call gives 4 to 8 and the
    // second 9 to 12 and then 4. The remainder also keeps the index in range when fewer players
    // are free than at the last call.
    const COfflineFriendPlayer& p = *free[(m_recommendFrom + i) % free.size()];
    rows.push_back({p.id, 0, p.UserData(), p.stage});
  }
  m_recommendFrom = (m_recommendFrom + n) % free.size();
  return rows;
}

std::optional<DoFriendDetailInfo> COfflineFriends::Detail(std::int32_t userID, DummyTime, std::int32_t& code) const {
  const Relation* r = relation(userID);
  const COfflineFriendPlayer* p = player(userID);
  // A sent request that still waits is not a friendship, so it is refused too. `code` is written
  // only on this path.
  if (r == nullptr || r->status != 1 || p == nullptr) {
    code = kNotFriend;
    return std::nullopt;
  }
  DoFriendDetailInfo d;
  d.id_user = p->id;
  d.nickname = p->nickname;
  d.cur_match_stage = p->stage;
  d.dt_last_access = Stamp(p->lastAccess);
  // Odd players wear a hat and a dress; even ones belong to a club.
  d.arr_player_items_s = p->id % 2 == 1 ? "0_1001@1_2001" : "";
  d.club_data_s = p->id % 2 == 0 ? std::to_string(p->id) + "_3_1_Club" + std::to_string(p->id) : "";
  return d;
}

COfflineFriends::Answer COfflineFriends::TakeHeart(std::int32_t userID, std::uint32_t room, std::uint32_t& taken) {
  taken = 0;
  bool any = false;
  for (Relation& r : m_relations) {
    if (r.status != 1 || (userID != kAll && r.userID != userID)) continue;
    if (r.friendSentHearts <= 0) continue;
    any = true;
    if (room == 0) return {kHeartsFull};
    const std::uint32_t add = std::min<std::uint32_t>(room, static_cast<std::uint32_t>(r.friendSentHearts));
    r.friendSentHearts -= static_cast<std::int32_t>(add);
    room -= add;
    taken += add;
  }
  // Reached when no friend in question had a heart waiting. Only a single user without any
  // relation is reported as not a friend; asking for all friends gives `kNoHeart`.
  if (!any) return {userID != kAll && relation(userID) == nullptr ? kNotFriend : kNoHeart};
  return {};
}

COfflineFriends::Answer COfflineFriends::Delete(std::int32_t userID) {
  const auto before = m_relations.size();
  // The status test leaves a waiting sent request alone; `Cancel` removes those.
  std::erase_if(m_relations, [userID](const Relation& r) { return r.userID == userID && r.status == 1; });
  return {m_relations.size() == before ? kNotFriend : 0};
}

COfflineFriends::Answer COfflineFriends::Reply(std::int32_t requestID, std::int32_t reply, DummyTime now,
                                               std::int32_t& answered) {
  answered = 0;
  if (reply != 1 && reply != 2) return {1};
  std::vector<Received> kept;
  Answer answer{};
  bool any = false;
  for (const Received& r : m_received) {
    if (requestID != kAll && r.requestID != requestID) {
      kept.push_back(r);
      continue;
    }
    any = true;
    if (reply == 1) {
      // Counted anew for each request, so friends accepted earlier in this loop count too. With 99
      // friends and two requests accepted at once, the first makes 100 and the second stays
      // waiting.
      if (FriendCount() >= kFriendLimit) {
        answer = {kFriendsFull};
        kept.push_back(r);
        continue;
      }
      Relation made;
      made.userID = r.userID;
      made.requestID = r.requestID;
      made.created = now;
      m_relations.push_back(made);
    }
    ++answered;
  }
  m_received = std::move(kept);
  if (!any) return {1};
  // One answered request is enough for success, even if others stayed because the list was full;
  // the full-list code comes back only when none was answered.
  return answered > 0 ? Answer{} : answer;
}

// Code 1 covers an unknown player, an existing relation and a request already received from that
// player. `made` is filled and an id used up only on success.
COfflineFriends::Answer COfflineFriends::Request(std::int32_t userID, DummyTime now, CreateFriendRequest& made) {
  if (player(userID) == nullptr || relation(userID) != nullptr || inRequest(userID)) return {1};
  const auto sent = std::count_if(m_relations.begin(), m_relations.end(), [](const auto& r) { return r.status == 0; });
  if (sent >= kSentRequestLimit) return {kRequestsFull};
  Relation r;
  r.userID = userID;
  r.status = 0;
  r.requestID = m_nextRequestID++;
  r.created = now;
  m_relations.push_back(r);
  made = CreateFriendRequest{r.requestID, 0, userID, 0, Stamp(now), Stamp(now)};
  return {};
}

COfflineFriends::Answer COfflineFriends::Cancel(std::int32_t requestID) {
  const auto before = m_relations.size();
  // An accepted friend keeps the id of its request, so without the status test cancelling an old
  // id could end a friendship.
  std::erase_if(m_relations, [requestID](const Relation& r) { return r.status == 0 && r.requestID == requestID; });
  return {m_relations.size() == before ? 1 : 0};
}

// The nickname must match whole and in the same case. `can_send_friend_request` leaves out the
// limit on sent requests, so `Request` can still refuse with `kRequestsFull`.
std::optional<SearchFriendData> COfflineFriends::Search(const std::string& nickname) const {
  const auto it = std::find_if(m_players.begin(), m_players.end(), [&](const auto& p) { return p.nickname == nickname; });
  if (it == m_players.end()) return std::nullopt;
  SearchFriendData d;
  d.id_user = it->id;
  d.user_data_s = it->UserData();
  d.cur_match_stage = it->stage;
  const Relation* r = relation(it->id);
  d.is_friend = r != nullptr && r->status == 1;
  d.has_friend_request = (r != nullptr && r->status == 0) || inRequest(it->id);
  d.can_send_friend_request = !d.is_friend && !d.has_friend_request;
  return d;
}

// Friends offline: the user's friends among made-up players (the rules are
// `COfflineFriends`). Lists and records go to the friends screen's store as
// the game server's protocol leaves them, refusals with their raw codes;
// every refusal answers `Unknown`, as the server's unmapped codes do.
#include <algorithm>

#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "net/protocol/friend_store.h"

namespace {

using E = PomeloREQError;
using Store = CFriendReplyStore;

// The raw code is lost here, so an operation whose refusals the screen must tell apart has to
// write the code to the store itself, as `TakeFriendHeart` does.
E Result(COfflineFriends::Answer a) { return a.ok() ? E::NONE : E::Unknown; }

}  // namespace

// Made on first use: an empty player list is the sign that nothing was made up yet. The access
// times and the first relations are therefore stamped with the time of the first friend operation,
// not of the launch.
COfflineFriends& CPomeloProtocolWithDummy::DummyFriends() {
  if (m_dummyFriends.Players().empty()) m_dummyFriends.MakeUp(kMadeUpFriendPlayerCount, now());
  return m_dummyFriends;
}

platform::Routine CPomeloProtocolWithDummy::GetMainFriendsList(VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  // The list goes to the store before the wait, so it is in place when the callback tells the
  // screen to read it.
  Store::mainPageFriendListOrigin = DummyFriends().MainList();
  co_yield durable();
  if (cb) cb(E::NONE);
}

// On success the callback gets a pointer to a record that lives in this routine, so a receiver
// that needs it after the callback returns must copy it. On refusal the pointer is null.
platform::Routine CPomeloProtocolWithDummy::GetFriendDetailInfo(
    int userID, VoidDelegate<PomeloREQError, const DoFriendDetailInfo*> cb) {
  co_yield latency();
  std::int32_t code = 0;
  const std::optional<DoFriendDetailInfo> detail = DummyFriends().Detail(userID, now(), code);
  if (!detail) {
    Store::friendDetailErrorCode = code;
    co_yield durable();
    if (cb) cb(E::Unknown, nullptr);
    co_return;
  }
  co_yield durable();
  if (cb) cb(E::NONE, &*detail);
}

platform::Routine CPomeloProtocolWithDummy::SendFriendHeart(int userID, VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  // A heart counts for the game day that ends at the user's day change.
  const platform::UtcStamp change = m_client->MyUserInfo().ChangeDateStamp;
  const DummyTime at = now();
  // With the change at 05:00 tomorrow and the time now 18:00, the day began at 05:00 today, and a
  // heart sent at 04:00 today no longer blocks a new one. A change stamp that is not ahead of now
  // cannot bound the current day, so the day is taken from UTC midnight.
  const DummyTime dayStart = ToDummyTime(change) > at ? ToDummyTime(change) - std::chrono::hours(24) : UtcMidnightOf(at);
  const auto answer = DummyFriends().SendHeart(userID, at, [dayStart](DummyTime sent) { return sent >= dayStart; });
  co_yield durable();
  if (cb) cb(Result(answer));
}

platform::Routine CPomeloProtocolWithDummy::TakeFriendHeart(int userID, VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  // Checked before a heart is touched: the points are saved through the database, and a refusal
  // here leaves the friend's heart waiting.
  if (!requireDB("TakeFriendHeart")) {
    co_yield durable();
    if (cb) cb(E::Unknown);
    co_return;
  }
  const std::uint32_t max = shared().MAX_HEART;
  const std::uint32_t current = m_client->MyPoints().Get(PointKind::HEART);
  std::uint32_t taken = 0;
  // The room is worked out without letting the unsigned subtraction wrap: with a maximum of 5 and
  // 7 hearts held, it is 0 and not a huge number.
  const auto answer = DummyFriends().TakeHeart(userID, current >= max ? 0 : max - current, taken);
  if (!answer.ok()) {
    Store::takeFriendHeartErrorCode = answer.code;
    co_yield durable();
    if (cb) cb(E::Unknown);
    co_return;
  }
  __applyPoint(PointKind::HEART, taken);
  // Must come before `durable()`, which copies the save ticket at the moment it is called; the
  // other way round the answer would wait for an older save.
  save();
  co_yield durable();
  if (cb) cb(E::NONE);
}

platform::Routine CPomeloProtocolWithDummy::DeleteFriend(int userID, VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  co_yield durable();
  if (cb) cb(Result(DummyFriends().Delete(userID)));
}

platform::Routine CPomeloProtocolWithDummy::GetFriendRequestInfo(VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  Store::requestPageUserListOrigin = DummyFriends().ReceivedRequests();
  co_yield durable();
  if (cb) cb(E::NONE);
}

platform::Routine CPomeloProtocolWithDummy::ReplyFriendRequest(int requestID, int reply,
                                                               VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  std::int32_t answered = 0;
  const auto answer = DummyFriends().Reply(requestID, reply, now(), answered);
  // A success leaves the field as it was, so a code from an earlier refusal can still stand there;
  // the callback's result tells which case holds.
  if (!answer.ok()) Store::responseRequestErrorCode = answer.code;
  co_yield durable();
  if (cb) cb(Result(answer));
}

platform::Routine CPomeloProtocolWithDummy::GetRecommendFriendsList(VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  Store::recommendPageUserListOrigin = DummyFriends().Recommend();
  co_yield durable();
  if (cb) cb(E::NONE);
}

platform::Routine CPomeloProtocolWithDummy::CreateFriendRequest(int userID, VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  ::CreateFriendRequest made;
  const auto answer = DummyFriends().Request(userID, now(), made);
  if (answer.ok()) {
    Store::createFriendRequestData = made;
  } else {
    // The same field carries the refusals of `ReplyFriendRequest`, so the later of the two
    // overwrites the earlier.
    Store::responseRequestErrorCode = answer.code;
  }
  co_yield durable();
  if (cb) cb(Result(answer));
}

// The nickname is taken by value because the routine runs on after the call returns. A name that
// no player has is not a refusal: the callback gets `NONE` and the store gets an empty result.
platform::Routine CPomeloProtocolWithDummy::SearchUser(std::string nickName, VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  Store::searchFriendData = DummyFriends().Search(nickName);
  co_yield durable();
  if (cb) cb(E::NONE);
}

platform::Routine CPomeloProtocolWithDummy::CancelFriendRequest(int friendRequestID, VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  co_yield durable();
  if (cb) cb(Result(DummyFriends().Cancel(friendRequestID)));
}

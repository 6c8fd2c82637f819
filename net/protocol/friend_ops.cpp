// The friend operations of the game server. Lists and records go to the
// friends screen's store (`CFriendReplyStore`), which the screen reads after
// the callback; the callback reports the error (the detail also hands over
// the reply). Three calls keep the server's raw code of a refusal, which
// the screen tells apart.
#include <memory>
#include <string>

#include "net/protocol/friend_store.h"
#include "net/protocol/social_op_support.h"

using namespace social_ops;

namespace {

using E = PomeloREQError;
using Store = CFriendReplyStore;

// The common tail of the operations that report just an error. The state is taken by value, so
// this routine keeps it alive until the callback has read it, and the operation that yields this
// routine has nothing left to do afterwards.
template <class T>
platform::Routine AwaitError(std::shared_ptr<ReqState<T>> state, VoidDelegate<PomeloREQError> cb) {
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

// Stores the code before any mapping, since the mapped error can merge several codes. No operation
// here puts a slot back to 0; only the store's __Reset does, so a slot is meaningful only together
// with the error of the same call.
template <class T>
void KeepRawCode(std::int32_t& slot, const T& reply) {
  slot = reply.err_code;
}

}  // namespace

platform::Routine CPomeloProtocolWithServer::GetMainFriendsList(VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoFriendsList>();
  // The list is moved out of the reply into the store and replaces the former list whole; read it
  // from the store afterwards, not from the reply.
  Server()->DoGetMainFriendsList(
      Applying(state, [](DoFriendsList& reply) { Store::mainPageFriendListOrigin = std::move(reply.friends); }));
  platform::Routine wait = AwaitError(state, std::move(cb));
  co_yield std::move(wait);
}

platform::Routine CPomeloProtocolWithServer::GetFriendDetailInfo(
    int userID, VoidDelegate<PomeloREQError, const DoFriendDetailInfo*> cb) {
  auto state = NewState<DoFriendDetailInfo>();
  Server()->DoGetFriendDetailInfo(userID, Applying(
                                              state, [](DoFriendDetailInfo&) {},
                                              [](E, DoFriendDetailInfo& reply) {
                                                KeepRawCode(Store::friendDetailErrorCode, reply);
                                              }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  // The pointer is null on an error or when no reply was kept. Otherwise it points into the shared
  // state, which this routine holds during the callback; a receiver that needs the detail for
  // longer has to copy it.
  const DoFriendDetailInfo* detail =
      state->error == E::NONE && state->reply ? &*state->reply : nullptr;
  if (cb) cb(state->error, detail);
}

platform::Routine CPomeloProtocolWithServer::SendFriendHeart(int userID, VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<BaseOutput>();
  Server()->DoSendFriendHeart(userID, CommonHandler(state));
  platform::Routine wait = AwaitError(state, std::move(cb));
  co_yield std::move(wait);
}

platform::Routine CPomeloProtocolWithServer::TakeFriendHeart(int userID, VoidDelegate<PomeloREQError> cb) {
  // The leading :: picks the reply record, because inside this class the plain name means the
  // method itself.
  auto state = NewState<::TakeFriendHeart>();
  Server()->DoTakeFriendHeart(
      userID, Applying(
                  state, [](::TakeFriendHeart& reply) { __UpdateHeartStamp(reply.dt_heart_full, reply.hrt_ex_num); },
                  [](E, ::TakeFriendHeart& reply) { KeepRawCode(Store::takeFriendHeartErrorCode, reply); }));
  platform::Routine wait = AwaitError(state, std::move(cb));
  co_yield std::move(wait);
}

// The stored friends list is not edited here, so the removed friend stays in it until
// GetMainFriendsList succeeds again.
platform::Routine CPomeloProtocolWithServer::DeleteFriend(int userID, VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<BaseOutput>();
  Server()->DoDeleteFriend(userID, CommonHandler(state));
  platform::Routine wait = AwaitError(state, std::move(cb));
  co_yield std::move(wait);
}

// Replaces the stored request list as a whole; nothing is merged with the entries of an earlier
// call.
platform::Routine CPomeloProtocolWithServer::GetFriendRequestInfo(VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoFriendRequestListData>();
  Server()->DoGetFriendsRequestList(Applying(state, [](DoFriendRequestListData& reply) {
    Store::requestPageUserListOrigin = std::move(reply.friend_requests);
  }));
  platform::Routine wait = AwaitError(state, std::move(cb));
  co_yield std::move(wait);
}

// The answer value is passed to the server unchanged. The stored request list keeps the answered
// entry until GetFriendRequestInfo fetches it anew.
platform::Routine CPomeloProtocolWithServer::ReplyFriendRequest(int userID, int replay, VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<ReplyFriendRequestData>();
  Server()->DoReplyFriendsRequest(userID, replay, Applying(
                                                      state, [](ReplyFriendRequestData&) {},
                                                      [](E, ReplyFriendRequestData& reply) {
                                                        // CreateFriendRequest writes the same slot, so the
                                                        // later of the two calls overwrites the code of the
                                                        // earlier one.
                                                        KeepRawCode(Store::responseRequestErrorCode, reply);
                                                      }));
  platform::Routine wait = AwaitError(state, std::move(cb));
  co_yield std::move(wait);
}

platform::Routine CPomeloProtocolWithServer::GetRecommendFriendsList(VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoFriendRecommendListData>();
  // Like the other lists, the recommendations are moved into the store and replace what was there.
  Server()->DoGetRecommendFriendsList(Applying(state, [](DoFriendRecommendListData& reply) {
    Store::recommendPageUserListOrigin = std::move(reply.recommend_friends);
  }));
  platform::Routine wait = AwaitError(state, std::move(cb));
  co_yield std::move(wait);
}

platform::Routine CPomeloProtocolWithServer::CreateFriendRequest(int userID, VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoCreateFriendRequestData>();
  // On success the new request's record is kept in the store by itself; the stored request list is
  // not extended with it.
  Server()->DoCreateFriendRequest(
      userID, Applying(
                  state, [](DoCreateFriendRequestData& reply) { Store::createFriendRequestData = reply.friend_request; },
                  [](E, DoCreateFriendRequestData& reply) { KeepRawCode(Store::responseRequestErrorCode, reply); }));
  platform::Routine wait = AwaitError(state, std::move(cb));
  co_yield std::move(wait);
}

platform::Routine CPomeloProtocolWithServer::SearchUser(std::string nickName, VoidDelegate<PomeloREQError> cb) {
  // A refused nickname never reaches the server, and searchFriendData keeps the result of an
  // earlier search. The callback's error is what tells the screen not to show that old result.
  if (Refused("SearchUser", "nickname", nickName)) {
    // Waiting a frame keeps the callback out of the frame of the refusal, so a caller gets its
    // answer later here too, as with a server reply.
    co_yield platform::WaitNextFrame{};
    if (cb) cb(E::INVALID_DATA);
    co_return;
  }
  auto state = NewState<DoSearchFriendData>();
  Server()->DoSearchFriend(nickName,
                           Applying(state, [](DoSearchFriendData& reply) { Store::searchFriendData = reply.user; }));
  platform::Routine wait = AwaitError(state, std::move(cb));
  co_yield std::move(wait);
}

// Takes the id of the request, not of the user, unlike the other friend operations that take an
// id.
platform::Routine CPomeloProtocolWithServer::CancelFriendRequest(int friendRequestID, VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<BaseOutput>();
  Server()->DoCancelFriendRequest(friendRequestID, CommonHandler(state));
  platform::Routine wait = AwaitError(state, std::move(cb));
  co_yield std::move(wait);
}

// Friends offline: there are no other players. The main list hands the
// friends screen two made-up friends; the other operations end after one
// frame without an answer, and the friends screens, which go on when the
// routine ends, keep their own defaults.
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "net/protocol/friend_store.h"

namespace {

constexpr const char* kFriendNickname = "Pomfriend";
constexpr const char* kLongNicknameTail = "1234567899876543211348383";
constexpr const char* kFriendLooks = "_103_50001_60001_70001";

FriendsListData MadeUpFriend(int status, int sentHeart, const std::string& nickname) {
  FriendsListData row;
  row.id_user = 1;
  row.status = status;
  row.friend_send_heart = sentHeart;
  row.me_send_heart = 0;
  row.user_data_s = nickname + kFriendLooks;
  row.cur_match_stage = 555;
  row.id_friend_request = 0;
  return row;
}

platform::Routine Silent() { co_yield platform::WaitNextFrame{}; }

}  // namespace

platform::Routine CPomeloProtocolWithDummy::GetMainFriendsList(VoidDelegate<PomeloREQError> cb) {
  co_yield platform::WaitNextFrame{};
  const std::string nickname = kFriendNickname;
  CFriendReplyStore::mainPageFriendListOrigin =
      std::vector<FriendsListData>{MadeUpFriend(0, 0, nickname + kLongNicknameTail), MadeUpFriend(1, 1, nickname)};
  if (cb) cb(PomeloREQError::NONE);
}

platform::Routine CPomeloProtocolWithDummy::GetFriendDetailInfo(int,
                                                                VoidDelegate<PomeloREQError, const DoFriendDetailInfo*>) {
  return Silent();
}
platform::Routine CPomeloProtocolWithDummy::SendFriendHeart(int, VoidDelegate<PomeloREQError>) { return Silent(); }
platform::Routine CPomeloProtocolWithDummy::TakeFriendHeart(int, VoidDelegate<PomeloREQError>) { return Silent(); }
platform::Routine CPomeloProtocolWithDummy::DeleteFriend(int, VoidDelegate<PomeloREQError>) { return Silent(); }
platform::Routine CPomeloProtocolWithDummy::GetFriendRequestInfo(VoidDelegate<PomeloREQError>) { return Silent(); }
platform::Routine CPomeloProtocolWithDummy::ReplyFriendRequest(int, int, VoidDelegate<PomeloREQError>) {
  return Silent();
}
platform::Routine CPomeloProtocolWithDummy::GetRecommendFriendsList(VoidDelegate<PomeloREQError>) { return Silent(); }
platform::Routine CPomeloProtocolWithDummy::CreateFriendRequest(int, VoidDelegate<PomeloREQError>) { return Silent(); }
platform::Routine CPomeloProtocolWithDummy::SearchUser(std::string, VoidDelegate<PomeloREQError>) { return Silent(); }
platform::Routine CPomeloProtocolWithDummy::CancelFriendRequest(int, VoidDelegate<PomeloREQError>) { return Silent(); }

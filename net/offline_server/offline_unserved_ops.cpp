// The operations whose families are not served offline yet. Each ends on
// the next frame with its failure value, logged once, so a caller that
// waits for the answer is never left waiting.
#include "framework/foundation/opal_log.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"

platform::Routine CPomeloProtocolWithDummy::unserved(const char* operation, std::function<void()> answer) const {
  co_yield platform::WaitNextFrame{};
  OpalLog::Warning(std::string("[Pomelo] ") + kClassName + "." + operation + "() - not served offline yet");
  answer();
}

platform::Routine CPomeloProtocolWithDummy::CreateClub(std::uint32_t, std::string, std::string,
                                                       VoidDelegate<PomeloREQError> cb) {
  return unserved("CreateClub", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::CheckClubName(std::string, VoidDelegate<PomeloREQError> cb) {
  return unserved("CheckClubName", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::EditClub(std::uint32_t, std::uint32_t, std::string,
                                                     VoidDelegate<PomeloREQError> cb) {
  return unserved("EditClub", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::FindClub(std::string,
                                                     VoidDelegate<const CClubSimpleInfo*, PomeloREQError> cb) {
  return unserved("FindClub", [cb] {
    if (cb) cb(nullptr, PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::JoinClub(std::uint32_t, VoidDelegate<PomeloREQError> cb) {
  return unserved("JoinClub", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::WithdrawClub(VoidDelegate<PomeloREQError> cb) {
  return unserved("WithdrawClub", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::KickClubUser(std::string, VoidDelegate<PomeloREQError> cb) {
  return unserved("KickClubUser", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::RecommendClubList(
    VoidDelegate<std::vector<CClubSimpleInfo>, PomeloREQError> cb) {
  return unserved("RecommendClubList", [cb] {
    if (cb) cb({}, PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::ShowClubDetail(std::uint32_t,
                                                           VoidDelegate<const CClubInfo*, PomeloREQError> cb) {
  return unserved("ShowClubDetail", [cb] {
    const CClubInfo none;
    if (cb) cb(&none, PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::ShowClubRank(
    VoidDelegate<std::vector<CClubSimpleInfo>, PomeloREQError> cb) {
  return unserved("ShowClubRank", [cb] {
    if (cb) cb({}, PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::ShowClubHeartList(
    VoidDelegate<std::vector<CClubHeart>, PomeloREQError> cb) {
  return unserved("ShowClubHeartList", [cb] {
    if (cb) cb({}, PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::RequestClubHeart(VoidDelegate<const CClubHeart*, PomeloREQError> cb) {
  return unserved("RequestClubHeart", [cb] {
    if (cb) cb(nullptr, PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::SendClubHeart(std::string, VoidDelegate<PomeloREQError> cb) {
  return unserved("SendClubHeart", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::GetClubHeart(VoidDelegate<std::uint32_t, PomeloREQError> cb) {
  return unserved("GetClubHeart", [cb] {
    if (cb) cb(0, PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::GetClubEventRankList(VoidDelegate<PomeloREQError> cb) {
  return unserved("GetClubEventRankList", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::GetClubEventRankReward(VoidDelegate<ClubEventRankType, PomeloREQError> cb) {
  return unserved("GetClubEventRankReward", [cb] {
    if (cb) cb(ClubEventRankType::COUNT, PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::GetMainFriendsList(VoidDelegate<PomeloREQError> cb) {
  return unserved("GetMainFriendsList", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::GetFriendDetailInfo(
    int, VoidDelegate<PomeloREQError, const DoFriendDetailInfo*> cb) {
  return unserved("GetFriendDetailInfo", [cb] {
    if (cb) cb(PomeloREQError::Unknown, nullptr);
  });
}

platform::Routine CPomeloProtocolWithDummy::SendFriendHeart(int, VoidDelegate<PomeloREQError> cb) {
  return unserved("SendFriendHeart", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::TakeFriendHeart(int, VoidDelegate<PomeloREQError> cb) {
  return unserved("TakeFriendHeart", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::DeleteFriend(int, VoidDelegate<PomeloREQError> cb) {
  return unserved("DeleteFriend", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::GetFriendRequestInfo(VoidDelegate<PomeloREQError> cb) {
  return unserved("GetFriendRequestInfo", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::ReplyFriendRequest(int, int, VoidDelegate<PomeloREQError> cb) {
  return unserved("ReplyFriendRequest", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::GetRecommendFriendsList(VoidDelegate<PomeloREQError> cb) {
  return unserved("GetRecommendFriendsList", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::CreateFriendRequest(int, VoidDelegate<PomeloREQError> cb) {
  return unserved("CreateFriendRequest", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::SearchUser(std::string, VoidDelegate<PomeloREQError> cb) {
  return unserved("SearchUser", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine CPomeloProtocolWithDummy::CancelFriendRequest(int, VoidDelegate<PomeloREQError> cb) {
  return unserved("CancelFriendRequest", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

// The club, chat, friend, mission, mail, town-ad and witch-world operations
// for an implementation that does not serve them: each ends on the next
// frame with its neutral value (a failure, an empty list, none, an empty
// club record, no reward taken), logged once, so a waiting screen is
// always answered.
#include "framework/foundation/opal_log.h"
#include "net/protocol/pomelo_protocol.h"

namespace {

using E = PomeloREQError;

// Waits one frame, then logs, then answers, so the log line is written even if the callback goes
// on to start other work. The lambda in `answer` is held by value through the wait; `operation` is
// a pointer and relies on the callers passing literals. `answer` itself must not be empty, which
// is why the test for a missing callback sits inside each lambda.
platform::Routine Unserved(const char* operation, std::function<void()> answer) {
  co_yield platform::WaitNextFrame{};
  OpalLog::Warning(std::string("[Pomelo] IPomeloProtocol.") + operation + "() - not served by this protocol");
  answer();
}

}  // namespace

// The pattern of the operations below: the arguments other than `cb` are unnamed and unused, the
// lambda takes a copy of `cb` because it outlives this call, and the returned routine does the
// rest. Texts are not checked here, since nothing is sent.
platform::Routine IPomeloProtocol::CreateClub(std::uint32_t, std::string, std::string, VoidDelegate<PomeloREQError> cb) {
  return Unserved("CreateClub", [cb] {
    if (cb) cb(E::Unknown);
  });
}

platform::Routine IPomeloProtocol::CheckClubName(std::string, VoidDelegate<PomeloREQError> cb) {
  return Unserved("CheckClubName", [cb] {
    if (cb) cb(E::Unknown);
  });
}

platform::Routine IPomeloProtocol::EditClub(std::uint32_t, std::uint32_t, std::string, VoidDelegate<PomeloREQError> cb) {
  return Unserved("EditClub", [cb] {
    if (cb) cb(E::Unknown);
  });
}

platform::Routine IPomeloProtocol::FindClub(std::string, VoidDelegate<const CClubSimpleInfo*, PomeloREQError> cb) {
  return Unserved("FindClub", [cb] {
    // Null stands for no club found. The error comes second in this callback, so the receiver has
    // to look at it before using the pointer.
    if (cb) cb(nullptr, E::Unknown);
  });
}

platform::Routine IPomeloProtocol::JoinClub(std::uint32_t, VoidDelegate<PomeloREQError> cb) {
  return Unserved("JoinClub", [cb] {
    if (cb) cb(E::Unknown);
  });
}

platform::Routine IPomeloProtocol::WithdrawClub(VoidDelegate<PomeloREQError> cb) {
  return Unserved("WithdrawClub", [cb] {
    if (cb) cb(E::Unknown);
  });
}

platform::Routine IPomeloProtocol::KickClubUser(std::string, VoidDelegate<PomeloREQError> cb) {
  return Unserved("KickClubUser", [cb] {
    if (cb) cb(E::Unknown);
  });
}

platform::Routine IPomeloProtocol::RecommendClubList(VoidDelegate<std::vector<CClubSimpleInfo>, PomeloREQError> cb) {
  return Unserved("RecommendClubList", [cb] {
    // The braces become an empty club list, which a screen can loop over without a special case.
    if (cb) cb({}, E::Unknown);
  });
}

platform::Routine IPomeloProtocol::ShowClubDetail(std::uint32_t, VoidDelegate<const CClubInfo*, PomeloREQError> cb) {
  return Unserved("ShowClubDetail", [cb] {
    if (cb) {
      // This callback gets a real, empty record where FindClub gives null, so a receiver may read
      // through the pointer. The record is a local of the lambda and is gone when `cb` returns: a
      // receiver that wants to keep it must copy the contents, not the pointer.
      const CClubInfo none;
      cb(&none, E::Unknown);
    }
  });
}

platform::Routine IPomeloProtocol::ShowClubRank(VoidDelegate<std::vector<CClubSimpleInfo>, PomeloREQError> cb) {
  return Unserved("ShowClubRank", [cb] {
    if (cb) cb({}, E::Unknown);
  });
}

platform::Routine IPomeloProtocol::ShowClubHeartList(VoidDelegate<std::vector<CClubHeart>, PomeloREQError> cb) {
  return Unserved("ShowClubHeartList", [cb] {
    if (cb) cb({}, E::Unknown);
  });
}

platform::Routine IPomeloProtocol::RequestClubHeart(VoidDelegate<const CClubHeart*, PomeloREQError> cb) {
  return Unserved("RequestClubHeart", [cb] {
    // Null here, unlike the empty record of ShowClubDetail; the two club callbacks cannot be
    // handled alike.
    if (cb) cb(nullptr, E::Unknown);
  });
}

platform::Routine IPomeloProtocol::SendClubHeart(std::string, VoidDelegate<PomeloREQError> cb) {
  return Unserved("SendClubHeart", [cb] {
    if (cb) cb(E::Unknown);
  });
}

platform::Routine IPomeloProtocol::GetClubHeart(VoidDelegate<std::uint32_t, PomeloREQError> cb) {
  return Unserved("GetClubHeart", [cb] {
    // The 0 means no hearts were received; Unknown tells this apart from a served request with
    // nothing to collect.
    if (cb) cb(0, E::Unknown);
  });
}

platform::Routine IPomeloProtocol::GetClubEventRankList(VoidDelegate<PomeloREQError> cb) {
  return Unserved("GetClubEventRankList", [cb] {
    if (cb) cb(E::Unknown);
  });
}

platform::Routine IPomeloProtocol::GetClubEventRankReward(VoidDelegate<ClubEventRankType, PomeloREQError> cb) {
  return Unserved("GetClubEventRankReward", [cb] {
    // COUNT stands in for no rank. It should not be used as an index or looked up as a rank, so
    // the error has to be tested first.
    if (cb) cb(ClubEventRankType::COUNT, E::Unknown);
  });
}

platform::Routine IPomeloProtocol::GetClubChatList(int, VoidDelegate<PomeloREQError, std::vector<CClubChatInfo>> cb) {
  return Unserved("GetClubChatList", [cb] {
    // The chat callbacks take the error first and the list second, the reverse of the club lists
    // above; a handler written for one kind does not fit the other.
    if (cb) cb(E::Unknown, {});
  });
}

platform::Routine IPomeloProtocol::GetClubChatHistoryList(int, VoidDelegate<PomeloREQError, std::vector<CClubChatInfo>> cb) {
  return Unserved("GetClubChatHistoryList", [cb] {
    if (cb) cb(E::Unknown, {});
  });
}

// The typed message is dropped with the other arguments: it is neither stored nor echoed, and the
// returned list is empty.
platform::Routine IPomeloProtocol::PushClubChat(int, int, std::string, VoidDelegate<PomeloREQError, std::vector<CClubChatInfo>> cb) {
  return Unserved("PushClubChat", [cb] {
    if (cb) cb(E::Unknown, {});
  });
}

platform::Routine IPomeloProtocol::GetMainFriendsList(VoidDelegate<PomeloREQError> cb) {
  return Unserved("GetMainFriendsList", [cb] {
    if (cb) cb(E::Unknown);
  });
}

platform::Routine IPomeloProtocol::GetFriendDetailInfo(int, VoidDelegate<PomeloREQError, const DoFriendDetailInfo*> cb) {
  return Unserved("GetFriendDetailInfo", [cb] {
    // The detail pointer is null whenever this version answers, so the error must be checked
    // before any field is read.
    if (cb) cb(E::Unknown, nullptr);
  });
}

platform::Routine IPomeloProtocol::SendFriendHeart(int, VoidDelegate<PomeloREQError> cb) {
  return Unserved("SendFriendHeart", [cb] {
    if (cb) cb(E::Unknown);
  });
}

platform::Routine IPomeloProtocol::TakeFriendHeart(int, VoidDelegate<PomeloREQError> cb) {
  return Unserved("TakeFriendHeart", [cb] {
    if (cb) cb(E::Unknown);
  });
}

platform::Routine IPomeloProtocol::DeleteFriend(int, VoidDelegate<PomeloREQError> cb) {
  return Unserved("DeleteFriend", [cb] {
    if (cb) cb(E::Unknown);
  });
}

// Only an error is passed on, with no list: a screen that shows requests has to read them
// elsewhere, and this call changes none of them.
platform::Routine IPomeloProtocol::GetFriendRequestInfo(VoidDelegate<PomeloREQError> cb) {
  return Unserved("GetFriendRequestInfo", [cb] {
    if (cb) cb(E::Unknown);
  });
}

platform::Routine IPomeloProtocol::ReplyFriendRequest(int, int, VoidDelegate<PomeloREQError> cb) {
  return Unserved("ReplyFriendRequest", [cb] {
    if (cb) cb(E::Unknown);
  });
}

platform::Routine IPomeloProtocol::GetRecommendFriendsList(VoidDelegate<PomeloREQError> cb) {
  return Unserved("GetRecommendFriendsList", [cb] {
    if (cb) cb(E::Unknown);
  });
}

platform::Routine IPomeloProtocol::CreateFriendRequest(int, VoidDelegate<PomeloREQError> cb) {
  return Unserved("CreateFriendRequest", [cb] {
    if (cb) cb(E::Unknown);
  });
}

platform::Routine IPomeloProtocol::SearchUser(std::string, VoidDelegate<PomeloREQError> cb) {
  return Unserved("SearchUser", [cb] {
    if (cb) cb(E::Unknown);
  });
}

platform::Routine IPomeloProtocol::CancelFriendRequest(int, VoidDelegate<PomeloREQError> cb) {
  return Unserved("CancelFriendRequest", [cb] {
    if (cb) cb(E::Unknown);
  });
}

// The ids are ignored, so an empty list is answered just like a filled one, and no reward is
// marked as taken.
platform::Routine IPomeloProtocol::TakeDailyReward(std::vector<std::uint32_t>, VoidDelegate<PomeloREQError> cb) {
  return Unserved("TakeDailyReward", [cb] {
    if (cb) cb(E::Unknown);
  });
}

platform::Routine IPomeloProtocol::TakeWeekReward(std::vector<std::uint32_t>, VoidDelegate<PomeloREQError> cb) {
  return Unserved("TakeWeekReward", [cb] {
    if (cb) cb(E::Unknown);
  });
}

platform::Routine IPomeloProtocol::TakeEventDailyReward(std::vector<std::uint32_t>, VoidDelegate<PomeloREQError> cb) {
  return Unserved("TakeEventDailyReward", [cb] {
    if (cb) cb(E::Unknown);
  });
}

platform::Routine IPomeloProtocol::TakeAchievementReward(std::vector<std::uint32_t>, VoidDelegate<std::optional<std::vector<CPomeloMissionInfo>>, PomeloREQError> cb) {
  return Unserved("TakeAchievementReward", [cb] {
    // The vector type is spelled out on purpose: a bare `{}` would make an absent optional, while
    // this passes one that is present and holds an empty list. A receiver that tests the optional
    // therefore still needs the error to see the failure.
    if (cb) cb(std::vector<CPomeloMissionInfo>{}, E::Unknown);
  });
}

platform::Routine IPomeloProtocol::TakeMailReward(std::vector<std::uint32_t>, VoidDelegate<PomeloREQError> cb) {
  return Unserved("TakeMailReward", [cb] {
    if (cb) cb(E::Unknown);
  });
}

platform::Routine IPomeloProtocol::TakeTownADView(VoidDelegate<std::uint32_t, PomeloREQError> cb) {
  return Unserved("TakeTownADView", [cb] {
    // The 0 is a filler for the number; the failure is in the second argument.
    if (cb) cb(0, E::Unknown);
  });
}

platform::Routine IPomeloProtocol::RequestWitchWorldTime(VoidDelegate<bool> cb) {
  return Unserved("RequestWitchWorldTime", [cb] {
    // With only a bool to pass, a receiver cannot tell an unserved request from another kind of
    // failure; the log line can.
    if (cb) cb(false);
  });
}

platform::Routine IPomeloProtocol::GetWitchWorldInfo(VoidDelegate<PomeloREQError> cb) {
  return Unserved("GetWitchWorldInfo", [cb] {
    if (cb) cb(E::Unknown);
  });
}

platform::Routine IPomeloProtocol::RefreshWitchWorldShop(VoidDelegate<PomeloREQError> cb) {
  return Unserved("RefreshWitchWorldShop", [cb] {
    if (cb) cb(E::Unknown);
  });
}

platform::Routine IPomeloProtocol::PurchaseWitchWorld(std::uint32_t, VoidDelegate<PomeloREQError> cb) {
  return Unserved("PurchaseWitchWorld", [cb] {
    if (cb) cb(E::Unknown);
  });
}

platform::Routine IPomeloProtocol::TouchTownWitch(int, VoidDelegate<PomeloREQError> cb) {
  return Unserved("TouchTownWitch", [cb] {
    if (cb) cb(E::Unknown);
  });
}

platform::Routine IPomeloProtocol::StartMatch_Witch(std::uint32_t, std::vector<PointKind>, VoidDelegate<bool, std::uint32_t> cb) {
  return Unserved("StartMatch_Witch", [cb] {
    // False means the match did not start, and the 0 beside it is not a usable value.
    if (cb) cb(false, 0);
  });
}

// Answers with an error code, while StartMatch_Witch and FailMatch_Witch answer with a bool, so
// the witch match flow has to handle both forms.
platform::Routine IPomeloProtocol::RetryMatchWitch(std::uint32_t, VoidDelegate<PomeloREQError> cb) {
  return Unserved("RetryMatchWitch", [cb] {
    if (cb) cb(E::Unknown);
  });
}

platform::Routine IPomeloProtocol::ClearMatchRegular_Witch(std::uint32_t, VoidDelegate<PomeloREQError> cb) {
  return Unserved("ClearMatchRegular_Witch", [cb] {
    if (cb) cb(E::Unknown);
  });
}

platform::Routine IPomeloProtocol::FailMatch_Witch(bool, VoidDelegate<bool> cb) {
  return Unserved("FailMatch_Witch", [cb] {
    // False says that the failed match was not recorded; the screen is still released, as the
    // callback runs either way.
    if (cb) cb(false);
  });
}

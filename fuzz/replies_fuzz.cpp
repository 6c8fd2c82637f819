// Server replies: the first byte picks the reply record (every one the
// protocol reads), the rest is the body as the transport hands it over.
#include <tuple>

#include "fuzz/fuzz_support.h"
#include "net/protocol/reply_reader.h"
#include "net/protocol/reply_records.h"

// Turns each input into one record type and one body: the entry point reduces the first byte to an
// index into a tuple, and a fold expression turns that run-time index into a ReadReply call for
// the matching type. The tuple serves as a type list and is never constructed. Its order gives the
// indices their meaning, so a record inserted in the middle makes saved inputs read as other
// types.
POMELO_FUZZ_QUIET_LOG

namespace {

using Replies = std::tuple<
    BaseOutput,
    BaseOutputAndPointUse,
    BaseOutputAndItemEquip,
    DoLoginOutput,
    DoCreateUserOutput,
    DoHasAccountOutput,
    DoGetPatchVersionOutput,
    DoCheckAttendanceOutput,
    DoCheckEvtAttendanceOutput,
    DoCheckMidnightOutput,
    DoSyncMagicSpheresOutput,
    DoStartMatchOutput,
    DoStartMatchTimeScoreOutput,
    DoStartMatchExamOutput,
    DoResultMatchRegularOutput,
    DoResultMatchTimeScoreOutput,
    DoResultMatchExamOutput,
    DoRetryMatchRegularOutput,
    DoRetryMatchTimeScoreOutput,
    DoRetryMatchExamOutput,
    DoRetryMatchRegularADOutput,
    DoResultMatchAdBonusOutput,
    DoGetMatchListOutput,
    DoPurchaseHeartFulloutput,
    DoPurchaseShopOutput,
    DoPurchaseSeasonPassOutput,
    DoPurchaseClothesPassOutput,
    DoPurchaseAssistSkinOutput,
    DoSyncShopLimitOutput,
    DoClearChapterOutput,
    DoEquipItemOutput,
    DoEquipPlayerItemOutput,
    DoGetExamDataOutput,
    DoGetExamTimeOutput,
    DoRefreshExamShopOutput,
    DoTakeCatchWitchRwdOutput,
    DoClubDetailOutput,
    DoCreateClubOutput,
    DoJoinClubOutput,
    DoCheckClubNameOutput,
    DoKickClubUserOutput,
    DoRequestClubHeartOutput,
    DoFindClubOutput,
    DoClubRankListOutput,
    DoRecommendClubListOutput,
    DoShowClubHeartListOutput,
    DoSendClubHeartOutput,
    DoTakeClubHeartOutput,
    DoWithdrawClubOutput,
    DoGetMyClubIdOutput,
    DoClubUserDetailOutput,
    DoAddChatMsgOutput,
    DoGetChatMsgOutput,
    DoGetClubEvtRankListOutput,
    DoCheckClubEvtRwdOutput,
    DoGetMailListOutput,
    DoTakeMailRwdOutput,
    DoTakeMsnRwdOutput,
    DoTakeAcvRwdOutput,
    DoTakeTownADViewOutput,
    DoStartCraftOutput,
    DoCompleteCraftOutput,
    DoImmeCraftOutput,
    DoCheckFMRaceRwdOutput,
    DoGetFMRaceRankOutput,
    DoCheckClothesPassOutput,
    DoCheckSeasonPassOutput,
    DoTakeClothesPassRwdOutput,
    DoTakeSeasonPassRwdOutput,
    DoPurchaseClothesPassStepOutput,
    DoPurchaseSeasonPassStepOutput,
    DoUseCouponOutput,
    DoTakeCashEvtRwdOutput,
    DoTakeExchangeRwdOutput,
    DoTakeEveryEvtRwdOutput,
    DoTakeRouletteRwdOutput,
    DoTakeRouletteAccOutput,
    DBUploadOutput,
    DoDBChkOutput,
    DoFriendsList,
    TakeFriendHeart,
    DoFriendDetailInfo,
    DoFriendRequestListData,
    ReplyFriendRequestData,
    DoFriendRecommendListData,
    DoCreateFriendRequestData,
    DoSearchFriendData,
    CMyWeeklyChallengeInfoReply,
    DoWeeklyChallengeResult>;

// The fold compiles a ReadReply call for every I, but && runs the lambda only where pick equals I,
// so one record is read per call. A pick at or past the tuple's size would match nothing and read
// nothing.
template <std::size_t... I>
void ReadAs(std::size_t pick, std::string_view body, std::index_sequence<I...>) {
  std::string error;
  ((void)(pick == I && [&] {
     // A fresh, value-initialised record, so no field carries over from an earlier input.
     std::tuple_element_t<I, Replies> reply{};
     return ReadReply(body, reply, &error);
   }()),
   ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Without a first byte there is no pick, and size - 1 would wrap round to a huge length. One
  // byte is enough: it gives an empty body.
  if (size == 0) return 0;
  constexpr std::size_t kCount = std::tuple_size_v<Replies>;
  // With the 89 records listed, a first byte of 90 gives 90 % 89 = 1, BaseOutputAndPointUse.
  ReadAs(data[0] % kCount, fuzz::Text(data + 1, size - 1), std::make_index_sequence<kCount>{});
  return 0;
}

// Every builder: its path, its keys in order with their value forms, and
// the common keys after them.
#include <gtest/gtest.h>

#include <set>

#include "tests/net/protocol/fixture.h"

namespace {

// One expected request. Several rows may share a path when a builder sends different keys for
// different arguments.
struct Case {
  // Labels failures, and also selects the longer timeout of CreateUser in the test below, so that
  // row's name must stay as it is.
  const char* name;
  // Calls one builder with fixed arguments. The trailing {} in each row is an empty callback, as
  // only the outgoing request is examined.
  std::function<void(APIServer&)> call;
  // The part after the controller address, compared letter for letter.
  const char* path;
  const char* keys;  // the map before the common keys, as JSON
};

// Two entries, so that both separators show: kind and count are joined by _ and entries by @. The
// kinds are sent as numbers, here 3 and 8, which gives 3_2@8_1.
const PointInfo kPoints[] = {{PointKind::BOOSTER_AIRPLANE, 2}, {PointKind::BOOSTER_BOMB_MISSILE, 1}};
// The same kinds without counts, sent as 3_8.
const PointKind kBoosters[] = {PointKind::BOOSTER_AIRPLANE, PointKind::BOOSTER_BOMB_MISSILE};
// Ids travel in two forms. Equipment and mission builders join them into the text 201_202, while
// TakeMailRwd sends the JSON array [201,202].
const std::uint32_t kUids[] = {201, 202};
// Also used in both forms: ResultMatchWeekChallenge sends the array [100,250], and the pass
// rewards send the text 100_250.
const std::int32_t kScores[] = {100, 250};
// A single entry, to show that no separator is added: it is sent as 300.
const std::int32_t kPaid[] = {300};
// Pairs written like points, giving 0_1101@4_301. The first pair starts with 0, so a zero must be
// written out and not skipped.
const CChangedPlayerItemInfo kSlots[] = {{0, 1101}, {4, 301}};
// The fields in order become id_auth, payment_seq, purchase_token and gamebase_product_id. The
// request sends them in another order, with id_auth third, so the rows that use this also check
// that no two fields are swapped.
const ServerPurchasableReceipt kReceipt{"u-1", "pay-9", "tok-7", "ruby_100"};
// ResultMatchAdBonus sends the enumerator's name, so HARD arrives as the text HARD and not as 1.
// Renaming an enumerator here would therefore change the request. ResultMatchRegular, by contrast,
// takes its difficulty as a plain number.
enum class MatchStageDifficulty : std::int32_t { NORMAL = 0, HARD = 1, HELL = 2 };

// Builds the table of expected requests, grouped by the folder of the path. The expected text is
// compared in order, so a key moved within a builder fails its row just as a missing one does.
// Flags are expected as 1 and 0, not as true and false. A new builder needs a row here and, if its
// path is new, a higher path count in the test below.
std::vector<Case> Cases() {
  // The spans point into arrays at namespace scope, so the lambdas can copy them and still be
  // called after this function has returned.
  const std::span<const PointInfo> pts(kPoints);
  const std::span<const PointKind> bst(kBoosters);
  const std::span<const std::uint32_t> uids(kUids);
  // GetPatchVersion, HasAccount, CreateUser and Login carry no s_key; the other rows begin with
  // it. A jump sends jump_stage, one above the stage passed in, in place of pre_stage: 4 becomes 5
  // and 7 becomes 8. A match that was not cleared sends neither stage nor difficulty, even when
  // the jump flag is set. Without a receipt PurchaseShop leaves out the four receipt keys, but an
  // empty point list is still sent as an empty sb_point.
  return {
      {"GetPatchVersion", [](APIServer& s) { s.DoGetPatchVersion({}); }, "ACCOUNT/C_GetPatchVersion.php", R"({})"},
      {"HasAccount", [](APIServer& s) { s.DoHasAccount("auth-1", {}); }, "ACCOUNT/C_HasAccount.php",
       R"({"id_auth":"auth-1"})"},
      {"CreateUser", [](APIServer& s) { s.DoCreateUser("auth-1", "Mina", {}); }, "ACCOUNT/C_CreateUser.php",
       R"({"id_auth":"auth-1","nickname":"Mina"})"},
      {"Login", [](APIServer& s) { s.DoLogin("auth-1", {}); }, "ACCOUNT/C_Login.php", R"({"id_auth":"auth-1"})"},
      {"Withdraw", [](APIServer& s) { s.DoWithdraw({}); }, "ACCOUNT/C_Withdraw.php", R"({"s_key":"K"})"},
      {"StartMatchRegular", [bst](APIServer& s) { s.DoStartMatchRegular(bst, 4, false, {}); },
       "MATCH/C_StartMatchRegular.php", R"({"s_key":"K","use_boosters":"3_8","pre_stage":4})"},
      {"StartMatchRegularJump", [](APIServer& s) { s.DoStartMatchRegular({}, 4, true, {}); },
       "MATCH/C_StartMatchRegular.php", R"({"s_key":"K","use_boosters":"","jump_stage":5})"},
      {"StartMatchTimeScore", [](APIServer& s) { s.DoStartMatchTimeScore(3, {}); }, "MATCH/C_StartMatchTimeScore.php",
       R"({"s_key":"K","favor_npc_kind":3})"},
      {"StartMatchExam", [bst](APIServer& s) { s.DoStartMatchExam(bst, 12, {}); }, "MATCH/C_StartMatchExam.php",
       R"({"s_key":"K","use_boosters":"3_8","id_lut_exam_stage":12})"},
      {"RetryMatchRegular", [pts](APIServer& s) { s.DoRetryMatchRegular(2, pts, {}); },
       "MATCH/C_RetryMatchRegular.php", R"({"s_key":"K","retry_cnt":2,"sb_point":"3_2@8_1"})"},
      {"RetryMatchExam", [](APIServer& s) { s.DoRetryMatchExam(1, {}, {}); }, "MATCH/C_RetryMatchExam.php",
       R"({"s_key":"K","retry_cnt":1,"sb_point":""})"},
      {"RetryMatchTimeScore", [pts](APIServer& s) { s.DoRetryMatchTimeScore(pts, 3, {}); },
       "MATCH/C_RetryMatchTimeScore.php", R"({"s_key":"K","sb_point":"3_2@8_1","retry_match_count":3})"},
      {"ResultMatchRegularClear",
       [pts](APIServer& s) { s.DoResultMatchRegular(true, false, pts, 7, false, 1, 2, 5, 1, "1_2", {}); },
       "MATCH/C_ResultMatchRegular.php",
       R"({"s_key":"K","is_clear":1,"is_abort":0,"sb_point":"3_2@8_1","pre_stage":7,"difficulty":1,"use_magic_sphere":2,"remain_limit":5,"retry_num":1,"play_data":"1_2"})"},
      {"ResultMatchRegularJump",
       [](APIServer& s) { s.DoResultMatchRegular(true, false, {}, 7, true, 2, 0, 3, 0, "p", {}); },
       "MATCH/C_ResultMatchRegular.php",
       R"({"s_key":"K","is_clear":1,"is_abort":0,"sb_point":"","jump_stage":8,"difficulty":2,"use_magic_sphere":0,"remain_limit":3,"retry_num":0,"play_data":"p"})"},
      {"ResultMatchRegularFail",
       [](APIServer& s) { s.DoResultMatchRegular(false, true, {}, 7, true, 2, 1, 0, 2, "p", {}); },
       "MATCH/C_ResultMatchRegular.php",
       R"({"s_key":"K","is_clear":0,"is_abort":1,"sb_point":"","use_magic_sphere":1,"remain_limit":0,"retry_num":2,"play_data":"p"})"},
      {"ResultMatchTimeScore",
       [pts](APIServer& s) { s.DoResultMatchTimeScore(true, false, 3, 9000, 12, 44, pts, "p", {}); },
       "MATCH/C_ResultMatchTimeScore.php",
       R"({"s_key":"K","is_clear":1,"is_abort":0,"favor_npc_kind":3,"match_score":9000,"remain_time":12,"stage":44,"sb_point":"3_2@8_1","play_data":"p"})"},
      {"ResultMatchExam", [](APIServer& s) { s.DoResultMatchExam(true, false, 12, 4, {}, 1, "p", {}); },
       "MATCH/C_ResultMatchExam.php",
       R"({"s_key":"K","is_clear":1,"is_abort":0,"id_lut_exam_stage":12,"remain_limit":4,"sb_point":"","retry_num":1,"play_data":"p"})"},
      {"GetMatchList", [](APIServer& s) { s.DoGetMatchList(2, {}); }, "MATCH/C_GetMatchList.php",
       R"({"s_key":"K","page":2})"},
      {"RetryMatchRegularAD", [](APIServer& s) { s.DoRetryMatchRegularAD({}); }, "MATCH/C_RetryMatchRegularAD.php",
       R"({"s_key":"K"})"},
      {"ResultMatchAdBonus", [](APIServer& s) { s.DoResultMatchAdBonus(8, 3, MatchStageDifficulty::HARD, {}); },
       "MATCH/C_ResultMatchAdBonus.php", R"({"s_key":"K","stage":8,"remain_limit":3,"difficulty":"HARD"})"},
      {"StartMatchWeekChallenge", [bst](APIServer& s) { s.DoStartMatchWeeklyChallenge("gold", bst, {}); },
       "MATCH/C_StartMatchWeekChallenge.php", R"({"s_key":"K","pay":"gold","use_boosters":"3_8"})"},
      {"ResultMatchWeekChallenge", [](APIServer& s) { s.DoResultMatchWeeklyChallenge(12, 350, kScores, {}); },
       "MATCH/C_ResultMatchWeekChallenge.php", R"({"s_key":"K","id_week":12,"total_score":350,"scores":[100,250]})"},
      {"PurchaseHeartFull", [](APIServer& s) { s.DoPurchaseHeartFull({}); }, "SHOP/C_PurchaseHeartFull.php",
       R"({"s_key":"K"})"},
      {"PurchaseShop", [pts](APIServer& s) { s.DoPurchaseShop(3001, std::nullopt, pts, {}); },
       "SHOP/C_PurchaseShop.php", R"({"s_key":"K","id_lut_shop_pack":3001,"sb_point":"3_2@8_1"})"},
      {"PurchaseShopReceipt", [](APIServer& s) { s.DoPurchaseShop(3002, kReceipt, {}, {}); },
       "SHOP/C_PurchaseShop.php",
       R"({"s_key":"K","id_lut_shop_pack":3002,"payment_seq":"pay-9","purchase_token":"tok-7","id_auth":"u-1","gamebase_product_id":"ruby_100","sb_point":""})"},
      {"PurchaseSeasonPass", [](APIServer& s) { s.DoPurchaseSeasonPass(5, kReceipt, {}); },
       "SHOP/C_PurchaseSeasonPass.php",
       R"({"s_key":"K","id_lut_shop_pack":5,"payment_seq":"pay-9","purchase_token":"tok-7","id_auth":"u-1","gamebase_product_id":"ruby_100"})"},
      {"PurchaseClothesPass", [](APIServer& s) { s.DoPurchaseClothesPass(6, kReceipt, {}); },
       "SHOP/C_PurchaseClothesPass.php",
       R"({"s_key":"K","id_lut_shop_pack":6,"payment_seq":"pay-9","purchase_token":"tok-7","id_auth":"u-1","gamebase_product_id":"ruby_100"})"},
      {"PurchaseAssistSkin", [](APIServer& s) { s.DoPurchaseAssistSkin(7, 1, {}); }, "SHOP/C_PurchaseAssistSkin.php",
       R"({"s_key":"K","id_lut_shop_pack":7,"is_pay_ruby":1})"},
      {"SyncShopLimit", [](APIServer& s) { s.DoSyncShopLimit({}); }, "SHOP/C_SyncShopLimit.php", R"({"s_key":"K"})"},
      {"ClearChapter", [](APIServer& s) { s.DoClearChapter({}); }, "CHAPTER/C_ClearChapter.php", R"({"s_key":"K"})"},
      {"EquipItem", [uids](APIServer& s) { s.DoEquipItem(uids, {}); }, "ITEM/C_EquipItem.php",
       R"({"s_key":"K","str_id_lut_items":"201_202"})"},
      {"EquipPlayerItem", [](APIServer& s) { s.DoEquipPlayerItem(kSlots, {}); }, "ITEM/C_EquipPlayerItem.php",
       R"({"s_key":"K","str_player_items":"0_1101@4_301"})"},
      {"GetExamData", [](APIServer& s) { s.DoGetExamData({}); }, "EXAM/C_GetExamData.php", R"({"s_key":"K"})"},
      {"GetExamTime", [](APIServer& s) { s.DoGetExamTime({}); }, "EXAM/C_GetExamTime.php", R"({"s_key":"K"})"},
      {"RefreshExamShop", [](APIServer& s) { s.DoRefreshExamShop({}); }, "EXAM/C_RefreshExamShop.php",
       R"({"s_key":"K"})"},
      {"CreateClub", [](APIServer& s) { s.DoCreateClub(3, "Lemons", "Hi", {}); }, "CLUB/C_CreateClub.php",
       R"({"s_key":"K","club_icon":3,"club_name":"Lemons","club_desc":"Hi"})"},
      {"CheckClubName", [](APIServer& s) { s.DoCheckClubName("Lemons", {}); }, "CLUB/C_CheckClubName.php",
       R"({"s_key":"K","club_name":"Lemons"})"},
      {"EditClub", [](APIServer& s) { s.DoEditClub(4, "New", {}); }, "CLUB/C_EditClub.php",
       R"({"s_key":"K","club_icon":4,"club_desc":"New"})"},
      {"FindClub", [](APIServer& s) { s.DoFindClub("Lem", {}); }, "CLUB/C_FindClub.php",
       R"({"s_key":"K","club_name":"Lem"})"},
      {"ClubRankList", [](APIServer& s) { s.DoClubRankList({}); }, "CLUB/C_ClubRankList.php", R"({"s_key":"K"})"},
      {"ClubDetail", [](APIServer& s) { s.DoClubDetail(77, {}); }, "CLUB/C_ClubDetail.php",
       R"({"s_key":"K","id_club":77})"},
      {"RecommendClubList", [](APIServer& s) { s.DoRecommendClubList({}); }, "CLUB/C_RecommendClubList.php",
       R"({"s_key":"K"})"},
      {"JoinClub", [](APIServer& s) { s.DoJoinClub(78, {}); }, "CLUB/C_JoinClub.php", R"({"s_key":"K","id_club":78})"},
      {"KickClubUser", [](APIServer& s) { s.DoKickClubUser("1002", {}); }, "CLUB/C_KickClubUser.php",
       R"({"s_key":"K","id_user_kick":"1002"})"},
      {"ShowClubHeartList", [](APIServer& s) { s.DoShowClubHeartList({}); }, "CLUB/C_ShowClubHeartList.php",
       R"({"s_key":"K"})"},
      {"RequestClubHeart", [](APIServer& s) { s.DoRequestClubHeart({}); }, "CLUB/C_RequestClubHeart.php",
       R"({"s_key":"K"})"},
      {"SendClubHeart", [](APIServer& s) { s.DoSendClubHeart("1003", {}); }, "CLUB/C_SendClubHeart.php",
       R"({"s_key":"K","id_user_req":"1003"})"},
      {"TakeClubHeart", [](APIServer& s) { s.DoTakeClubHeart({}); }, "CLUB/C_TakeClubHeart.php", R"({"s_key":"K"})"},
      {"WithdrawClub", [](APIServer& s) { s.DoWithdrawClub({}); }, "CLUB/C_WithdrawClub.php", R"({"s_key":"K"})"},
      {"GetMyClubId", [](APIServer& s) { s.DoGetMyClubId({}); }, "CLUB/C_GetMyClubId.php", R"({"s_key":"K"})"},
      {"ClubUserDetail", [](APIServer& s) { s.DoClubUserDetail(9, {}); }, "CLUB/C_ClubUserDetail.php",
       R"({"s_key":"K","id_club_uesr":9})"},
      {"AddChatMsg", [](APIServer& s) { s.DoAddChatMsg(40, 1, "hello", {}); }, "CLUB/C_AddChatMsg.php",
       R"({"s_key":"K","id_last_chat":40,"chat_type":1,"chat_msg":"hello"})"},
      {"GetChatMsg", [](APIServer& s) { s.DoGetChatMsg(40, {}); }, "CLUB/C_GetChatMsg.php",
       R"({"s_key":"K","id_last_chat":40})"},
      {"GetHistoryChatMsg", [](APIServer& s) { s.DoGetHistoryChatMsg(20, {}); }, "CLUB/C_GetHistoryChatMsg.php",
       R"({"s_key":"K","id_history_chat":20})"},
      {"CheckAttendance", [](APIServer& s) { s.DoCheckAttendance({}); }, "ATTENDANCE/C_CheckAttendance.php",
       R"({"s_key":"K"})"},
      {"CheckEvtAttendance", [](APIServer& s) { s.DoCheckEvtAttendance({}); }, "ATTENDANCE/C_CheckEvtAttendance.php",
       R"({"s_key":"K"})"},
      {"CheckMidnight", [](APIServer& s) { s.DoCheckMidnight({}); }, "DATE/C_CheckMidnight.php", R"({"s_key":"K"})"},
      {"TakeCatchWitchRwd", [](APIServer& s) { s.DoTakeCatchWitchRwd(3, {}); },
       "TOWN_MINI_GAME/C_TakeCatchWitchRwd.php", R"({"s_key":"K","id_lut_catch_witch_rwd":3})"},
      {"TakeTownADView", [](APIServer& s) { s.DoTakeTownADView({}); }, "TOWN_MINI_GAME/C_TakeTownADView.php",
       R"({"s_key":"K"})"},
      {"GetMailList", [](APIServer& s) { s.DoGetMailList({}); }, "MAIL/C_GetMailList.php", R"({"s_key":"K"})"},
      {"TakeMailRwd", [uids](APIServer& s) { s.DoTakeMailRwd(uids, {}); }, "MAIL/C_TakeMailRwd.php",
       R"({"s_key":"K","arr_id_mail":[201,202]})"},
      {"StartCraft", [](APIServer& s) { s.DoStartCraft(61, {}); }, "CRAFT/C_StartCraft.php",
       R"({"s_key":"K","id_lut_craft":61})"},
      {"CompleteCraft", [](APIServer& s) { s.DoCompleteCraft(61, {}); }, "CRAFT/C_CompleteCraft.php",
       R"({"s_key":"K","id_lut_craft":61})"},
      {"ImmeCraft", [](APIServer& s) { s.DoImmeCraft({}); }, "CRAFT/C_ImmeCraft.php", R"({"s_key":"K"})"},
      {"CheckFMRaceRwd", [](APIServer& s) { s.DoCheckFMRaceRwd({}); }, "FAVOR/C_CheckFMRaceRwd.php",
       R"({"s_key":"K"})"},
      {"GetFMRaceRank", [](APIServer& s) { s.DoGetFMRaceRank({}); }, "FAVOR/C_GetFMRaceRank.php", R"({"s_key":"K"})"},
      {"TakeAcvRwd", [uids](APIServer& s) { s.DoTakeAcvRwd(uids, {}); }, "MISSION/C_TakeAcvRwd.php",
       R"({"s_key":"K","str_acv_data":"201_202"})"},
      {"TakeMsnDayRwd", [uids](APIServer& s) { s.DoTakeMsnDayRwd(uids, {}); }, "MISSION/C_TakeMsnDayRwd.php",
       R"({"s_key":"K","str_msn_day_data":"201_202"})"},
      {"TakeMsnWeekRwd", [uids](APIServer& s) { s.DoTakeMsnWeekRwd(uids, {}); }, "MISSION/C_TakeMsnWeekRwd.php",
       R"({"s_key":"K","str_msn_week_data":"201_202"})"},
      {"TakeMsnEvtRwd", [uids](APIServer& s) { s.DoTakeMsnEvtRwd(uids, {}); }, "MISSION/C_TakeMsnEvtRwd.php",
       R"({"s_key":"K","str_msn_evt_data":"201_202"})"},
      {"CheckClothesPass", [](APIServer& s) { s.DoCheckClothesPass({}); }, "PASS/C_CheckClothesPass.php",
       R"({"s_key":"K"})"},
      {"CheckSeasonPass", [](APIServer& s) { s.DoCheckSeasonPass({}); }, "PASS/C_CheckSeasonPass.php",
       R"({"s_key":"K"})"},
      {"TakeClothesPassRwd", [](APIServer& s) { s.DoTakeClothesPassRwd(kScores, {}); },
       "PASS/C_TakeClothesPassRwd.php", R"({"s_key":"K","str_score":"100_250"})"},
      {"TakeSeasonPassRwd", [](APIServer& s) { s.DoTakeSeasonPassRwd(kScores, kPaid, {}); },
       "PASS/C_TakeSeasonPassRwd.php", R"({"s_key":"K","str_basic_score":"100_250","str_paid_score":"300"})"},
      {"PurchaseClothesPassStep", [](APIServer& s) { s.DoPurchaseClothesPassStep({}); },
       "PASS/C_PurchaseClothesPassStep.php", R"({"s_key":"K"})"},
      {"PurchaseSeasonPassStep", [](APIServer& s) { s.DoPurchaseSeasonPassStep({}); },
       "PASS/C_PurchaseSeasonPassStep.php", R"({"s_key":"K"})"},
      {"CheckClubEvtRwd", [](APIServer& s) { s.DoCheckClubEvtRwd({}); }, "CLUBEVT/C_CheckClubEvtRwd.php",
       R"({"s_key":"K"})"},
      {"GetClubEvtRankList", [](APIServer& s) { s.DoGetClubEvtRankList({}); }, "CLUBEVT/C_GetClubEvtRankList.php",
       R"({"s_key":"K"})"},
      {"UseCoupon", [](APIServer& s) { s.DoUseCoupon("SPRING", {}); }, "COUPON/C_UseCoupon.php",
       R"({"s_key":"K","coupon_code":"SPRING"})"},
      {"SyncMagicSpheres", [](APIServer& s) { s.DoSyncMagicSpheres("2024-05-01 15:00:00", 3, 2, {}); },
       "MAGICSPHERE/C_SyncMagicSpheres.php",
       R"({"s_key":"K","dt_ms_full":"2024-05-01 15:00:00","remain_num":3,"use_num":2})"},
      {"TakeCashEvtRwd", [](APIServer& s) { s.DoTakeCashEvtRwd(2, {}); }, "CASHEVT/C_TakeCashEvtRwd.php",
       R"({"s_key":"K","rwd_idx":2})"},
      {"TakeExchangeRwd", [](APIServer& s) { s.DoTakeExchangeRwd(31, {}); }, "EXCHANGE/C_TakeExchangeRwd.php",
       R"({"s_key":"K","id_lut_evt_exchange_rwd":31})"},
      {"TakeEveryEvtRwd", [](APIServer& s) { s.DoTakeEveryEvtRwd(41, 1, {}); }, "EVERYEVT/C_TakeEveryEvtRwd.php",
       R"({"s_key":"K","id_lut_evt_every_rwd":41,"is_purchase":1})"},
      {"TakeRouletteRwd", [](APIServer& s) { s.DoTakeRouletteRwd({}); }, "ROULETTE/C_TakeRouletteRwd.php",
       R"({"s_key":"K"})"},
      {"TakeRouletteAcc", [](APIServer& s) { s.DoTakeRouletteAcc({}); }, "ROULETTE/C_TakeRouletteAcc.php",
       R"({"s_key":"K"})"},
      {"GetFriends", [](APIServer& s) { s.DoGetMainFriendsList({}); }, "FRIEND/C_GetFriends.php", R"({"s_key":"K"})"},
      {"GetFriendInfo", [](APIServer& s) { s.DoGetFriendDetailInfo(55, {}); }, "FRIEND/C_GetFriendInfo.php",
       R"({"s_key":"K","id_target_user":55})"},
      {"SendFriendHeart", [](APIServer& s) { s.DoSendFriendHeart(55, {}); }, "FRIEND/C_SendFriendHeart.php",
       R"({"s_key":"K","id_target_user":55})"},
      {"TakeFriendHeart", [](APIServer& s) { s.DoTakeFriendHeart(55, {}); }, "FRIEND/C_TakeFriendHeart.php",
       R"({"s_key":"K","id_target_user":55})"},
      {"DeleteFriend", [](APIServer& s) { s.DoDeleteFriend(55, {}); }, "FRIEND/C_DeleteFriend.php",
       R"({"s_key":"K","id_target_user":55})"},
      {"GetFriendRequests", [](APIServer& s) { s.DoGetFriendsRequestList({}); }, "FRIEND/C_GetFriendRequests.php",
       R"({"s_key":"K"})"},
      {"ReplyFriendRequests", [](APIServer& s) { s.DoReplyFriendsRequest(66, 1, {}); },
       "FRIEND/C_ReplyFriendRequests.php", R"({"s_key":"K","id_friend_request":66,"status":1})"},
      {"GetRecommendFriends", [](APIServer& s) { s.DoGetRecommendFriendsList({}); },
       "FRIEND/C_GetRecommendFriends.php", R"({"s_key":"K"})"},
      {"SearchFriend", [](APIServer& s) { s.DoSearchFriend("Mina", {}); }, "FRIEND/C_SearchFriend.php",
       R"({"s_key":"K","nickname":"Mina"})"},
      {"CreateFriendRequest", [](APIServer& s) { s.DoCreateFriendRequest(55, {}); },
       "FRIEND/C_CreateFriendRequest.php", R"({"s_key":"K","id_target_user":55})"},
      {"CancelFriendRequests", [](APIServer& s) { s.DoCancelFriendRequest(66, {}); },
       "FRIEND/C_CancelFriendRequests.php", R"({"s_key":"K","id_friend_request":66})"},
      {"GetUserWeekChallenge", [](APIServer& s) { s.DoGetWeeklyChallengeInfo({}); },
       "WEEK_CHALLENGE/C_GetUserWeekChallenge.php", R"({"s_key":"K"})"},
  };
}

// Adds nothing to ProtocolTest; it only gives these tests their own suite name.
class EndpointCatalogue : public ProtocolTest {};

// Runs every row against one server and takes each request apart: address, content type, timeout,
// the five common keys at the end, and then what is left in front of them.
TEST_F(EndpointCatalogue, EveryBuilderSendsItsKeysInOrderThenTheCommonKeys) {
  // Installed before the first call, so the builders' requests are recorded in fake.requests,
  // where the test reads them.
  FakeHttpClient& fake = UseFake();
  APIServer& server = *APIServer::DInst();
  // The session key is a static that builders read when they are called, so it has to be set
  // before the loop. Its value K is what the expected texts contain.
  APIServer::S_KEY = "K";
  std::set<std::string> paths;
  for (const Case& c : Cases()) {
    // Clearing before each call makes the count below belong to this row alone.
    fake.requests.clear();
    c.call(server);
    // An assertion and not an expectation, because the next line reads the first element, which
    // would not exist if the builder had sent nothing. It also catches a builder that sends twice.
    ASSERT_EQ(fake.requests.size(), 1u) << c.name;
    // Refers into the vector, so it is valid only until the next pass clears it.
    const platform::HttpRequest& r = fake.requests[0];
    EXPECT_EQ(r.url, std::string("http://127.0.0.1:9/POMELO_PHP/SVN/Controller/") + c.path) << c.name;
    // The body is a form, not bare JSON; the key map is one field of it, which FormP unpacks
    // further down.
    EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded") << c.name;
    // CreateUser is the one request that is given 60 seconds; the others get 10. Comparing through
    // std::string matters, since == on two C strings would compare their addresses.
    const double timeout = std::string(c.name) == "CreateUser" ? 60.0 : 10.0;
    EXPECT_EQ(r.timeoutSeconds, timeout) << c.name;
    // The ordered variant keeps keys as they were sent. The plain nlohmann::json type sorts them
    // by name, and the order checks below would then mean nothing.
    nlohmann::ordered_json p = FormP(r.body);
    // Taken before the common keys are erased, because their place at the end is checked first.
    const std::vector<std::string> keys = KeysOfJson(p);
    // Guards the iterator arithmetic below: with fewer than five keys, end() - 5 would point
    // before the beginning. GetPatchVersion has no keys of its own and so sits exactly at this
    // limit.
    ASSERT_GE(keys.size(), 5u) << c.name;
    // Only the names and order of the common keys are checked here, not their values.
    EXPECT_EQ(std::vector<std::string>(keys.end() - 5, keys.end()),
              (std::vector<std::string>{"os", "r_key", "answer", "is_dev_access", "dev_pw"}))
        << c.name;
    // Erasing by name leaves the builder's own keys in their order, ready to be compared with the
    // row. For GetPatchVersion an empty object remains.
    for (const char* common : {"os", "r_key", "answer", "is_dev_access", "dev_pw"}) p.erase(common);
    // Comparing the dumped texts checks keys, order and value types at once: a number 1 and a text
    // "1" differ here. Parsing the expected text first removes differences in spacing.
    EXPECT_EQ(p.dump(), nlohmann::ordered_json::parse(c.keys).dump()) << c.name;
    // A set, so rows that share a path count once.
    paths.insert(c.path);
  }
  // The 97 rows give 93 paths: StartMatchRegular and PurchaseShop have two rows each and
  // ResultMatchRegular has three, which makes four repeats.
  EXPECT_EQ(paths.size(), 93u);  // every endpoint path with a builder
}

// These paths cannot appear in the table above, as there is no builder to call for them, so the
// constants are compared directly.
TEST_F(EndpointCatalogue, TheDevelopmentPathsHaveNoBuilderButArePresent) {
  // The STREQ form compares the characters; a plain equality check on C strings would compare
  // pointers.
  EXPECT_STREQ(APIServer::url_DBUpload, "DEV/C_DBUpload.php");
  EXPECT_STREQ(APIServer::url_TestUserDeleteOne, "DEV/C_TestUserDeleteOne.php");
  EXPECT_STREQ(APIServer::url_RedisChk, "DEV/C_RedisChk.php");
}

// Checks the text helpers directly, mainly for empty input, where the builders depend on getting
// an empty text back.
TEST_F(EndpointCatalogue, TheDirtyPointTextIsEmptyForNoneAndKindCountPairsOtherwise) {
  // No list at all and a list without entries have to give the same text, so the receiver cannot
  // tell them apart.
  EXPECT_EQ(APIServer::DirtyPointConvertToString(std::optional<std::vector<PointInfo>>{}), "");
  EXPECT_EQ(APIServer::DirtyPointConvertToString(std::optional<std::vector<PointInfo>>{std::vector<PointInfo>{}}), "");
  // Gold has kind number 0, so this also shows that a zero kind is written and not dropped: 0 and
  // 3000 become 0_3000.
  const std::vector<PointInfo> gold{{PointKind::GOLD, 3000}};
  // Goes through the overload for a span; the two calls above use the one for an optional vector.
  EXPECT_EQ(APIServer::DirtyPointConvertToString(std::span<const PointInfo>(gold)), "0_3000");
  // No boosters gives an empty text, the same value the jump row of StartMatchRegular expects in
  // use_boosters.
  EXPECT_EQ(APIServer::BoostersToString({}), "");
}

}  // namespace

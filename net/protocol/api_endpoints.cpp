// The request builders: each fills the ordered map in its endpoint's key
// order and hands it to the envelope. None checks its arguments or reads
// the user's state beyond the session key.
#include "net/protocol/api_server.h"

namespace {

// Used for is_clear and is_abort in the match results, which travel as the numbers 1 and 0 rather
// than as JSON or text booleans.
std::int32_t Flag(bool on) { return on ? 1 : 0; }

// Packs each item as position, underscore, uid, with "@" between items: position 1 with uid 501
// and position 2 with uid 733 give "1_501@2_733". An empty list gives an empty string.
std::string PlayerSlots(std::span<const CChangedPlayerItemInfo> items) {
  std::string out;
  for (const CChangedPlayerItemInfo& item : items) {
    // The text is empty only before the first item, since each item leaves at least its
    // underscore; so no "@" stands at the front or the end.
    if (!out.empty()) out.push_back('@');
    out += std::to_string(item.LoadoutPos) + "_" + std::to_string(item.ItemUID);
  }
  return out;
}

// Shared by the three purchases that can carry a receipt, so their four receipt keys keep the same
// names and order. The keys land wherever the call stands among the builder's own Add() calls.
void AddReceipt(RequestParams& p, const ServerPurchasableReceipt& r) {
  p.Add("payment_seq", r.PaymentSeq);
  p.Add("purchase_token", r.PurchaseToken);
  p.Add("id_auth", r.UserId);
  p.Add("gamebase_product_id", r.GameServiceProductId);
}

}  // namespace

// Packs each point as kind number, underscore, count, with "@" between points: kind 2 with count
// 30 and kind 5 with count 1 give "2_30@5_1". Order and duplicates are kept as given; equal kinds
// are not summed.
std::string APIServer::DirtyPointConvertToString(std::span<const PointInfo> points) {
  std::string out;
  for (const PointInfo& p : points) {
    if (!out.empty()) out.push_back('@');
    out += std::to_string(static_cast<std::int32_t>(p.Kind)) + "_" + std::to_string(p.Count);
  }
  return out;
}

std::string APIServer::DirtyPointConvertToString(const std::optional<std::vector<PointInfo>>& points) {
  // The span is built explicitly because a plain vector converts equally well to either overload,
  // which would make the call ambiguous. No list and an empty list both give an empty string, so
  // the receiver cannot tell them apart.
  return points ? DirtyPointConvertToString(std::span<const PointInfo>(*points)) : std::string();
}

// Lists the kind numbers alone, in the order given: 4, 7, 7 becomes "4_7_7". The underscore
// separates whole entries here, whereas in the point strings it stands inside an entry.
std::string APIServer::BoostersToString(Boosters boosters) {
  std::string out;
  for (const PointKind kind : boosters) {
    if (!out.empty()) out.push_back('_');
    out += std::to_string(static_cast<std::int32_t>(kind));
  }
  return out;
}

// ---- ACCOUNT --------------------------------------------------------------

void APIServer::DoGetPatchVersion(ReplyHandler<DoGetPatchVersionOutput> h) {
  // The four calls that start from Unkeyed() are this one, DoHasAccount, DoCreateUser and DoLogin;
  // the other builders start from Keyed().
  ServerHTTP<DoGetPatchVersionOutput>(url_GetPatchVersion, Unkeyed(), std::move(h));
}

void APIServer::DoHasAccount(const std::string& idAuth, ReplyHandler<DoHasAccountOutput> h) {
  RequestParams p = Unkeyed();
  // No session key goes with this call, so the id is the only thing in it that tells the server
  // which account is meant. The same holds for DoLogin.
  p.Add("id_auth", idAuth);
  ServerHTTP<DoHasAccountOutput>(url_HasAccount, std::move(p), std::move(h));
}

void APIServer::DoCreateUser(const std::string& idAuth, const std::string& nickname,
                             ReplyHandler<DoCreateUserOutput> h) {
  RequestParams p = Unkeyed();
  p.Add("id_auth", idAuth);
  p.Add("nickname", nickname);
  // The one builder that passes its own time limit; the others leave that argument of ServerHTTP
  // to its default.
  ServerHTTP<DoCreateUserOutput>(url_CreateUser, std::move(p), std::move(h), kCreateUserTimeOut);
}

void APIServer::DoLogin(const std::string& idAuth, ReplyHandler<DoLoginOutput> h) {
  RequestParams p = Unkeyed();
  p.Add("id_auth", idAuth);
  ServerHTTP<DoLoginOutput>(url_Login, std::move(p), std::move(h));
}

// Sends no id_auth, unlike the calls above: whose account it is follows from what Keyed() puts in.
// DoWithdrawClub has a similar name but its own endpoint and reply type.
void APIServer::DoWithdraw(ReplyHandler<BaseOutput> h) { ServerHTTP<BaseOutput>(url_Withdraw, Keyed(), std::move(h)); }

// ---- MATCH ----------------------------------------------------------------

void APIServer::DoStartMatchRegular(Boosters useBoosters, std::int32_t stage, bool isJump,
                                    ReplyHandler<DoStartMatchOutput> h) {
  RequestParams p = Keyed();
  p.Add("use_boosters", BoostersToString(useBoosters));
  // Exactly one of the two stage keys is sent. With stage 12 an ordinary start sends pre_stage 12,
  // while a jump sends jump_stage 13, so the caller does not add the one itself.
  // DoResultMatchRegular follows the same rule and must stay in step with this one.
  if (isJump) {
    p.Add("jump_stage", stage + 1);
  } else {
    p.Add("pre_stage", stage);
  }
  ServerHTTP<DoStartMatchOutput>(url_StartMatchRegular, std::move(p), std::move(h));
}

// Takes neither boosters nor a stage; the chosen NPC kind is the only value of its own.
void APIServer::DoStartMatchTimeScore(std::int32_t favorNpcKind, ReplyHandler<DoStartMatchTimeScoreOutput> h) {
  RequestParams p = Keyed();
  p.Add("favor_npc_kind", favorNpcKind);
  ServerHTTP<DoStartMatchTimeScoreOutput>(url_StartMatchTimeScore, std::move(p), std::move(h));
}

void APIServer::DoStartMatchExam(Boosters useBoosters, std::uint32_t examStage, ReplyHandler<DoStartMatchExamOutput> h) {
  RequestParams p = Keyed();
  p.Add("use_boosters", BoostersToString(useBoosters));
  // The exam stage goes out as given, without the plus one that a jump gets in the regular match.
  p.Add("id_lut_exam_stage", examStage);
  ServerHTTP<DoStartMatchExamOutput>(url_StartMatchExam, std::move(p), std::move(h));
}

void APIServer::DoRetryMatchRegular(std::int32_t retryCnt, Points points, ReplyHandler<DoRetryMatchRegularOutput> h) {
  RequestParams p = Keyed();
  p.Add("retry_cnt", retryCnt);
  // The points are packed into a single string even when there are none; the key is then present
  // with an empty value.
  p.Add("sb_point", DirtyPointConvertToString(points));
  ServerHTTP<DoRetryMatchRegularOutput>(url_RetryMatchRegular, std::move(p), std::move(h));
}

// Has the same body as the regular retry and differs in its endpoint and reply type, so a change
// to the shared keys concerns both.
void APIServer::DoRetryMatchExam(std::int32_t retryCnt, Points points, ReplyHandler<DoRetryMatchExamOutput> h) {
  RequestParams p = Keyed();
  p.Add("retry_cnt", retryCnt);
  p.Add("sb_point", DirtyPointConvertToString(points));
  ServerHTTP<DoRetryMatchExamOutput>(url_RetryMatchExam, std::move(p), std::move(h));
}

void APIServer::DoRetryMatchTimeScore(Points points, std::int32_t retryMatchCount,
                                      ReplyHandler<DoRetryMatchTimeScoreOutput> h) {
  // Here the points come first and the count second, under retry_match_count instead of retry_cnt.
  // The order and the name belong to this endpoint, so the body cannot simply be shared with the
  // two retries above.
  RequestParams p = Keyed();
  p.Add("sb_point", DirtyPointConvertToString(points));
  p.Add("retry_match_count", retryMatchCount);
  ServerHTTP<DoRetryMatchTimeScoreOutput>(url_RetryMatchTimeScore, std::move(p), std::move(h));
}

void APIServer::DoResultMatchRegular(bool isClear, bool isAbort, Points points, std::int32_t level, bool isJump,
                                     std::int32_t difficulty, std::uint32_t useMagicSphere, std::int32_t remainLimit,
                                     std::int32_t retryNum, const std::string& playData,
                                     ReplyHandler<DoResultMatchRegularOutput> h) {
  RequestParams p = Keyed();
  // The two flags are independent: nothing here keeps a caller from sending both as 1 or both as
  // 0.
  p.Add("is_clear", Flag(isClear));
  p.Add("is_abort", Flag(isAbort));
  p.Add("sb_point", DirtyPointConvertToString(points));
  // Stage and difficulty go out only for a cleared match. After a loss the arguments level, isJump
  // and difficulty are ignored and their keys are absent, not zero. Clearing with level 12 sends
  // pre_stage 12, or jump_stage 13 for a jump.
  if (isClear) {
    if (isJump) {
      p.Add("jump_stage", level + 1);
    } else {
      p.Add("pre_stage", level);
    }
    p.Add("difficulty", difficulty);
  }
  // These four follow whether or not the match was cleared, so they must stay outside the block
  // above.
  p.Add("use_magic_sphere", useMagicSphere);
  p.Add("remain_limit", remainLimit);
  p.Add("retry_num", retryNum);
  // The play data is passed on as the text the caller built; nothing here parses or shortens it.
  p.Add("play_data", playData);
  ServerHTTP<DoResultMatchRegularOutput>(url_ResultMatchRegular, std::move(p), std::move(h));
}

void APIServer::DoResultMatchTimeScore(bool isClear, bool isAbort, std::int32_t favorNpcKind, std::int32_t matchScore,
                                       std::int32_t remainTime, std::uint32_t stage, Points points,
                                       const std::string& playData, ReplyHandler<DoResultMatchTimeScoreOutput> h) {
  // Unlike the regular result, this one has no optional keys: score, remaining time and stage are
  // sent even when is_clear is 0.
  RequestParams p = Keyed();
  p.Add("is_clear", Flag(isClear));
  p.Add("is_abort", Flag(isAbort));
  p.Add("favor_npc_kind", favorNpcKind);
  p.Add("match_score", matchScore);
  p.Add("remain_time", remainTime);
  p.Add("stage", stage);
  p.Add("sb_point", DirtyPointConvertToString(points));
  p.Add("play_data", playData);
  ServerHTTP<DoResultMatchTimeScoreOutput>(url_ResultMatchTimeScore, std::move(p), std::move(h));
}

void APIServer::DoResultMatchExam(bool isClear, bool isAbort, std::uint32_t examStage, std::int32_t remainLimit,
                                  Points points, std::int32_t retryNum, const std::string& playData,
                                  ReplyHandler<DoResultMatchExamOutput> h) {
  RequestParams p = Keyed();
  p.Add("is_clear", Flag(isClear));
  p.Add("is_abort", Flag(isAbort));
  // Sent for a lost exam as well, whereas the regular result leaves its stage out.
  p.Add("id_lut_exam_stage", examStage);
  p.Add("remain_limit", remainLimit);
  // The points stand after remain_limit here but before it in the regular result; keep each
  // builder's own order when copying lines between them.
  p.Add("sb_point", DirtyPointConvertToString(points));
  p.Add("retry_num", retryNum);
  p.Add("play_data", playData);
  ServerHTTP<DoResultMatchExamOutput>(url_ResultMatchExam, std::move(p), std::move(h));
}

void APIServer::DoGetMatchList(std::int32_t page, ReplyHandler<DoGetMatchListOutput> h) {
  RequestParams p = Keyed();
  // The page number is not checked, so zero or a negative value reaches the request as it is.
  p.Add("page", page);
  ServerHTTP<DoGetMatchListOutput>(url_GetMatchList, std::move(p), std::move(h));
}

// Carries neither a retry count nor points, which sets it apart from DoRetryMatchRegular.
void APIServer::DoRetryMatchRegularAD(ReplyHandler<DoRetryMatchRegularADOutput> h) {
  ServerHTTP<DoRetryMatchRegularADOutput>(url_RetryMatchRegularAD, Keyed(), std::move(h));
}

void APIServer::DoStartMatchWeeklyChallenge(const std::string& pay, Boosters useBoosters,
                                            ReplyHandler<DoStartMatchOutput> h) {
  RequestParams p = Keyed();
  // The payment choice is free text from the caller and is not compared with a list of known
  // values. The reply type is the one DoStartMatchRegular uses, so one handler can serve both
  // starts.
  p.Add("pay", pay);
  p.Add("use_boosters", BoostersToString(useBoosters));
  ServerHTTP<DoStartMatchOutput>(url_StartMatchWeekChallenge, std::move(p), std::move(h));
}

void APIServer::DoResultMatchWeeklyChallenge(std::int32_t idWeek, std::int32_t totalScore, Ints scores,
                                             ReplyHandler<DoWeeklyChallengeResult> h) {
  RequestParams p = Keyed();
  p.Add("id_week", idWeek);
  p.Add("total_score", totalScore);
  // The scores are handed over as a list, not joined into a string as the pass rewards are. The
  // total is not compared with them: 60 beside the scores 10, 20 and 30 is the caller's own sum.
  p.Add("scores", scores);
  ServerHTTP<DoWeeklyChallengeResult>(url_ResultMatchWeekChallenge, std::move(p), std::move(h));
}

// ---- SHOP -----------------------------------------------------------------

void APIServer::DoPurchaseHeartFull(ReplyHandler<DoPurchaseHeartFulloutput> h) {
  ServerHTTP<DoPurchaseHeartFulloutput>(url_PurchaseHeartFull, Keyed(), std::move(h));
}

void APIServer::DoPurchaseShop(std::uint32_t shopPack, const std::optional<ServerPurchasableReceipt>& receipt, Points points,
                               ReplyHandler<DoPurchaseShopOutput> h) {
  RequestParams p = Keyed();
  p.Add("id_lut_shop_pack", shopPack);
  // Without a receipt the four receipt keys are left out altogether rather than sent empty. The
  // request then holds only the pack and the points besides what Keyed() adds.
  if (receipt) AddReceipt(p, *receipt);
  p.Add("sb_point", DirtyPointConvertToString(points));
  ServerHTTP<DoPurchaseShopOutput>(url_PurchaseShop, std::move(p), std::move(h));
}

// The receipt is a plain reference here, so a pass cannot be requested without one, and no point
// string is sent.
void APIServer::DoPurchaseSeasonPass(std::uint32_t shopPack, const ServerPurchasableReceipt& receipt,
                                     ReplyHandler<DoPurchaseSeasonPassOutput> h) {
  RequestParams p = Keyed();
  p.Add("id_lut_shop_pack", shopPack);
  AddReceipt(p, receipt);
  ServerHTTP<DoPurchaseSeasonPassOutput>(url_PurchaseSeasonPass, std::move(p), std::move(h));
}

// Builds the same body as the season pass; only the endpoint and the reply type tell the two
// purchases apart.
void APIServer::DoPurchaseClothesPass(std::uint32_t shopPack, const ServerPurchasableReceipt& receipt,
                                      ReplyHandler<DoPurchaseClothesPassOutput> h) {
  RequestParams p = Keyed();
  p.Add("id_lut_shop_pack", shopPack);
  AddReceipt(p, receipt);
  ServerHTTP<DoPurchaseClothesPassOutput>(url_PurchaseClothesPass, std::move(p), std::move(h));
}

void APIServer::DoPurchaseAssistSkin(std::uint32_t shopPack, std::int32_t isPayRuby,
                                     ReplyHandler<DoPurchaseAssistSkinOutput> h) {
  RequestParams p = Keyed();
  p.Add("id_lut_shop_pack", shopPack);
  // Already a number in the signature, so it bypasses Flag(): a value other than 0 or 1 would be
  // sent unchanged.
  p.Add("is_pay_ruby", isPayRuby);
  ServerHTTP<DoPurchaseAssistSkinOutput>(url_PurchaseAssistSkin, std::move(p), std::move(h));
}

void APIServer::DoSyncShopLimit(ReplyHandler<DoSyncShopLimitOutput> h) {
  ServerHTTP<DoSyncShopLimitOutput>(url_SyncShopLimit, Keyed(), std::move(h));
}

// ---- CHAPTER, ITEM, EXAM --------------------------------------------------

void APIServer::DoClearChapter(ReplyHandler<DoClearChapterOutput> h) {
  ServerHTTP<DoClearChapterOutput>(url_ClearChapter, Keyed(), std::move(h));
}

void APIServer::DoEquipItem(Uids itemUids, ReplyHandler<DoEquipItemOutput> h) {
  RequestParams p = Keyed();
  // The ids are joined into one string, while DoTakeMailRwd hands its ids over as a list. The
  // "str_" and "arr_" at the front of the keys follow that difference.
  p.Add("str_id_lut_items", packed::JoinU32(itemUids));
  ServerHTTP<DoEquipItemOutput>(url_EquipItem, std::move(p), std::move(h));
}

void APIServer::DoEquipPlayerItem(std::span<const CChangedPlayerItemInfo> items, ReplyHandler<DoEquipPlayerItemOutput> h) {
  RequestParams p = Keyed();
  // Each entry pairs a position with an item, so the order of the list does not decide which slot
  // an item goes to.
  p.Add("str_player_items", PlayerSlots(items));
  ServerHTTP<DoEquipPlayerItemOutput>(url_EquipPlayerItem, std::move(p), std::move(h));
}

void APIServer::DoGetExamData(ReplyHandler<DoGetExamDataOutput> h) {
  ServerHTTP<DoGetExamDataOutput>(url_GetExamData, Keyed(), std::move(h));
}

void APIServer::DoGetExamTime(ReplyHandler<DoGetExamTimeOutput> h) {
  ServerHTTP<DoGetExamTimeOutput>(url_GetExamTime, Keyed(), std::move(h));
}

void APIServer::DoRefreshExamShop(ReplyHandler<DoRefreshExamShopOutput> h) {
  ServerHTTP<DoRefreshExamShopOutput>(url_RefreshExamShop, Keyed(), std::move(h));
}

// ---- CLUB -----------------------------------------------------------------

void APIServer::DoCreateClub(std::uint32_t clubIcon, const std::string& clubName, const std::string& clubDesc,
                             ReplyHandler<DoCreateClubOutput> h) {
  // Nothing is carried over from an earlier DoCheckClubName: the name is simply sent again, and
  // only the reply to this call tells whether the club was created.
  RequestParams p = Keyed();
  p.Add("club_icon", clubIcon);
  p.Add("club_name", clubName);
  p.Add("club_desc", clubDesc);
  ServerHTTP<DoCreateClubOutput>(url_CreateClub, std::move(p), std::move(h));
}

// Sends the same key as DoFindClub but to another endpoint with another reply type.
void APIServer::DoCheckClubName(const std::string& clubName, ReplyHandler<DoCheckClubNameOutput> h) {
  RequestParams p = Keyed();
  p.Add("club_name", clubName);
  ServerHTTP<DoCheckClubNameOutput>(url_CheckClubName, std::move(p), std::move(h));
}

void APIServer::DoEditClub(std::uint32_t clubIcon, const std::string& clubDesc, ReplyHandler<BaseOutput> h) {
  // The name is not part of an edit. Icon and description are both sent each time, so a caller who
  // changes one still has to supply the other.
  RequestParams p = Keyed();
  p.Add("club_icon", clubIcon);
  p.Add("club_desc", clubDesc);
  ServerHTTP<BaseOutput>(url_EditClub, std::move(p), std::move(h));
}

void APIServer::DoFindClub(const std::string& clubName, ReplyHandler<DoFindClubOutput> h) {
  RequestParams p = Keyed();
  p.Add("club_name", clubName);
  ServerHTTP<DoFindClubOutput>(url_FindClub, std::move(p), std::move(h));
}

void APIServer::DoClubRankList(ReplyHandler<DoClubRankListOutput> h) {
  ServerHTTP<DoClubRankListOutput>(url_ClubRankList, Keyed(), std::move(h));
}

// Names the club by its number; DoFindClub is the call that starts from a name.
void APIServer::DoClubDetail(std::uint32_t idClub, ReplyHandler<DoClubDetailOutput> h) {
  RequestParams p = Keyed();
  p.Add("id_club", idClub);
  ServerHTTP<DoClubDetailOutput>(url_ClubDetail, std::move(p), std::move(h));
}

void APIServer::DoRecommendClubList(ReplyHandler<DoRecommendClubListOutput> h) {
  ServerHTTP<DoRecommendClubListOutput>(url_RecommendClubList, Keyed(), std::move(h));
}

// The body equals that of DoClubDetail, so the endpoint alone separates looking at a club from
// joining it.
void APIServer::DoJoinClub(std::uint32_t idClub, ReplyHandler<DoJoinClubOutput> h) {
  RequestParams p = Keyed();
  p.Add("id_club", idClub);
  ServerHTTP<DoJoinClubOutput>(url_JoinClub, std::move(p), std::move(h));
}

void APIServer::DoKickClubUser(const std::string& idUserKick, ReplyHandler<DoKickClubUserOutput> h) {
  // The member is given as text here, unlike the numeric user ids of the friend calls. No club id
  // goes along.
  RequestParams p = Keyed();
  p.Add("id_user_kick", idUserKick);
  ServerHTTP<DoKickClubUserOutput>(url_KickClubUser, std::move(p), std::move(h));
}

void APIServer::DoShowClubHeartList(ReplyHandler<DoShowClubHeartListOutput> h) {
  ServerHTTP<DoShowClubHeartListOutput>(url_ShowClubHeartList, Keyed(), std::move(h));
}

void APIServer::DoRequestClubHeart(ReplyHandler<DoRequestClubHeartOutput> h) {
  ServerHTTP<DoRequestClubHeartOutput>(url_RequestClubHeart, Keyed(), std::move(h));
}

void APIServer::DoSendClubHeart(const std::string& idUserReq, ReplyHandler<DoSendClubHeartOutput> h) {
  // The id is text as in DoKickClubUser, under a key of its own.
  RequestParams p = Keyed();
  p.Add("id_user_req", idUserReq);
  ServerHTTP<DoSendClubHeartOutput>(url_SendClubHeart, std::move(p), std::move(h));
}

// Names no sender, whereas DoTakeFriendHeart must say whose heart is taken.
void APIServer::DoTakeClubHeart(ReplyHandler<DoTakeClubHeartOutput> h) {
  ServerHTTP<DoTakeClubHeartOutput>(url_TakeClubHeart, Keyed(), std::move(h));
}

void APIServer::DoWithdrawClub(ReplyHandler<DoWithdrawClubOutput> h) {
  ServerHTTP<DoWithdrawClubOutput>(url_WithdrawClub, Keyed(), std::move(h));
}

void APIServer::DoGetMyClubId(ReplyHandler<DoGetMyClubIdOutput> h) {
  ServerHTTP<DoGetMyClubIdOutput>(url_GetMyClubId, Keyed(), std::move(h));
}

// Takes a numeric id, while the calls that kick a member or send a heart take a text one; the two
// kinds cannot be swapped.
void APIServer::DoClubUserDetail(std::uint32_t idClubUser, ReplyHandler<DoClubUserDetailOutput> h) {
  RequestParams p = Keyed();
  p.Add("id_club_uesr", idClubUser);
  ServerHTTP<DoClubUserDetailOutput>(url_ClubUserDetail, std::move(p), std::move(h));
}

void APIServer::DoAddChatMsg(std::int32_t idLastChat, std::int32_t chatType, const std::string& chatMsg,
                             ReplyHandler<DoAddChatMsgOutput> h) {
  RequestParams p = Keyed();
  // The id of the last chat goes along with the new message, so the caller has to keep it up to
  // date between calls, as it does for DoGetChatMsg.
  p.Add("id_last_chat", idLastChat);
  p.Add("chat_type", chatType);
  // The message is added as typed, with no trimming and no test for an empty text or its length.
  p.Add("chat_msg", chatMsg);
  ServerHTTP<DoAddChatMsgOutput>(url_AddChatMsg, std::move(p), std::move(h));
}

// Shares its reply type with DoGetHistoryChatMsg, so one handler can read both replies. The key
// says which id is meant: id_last_chat here, id_history_chat there.
void APIServer::DoGetChatMsg(std::int32_t idLastChat, ReplyHandler<DoGetChatMsgOutput> h) {
  RequestParams p = Keyed();
  p.Add("id_last_chat", idLastChat);
  ServerHTTP<DoGetChatMsgOutput>(url_GetChatMsg, std::move(p), std::move(h));
}

void APIServer::DoGetHistoryChatMsg(std::int32_t idHistoryChat, ReplyHandler<DoGetChatMsgOutput> h) {
  RequestParams p = Keyed();
  p.Add("id_history_chat", idHistoryChat);
  ServerHTTP<DoGetChatMsgOutput>(url_GetHistoryChatMsg, std::move(p), std::move(h));
}

// ---- ATTENDANCE, DATE, TOWN_MINI_GAME, MAIL, CRAFT, FAVOR -----------------

void APIServer::DoCheckAttendance(ReplyHandler<DoCheckAttendanceOutput> h) {
  ServerHTTP<DoCheckAttendanceOutput>(url_CheckAttendance, Keyed(), std::move(h));
}

void APIServer::DoCheckEvtAttendance(ReplyHandler<DoCheckEvtAttendanceOutput> h) {
  ServerHTTP<DoCheckEvtAttendanceOutput>(url_CheckEvtAttendance, Keyed(), std::move(h));
}

void APIServer::DoCheckMidnight(ReplyHandler<DoCheckMidnightOutput> h) {
  ServerHTTP<DoCheckMidnightOutput>(url_CheckMidnight, Keyed(), std::move(h));
}

void APIServer::DoTakeCatchWitchRwd(std::int32_t idLutCatchWitchRwd, ReplyHandler<DoTakeCatchWitchRwdOutput> h) {
  RequestParams p = Keyed();
  // The reward id is signed here, while most other table ids in these builders are unsigned; it is
  // passed on without conversion.
  p.Add("id_lut_catch_witch_rwd", idLutCatchWitchRwd);
  ServerHTTP<DoTakeCatchWitchRwdOutput>(url_TakeCatchWitchRwd, std::move(p), std::move(h));
}

void APIServer::DoTakeTownADView(ReplyHandler<DoTakeTownADViewOutput> h) {
  ServerHTTP<DoTakeTownADViewOutput>(url_TakeTownADView, Keyed(), std::move(h));
}

void APIServer::DoGetMailList(ReplyHandler<DoGetMailListOutput> h) {
  ServerHTTP<DoGetMailListOutput>(url_GetMailList, Keyed(), std::move(h));
}

void APIServer::DoTakeMailRwd(Uids mailIds, ReplyHandler<DoTakeMailRwdOutput> h) {
  RequestParams p = Keyed();
  // The ids go in as a list rather than a joined string, so several mails can be taken with one
  // request. An empty list is not filtered out.
  p.Add("arr_id_mail", mailIds);
  ServerHTTP<DoTakeMailRwdOutput>(url_TakeMailRwd, std::move(p), std::move(h));
}

// Start and completion carry the same craft id, so the caller has to remember it until
// DoCompleteCraft.
void APIServer::DoStartCraft(std::uint32_t idLutCraft, ReplyHandler<DoStartCraftOutput> h) {
  RequestParams p = Keyed();
  p.Add("id_lut_craft", idLutCraft);
  ServerHTTP<DoStartCraftOutput>(url_StartCraft, std::move(p), std::move(h));
}

void APIServer::DoCompleteCraft(std::uint32_t idLutCraft, ReplyHandler<DoCompleteCraftOutput> h) {
  RequestParams p = Keyed();
  p.Add("id_lut_craft", idLutCraft);
  ServerHTTP<DoCompleteCraftOutput>(url_CompleteCraft, std::move(p), std::move(h));
}

// Sends no craft id, unlike the start and the completion, so the caller cannot choose a craft
// through this call.
void APIServer::DoImmeCraft(ReplyHandler<DoImmeCraftOutput> h) {
  ServerHTTP<DoImmeCraftOutput>(url_ImmeCraft, Keyed(), std::move(h));
}

void APIServer::DoCheckFMRaceRwd(ReplyHandler<DoCheckFMRaceRwdOutput> h) {
  ServerHTTP<DoCheckFMRaceRwdOutput>(url_CheckFMRaceRwd, Keyed(), std::move(h));
}

void APIServer::DoGetFMRaceRank(ReplyHandler<DoGetFMRaceRankOutput> h) {
  ServerHTTP<DoGetFMRaceRankOutput>(url_GetFMRaceRank, Keyed(), std::move(h));
}

// ---- MISSION, PASS, CLUBEVT -----------------------------------------------

void APIServer::DoTakeAcvRwd(Uids uids, ReplyHandler<DoTakeAcvRwdOutput> h) {
  RequestParams p = Keyed();
  // Several rewards travel in one request as a single joined string; an empty list still sends the
  // key.
  p.Add("str_acv_data", packed::JoinU32(uids));
  ServerHTTP<DoTakeAcvRwdOutput>(url_TakeAcvRwd, std::move(p), std::move(h));
}

void APIServer::DoTakeMsnDayRwd(Uids uids, ReplyHandler<DoTakeMsnRwdOutput> h) {
  RequestParams p = Keyed();
  // The day, week and event missions share one reply type but not the endpoint or the key. Copying
  // one of the three means changing both, as the compiler would not notice a mix-up.
  p.Add("str_msn_day_data", packed::JoinU32(uids));
  ServerHTTP<DoTakeMsnRwdOutput>(url_TakeMsnDayRwd, std::move(p), std::move(h));
}

void APIServer::DoTakeMsnWeekRwd(Uids uids, ReplyHandler<DoTakeMsnRwdOutput> h) {
  RequestParams p = Keyed();
  p.Add("str_msn_week_data", packed::JoinU32(uids));
  ServerHTTP<DoTakeMsnRwdOutput>(url_TakeMsnWeekRwd, std::move(p), std::move(h));
}

void APIServer::DoTakeMsnEvtRwd(Uids uids, ReplyHandler<DoTakeMsnRwdOutput> h) {
  RequestParams p = Keyed();
  p.Add("str_msn_evt_data", packed::JoinU32(uids));
  ServerHTTP<DoTakeMsnRwdOutput>(url_TakeMsnEvtRwd, std::move(p), std::move(h));
}

void APIServer::DoCheckClothesPass(ReplyHandler<DoCheckClothesPassOutput> h) {
  ServerHTTP<DoCheckClothesPassOutput>(url_CheckClothesPass, Keyed(), std::move(h));
}

void APIServer::DoCheckSeasonPass(ReplyHandler<DoCheckSeasonPassOutput> h) {
  ServerHTTP<DoCheckSeasonPassOutput>(url_CheckSeasonPass, Keyed(), std::move(h));
}

void APIServer::DoTakeClothesPassRwd(Ints scores, ReplyHandler<DoTakeClothesPassRwdOutput> h) {
  RequestParams p = Keyed();
  // The scores are signed, hence JoinI32 where the id lists use JoinU32.
  p.Add("str_score", packed::JoinI32(scores));
  ServerHTTP<DoTakeClothesPassRwdOutput>(url_TakeClothesPassRwd, std::move(p), std::move(h));
}

void APIServer::DoTakeSeasonPassRwd(Ints basicScores, Ints paidScores, ReplyHandler<DoTakeSeasonPassRwdOutput> h) {
  // Basic and paid scores stay in separate strings, so the same score can appear in both. Both
  // keys are sent even if only one track has something to take.
  RequestParams p = Keyed();
  p.Add("str_basic_score", packed::JoinI32(basicScores));
  p.Add("str_paid_score", packed::JoinI32(paidScores));
  ServerHTTP<DoTakeSeasonPassRwdOutput>(url_TakeSeasonPassRwd, std::move(p), std::move(h));
}

// Unlike the purchase of the pass itself, a step needs neither a receipt nor a shop pack.
void APIServer::DoPurchaseClothesPassStep(ReplyHandler<DoPurchaseClothesPassStepOutput> h) {
  ServerHTTP<DoPurchaseClothesPassStepOutput>(url_PurchaseClothesPassStep, Keyed(), std::move(h));
}

void APIServer::DoPurchaseSeasonPassStep(ReplyHandler<DoPurchaseSeasonPassStepOutput> h) {
  ServerHTTP<DoPurchaseSeasonPassStepOutput>(url_PurchaseSeasonPassStep, Keyed(), std::move(h));
}

void APIServer::DoCheckClubEvtRwd(ReplyHandler<DoCheckClubEvtRwdOutput> h) {
  ServerHTTP<DoCheckClubEvtRwdOutput>(url_CheckClubEvtRwd, Keyed(), std::move(h));
}

void APIServer::DoGetClubEvtRankList(ReplyHandler<DoGetClubEvtRankListOutput> h) {
  ServerHTTP<DoGetClubEvtRankListOutput>(url_GetClubEvtRankList, Keyed(), std::move(h));
}

// ---- COUPON, MAGICSPHERE, CASHEVT, EXCHANGE, EVERYEVT, ROULETTE -----------

void APIServer::DoUseCoupon(const std::string& couponCode, ReplyHandler<DoUseCouponOutput> h) {
  RequestParams p = Keyed();
  // The code is sent exactly as entered: spaces and letter case are the caller's business.
  p.Add("coupon_code", couponCode);
  ServerHTTP<DoUseCouponOutput>(url_UseCoupon, std::move(p), std::move(h));
}

void APIServer::DoSyncMagicSpheres(const std::string& dtMsFull, std::uint32_t remainNum, std::uint32_t useNum,
                                   ReplyHandler<DoSyncMagicSpheresOutput> h) {
  RequestParams p = Keyed();
  // This value arrives as finished text, so the caller is responsible for its format. The two
  // counts after it are unsigned; a subtraction that falls below zero before the call would arrive
  // as a huge number.
  p.Add("dt_ms_full", dtMsFull);
  p.Add("remain_num", remainNum);
  p.Add("use_num", useNum);
  ServerHTTP<DoSyncMagicSpheresOutput>(url_SyncMagicSpheres, std::move(p), std::move(h));
}

void APIServer::DoTakeCashEvtRwd(std::int32_t rwdIdx, ReplyHandler<DoTakeCashEvtRwdOutput> h) {
  RequestParams p = Keyed();
  // The reward is chosen by a signed index that is not checked for a range, so a negative one
  // would be sent too.
  p.Add("rwd_idx", rwdIdx);
  ServerHTTP<DoTakeCashEvtRwdOutput>(url_TakeCashEvtRwd, std::move(p), std::move(h));
}

void APIServer::DoTakeExchangeRwd(std::uint32_t idLutEvtExchangeRwd, ReplyHandler<DoTakeExchangeRwdOutput> h) {
  RequestParams p = Keyed();
  p.Add("id_lut_evt_exchange_rwd", idLutEvtExchangeRwd);
  ServerHTTP<DoTakeExchangeRwdOutput>(url_TakeExchangeRwd, std::move(p), std::move(h));
}

void APIServer::DoTakeEveryEvtRwd(std::uint32_t idLutEvtEveryRwd, std::int32_t isPurchase,
                                  ReplyHandler<DoTakeEveryEvtRwdOutput> h) {
  RequestParams p = Keyed();
  p.Add("id_lut_evt_every_rwd", idLutEvtEveryRwd);
  // Like is_pay_ruby, this arrives as a number and does not go through Flag(), so the caller has
  // to map its own boolean.
  p.Add("is_purchase", isPurchase);
  ServerHTTP<DoTakeEveryEvtRwdOutput>(url_TakeEveryEvtRwd, std::move(p), std::move(h));
}

void APIServer::DoTakeRouletteRwd(ReplyHandler<DoTakeRouletteRwdOutput> h) {
  ServerHTTP<DoTakeRouletteRwdOutput>(url_TakeRouletteRwd, Keyed(), std::move(h));
}

// A separate claim from DoTakeRouletteRwd, with its own endpoint and reply type; neither sends a
// value of its own, so they cannot be told apart by their parameters.
void APIServer::DoTakeRouletteAcc(ReplyHandler<DoTakeRouletteAccOutput> h) {
  ServerHTTP<DoTakeRouletteAccOutput>(url_TakeRouletteAcc, Keyed(), std::move(h));
}

// ---- FRIEND, WEEK_CHALLENGE -----------------------------------------------

void APIServer::DoGetMainFriendsList(ReplyHandler<DoFriendsList> h) {
  ServerHTTP<DoFriendsList>(url_GetFriends, Keyed(), std::move(h));
}

void APIServer::DoGetFriendDetailInfo(std::int32_t idTargetUser, ReplyHandler<DoFriendDetailInfo> h) {
  RequestParams p = Keyed();
  // Five friend calls name the other player with this key: this one, sending and taking a heart,
  // deleting, and creating a request. Their bodies are identical, so the endpoint alone decides
  // what happens to that player.
  p.Add("id_target_user", idTargetUser);
  ServerHTTP<DoFriendDetailInfo>(url_GetFriendInfo, std::move(p), std::move(h));
}

void APIServer::DoSendFriendHeart(std::int32_t idTargetUser, ReplyHandler<BaseOutput> h) {
  RequestParams p = Keyed();
  p.Add("id_target_user", idTargetUser);
  // Answers with the plain base reply, so the handler gets no data of this endpoint's own.
  // DoTakeFriendHeart has a reply type of its own.
  ServerHTTP<BaseOutput>(url_SendFriendHeart, std::move(p), std::move(h));
}

void APIServer::DoTakeFriendHeart(std::int32_t idTargetUser, ReplyHandler<TakeFriendHeart> h) {
  RequestParams p = Keyed();
  p.Add("id_target_user", idTargetUser);
  ServerHTTP<TakeFriendHeart>(url_TakeFriendHeart, std::move(p), std::move(h));
}

// Takes the user's id, not the id of a friend request; both are plain 32-bit integers, so the
// compiler cannot catch a swap.
void APIServer::DoDeleteFriend(std::int32_t idTargetUser, ReplyHandler<BaseOutput> h) {
  RequestParams p = Keyed();
  p.Add("id_target_user", idTargetUser);
  ServerHTTP<BaseOutput>(url_DeleteFriend, std::move(p), std::move(h));
}

void APIServer::DoGetFriendsRequestList(ReplyHandler<DoFriendRequestListData> h) {
  ServerHTTP<DoFriendRequestListData>(url_GetFriendRequests, Keyed(), std::move(h));
}

void APIServer::DoReplyFriendsRequest(std::int32_t idFriendRequest, std::int32_t status,
                                      ReplyHandler<ReplyFriendRequestData> h) {
  RequestParams p = Keyed();
  // A reply refers to the request, not to the player who made it; the id has to be that of the
  // request.
  p.Add("id_friend_request", idFriendRequest);
  // The answer is a bare number passed on unchecked, so its meaning has to be agreed between the
  // caller and the server.
  p.Add("status", status);
  ServerHTTP<ReplyFriendRequestData>(url_ReplyFriendRequests, std::move(p), std::move(h));
}

void APIServer::DoGetRecommendFriendsList(ReplyHandler<DoFriendRecommendListData> h) {
  ServerHTTP<DoFriendRecommendListData>(url_GetRecommendFriends, Keyed(), std::move(h));
}

void APIServer::DoSearchFriend(const std::string& nickname, ReplyHandler<DoSearchFriendData> h) {
  RequestParams p = Keyed();
  // The nickname is sent as typed; whether it must match in full is not decided here.
  p.Add("nickname", nickname);
  ServerHTTP<DoSearchFriendData>(url_SearchFriend, std::move(p), std::move(h));
}

void APIServer::DoCreateFriendRequest(std::int32_t idTargetUser, ReplyHandler<DoCreateFriendRequestData> h) {
  RequestParams p = Keyed();
  // A request is created with the user's id, but DoCancelFriendRequest needs the request's own id,
  // so the target id cannot be reused to take it back.
  p.Add("id_target_user", idTargetUser);
  ServerHTTP<DoCreateFriendRequestData>(url_CreateFriendRequest, std::move(p), std::move(h));
}

void APIServer::DoCancelFriendRequest(std::int32_t idFriendRequest, ReplyHandler<BaseOutput> h) {
  RequestParams p = Keyed();
  p.Add("id_friend_request", idFriendRequest);
  ServerHTTP<BaseOutput>(url_CancelFriendRequests, std::move(p), std::move(h));
}

void APIServer::DoGetWeeklyChallengeInfo(ReplyHandler<CMyWeeklyChallengeInfoReply> h) {
  ServerHTTP<CMyWeeklyChallengeInfoReply>(url_GetUserWeekChallenge, Keyed(), std::move(h));
}

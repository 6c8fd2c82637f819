/*
 * Declares the typed side of the transport and holds its templates. A builder fills a
 * RequestParams and passes it with a handler to ServerHTTP, which hides the reply type behind an
 * untyped Delivery callback; Deliver restores the type by parsing the body into T before the
 * handler runs. The session key is static, while the client, retry state and developer settings
 * belong to the instance. currentRequest and isRetryFirstTime describe the latest Send, not a
 * particular request, so whatever must stay with one request belongs in its HttpRequestOptions.
 */
#pragma once
// The transport to the game server: one persistent object ("APIServer")
// that keeps the session key, builds each request's parameters (one
// builder per endpoint), wraps them in the common envelope, posts them
// with time-outs and retries, and hands the reply record to the
// operation's handler. Failures that cannot be retried are logged to the
// error-log endpoint (redacted, capped) and end in the fatal system box.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/shell/reward_records.h"
#include "game/shell/user_info.h"
#include "game/shell/user_state_records.h"
#include "net/protocol/packed_text.h"
#include "net/protocol/reply_reader.h"
#include "net/protocol/reply_records.h"
#include "net/protocol/request_params.h"
#include "platform/net/http_client.h"
#include "platform/object/object.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"

// What one failed attempt or delivery reports.
struct RequestFailure {
  // Always goes to the local log; it goes to the error-log record only when fromHttpClient is
  // false.
  std::string message;
  // Selects the text of the error-log record in CatchPostError: true takes body, false takes
  // message. AttemptLoop sets it back to false where the body would explain nothing, as with a
  // redirect.
  bool fromHttpClient = false;  // an attempt that completed badly, not a reader's or handler's error
  bool isHttpError = false;
  // RetryPost tests this before the status, so a transfer that broke off after a 200 head still
  // counts as a network failure.
  bool isNetworkError = false;
  // Stays 0 for failures raised after delivery, such as an unreadable reply, since those are built
  // from a message alone.
  long status = 0;
  // The reply text of a failed attempt, uncut and unredacted; ErrorLog does both before the text
  // leaves the program.
  std::string body;
};

// The options of one request, kept while it runs.
struct HttpRequestOptions {
  // The full address: server, kPathPrefix and the endpoint's relative path.
  std::string address;
  std::string method = "POST";
  // The encoded parameters with the common keys already in them, reused unchanged by each attempt.
  std::string form;
  // Seconds allowed for one attempt, not for the request with all its retries.
  double timeout = 10.0;
  // Retries after the first attempt, so a value of 100 allows 101 posts.
  int retries = 100;
  // Seconds of real time between the decision to retry and the next post.
  double retryDelay = 2.0;
  // An absolute time, not a duration. Send must set it: left at 0.0, the first retry would find
  // the deadline already passed on a running clock.
  double retryDeadline = 0.0;  // on the unscaled clock
  // The signal between RetryPost and AttemptLoop. The loop lowers it before asking and sleeps
  // until RetryPost or the dialog's callback raises it.
  bool continueFlag = false;
  // Taken from the realtime-since-startup clock, so it must not be compared with retryDeadline.
  double requestTime = 0.0;
  bool debugLog = false;
  bool parseBody = true;
  // Copied from the server object by Send, so a later SetCaFile does not alter a request already
  // under way.
  std::string caFile;  // extra trust anchors for the server's certificate (settings, tests)
};
using HttpRequestOptionsPtr = std::shared_ptr<HttpRequestOptions>;

// The error-log record; a request, not a reply.
struct ErrorLogObject {
  // Names the step that failed, for example "CatchPostError".
  std::string eKey;
  // Filled by ErrorLog with text already redacted and cut to kErrorLogMaxBytes; any new code that
  // fills it has to keep that order.
  std::string eLog;
  std::string dt;
};

// Receives the parsed reply by mutable reference, so a handler may move large members out of it.
// The record lives only for the duration of the call; keep a copy or a moved value, not a pointer.
template <class T>
using ReplyHandler = std::function<void(T&)>;

// A component because its requests run as routines started on it and its client is polled from the
// runtime's input event. One instance is registered at a time; callers reach it through DInst and
// must allow for null.
class APIServer final : public platform::Component {
 public:
  // Static, so it does not go with the instance; __Reset clears it. It is read twice for a keyed
  // request: as s_key when the parameters are started, and again in Send for r_key and answer. It
  // should not change between the two.
  static inline std::string S_KEY;
  // Goes between the configured server address and a url_ path, so it has to start and end with a
  // slash.
  static constexpr const char* kPathPrefix = "/POMELO_PHP/SVN/Controller/";
  // Seconds per attempt when a caller of ServerHTTP names no other limit.
  static constexpr double kTimeOut = 10.0;
  // A longer limit than kTimeOut, 60 seconds against 10; it is passed as the timeOut argument of
  // ServerHTTP where wanted.
  static constexpr double kCreateUserTimeOut = 60.0;
  // With kRetryDelay this sets a lower bound on giving up: 100 retries with 2 seconds before each
  // make at least 200 seconds, not counting the transfers and the time a dialog stays open.
  static constexpr int kRetries = 100;
  static constexpr double kRetryDelay = 2.0;
  // A duration in seconds, 24 * 3600 = 86400 or one day, which Send adds to the current unscaled
  // time. It mainly ends requests whose retry dialog was left open for very long.
  static constexpr double kRetryDeadline = 86400.0;
  // Limits both the local log lines and the posted record, so a large error page from the server
  // cannot flood either.
  static constexpr std::size_t kErrorLogMaxBytes = 4096;
  // Separate from kTimeOut so that the log post can be tuned without touching game requests.
  static constexpr double kErrorLogTimeOut = 10.0;

  // Paths are relative and carry no leading slash, because kPathPrefix already ends in one.
  static constexpr const char* url_GetPatchVersion = "ACCOUNT/C_GetPatchVersion.php";
  static constexpr const char* url_HasAccount = "ACCOUNT/C_HasAccount.php";
  static constexpr const char* url_CreateUser = "ACCOUNT/C_CreateUser.php";
  static constexpr const char* url_Login = "ACCOUNT/C_Login.php";
  static constexpr const char* url_Withdraw = "ACCOUNT/C_Withdraw.php";
  static constexpr const char* url_StartMatchRegular = "MATCH/C_StartMatchRegular.php";
  static constexpr const char* url_StartMatchTimeScore = "MATCH/C_StartMatchTimeScore.php";
  static constexpr const char* url_StartMatchExam = "MATCH/C_StartMatchExam.php";
  static constexpr const char* url_RetryMatchRegular = "MATCH/C_RetryMatchRegular.php";
  static constexpr const char* url_RetryMatchExam = "MATCH/C_RetryMatchExam.php";
  static constexpr const char* url_RetryMatchTimeScore = "MATCH/C_RetryMatchTimeScore.php";
  static constexpr const char* url_ResultMatchRegular = "MATCH/C_ResultMatchRegular.php";
  static constexpr const char* url_ResultMatchTimeScore = "MATCH/C_ResultMatchTimeScore.php";
  static constexpr const char* url_ResultMatchExam = "MATCH/C_ResultMatchExam.php";
  static constexpr const char* url_GetMatchList = "MATCH/C_GetMatchList.php";
  static constexpr const char* url_RetryMatchRegularAD = "MATCH/C_RetryMatchRegularAD.php";
  static constexpr const char* url_ResultMatchAdBonus = "MATCH/C_ResultMatchAdBonus.php";
  static constexpr const char* url_StartMatchWeekChallenge = "MATCH/C_StartMatchWeekChallenge.php";
  static constexpr const char* url_ResultMatchWeekChallenge = "MATCH/C_ResultMatchWeekChallenge.php";
  static constexpr const char* url_PurchaseHeartFull = "SHOP/C_PurchaseHeartFull.php";
  static constexpr const char* url_PurchaseShop = "SHOP/C_PurchaseShop.php";
  static constexpr const char* url_PurchaseSeasonPass = "SHOP/C_PurchaseSeasonPass.php";
  static constexpr const char* url_PurchaseClothesPass = "SHOP/C_PurchaseClothesPass.php";
  static constexpr const char* url_PurchaseAssistSkin = "SHOP/C_PurchaseAssistSkin.php";
  static constexpr const char* url_SyncShopLimit = "SHOP/C_SyncShopLimit.php";
  static constexpr const char* url_ClearChapter = "CHAPTER/C_ClearChapter.php";
  static constexpr const char* url_EquipItem = "ITEM/C_EquipItem.php";
  static constexpr const char* url_EquipPlayerItem = "ITEM/C_EquipPlayerItem.php";
  static constexpr const char* url_GetExamData = "EXAM/C_GetExamData.php";
  static constexpr const char* url_GetExamTime = "EXAM/C_GetExamTime.php";
  static constexpr const char* url_RefreshExamShop = "EXAM/C_RefreshExamShop.php";
  static constexpr const char* url_CreateClub = "CLUB/C_CreateClub.php";
  static constexpr const char* url_CheckClubName = "CLUB/C_CheckClubName.php";
  static constexpr const char* url_EditClub = "CLUB/C_EditClub.php";
  static constexpr const char* url_FindClub = "CLUB/C_FindClub.php";
  static constexpr const char* url_ClubRankList = "CLUB/C_ClubRankList.php";
  static constexpr const char* url_ClubDetail = "CLUB/C_ClubDetail.php";
  static constexpr const char* url_RecommendClubList = "CLUB/C_RecommendClubList.php";
  static constexpr const char* url_JoinClub = "CLUB/C_JoinClub.php";
  static constexpr const char* url_KickClubUser = "CLUB/C_KickClubUser.php";
  static constexpr const char* url_ShowClubHeartList = "CLUB/C_ShowClubHeartList.php";
  static constexpr const char* url_RequestClubHeart = "CLUB/C_RequestClubHeart.php";
  static constexpr const char* url_SendClubHeart = "CLUB/C_SendClubHeart.php";
  static constexpr const char* url_TakeClubHeart = "CLUB/C_TakeClubHeart.php";
  static constexpr const char* url_WithdrawClub = "CLUB/C_WithdrawClub.php";
  static constexpr const char* url_GetMyClubId = "CLUB/C_GetMyClubId.php";
  static constexpr const char* url_ClubUserDetail = "CLUB/C_ClubUserDetail.php";
  static constexpr const char* url_AddChatMsg = "CLUB/C_AddChatMsg.php";
  static constexpr const char* url_GetChatMsg = "CLUB/C_GetChatMsg.php";
  static constexpr const char* url_GetHistoryChatMsg = "CLUB/C_GetHistoryChatMsg.php";
  static constexpr const char* url_CheckAttendance = "ATTENDANCE/C_CheckAttendance.php";
  static constexpr const char* url_CheckEvtAttendance = "ATTENDANCE/C_CheckEvtAttendance.php";
  static constexpr const char* url_CheckMidnight = "DATE/C_CheckMidnight.php";
  static constexpr const char* url_TakeCatchWitchRwd = "TOWN_MINI_GAME/C_TakeCatchWitchRwd.php";
  static constexpr const char* url_TakeTownADView = "TOWN_MINI_GAME/C_TakeTownADView.php";
  static constexpr const char* url_GetMailList = "MAIL/C_GetMailList.php";
  static constexpr const char* url_TakeMailRwd = "MAIL/C_TakeMailRwd.php";
  static constexpr const char* url_StartCraft = "CRAFT/C_StartCraft.php";
  static constexpr const char* url_CompleteCraft = "CRAFT/C_CompleteCraft.php";
  static constexpr const char* url_ImmeCraft = "CRAFT/C_ImmeCraft.php";
  static constexpr const char* url_CheckFMRaceRwd = "FAVOR/C_CheckFMRaceRwd.php";
  static constexpr const char* url_GetFMRaceRank = "FAVOR/C_GetFMRaceRank.php";
  static constexpr const char* url_TakeAcvRwd = "MISSION/C_TakeAcvRwd.php";
  static constexpr const char* url_TakeMsnDayRwd = "MISSION/C_TakeMsnDayRwd.php";
  static constexpr const char* url_TakeMsnWeekRwd = "MISSION/C_TakeMsnWeekRwd.php";
  static constexpr const char* url_TakeMsnEvtRwd = "MISSION/C_TakeMsnEvtRwd.php";
  static constexpr const char* url_CheckClothesPass = "PASS/C_CheckClothesPass.php";
  static constexpr const char* url_CheckSeasonPass = "PASS/C_CheckSeasonPass.php";
  static constexpr const char* url_TakeClothesPassRwd = "PASS/C_TakeClothesPassRwd.php";
  static constexpr const char* url_TakeSeasonPassRwd = "PASS/C_TakeSeasonPassRwd.php";
  static constexpr const char* url_PurchaseClothesPassStep = "PASS/C_PurchaseClothesPassStep.php";
  static constexpr const char* url_PurchaseSeasonPassStep = "PASS/C_PurchaseSeasonPassStep.php";
  static constexpr const char* url_CheckClubEvtRwd = "CLUBEVT/C_CheckClubEvtRwd.php";
  static constexpr const char* url_GetClubEvtRankList = "CLUBEVT/C_GetClubEvtRankList.php";
  static constexpr const char* url_UseCoupon = "COUPON/C_UseCoupon.php";
  static constexpr const char* url_SyncMagicSpheres = "MAGICSPHERE/C_SyncMagicSpheres.php";
  static constexpr const char* url_TakeCashEvtRwd = "CASHEVT/C_TakeCashEvtRwd.php";
  static constexpr const char* url_TakeExchangeRwd = "EXCHANGE/C_TakeExchangeRwd.php";
  static constexpr const char* url_TakeEveryEvtRwd = "EVERYEVT/C_TakeEveryEvtRwd.php";
  static constexpr const char* url_TakeRouletteRwd = "ROULETTE/C_TakeRouletteRwd.php";
  static constexpr const char* url_TakeRouletteAcc = "ROULETTE/C_TakeRouletteAcc.php";
  static constexpr const char* url_GetFriends = "FRIEND/C_GetFriends.php";
  static constexpr const char* url_GetFriendInfo = "FRIEND/C_GetFriendInfo.php";
  static constexpr const char* url_SendFriendHeart = "FRIEND/C_SendFriendHeart.php";
  static constexpr const char* url_TakeFriendHeart = "FRIEND/C_TakeFriendHeart.php";
  static constexpr const char* url_DeleteFriend = "FRIEND/C_DeleteFriend.php";
  static constexpr const char* url_GetFriendRequests = "FRIEND/C_GetFriendRequests.php";
  static constexpr const char* url_ReplyFriendRequests = "FRIEND/C_ReplyFriendRequests.php";
  static constexpr const char* url_GetRecommendFriends = "FRIEND/C_GetRecommendFriends.php";
  static constexpr const char* url_SearchFriend = "FRIEND/C_SearchFriend.php";
  static constexpr const char* url_CreateFriendRequest = "FRIEND/C_CreateFriendRequest.php";
  static constexpr const char* url_CancelFriendRequests = "FRIEND/C_CancelFriendRequests.php";
  static constexpr const char* url_GetUserWeekChallenge = "WEEK_CHALLENGE/C_GetUserWeekChallenge.php";
  static constexpr const char* url_DBUpload = "DEV/C_DBUpload.php";
  static constexpr const char* url_TestUserDelete = "DEV/C_TestUserDelete.php";
  static constexpr const char* url_TestUserDeleteOne = "DEV/C_TestUserDeleteOne.php";
  static constexpr const char* url_TestUpdateAuthEmpty = "DEV/C_TestUpdateAuthEmpty.php";
  static constexpr const char* url_DBChk = "DEV/C_DBChk.php";
  static constexpr const char* url_RedisChk = "DEV/C_RedisChk.php";

  // Creates the object `name` holding the transport, kept across scene
  // loads; an existing instance is answered instead (with a warning).
  static APIServer* __SelfSpawn(const char* name);
  // Returns null after logging an error when nothing is registered.
  static APIServer* DInst();

  // Replaced by each Send and not cleared when a request ends, so a non-null value does not mean
  // that one is running.
  HttpRequestOptionsPtr currentRequest;
  // True from Send until the first retry is granted; that retry runs without a dialog.
  bool isRetryFirstTime = true;
  // Sent as 1 or 0 in the envelope of each request; DEV_ACCESS turns it on.
  bool is_dev_access = false;
  // Part of the envelope and, when not empty, also of Secrets, so it is redacted from log lines. A
  // further secret added to the envelope needs an entry there too.
  std::string dev_pw;

  // The envelope: appends the common keys, posts, reads the reply into T
  // and calls the handler (an error the handler raises takes the fatal path).
  template <class T>
  void ServerHTTP(std::string_view path, RequestParams params, ReplyHandler<T> handler, double timeOut = kTimeOut) {
    // The handler moves into the callback and may run much later, after retries and dialogs, so
    // whatever it captures must still be alive then.
    Send(path, std::move(params), timeOut, [this, handler = std::move(handler)](const RequestFailure* failure,
                                                                                const std::string& body) {
      // On failure the handler is not called at all; the caller learns nothing through it, and the
      // fatal path takes over.
      if (failure != nullptr) return CatchPostError(*failure);
      Deliver<T>(body, handler);
    });
  }
  // Only decides and signals. It does not post again itself; AttemptLoop does that once
  // continueFlag is raised.
  void RetryPost(const HttpRequestOptionsPtr& options, const RequestFailure& failure);
  // The common end of failed attempts, unreadable replies and exceptions from handlers.
  void CatchPostError(const RequestFailure& failure);
  // Can be called from anywhere, with or without an instance; only the posting needs one.
  static void ErrorLog(const std::string& eKey, const std::string& eLog);
  // Switches developer access on and stores the password in one step. Awake calls it when the
  // configuration holds a password.
  void DEV_ACCESS(std::string password);

  // A client at the platform boundary in place of the real one (tests).
  void SetHttpClient(std::unique_ptr<platform::IHttpClient> client);
  // Dereferences the client without a check, so call it only after Awake or SetHttpClient has
  // supplied one. A client set before Awake is replaced there.
  platform::IHttpClient& Http() { return *m_http; }
  // Trust anchors for the server's certificate beyond the system's store.
  void SetCaFile(std::string path) { m_caFile = std::move(path); }
  // The common keys of a request made now (tests and benchmarks read it).
  void AppendCommonKeys(RequestParams& params) const;
  // The secrets a log line must not show.
  std::vector<std::string> Secrets() const;

  // ---- request builders, one per endpoint ----
  using Points = std::span<const PointInfo>;
  using Boosters = std::span<const PointKind>;
  using Uids = std::span<const std::uint32_t>;
  using Ints = std::span<const std::int32_t>;

  // The `sb_point` text: "kind_count" entries joined by "@"; empty for none.
  static std::string DirtyPointConvertToString(const std::optional<std::vector<PointInfo>>& points);
  // A plain vector converts to both parameter types and makes the call ambiguous, so pass a span
  // or an optional explicitly.
  static std::string DirtyPointConvertToString(std::span<const PointInfo> points);
  // Booster kinds joined by "_".
  static std::string BoostersToString(Boosters boosters);


  // Handlers come last and by value throughout these declarations, so a caller can move a lambda
  // in.
  void DoGetPatchVersion(ReplyHandler<DoGetPatchVersionOutput> h);
  void DoHasAccount(const std::string& idAuth, ReplyHandler<DoHasAccountOutput> h);
  // Both arguments are strings, so the compiler does not notice when they are swapped.
  void DoCreateUser(const std::string& idAuth, const std::string& nickname, ReplyHandler<DoCreateUserOutput> h);
  void DoLogin(const std::string& idAuth, ReplyHandler<DoLoginOutput> h);
  void DoWithdraw(ReplyHandler<BaseOutput> h);

  // Shares its reply record with DoStartMatchWeeklyChallenge, so a change to DoStartMatchOutput
  // affects both.
  void DoStartMatchRegular(Boosters useBoosters, std::int32_t stage, bool isJump, ReplyHandler<DoStartMatchOutput> h);
  void DoStartMatchTimeScore(std::int32_t favorNpcKind, ReplyHandler<DoStartMatchTimeScoreOutput> h);
  void DoStartMatchExam(Boosters useBoosters, std::uint32_t examStage, ReplyHandler<DoStartMatchExamOutput> h);
  // The count comes before the points here and in the exam variant, but after them in
  // DoRetryMatchTimeScore.
  void DoRetryMatchRegular(std::int32_t retryCnt, Points points, ReplyHandler<DoRetryMatchRegularOutput> h);
  void DoRetryMatchExam(std::int32_t retryCnt, Points points, ReplyHandler<DoRetryMatchExamOutput> h);
  void DoRetryMatchTimeScore(Points points, std::int32_t retryMatchCount, ReplyHandler<DoRetryMatchTimeScoreOutput> h);
  // Several neighbouring arguments are integers and convert silently into one another, so check
  // level, difficulty, useMagicSphere, remainLimit and retryNum by position when editing a call.
  void DoResultMatchRegular(bool isClear, bool isAbort, Points points, std::int32_t level, bool isJump,
                            std::int32_t difficulty, std::uint32_t useMagicSphere, std::int32_t remainLimit,
                            std::int32_t retryNum, const std::string& playData,
                            ReplyHandler<DoResultMatchRegularOutput> h);
  // Here the order is favorNpcKind, matchScore, remainTime, stage: four integers in a row, with a
  // different layout from the regular and exam results.
  void DoResultMatchTimeScore(bool isClear, bool isAbort, std::int32_t favorNpcKind, std::int32_t matchScore,
                              std::int32_t remainTime, std::uint32_t stage, Points points, const std::string& playData,
                              ReplyHandler<DoResultMatchTimeScoreOutput> h);
  void DoResultMatchExam(bool isClear, bool isAbort, std::uint32_t examStage, std::int32_t remainLimit, Points points,
                         std::int32_t retryNum, const std::string& playData, ReplyHandler<DoResultMatchExamOutput> h);
  void DoGetMatchList(std::int32_t page, ReplyHandler<DoGetMatchListOutput> h);
  void DoRetryMatchRegularAD(ReplyHandler<DoRetryMatchRegularADOutput> h);
  // A template, so it accepts any enum type without this header including the one that defines it;
  // the constraint rejects plain integers at compile time.
  template <class Difficulty>
    requires std::is_enum_v<Difficulty>
  void DoResultMatchAdBonus(std::int32_t stage, std::int32_t remainLimit, Difficulty difficulty,
                            ReplyHandler<DoResultMatchAdBonusOutput> h) {
    RequestParams p = Keyed();
    p.Add("stage", stage);
    p.Add("remain_limit", remainLimit);
    // The enum goes through AddName rather than Add, unlike the two integers above.
    p.AddName("difficulty", difficulty);
    ServerHTTP<DoResultMatchAdBonusOutput>(url_ResultMatchAdBonus, std::move(p), std::move(h));
  }
  void DoStartMatchWeeklyChallenge(const std::string& pay, Boosters useBoosters, ReplyHandler<DoStartMatchOutput> h);
  // DoWeeklyChallengeResult is the reply record, not another request, despite its prefix.
  void DoResultMatchWeeklyChallenge(std::int32_t idWeek, std::int32_t totalScore, Ints scores,
                                    ReplyHandler<DoWeeklyChallengeResult> h);

  void DoPurchaseHeartFull(ReplyHandler<DoPurchaseHeartFulloutput> h);
  // The receipt is optional here, so an order without one can be expressed; the two pass purchases
  // below require it.
  void DoPurchaseShop(std::uint32_t shopPack, const std::optional<ServerPurchasableReceipt>& receipt, Points points,
                      ReplyHandler<DoPurchaseShopOutput> h);
  void DoPurchaseSeasonPass(std::uint32_t shopPack, const ServerPurchasableReceipt& receipt,
                            ReplyHandler<DoPurchaseSeasonPassOutput> h);
  void DoPurchaseClothesPass(std::uint32_t shopPack, const ServerPurchasableReceipt& receipt,
                             ReplyHandler<DoPurchaseClothesPassOutput> h);
  // isPayRuby is an integer, not a bool, although it reads like a flag.
  void DoPurchaseAssistSkin(std::uint32_t shopPack, std::int32_t isPayRuby, ReplyHandler<DoPurchaseAssistSkinOutput> h);
  void DoSyncShopLimit(ReplyHandler<DoSyncShopLimitOutput> h);

  void DoClearChapter(ReplyHandler<DoClearChapterOutput> h);
  // A span does not own its elements, so the caller's array must stay alive at least until the
  // call returns.
  void DoEquipItem(Uids itemUids, ReplyHandler<DoEquipItemOutput> h);
  void DoEquipPlayerItem(std::span<const CChangedPlayerItemInfo> items, ReplyHandler<DoEquipPlayerItemOutput> h);
  void DoGetExamData(ReplyHandler<DoGetExamDataOutput> h);
  void DoGetExamTime(ReplyHandler<DoGetExamTimeOutput> h);
  void DoRefreshExamShop(ReplyHandler<DoRefreshExamShopOutput> h);

  // Name and description are both strings and follow each other; DoEditClub takes the icon and
  // description but no name.
  void DoCreateClub(std::uint32_t clubIcon, const std::string& clubName, const std::string& clubDesc,
                    ReplyHandler<DoCreateClubOutput> h);
  void DoCheckClubName(const std::string& clubName, ReplyHandler<DoCheckClubNameOutput> h);
  void DoEditClub(std::uint32_t clubIcon, const std::string& clubDesc, ReplyHandler<BaseOutput> h);
  void DoFindClub(const std::string& clubName, ReplyHandler<DoFindClubOutput> h);
  void DoClubRankList(ReplyHandler<DoClubRankListOutput> h);
  void DoClubDetail(std::uint32_t idClub, ReplyHandler<DoClubDetailOutput> h);
  void DoRecommendClubList(ReplyHandler<DoRecommendClubListOutput> h);
  void DoJoinClub(std::uint32_t idClub, ReplyHandler<DoJoinClubOutput> h);
  // The user is identified by text here and in DoSendClubHeart, but by an unsigned number in
  // DoClubUserDetail.
  void DoKickClubUser(const std::string& idUserKick, ReplyHandler<DoKickClubUserOutput> h);
  void DoShowClubHeartList(ReplyHandler<DoShowClubHeartListOutput> h);
  void DoRequestClubHeart(ReplyHandler<DoRequestClubHeartOutput> h);
  void DoSendClubHeart(const std::string& idUserReq, ReplyHandler<DoSendClubHeartOutput> h);
  void DoTakeClubHeart(ReplyHandler<DoTakeClubHeartOutput> h);
  void DoWithdrawClub(ReplyHandler<DoWithdrawClubOutput> h);
  void DoGetMyClubId(ReplyHandler<DoGetMyClubIdOutput> h);
  void DoClubUserDetail(std::uint32_t idClubUser, ReplyHandler<DoClubUserDetailOutput> h);
  void DoAddChatMsg(std::int32_t idLastChat, std::int32_t chatType, const std::string& chatMsg,
                    ReplyHandler<DoAddChatMsgOutput> h);
  // Answers with the same record as DoGetHistoryChatMsg, so one handler can serve both; only the
  // meaning of the id differs.
  void DoGetChatMsg(std::int32_t idLastChat, ReplyHandler<DoGetChatMsgOutput> h);
  void DoGetHistoryChatMsg(std::int32_t idHistoryChat, ReplyHandler<DoGetChatMsgOutput> h);

  void DoCheckAttendance(ReplyHandler<DoCheckAttendanceOutput> h);
  void DoCheckEvtAttendance(ReplyHandler<DoCheckEvtAttendanceOutput> h);
  void DoCheckMidnight(ReplyHandler<DoCheckMidnightOutput> h);
  void DoTakeCatchWitchRwd(std::int32_t idLutCatchWitchRwd, ReplyHandler<DoTakeCatchWitchRwdOutput> h);
  void DoTakeTownADView(ReplyHandler<DoTakeTownADViewOutput> h);
  void DoGetMailList(ReplyHandler<DoGetMailListOutput> h);
  void DoTakeMailRwd(Uids mailIds, ReplyHandler<DoTakeMailRwdOutput> h);
  void DoStartCraft(std::uint32_t idLutCraft, ReplyHandler<DoStartCraftOutput> h);
  void DoCompleteCraft(std::uint32_t idLutCraft, ReplyHandler<DoCompleteCraftOutput> h);
  void DoImmeCraft(ReplyHandler<DoImmeCraftOutput> h);
  void DoCheckFMRaceRwd(ReplyHandler<DoCheckFMRaceRwdOutput> h);
  void DoGetFMRaceRank(ReplyHandler<DoGetFMRaceRankOutput> h);

  void DoTakeAcvRwd(Uids uids, ReplyHandler<DoTakeAcvRwdOutput> h);
  // The day, week and event variants share one reply type, so a handler cannot tell from the type
  // which of them it is answering.
  void DoTakeMsnDayRwd(Uids uids, ReplyHandler<DoTakeMsnRwdOutput> h);
  void DoTakeMsnWeekRwd(Uids uids, ReplyHandler<DoTakeMsnRwdOutput> h);
  void DoTakeMsnEvtRwd(Uids uids, ReplyHandler<DoTakeMsnRwdOutput> h);
  void DoCheckClothesPass(ReplyHandler<DoCheckClothesPassOutput> h);
  void DoCheckSeasonPass(ReplyHandler<DoCheckSeasonPassOutput> h);
  void DoTakeClothesPassRwd(Ints scores, ReplyHandler<DoTakeClothesPassRwdOutput> h);
  // Two spans of the same type: the basic scores come first, the paid ones second, and a swap
  // compiles.
  void DoTakeSeasonPassRwd(Ints basicScores, Ints paidScores, ReplyHandler<DoTakeSeasonPassRwdOutput> h);
  void DoPurchaseClothesPassStep(ReplyHandler<DoPurchaseClothesPassStepOutput> h);
  void DoPurchaseSeasonPassStep(ReplyHandler<DoPurchaseSeasonPassStepOutput> h);
  void DoCheckClubEvtRwd(ReplyHandler<DoCheckClubEvtRwdOutput> h);
  void DoGetClubEvtRankList(ReplyHandler<DoGetClubEvtRankListOutput> h);

  void DoUseCoupon(const std::string& couponCode, ReplyHandler<DoUseCouponOutput> h);
  // remainNum and useNum have the same type, remainder first.
  void DoSyncMagicSpheres(const std::string& dtMsFull, std::uint32_t remainNum, std::uint32_t useNum,
                          ReplyHandler<DoSyncMagicSpheresOutput> h);
  void DoTakeCashEvtRwd(std::int32_t rwdIdx, ReplyHandler<DoTakeCashEvtRwdOutput> h);
  void DoTakeExchangeRwd(std::uint32_t idLutEvtExchangeRwd, ReplyHandler<DoTakeExchangeRwdOutput> h);
  void DoTakeEveryEvtRwd(std::uint32_t idLutEvtEveryRwd, std::int32_t isPurchase,
                         ReplyHandler<DoTakeEveryEvtRwdOutput> h);
  void DoTakeRouletteRwd(ReplyHandler<DoTakeRouletteRwdOutput> h);
  void DoTakeRouletteAcc(ReplyHandler<DoTakeRouletteAccOutput> h);

  void DoGetMainFriendsList(ReplyHandler<DoFriendsList> h);
  // DoFriendDetailInfo is a reply record; the Do prefix alone does not mark a method in this
  // group.
  void DoGetFriendDetailInfo(std::int32_t idTargetUser, ReplyHandler<DoFriendDetailInfo> h);
  void DoSendFriendHeart(std::int32_t idTargetUser, ReplyHandler<BaseOutput> h);
  void DoTakeFriendHeart(std::int32_t idTargetUser, ReplyHandler<TakeFriendHeart> h);
  void DoDeleteFriend(std::int32_t idTargetUser, ReplyHandler<BaseOutput> h);
  void DoGetFriendsRequestList(ReplyHandler<DoFriendRequestListData> h);
  // idFriendRequest names a request, whereas idTargetUser in the neighbouring calls names a user.
  // Both are int32, so the compiler cannot tell them apart. DoCreateFriendRequest takes the user,
  // DoCancelFriendRequest the request.
  void DoReplyFriendsRequest(std::int32_t idFriendRequest, std::int32_t status, ReplyHandler<ReplyFriendRequestData> h);
  void DoGetRecommendFriendsList(ReplyHandler<DoFriendRecommendListData> h);
  void DoSearchFriend(const std::string& nickname, ReplyHandler<DoSearchFriendData> h);
  void DoCreateFriendRequest(std::int32_t idTargetUser, ReplyHandler<DoCreateFriendRequestData> h);
  void DoCancelFriendRequest(std::int32_t idFriendRequest, ReplyHandler<BaseOutput> h);
  void DoGetWeeklyChallengeInfo(ReplyHandler<CMyWeeklyChallengeInfoReply> h);

  // Registers the instance, creates the client and starts polling; sending relies on all of it.
  void Awake() override;
  // Undoes Awake for the registered instance only.
  void OnDestroy() override;
  static void __Reset();

 private:
  using Delivery = std::function<void(const RequestFailure* failure, const std::string& body)>;

  // A map that starts with the session key, and one that does not (the
  // four account calls).
  static RequestParams Keyed();
  // Leaves out only s_key; Send still adds the common keys, r_key and answer among them.
  static RequestParams Unkeyed() { return {}; }

  // The path is copied into the address before Send returns, so a temporary string is fine for it.
  void Send(std::string_view path, RequestParams params, double timeOut, Delivery onDone);
  // Takes its arguments by value because a routine outlives the call that starts it; references
  // would dangle after the first yield.
  platform::Routine AttemptLoop(HttpRequestOptionsPtr options, Delivery onDone);
  void PostErrorLog(const ErrorLogObject& record);

  // Turns a body into a T and hands it on. The handler sees a reply only if ReadReply succeeded;
  // an empty body or a read error goes to CatchPostError with a message alone, so that message
  // becomes the error-log text.
  template <class T>
  void Deliver(const std::string& body, const ReplyHandler<T>& handler) {
    if (body.empty()) return CatchPostError({.message = "reply: no body"});
    // Value-initialised, so plain members without a default of their own start at zero rather than
    // at random values.
    T reply{};
    std::string error;
    if (!ReadReply(body, reply, &error)) return CatchPostError({.message = error});
    // Keeps a handler's std::exception from escaping into the routine that delivers the reply.
    // Changes the handler made before throwing are not undone, and other exception types pass
    // through.
    try {
      // An empty handler is allowed: the reply is still read, so a malformed one is reported even
      // when nobody wants its content.
      if (handler) handler(reply);
    } catch (const std::exception& e) {
      CatchPostError({.message = e.what()});
    }
  }

  // Set by Awake, cleared by OnDestroy and __Reset.
  static inline platform::Ref<APIServer> m__instance;
  // Owned here and null until Awake or SetHttpClient; replacing it destroys the previous client.
  std::unique_ptr<platform::IHttpClient> m_http;
  // The id returned when the poll listener was added, kept so that OnDestroy can remove exactly
  // that one.
  std::uint32_t m_pollListener = 0;
  // Copied into the options by Send but read directly by PostErrorLog, so both kinds of post use
  // the same setting.
  std::string m_caFile;
};

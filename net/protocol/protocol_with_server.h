#pragma once
// The HTTP game server's implementation of the protocol. It keeps no state
// of the player's own: every reply is copied into the game root's records
// (login data, change application and the parse-and-store helpers), and
// every operation follows one pattern: send, wait frame by frame until the
// reply handler marked the request complete, apply, call back once. A
// reply whose code maps to FORCE_QUIT_GAME never completes, so its
// operation never calls back.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "net/protocol/pomelo_protocol.h"
#include "net/protocol/reply_records.h"

class CPomeloProtocolWithServer final : public IPomeloProtocol {
 public:
  bool IsValid() const override { return m_valid; }
  void Setup(const CDBProtocolConfig& cfg, bool functionsTest) override;
  void Startup(VoidDelegate<bool> cb) override;
  void Configuration() override {}
  platform::Routine HasAccount(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine CreateUser(std::string nickname, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine Login(VoidDelegate<bool> cb) override;
  platform::Routine GetUserPublic(std::string authID, VoidDelegate<bool, const UserPB_DB*> cb) override;
  platform::Routine GetUserPrivate(std::string authID, VoidDelegate<bool, const UserPP_DB*> cb) override;
  platform::Routine GetUserItems(std::string authID, VoidDelegate<bool, std::vector<ItemInfo>> cb) override;
  platform::Routine GetUserItem(std::string authID, std::uint32_t itemID, VoidDelegate<bool, const Item_DB*> cb) override;
  platform::Routine SyncPoints(VoidDelegate<bool> cb) override;
  platform::Routine CheckAttendanceBasic(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine CheckAttendanceEvent(int uid, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine CheckChangeDate(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine GetPatchVersion(VoidDelegate<std::string, PomeloREQError> cb) override;
  platform::Routine WithdrawAccount() override;
  platform::Routine SyncMagicSpheres(std::string strStamp, std::uint32_t remainVal, std::uint32_t consumeVal,
                                     VoidDelegate<PomeloREQError> cb) override;
  platform::Routine GetMatchList(int page, VoidDelegate<PomeloREQError, CMatchListData> cb) override;

  // ---- clubs, chat, friends, missions, mail, town ads, witch world ----
  // (club_ops.cpp, club_chat_ops.cpp, friend_ops.cpp, mission_mail_ops.cpp,
  // witch_world_ops.cpp). Names, descriptions, messages and nicknames that
  // hold "_" or "@" are refused before anything is sent.
  platform::Routine CreateClub(std::uint32_t clubIcon, std::string clubName, std::string clubDesc,
                               VoidDelegate<PomeloREQError> cb) override;
  platform::Routine CheckClubName(std::string clubName, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine EditClub(std::uint32_t clubUID, std::uint32_t clubIcon, std::string clubDesc,
                             VoidDelegate<PomeloREQError> cb) override;
  platform::Routine FindClub(std::string clubName, VoidDelegate<const CClubSimpleInfo*, PomeloREQError> cb) override;
  platform::Routine JoinClub(std::uint32_t clubUID, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine WithdrawClub(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine KickClubUser(std::string kickUserUID, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine RecommendClubList(VoidDelegate<std::vector<CClubSimpleInfo>, PomeloREQError> cb) override;
  platform::Routine ShowClubDetail(std::uint32_t clubUID, VoidDelegate<const CClubInfo*, PomeloREQError> cb) override;
  platform::Routine ShowClubRank(VoidDelegate<std::vector<CClubSimpleInfo>, PomeloREQError> cb) override;
  platform::Routine ShowClubHeartList(VoidDelegate<std::vector<CClubHeart>, PomeloREQError> cb) override;
  platform::Routine RequestClubHeart(VoidDelegate<const CClubHeart*, PomeloREQError> cb) override;
  platform::Routine SendClubHeart(std::string requestUserUID, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine GetClubHeart(VoidDelegate<std::uint32_t, PomeloREQError> cb) override;
  platform::Routine GetClubEventRankList(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine GetClubEventRankReward(VoidDelegate<ClubEventRankType, PomeloREQError> cb) override;
  platform::Routine GetClubChatList(int lastChatID,
                                    VoidDelegate<PomeloREQError, std::vector<CClubChatInfo>> cb) override;
  platform::Routine GetClubChatHistoryList(int lastChatID,
                                           VoidDelegate<PomeloREQError, std::vector<CClubChatInfo>> cb) override;
  platform::Routine PushClubChat(int lastChatID, int msgType, std::string msg,
                                 VoidDelegate<PomeloREQError, std::vector<CClubChatInfo>> cb) override;
  platform::Routine GetMainFriendsList(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine GetFriendDetailInfo(int userID, VoidDelegate<PomeloREQError, const DoFriendDetailInfo*> cb) override;
  platform::Routine SendFriendHeart(int userID, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine TakeFriendHeart(int userID, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine DeleteFriend(int userID, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine GetFriendRequestInfo(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine ReplyFriendRequest(int userID, int replay, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine GetRecommendFriendsList(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine CreateFriendRequest(int userID, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine SearchUser(std::string nickName, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine CancelFriendRequest(int friendRequestID, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine TakeDailyReward(std::vector<std::uint32_t> uids, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine TakeWeekReward(std::vector<std::uint32_t> uids, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine TakeEventDailyReward(std::vector<std::uint32_t> uids, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine TakeAchievementReward(
      std::vector<std::uint32_t> uids,
      VoidDelegate<std::optional<std::vector<CPomeloMissionInfo>>, PomeloREQError> cb) override;
  platform::Routine PullMail(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine TakeMailReward(std::vector<std::uint32_t> mailIDs, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine TakeTownADView(VoidDelegate<std::uint32_t, PomeloREQError> cb) override;
  platform::Routine RequestWitchWorldTime(VoidDelegate<bool> cb) override;
  platform::Routine GetWitchWorldInfo(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine RefreshWitchWorldShop(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine PurchaseWitchWorld(std::uint32_t shopID, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine TouchTownWitch(int tableIndex, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine StartMatch_Witch(std::uint32_t uid, std::vector<PointKind> useBoosters,
                                     VoidDelegate<bool, std::uint32_t> cb) override;
  platform::Routine RetryMatchWitch(std::uint32_t uid, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine ClearMatchRegular_Witch(std::uint32_t uid, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine FailMatch_Witch(bool isAbort, VoidDelegate<bool> cb) override;

  // Chat rows of `arr_chat_data_s`, in the reply's order.
  static std::vector<CClubChatInfo> __ParseClubChat(const std::string& text);
  // The user no longer has a club: an empty club, no event state or schedule.
  static void __ResetLostClub();
  static void __UpdateWitchExamShopGoods(const std::string& text, int refreshNum);

  // ---- stage operations (stage_ops.cpp) ----
  platform::Routine StartMatch(std::vector<PointKind> useBoosters, int stage, bool isJump,
                               VoidDelegate<bool, std::uint32_t> cb) override;
  platform::Routine ClearMatchRegular(int levelID, int difficulty, std::string magicSpheresStamp,
                                      std::uint32_t remainMagicSpheres, CMatchPlayData playData,
                                      VoidDelegate<PomeloREQError, int, int> cb) override;
  platform::Routine FailMatch(bool isAbort, std::string magicSpheresStamp, std::uint32_t remainMagicSpheres,
                              std::uint32_t consumeMagicSpheres, VoidDelegate<bool> cb) override;
  platform::Routine RetryMatchRegular(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine RetryMatchRegularAD(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine StageClearExtraRewardAD(int levelID, MatchStageDifficulty difficulty, int remainLimit,
                                            CRewardInfo reward, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine ClearChapter(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine StartMatch_FM(NPCKind kind, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine ClearMatchTimeScore_FM(NPCKind kind, CMatchPlayData playData, std::uint32_t stageUID,
                                           VoidDelegate<PomeloREQError, std::vector<PointInfo>, bool> cb) override;
  platform::Routine FailMatch_FM(bool isAbort, NPCKind kind, VoidDelegate<bool> cb) override;
  platform::Routine RetryMatchTimeScore(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine RequestFavorMissionRank(
      VoidDelegate<bool, const CFavorMissionRankingData*, std::vector<CFavorMissionRankingData>> cb) override;
  platform::Routine CheckFMRankingReward(VoidDelegate<bool, FMRankType> cb) override;
  platform::Routine GetWeeklyChallengeInfo(VoidDelegate<PomeloREQError, const CMyWeeklyChallengeInfo*> cb) override;
  platform::Routine StartWeeklyChallengeMatch(std::string pay, std::vector<PointKind> useBoosters,
                                              VoidDelegate<bool, ECODE, std::uint32_t> cb) override;
  platform::Routine ClearMatchWeeklyChallenge(int idWeek, int totalScore, std::vector<int> scores,
                                              VoidDelegate<PomeloREQError> cb) override;

  // ---- shop purchases (shop_ops.cpp), passes (pass_ops.cpp), equipment and
  // craft (equip_craft_ops.cpp), event rewards (event_ops.cpp) ----
  platform::Routine PurchaseGold(std::uint32_t shopPackID, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine PurchaseCollectionBookItem(std::uint32_t shopPackID, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine PurchaseGameItem(std::uint32_t shopPackID, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine PurchaseBooster(std::uint32_t shopPackID, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine PurchaseHeart(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine PurchaseAssistantSkinRuby(std::uint32_t shopPackID, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine PurchaseFurniture(std::uint32_t shopPackID, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine SyncStoreInfo(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine PurchaseRuby(std::uint32_t shopID, ServerPurchasableReceipt receipt,
                                 VoidDelegate<std::string, PomeloREQError> cb) override;
  platform::Routine PurchaseClothes(std::uint32_t shopID, ServerPurchasableReceipt receipt,
                                    VoidDelegate<std::string, PomeloREQError> cb) override;
  platform::Routine PurchaseCashPackage(std::uint32_t shopID, ServerPurchasableReceipt receipt,
                                        VoidDelegate<std::string, PomeloREQError> cb) override;
  platform::Routine PurchaseSeasonPass(std::uint32_t shopPackID, ServerPurchasableReceipt receipt,
                                       VoidDelegate<std::string, PomeloREQError> cb) override;
  platform::Routine PurchaseClothesPass(std::uint32_t shopPackID, ServerPurchasableReceipt receipt,
                                        VoidDelegate<std::string, PomeloREQError> cb) override;
  platform::Routine PurchaseSeasonPassScore(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine PurchaseClothesPassScore(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine TakeSeasonPassReward(std::optional<std::vector<int>> arrBasicScore,
                                         std::optional<std::vector<int>> arrPaidScore,
                                         VoidDelegate<PomeloREQError> cb) override;
  platform::Routine TakeClothesPassReward(std::vector<int> arrScore, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine EquipItem(std::uint32_t itemUID, VoidDelegate<bool> cb) override;
  platform::Routine EquipItems(std::vector<std::uint32_t> itemUIDs, VoidDelegate<bool> cb) override;
  platform::Routine EquipPlayerItems(std::vector<CChangedPlayerItemInfo> itemInfos, VoidDelegate<bool> cb) override;
  platform::Routine StartCraft(std::uint32_t slotUID, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine CraftImmediate(std::uint32_t slotUID, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine CraftReward(std::uint32_t slotUID, VoidDelegate<CRewardInfo, PomeloREQError> cb) override;
  platform::Routine ExchangeReward(std::uint32_t uid, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine EverydayEventReward(std::uint32_t uid, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine EverydayEventPurchase(std::uint32_t uid, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine TakeRouletteReward(VoidDelegate<PomeloREQError, std::uint32_t> cb) override;
  platform::Routine TakeRouletteAccPoint(VoidDelegate<PomeloREQError, int> cb) override;
  platform::Routine TakeCashbackReward(int uid, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine UseCoupon(std::string couponCode, VoidDelegate<std::string, PomeloREQError> cb) override;
  // The shop purchase every in-game-currency purchase runs (and the witch
  // world's shop): `dirtyPoints` travel as `sb_point`.
  platform::Routine PurchaseShop(std::uint32_t shopPackID, std::optional<std::vector<PointInfo>> dirtyPoints,
                                 VoidDelegate<PomeloREQError> cb);
  // A successful store purchase's reply applied, the roulette's points last.
  static platform::Routine CorCashShopOutputProc(DoPurchaseShopOutput reply);
  // One buy-limit entry "uid_count" set or added; an empty text changes nothing.
  static void __UpdateBuyLimit(const std::string& entry);

  // The play statistics of the running stage on the wire: 27 numbers
  // joined by "_", the ready-booster counters first.
  std::string __ConvertPlayData() const;
  void __ResetReadyBst();
  void __UseReadyBst(PointKind bstKind);
  // Airplane (and any other kind) 0, bomb-and-missile 1, mirror ball 2.
  static int ReadyBstSlot(PointKind kind);
  const std::array<std::int32_t, 3>& ReadyBst() const { return m_readyBst; }
  std::int32_t RetryMatchCount() const { return m_retryMatchCnt; }
  // Whether a regular clear reports the stage as a replay (`jump_stage`).
  static bool RegularClearIsJump();
  static void __FavorMissionUpdateLevel(NPCKind npcKind, int missionIdx);
  // `str_all_rank`: "score_name_badge_effect" entries joined by "@", ranked
  // by their place; an entry that does not read is skipped with a log line.
  static std::vector<CFavorMissionRankingData> ParseFavorMissionRanking(const std::string& text);

  // The page of the stage list that holds stage number `matchStage` + 1:
  // pages of 100 stages, numbered from 1.
  static int MatchListPage(int matchStage);

  // ---- server codes (error_mapping.cpp) ----
  // The result of a non-zero code, with the code's dialog shown by the time
  // it returns. Code 101's box applies the reply's changes when confirmed.
  template <class T>
  static PomeloREQError __GetREQError(const T& reply) {
    std::optional<ServerChangeRes> changes;
    if constexpr (requires { reply.change_res; }) changes = reply.change_res;
    return __GetREQErrorOf(reply, std::move(changes));
  }
  static PomeloREQError __GetREQErrorOf(const BaseOutput& reply, std::optional<ServerChangeRes> changes);
  static PomeloREQError MapServerCode(std::int32_t errCode);
  static void __ShowErrorModal(const BaseOutput& reply, std::optional<ServerChangeRes> changes);

  // ---- login data and change application (login_data.cpp) ----
  // `applied` (when given) is false after a text of the reply that does not
  // parse stopped the step on the fatal path.
  static platform::Routine __loginUserDataSetting(DoLoginOutput reply, bool* applied = nullptr);
  static void __UpdateChangeRes(const std::optional<ServerChangeRes>& changes);
  static void __UpdateRuby(const std::string& text);
  static void __UpdatePoints(const std::string& text);
  static void __UpdateHeartStamp(const std::string& stampText, std::uint32_t extra);
  static void __UpdateMagicSphereStamp(const std::string& stampText, std::uint32_t extra);
  static void __UpdateHaveItem(const std::string& text);
  static void __SetHaveItem(const std::string& text);
  static void __UpdatePassive(const std::string& text);
  static void __UpdateAttendanceBasic(const std::optional<ServerAttendanceBasic>& record);
  static void __UpdateAttendanceEvent(const std::optional<ServerAttendanceEvent>& record);
  static void __UpdateChangeDate(const std::string& text);
  // Hearts (or spheres) a full-charge stamp leaves: `max` once it has
  // passed, fewer while it lies ahead.
  static std::uint32_t ChargedCount(platform::UtcStamp stamp, platform::UtcStamp now, std::uint32_t max,
                                    int chargeSeconds);

  // ---- helpers of the other operations that the login step calls ----
  static void __EquipPlayerItems(const std::string& text);
  static void __UpdateLoadout(const std::string& text);
  static void __EquipItem(ItemKind kind, std::uint32_t itemUID);
  static void __FavorMissionLoadout(const std::optional<ServerFMRaceData>& record);
  static void __UpdateWitchExamTime(const std::optional<ServerExamTimeData>& record);
  static CClubInfo __GetClubInfo(const ServerClubDetail& detail);
  static void __UpdateClubData(const std::optional<ServerClubDetail>& detail);
  static void __UpdateQueensBuff(const std::optional<ServerQueensBuff>& record);
  static void __SetBuyLimit(const std::string& list, const std::string& refreshDate);
  static void __UpdateCraftInfo(const std::optional<ServerCraftData>& record);
  static void __SetAcv(const std::string& text);
  static void __SetMsnDay(const std::string& text);
  static void __SetMsnWeek(const std::string& text);
  // False when the text does not parse (a kind that is no event kind, or one given twice).
  static bool __SetMsnEvt(const std::string& text);
  static void __SetSeasonPass(const std::optional<ServerSeasonPass>& record);
  static void __SetClothesPass(const std::optional<ServerClothesPass>& record);
  static std::vector<CClubEventRankInfo> __ParseClubEventRank(const std::string& text);
  static void __SetClubEventSchedule(const std::optional<ServerClubEventData>& record);
  static void __SetClubEventRank(const std::optional<ServerClubEventRankData>& record);
  static void __SetADData(const std::optional<ServerAdTownData>& record);
  static void __UpdateCashBackData(const std::optional<ServerCashEvtData>& record);
  static void __UpdateExchangeData(const std::optional<ServerExchangeEvtData>& record);
  static void __UpdateShopDate(const std::optional<std::string>& text);
  static void __SetEverydayEventData(const std::optional<ServerEveryEvtData>& record);
  static platform::Routine __SetRouletteEventData(std::optional<ServerRouletteEvtData> record);

 private:
  platform::Routine ResultMatch(bool isClear, bool isAbort, int levelID, bool isJump, int difficulty,
                                std::uint32_t consumeMagicSpheres, std::optional<CMatchPlayData> playData,
                                VoidDelegate<PomeloREQError, int, int> cb);
  platform::Routine ResultMatchTimeScore_FM(bool isClear, bool isAbort, NPCKind npcKind, int matchScore,
                                            int remainTime, std::uint32_t stageUID,
                                            VoidDelegate<PomeloREQError, std::vector<PointInfo>, bool> cb);
  platform::Routine ResultMatchRegular_Witch(bool isClear, bool isAbort, std::uint32_t uid,
                                            VoidDelegate<PomeloREQError> cb);
  // Resets and recounts the ready-booster counters from a start reply's
  // `used_boosters`; the granted bit set.
  std::uint32_t countUsedBoosters(const std::string& usedBoosters);

  bool m_valid = false;
  std::int32_t m_retryMatchCnt = 0;
  std::array<std::int32_t, 3> m_readyBst{0, 0, 0};
  // The time-score retry's artificial wait; never set here.
  float m_latency = 0.0f;
};

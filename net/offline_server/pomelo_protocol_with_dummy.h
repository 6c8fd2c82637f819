#pragma once
// The offline server: the game-server protocol answered from the local
// database "DummyDB", with the server's rules applied to it and the results
// written straight into the client's state, so the game plays with no
// network.
//
// Every operation is a routine with one shape: it waits `m_latency` seconds
// (with none, until the end of its call's frame), checks the request
// against the database and the content tables, changes the database in
// place, writes the client's state, saves the whole database and calls its
// callback once, on a later frame than the call, when the save is on the
// device. The rules shared by the operation families (recharge,
// points, items, buy limits, equipping) and the counting of missions are
// members too, public so the families and their tests reach them; the game
// reaches this object only through `IPomeloProtocol`.
//
// The clock, the random source and the client are handed in; the defaults
// are the engine's clock and random generator and the game root.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/foundation/delegates.h"
#include "framework/foundation/save_game.h"
#include "game/shell/match_play_data.h"
#include "net/offline_server/dummy_db.h"
#include "net/offline_server/offline_client.h"
#include "net/offline_server/offline_environment.h"
#include "net/offline_server/offline_friends.h"
#include "net/offline_server/offline_records.h"
#include "net/offline_server/offline_tables.h"
#include "net/protocol/pomelo_protocol.h"
#include "net/protocol/reply_records.h"

// The band of a favour-mission rank among `rankedCount` ranked players.
FMRankType FMRankBand(int rank, std::size_t rankedCount);

class CPomeloProtocolWithDummy final : public IPomeloProtocol {
 public:
  static constexpr const char* kClassName = "CPomeloProtocolWithDummy";
  static constexpr const char* kSaveFileName = "DummyDB";
  // The new-account preset's nickname: an account that still carries it
  // was never created. The title's nickname input cannot produce it.
  static constexpr const char* kDefaultNickname = "#offline-new-user#";
  static constexpr std::array<int, 3> SEASONPASS_SCORE_BY_DIFFICULTY{1, 2, 3};
  static constexpr int kFakeRankerCount = 105;
  static constexpr std::size_t kMaxRankings = 100;

  CPomeloProtocolWithDummy();
  CPomeloProtocolWithDummy(std::shared_ptr<IOfflineClient> client, std::shared_ptr<IOfflineClock> clock,
                           std::shared_ptr<IOfflineRandom> random);
  ~CPomeloProtocolWithDummy() override;
  CPomeloProtocolWithDummy(const CPomeloProtocolWithDummy&) = delete;
  CPomeloProtocolWithDummy& operator=(const CPomeloProtocolWithDummy&) = delete;

  // --- frame -----------------------------------------------------------------
  bool IsValid() const override { return m_valid; }
  void Setup(const CDBProtocolConfig& cfg, bool functionsTest) override;
  void Startup(VoidDelegate<bool> cb) override;
  // Opens and loads "DummyDB" (a missing or unreadable file becomes a new
  // account; an unreadable one is kept beside it as "DummyDB.broken", one
  // of another version as "DummyDB.ver<N>", earlier copies numbered).
  void Configuration() override;

  static CSaveGame<CDummyDB>* DummyDB() { return m__dummyDB.get(); }
  static void SetDummyDB(std::shared_ptr<CSaveGame<CDummyDB>> file) { m__dummyDB = std::move(file); }
  // The database; `Configuration` must have run.
  CDummyDB& DB() { return m__dummyDB->Data; }

  // --- account, user and sync -------------------------------------------------
  platform::Routine HasAccount(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine CreateUser(std::string nickname, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine Login(VoidDelegate<bool> cb) override;
  platform::Routine GetUserPublic(std::string authID, VoidDelegate<bool, const UserPB_DB*> cb) override;
  platform::Routine GetUserPrivate(std::string authID, VoidDelegate<bool, const UserPP_DB*> cb) override;
  platform::Routine GetUserItems(std::string authID, VoidDelegate<bool, std::vector<ItemInfo>> cb) override;
  platform::Routine GetUserItem(std::string authID, std::uint32_t itemID,
                                VoidDelegate<bool, const Item_DB*> cb) override;
  platform::Routine GetPatchVersion(VoidDelegate<std::string, PomeloREQError> cb) override;
  platform::Routine WithdrawAccount() override;
  platform::Routine UseCoupon(std::string couponCode, VoidDelegate<std::string, PomeloREQError> cb) override;
  platform::Routine EquipItem(std::uint32_t itemUID, VoidDelegate<bool> cb) override;
  platform::Routine EquipItems(std::vector<std::uint32_t> itemUIDs, VoidDelegate<bool> cb) override;
  platform::Routine EquipPlayerItems(std::vector<CChangedPlayerItemInfo> itemInfos, VoidDelegate<bool> cb) override;
  platform::Routine SyncPoints(VoidDelegate<bool> cb) override;
  platform::Routine SyncMagicSpheres(std::string strStamp, std::uint32_t remainVal, std::uint32_t consumeVal,
                                     VoidDelegate<PomeloREQError> cb) override;

  // --- day change and attendance -------------------------------------------------
  platform::Routine CheckChangeDate(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine CheckAttendanceBasic(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine CheckAttendanceEvent(int uid, VoidDelegate<PomeloREQError> cb) override;

  // --- missions --------------------------------------------------------------------
  platform::Routine TakeDailyReward(std::vector<std::uint32_t> uids, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine TakeWeekReward(std::vector<std::uint32_t> uids, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine TakeEventDailyReward(std::vector<std::uint32_t> uids, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine TakeAchievementReward(
      std::vector<std::uint32_t> uids, VoidDelegate<std::optional<std::vector<CPomeloMissionInfo>>, PomeloREQError> cb) override;

  // --- store -----------------------------------------------------------------------
  platform::Routine SyncStoreInfo(VoidDelegate<PomeloREQError> cb) override;

  // --- events ----------------------------------------------------------------------
  platform::Routine ExchangeReward(std::uint32_t uid, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine EverydayEventReward(std::uint32_t uid, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine EverydayEventPurchase(std::uint32_t uid, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine TakeCashbackReward(int uid, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine TakeRouletteReward(VoidDelegate<PomeloREQError, std::uint32_t> cb) override;
  platform::Routine TakeRouletteAccPoint(VoidDelegate<PomeloREQError, int> cb) override;

  // --- regular and witch-world stages (offline_match_ops.cpp) --------------------
  platform::Routine GetMatchList(int page, VoidDelegate<PomeloREQError, CMatchListData> cb) override;
  platform::Routine StartMatch(std::vector<PointKind> useBoosters, int stage, bool isJump,
                               VoidDelegate<bool, std::uint32_t> cb) override;
  platform::Routine StartMatch_Witch(std::uint32_t uid, std::vector<PointKind> useBoosters,
                                     VoidDelegate<bool, std::uint32_t> cb) override;
  platform::Routine RetryMatchRegular(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine RetryMatchTimeScore(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine RetryMatchWitch(std::uint32_t uid, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine ClearMatchRegular(int levelID, int difficulty, std::string magicSpheresStamp,
                                      std::uint32_t remainMagicSpheres, CMatchPlayData playData,
                                      VoidDelegate<PomeloREQError, int, int> cb) override;
  platform::Routine ClearMatchRegular_Witch(std::uint32_t uid, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine FailMatch(bool isAbort, std::string magicSpheresStamp, std::uint32_t remainMagicSpheres,
                              std::uint32_t consumeMagicSpheres, VoidDelegate<bool> cb) override;
  platform::Routine FailMatch_Witch(bool isAbort, VoidDelegate<bool> cb) override;
  platform::Routine ClearChapter(VoidDelegate<PomeloREQError> cb) override;

  // --- favour missions (offline_favor_mission_ops.cpp) -------------------------------
  platform::Routine StartMatch_FM(NPCKind kind, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine ClearMatchTimeScore_FM(NPCKind kind, CMatchPlayData playData, std::uint32_t stageUID,
                                           VoidDelegate<PomeloREQError, std::vector<PointInfo>, bool> cb) override;
  // Not a mode of the favour mission: logs and answers `Unknown`.
  platform::Routine ClearMatchRegular_FM(NPCKind kind, CMatchPlayData playData, VoidDelegate<PomeloREQError> cb);
  platform::Routine FailMatch_FM(bool isAbort, NPCKind kind, VoidDelegate<bool> cb) override;
  platform::Routine RequestFavorMissionRank(
      VoidDelegate<bool, const CFavorMissionRankingData*, std::vector<CFavorMissionRankingData>> cb) override;
  platform::Routine CheckFMRankingReward(VoidDelegate<bool, FMRankType> cb) override;

  // --- weekly challenge and ad-paid extras (offline_weekly_ad_ops.cpp) ---------------
  // No weekly challenge is kept offline: the information request ends after
  // one frame without an answer, so the caller keeps its default record.
  platform::Routine GetWeeklyChallengeInfo(VoidDelegate<PomeloREQError, const CMyWeeklyChallengeInfo*> cb) override;
  platform::Routine StartWeeklyChallengeMatch(std::string pay, std::vector<PointKind> useBoosters,
                                              VoidDelegate<bool, ECODE, std::uint32_t> cb) override;
  platform::Routine ClearMatchWeeklyChallenge(int idWeek, int totalScore, std::vector<int> scores,
                                              VoidDelegate<PomeloREQError> cb) override;
  platform::Routine RetryMatchRegularAD(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine StageClearExtraRewardAD(int levelID, MatchStageDifficulty difficulty, int remainLimit, CRewardInfo reward,
                                            VoidDelegate<PomeloREQError> cb) override;

  // --- purchases (offline_purchase_ops.cpp) ---------------------------------------
  platform::Routine PurchaseRuby(std::uint32_t shopID, ServerPurchasableReceipt receipt,
                                 VoidDelegate<std::string, PomeloREQError> cb) override;
  platform::Routine PurchaseClothes(std::uint32_t shopID, ServerPurchasableReceipt receipt,
                                    VoidDelegate<std::string, PomeloREQError> cb) override;
  platform::Routine PurchaseCashPackage(std::uint32_t shopID, ServerPurchasableReceipt receipt,
                                        VoidDelegate<std::string, PomeloREQError> cb) override;
  platform::Routine PurchaseGold(std::uint32_t shopID, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine PurchaseGameItem(std::uint32_t shopID, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine PurchaseHeart(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine PurchaseBooster(std::uint32_t shopID, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine PurchaseFurniture(std::uint32_t shopID, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine PurchaseWitchWorld(std::uint32_t shopID, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine PurchaseAssistantSkinRuby(std::uint32_t shopID, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine PurchaseCollectionBookItem(std::uint32_t shopID, VoidDelegate<PomeloREQError> cb) override;

  // --- season and clothes passes (offline_pass_ops.cpp) ----------------------------
  platform::Routine PurchaseSeasonPass(std::uint32_t shopID, ServerPurchasableReceipt receipt,
                                       VoidDelegate<std::string, PomeloREQError> cb) override;
  platform::Routine PurchaseClothesPass(std::uint32_t shopID, ServerPurchasableReceipt receipt,
                                        VoidDelegate<std::string, PomeloREQError> cb) override;
  platform::Routine PurchaseSeasonPassScore(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine PurchaseClothesPassScore(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine TakeSeasonPassReward(std::optional<std::vector<int>> arrBasicScore,
                                         std::optional<std::vector<int>> arrPaidScore, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine TakeClothesPassReward(std::vector<int> arrScore, VoidDelegate<PomeloREQError> cb) override;
  // The passes' score of a regular clear, by the stage's difficulty, from the
  // season-pass table the clear loaded (none: nothing changes). The clear
  // saves them with its own records, in one write it answers after.
  void __UPDATE_SeasonPass_MatchRegulaClear(int difficulty, const std::optional<PersistentSeasonPassTable>& table);
  void __UPDATE_ClothesPass_MatchRegulaClear(int difficulty, const std::optional<PersistentSeasonPassTable>& table);
  // Whether a regular clear scores a pass now (the table is loaded only then).
  bool seasonPassScores(int difficulty) const;
  bool clothesPassScores(int difficulty) const;

  // --- witch world, mail, craft and town ads (offline_town_ops.cpp) ----------------
  platform::Routine RequestWitchWorldTime(VoidDelegate<bool> cb) override;
  platform::Routine GetWitchWorldInfo(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine RefreshWitchWorldShop(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine TouchTownWitch(int tableIndex, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine PullMail(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine TakeMailReward(std::vector<std::uint32_t> mailIDs, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine StartCraft(std::uint32_t slotUID, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine CraftReward(std::uint32_t slotUID, VoidDelegate<CRewardInfo, PomeloREQError> cb) override;
  platform::Routine CraftImmediate(std::uint32_t slotUID, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine TakeTownADView(VoidDelegate<std::uint32_t, PomeloREQError> cb) override;
  // Clubs, club hearts and club events: served by their rules
  // (offline_club_ops.cpp, offline_club_heart_ops.cpp, offline_club_event_ops.cpp).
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
  // Club chat (offline_club_chat_ops.cpp): made on the spot from the user.
  platform::Routine GetClubChatList(int lastChatID, VoidDelegate<PomeloREQError, std::vector<CClubChatInfo>> cb) override;
  platform::Routine GetClubChatHistoryList(int lastChatID,
                                           VoidDelegate<PomeloREQError, std::vector<CClubChatInfo>> cb) override;
  platform::Routine PushClubChat(int lastChatID, int msgType, std::string msg,
                                 VoidDelegate<PomeloREQError, std::vector<CClubChatInfo>> cb) override;
  // Friends (offline_friend_ops.cpp, rules in offline_friends.h): made-up
  // players, made at the first friend operation of a run.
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

  // --- new account (preset) ----------------------------------------------------------
  void init();
  void __initDummyDB();
  void onPostLoadDummyDB();
  void keepFileOfOtherVersion(int version);
  void onPreSaveDummyDB();
  const std::vector<CDummyFavorMissionRankingInfo>& DummyUsersFM() const { return m_dummyUsersFM; }

  // --- shared rules --------------------------------------------------------------------
  std::uint32_t __calcChargeHeart();
  std::uint32_t __calcChargeMagicSpheres();
  void __applyPoint(PointKind kind, std::uint32_t amount);
  void __applyPassive(const PersistentItem& item);
  void __addUserItem(std::uint32_t uid);
  void __checkBuyLimit(std::uint32_t shopUID, bool& hasBuyLimit, bool& hasBuyLimitCount);
  bool __equipItem_Player(const PersistentItem& item);
  bool __equipItem_Assistant(const PersistentItem& item);
  bool __equipItem_Furniture(const PersistentItem& item);
  // Free rubies given; the ruby event reports the client's totals.
  void grantFreeRuby(std::uint32_t amount);
  bool isRubyPayable(std::uint32_t price) const;
  // Free rubies first, then paid ones; the price must be payable.
  void payRuby(std::uint32_t price);
  void refreshRubyDisplay();

  // --- day change ------------------------------------------------------------------------
  bool _isChangedDate() const;
  bool _isChangedWeekMission() const;
  bool _isChangeClubEvent() const;
  platform::Routine _procChangedDate(VoidDelegate<bool> cb);
  platform::Routine __pickFavorMission(VoidDelegate<bool> cb);
  void __dummuResetClubEventScheduleInfo();

  // --- missions -------------------------------------------------------------------------
  CDummyUserPomeloMission_DB __dummuInitUserMission_DB();
  void __dummuResetUserMissionDaily(CDummyUserPomeloMission_DB& record);
  void __dummuResetUserMissionWeek(CDummyUserPomeloMission_DB& record);
  void __update_ValueByCondID(int id, int amount);
  void __UPDATE_PM_MatchPlayBasic() { __update_ValueByCondID(1, 1); }
  void __UPDATE_PM_TakeDaily() { __update_ValueByCondID(3, 1); }
  void __UPDATE_PM_MatchClearPlayData(const CMatchPlayData& playData);
  void __UPDATE_PM_DecMagicSphere(int amount) { __update_ValueByCondID(14, amount); }
  void __UPDATE_PM_SendClubHeart() { __update_ValueByCondID(22, 1); }
  void __UPDATE_PM_GetClubHeart() { __update_ValueByCondID(23, 1); }
  void __UPDATE_PM_MatchPlayFavorMission() { __update_ValueByCondID(24, 1); }
  void __UPDATE_PM_StartCraft() { __update_ValueByCondID(30, 1); }
  void __UPDATE_PM_TouchTownWitch() { __update_ValueByCondID(31, 1); }
  void __UPDATE_PM_TodayLogin() { __update_ValueByCondID(32, 1); }
  void __UPDATE_PM_TakeWeek() { __update_ValueByCondID(33, 1); }
  void __UPDATE_PM_ShowAD() { __update_ValueByCondID(35, 1); }
  void __BIND_PM_PointValueTrigger();

  // --- store and events ------------------------------------------------------------------
  void setCashPackageInfo();
  platform::Routine co_setExchangeEventInfo();
  platform::Routine co_setCashbackScheduleInfo();
  platform::Routine co_setEverydayEventScheduleInfo();
  platform::Routine co_setRouletteEventInfo();

  // --- records of the stage and witch-world families that login reads ------------------
  CUserQueensBuffInfo calcQueensBuff() const;
  bool checkOpenWitch(float& remainTime) const;

  // --- clubs, hearts and club events (offline_club_*.cpp) ----------------------------
  static constexpr std::uint32_t kCreatedClubID = 10000;
  static constexpr int kMadeUpClubCount = 20;
  static constexpr int kClubMemberLimit = 30;
  // Makes `makeCount` clubs anew (ids from 1, skipping the id of the user's
  // saved club so no two clubs share one), their ranking and heart lists.
  void __dummyClub(int makeCount);
  void __dummyAddClubHeartList(const CClubInfo& club);
  void __dummyAddClubMembar(std::uint32_t clubID);
  void __dummyUpdateMyMember(CClubInfo& club);
  void __dummyKickClubMembar(std::uint32_t clubID, const std::string& authID);
  // True when the clear raised the club's event score.
  bool __UPDATE_ClubEvent(const CMatchPlayData& playData);
  void __dummyUpdateClubEventRankList();
  void __dummyAddClubEventRank(const CClubInfo& club, bool isMine);
  void __dummyUpdateClubEventRank(const CClubInfo& club, std::uint32_t score);
  const std::vector<CClubInfo>& DummyClubs() const { return m_dummyClubs; }
  const std::vector<CClubSimpleInfo>& DummySimpleClubs() const { return m_dummySimpleClubs; }
  const std::vector<CClubSimpleInfo>& DummyClubRank() const { return m_dummyClubRank; }
  const std::map<std::uint32_t, std::vector<CClubHeart>>& DummyClubHearts() const { return m_dummyClubHearts; }
  const std::vector<CClubEventRankInfo>& DummyClubEventRank() const { return m_dummyClubEventRankInfos; }
  static constexpr int kMadeUpFriendPlayerCount = 40;
  COfflineFriends& DummyFriends();

  // Within its scope the saves asked for are made once, when the scope
  // ends: an operation that changes several records (and counts missions,
  // each count saving on its own) writes the file once before it answers.
  // Never held across a wait.
  class SaveBatch {
   public:
    explicit SaveBatch(CPomeloProtocolWithDummy& server) : m_server(server) { ++m_server.m_saveHold; }
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

   private:
    CPomeloProtocolWithDummy& m_server;
  };

  IOfflineClient& Client() { return *m_client; }
  bool MatchPassiveHeart() const { return m_matchPassiveHeart; }
  bool MatchOverHeart() const { return m_matchOverHeart; }
  int RetryMatchCount() const { return m_retryMatchCnt; }
  NPCKind CurrentFMKind() const { return m_curFMKind; }
  const IOfflineClock& Clock() const { return *m_clock; }

 private:
  struct PointListener {
    PointKind kind;
    UserPointContainer::ChangedListener listener;
  };

  DummyTime now() const { return m_clock->UtcNow(); }
  // An operation's first wait. With no latency, an operation called in a
  // frame acts at the end of that frame: after the caller's stack and the
  // frame's drawing, so the game sees its change no sooner than a real
  // server's, and the save it queues has the whole gap to the next frame
  // to reach the device, where its answer can go out. One called between
  // frames (or after the frame's end) acts in the next frame's routines.
  platform::Routine latency() const;
  // The game constants, or the data class's defaults before they loaded.
  const PomeloSharedData& shared();
  const PersistentItem* findItem(std::uint32_t uid);
  // Logs and answers false before `Configuration`.
  bool requireDB(const char* operation) const;
  void save();
  // Waits until every save this server made is on the device, so an
  // answer never reports what a power cut could still take back. Asked at
  // the end of a frame (where an operation acts) it waits for a later
  // frame too, so no answer comes in its call's frame; asked later it goes
  // on at once when nothing is waiting. Every answer passes through it.
  platform::WaitUntil durable() const;
  void logError(const std::string& operation, const std::string& reason) const;

  // Login and account creation.
  void setUserRecords();
  void applyHeartsAtLogin();
  void applyMagicSpheresAtLogin();
  void applyPassivesAtLogin();
  void fillChargesForNewAccount();
  void setWitchAndRemainingRecords();
  platform::Routine co_setEvents();

  // Day change steps.
  void advanceBasicAttendance(const PersistentAttendanceTable& table);
  void advanceEventAttendance(const PersistentAttendanceTable& table);
  void renewPasses(const PersistentSeasonPassTable& table);
  void renewWeekMissionStamp();
  void changeClubEventDay();
  void writeDayChangeToClient(bool weekDue);
  void grantAttendanceRow(const PointInfo& point, const RewardItemInfo& item, std::uint32_t freeRuby);

  // Missions.
  template <class TRow, class TData>
  void appendLevelOnes(const std::optional<MissionDic<TRow>>& table, std::vector<TData>& list);
  void grantMissionReward(std::uint32_t rewardUID);
  void unbindPointListeners();

  // Stages and favour missions.
  platform::Routine syncPoints(bool& synced);
  bool takeHeartAtStart();
  std::uint32_t takeBoostersAtStart(const std::vector<PointKind>& useBoosters);
  platform::Routine payRetry(const char* operation, const std::vector<std::uint32_t>& prices,
                             VoidDelegate<PomeloREQError> cb);
  void returnHeartAtClear();
  bool reportMagicSpheres(const char* operation, const std::string& stampText, std::uint32_t remain,
                          std::uint32_t consumed);
  // A stage row's reward: free rubies, items in the item table, points.
  void grantReward(const char* operation, const CRewardInfo& reward);
  void grantMysteryBox(int index, std::uint32_t stageGold);
  std::vector<PointInfo> drawClays(const PersistentFavorMissionTable& table, NPCKind kind, int score);
  void rankTopScore(int score);

  // Clubs.
  std::string myAuthID() const { return m_client->MyUserInfo().AuthID.value_or(std::string()); }
  CClubSimpleInfo summaryOf(const CClubInfo& club) const;
  CClubMember madeUpMember(const std::string& authID, const std::string& nickName, bool dressed);
  CClubMember myMember(bool dressed) const;
  // The root's copy into its made-up club, and back.
  void pullRootClub();
  void pushRootClub();
  void shareRootClub(std::size_t slot);
  void addMyClubToMadeUpData();
  void resetLostClub();
  void clearRootClubEvent();
  bool clubWaitRunning() const;
  CClubInfo* firstClubWithID(std::uint32_t clubID, std::size_t* slot = nullptr);
  CClubInfo* lastClubWithID(std::uint32_t clubID, std::size_t* slot = nullptr);
  std::vector<CClubHeart>* myClubHearts();
  void sortClubEventRank();
  // The ranking to the game root: a stage clear's hand-over flags a change
  // of the club's rank.
  void handClubEventRankToClient(bool fromMatch);
  CClubChatInfo myChat(int id, int wireType, std::string msg) const;

  // Events.
  void grantExchangeRow(const PersistentExchangeEvent& row);

  // Purchases and passes.
  void grantPackage(const std::vector<RewardItemInfo>& items, const std::vector<PointInfo>& points);
  void countBuyLimit(std::uint32_t shopUID);
  // A store receipt whose goods are granted is done with: the store drops it
  // from its unconsumed list, as a server's check of a receipt does, so the
  // next purchase's settling does not hand it in and grant it again. A
  // refused receipt stays, to be offered at the next check.
  static void settleReceipt(const ServerPurchasableReceipt& receipt, PomeloREQError result);
  // Takes `price` of a stored kind; false (nothing taken) when it is short.
  bool payPoint(PointKind kind, std::uint32_t price);
  void grantTier(const RewardItemInfo& item, const PointInfo& point, std::uint32_t freeRuby);
  template <class TRow>
  platform::Routine purchasePassScore(const char* noMoreLine, std::uint32_t price, bool season,
                                      VoidDelegate<PomeloREQError> cb);

  std::shared_ptr<IOfflineClient> m_client;
  std::shared_ptr<IOfflineClock> m_clock;
  std::shared_ptr<IOfflineRandom> m_random;

  float m_latency = 0.0f;
  int m_saveHold = 0;
  bool m_saveDue = false;
  std::uint64_t m_saveTicket = 0;  // the save queue's ticket of the last save
  bool m_valid = false;
  bool m_matchPassiveHeart = false;
  bool m_matchOverHeart = false;
  std::uint32_t m_matchBoosterBits = 0;  // the boosters the running stage started with
  NPCKind m_curFMKind = kNoNPCKind;
  DummyTime m_startFMStamp = kDummyMinTime;
  int m_retryMatchCnt = 0;
  std::vector<CDummyFavorMissionRankingInfo> m_dummyUsersFM;
  DummyTime m_requestFMRankStamp = kDummyMinTime;
  std::vector<CClubInfo> m_dummyClubs;
  std::vector<CClubSimpleInfo> m_dummySimpleClubs;
  std::vector<CClubSimpleInfo> m_dummyClubRank;
  std::map<std::uint32_t, std::vector<CClubHeart>> m_dummyClubHearts;
  std::vector<CClubEventRankInfo> m_dummyClubEventRankInfos;
  COfflineFriends m_dummyFriends;
  // The made-up club the game root's club stands for (the root holds a
  // copy that each club operation keeps in step), and whether the root's
  // club-event ranking is the offline one (cleared with it).
  std::optional<std::size_t> m_rootClubSlot;
  bool m_rootRankShared = false;

  std::vector<PointListener> m_pointListeners;
  VoidDelegate<std::uint32_t, std::uint32_t> m_rubyListener;
  // The save file this object opened; its hooks reach this object.
  CSaveGame<CDummyDB>* m_openedDB = nullptr;

  static inline std::shared_ptr<CSaveGame<CDummyDB>> m__dummyDB;
};

#pragma once
// The contracts behind the protocol facade: the game's server operations,
// sign-in with its read side, and remote storage. Operations return their
// routine unstarted; the caller starts it on the application agent
// (`CPomeloRPCHelper`) or yields on it, and its callback runs at most once.
//
// The server operations of the stage, shop, club, mission and friend
// screens join this contract as they are built; what is here is the
// account, patch-version, day-change and stage-list share.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/foundation/delegates.h"
#include "net/protocol/auth_types.h"
#include "game/shell/club_chat_records.h"
#include "game/shell/favor_mission_ranking.h"
#include "game/shell/match_play_data.h"
#include "game/shell/match_stage_contract.h"
#include "game/shell/reward_records.h"
#include "game/shell/user_info.h"
#include "game/shell/user_state_records.h"
#include "net/protocol/pomelo_req_error.h"
#include "platform/routine/routine.h"

class CDBProtocolConfig {
 public:
  class Builder {
   public:
    Builder& setTest(bool test) {
      m_test = test;
      return *this;
    }
    CDBProtocolConfig Build() const { return CDBProtocolConfig(m_test); }

   private:
    bool m_test = false;
  };

  bool IsTest() const { return m_isTest; }

 private:
  explicit CDBProtocolConfig(bool test) : m_isTest(test) {}
  bool m_isTest = false;
};

// Records of the offline database that only the offline protocol answers.
struct UserPB_DB;
struct UserPP_DB;
struct Item_DB;
// The friend detail as the server sends it (reply_records.h).
struct DoFriendDetailInfo;

class IPomeloProtocol {
 public:
  virtual ~IPomeloProtocol() = default;

  virtual bool IsValid() const = 0;
  virtual void Setup(const CDBProtocolConfig& cfg, bool functionsTest) = 0;
  virtual void Startup(VoidDelegate<bool> cb) = 0;
  virtual void Configuration() = 0;
  virtual platform::Routine HasAccount(VoidDelegate<PomeloREQError> cb) = 0;
  virtual platform::Routine CreateUser(std::string nickname, VoidDelegate<PomeloREQError> cb) = 0;
  virtual platform::Routine Login(VoidDelegate<bool> cb) = 0;
  virtual platform::Routine GetUserPublic(std::string authID, VoidDelegate<bool, const UserPB_DB*> cb) = 0;
  virtual platform::Routine GetUserPrivate(std::string authID, VoidDelegate<bool, const UserPP_DB*> cb) = 0;
  virtual platform::Routine GetUserItems(std::string authID, VoidDelegate<bool, std::vector<ItemInfo>> cb) = 0;
  virtual platform::Routine GetUserItem(std::string authID, std::uint32_t itemID,
                                        VoidDelegate<bool, const Item_DB*> cb) = 0;
  virtual platform::Routine SyncPoints(VoidDelegate<bool> cb) = 0;
  virtual platform::Routine CheckAttendanceBasic(VoidDelegate<PomeloREQError> cb) = 0;
  virtual platform::Routine CheckAttendanceEvent(int uid, VoidDelegate<PomeloREQError> cb) = 0;
  virtual platform::Routine CheckChangeDate(VoidDelegate<PomeloREQError> cb) = 0;
  virtual platform::Routine GetPatchVersion(VoidDelegate<std::string, PomeloREQError> cb) = 0;
  virtual platform::Routine WithdrawAccount() = 0;
  virtual platform::Routine SyncMagicSpheres(std::string strStamp, std::uint32_t remainVal, std::uint32_t consumeVal,
                                             VoidDelegate<PomeloREQError> cb) = 0;
  virtual platform::Routine GetMatchList(int page, VoidDelegate<PomeloREQError, CMatchListData> cb) = 0;

  // The operations of the options, coupon and event popups. An
  // implementation that does not serve one yet answers it on the next frame
  // with its failure value (logged), so no screen waits for ever.
  virtual platform::Routine UseCoupon(std::string couponCode, VoidDelegate<std::string, PomeloREQError> cb);
  virtual platform::Routine PullMail(VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine TakeCashbackReward(int uid, VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine TakeRouletteReward(VoidDelegate<PomeloREQError, std::uint32_t> cb);
  virtual platform::Routine TakeRouletteAccPoint(VoidDelegate<PomeloREQError, int> cb);

  // ---- clubs, club chat and events, friends, missions, mail, town ads and
  // the witch world (social_ops.cpp answers them for an implementation
  // that does not serve them). `PullMail` is among the popups' operations.
  // Clubs: a detail is never none (an empty record on failure); a search
  // or a heart request without a result answers none.
  virtual platform::Routine CreateClub(std::uint32_t clubIcon, std::string clubName, std::string clubDesc,
                                       VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine CheckClubName(std::string clubName, VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine EditClub(std::uint32_t clubUID, std::uint32_t clubIcon, std::string clubDesc,
                                     VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine FindClub(std::string clubName, VoidDelegate<const CClubSimpleInfo*, PomeloREQError> cb);
  virtual platform::Routine JoinClub(std::uint32_t clubUID, VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine WithdrawClub(VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine KickClubUser(std::string kickUserUID, VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine RecommendClubList(VoidDelegate<std::vector<CClubSimpleInfo>, PomeloREQError> cb);
  virtual platform::Routine ShowClubDetail(std::uint32_t clubUID, VoidDelegate<const CClubInfo*, PomeloREQError> cb);
  virtual platform::Routine ShowClubRank(VoidDelegate<std::vector<CClubSimpleInfo>, PomeloREQError> cb);
  virtual platform::Routine ShowClubHeartList(VoidDelegate<std::vector<CClubHeart>, PomeloREQError> cb);
  virtual platform::Routine RequestClubHeart(VoidDelegate<const CClubHeart*, PomeloREQError> cb);
  virtual platform::Routine SendClubHeart(std::string requestUserUID, VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine GetClubHeart(VoidDelegate<std::uint32_t, PomeloREQError> cb);
  virtual platform::Routine GetClubEventRankList(VoidDelegate<PomeloREQError> cb);
  // COUNT: no reward was taken.
  virtual platform::Routine GetClubEventRankReward(VoidDelegate<ClubEventRankType, PomeloREQError> cb);
  // Club chat: the error first, then the rows in the reply's order.
  virtual platform::Routine GetClubChatList(int lastChatID, VoidDelegate<PomeloREQError, std::vector<CClubChatInfo>> cb);
  virtual platform::Routine GetClubChatHistoryList(int lastChatID,
                                                   VoidDelegate<PomeloREQError, std::vector<CClubChatInfo>> cb);
  virtual platform::Routine PushClubChat(int lastChatID, int msgType, std::string msg,
                                         VoidDelegate<PomeloREQError, std::vector<CClubChatInfo>> cb);
  // Friends: the lists land in `CFriendReplyStore` (friend_store.h) for the friends screen.
  virtual platform::Routine GetMainFriendsList(VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine GetFriendDetailInfo(int userID, VoidDelegate<PomeloREQError, const DoFriendDetailInfo*> cb);
  virtual platform::Routine SendFriendHeart(int userID, VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine TakeFriendHeart(int userID, VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine DeleteFriend(int userID, VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine GetFriendRequestInfo(VoidDelegate<PomeloREQError> cb);
  // `userID` carries a friend-request id (-1: every pending one); `replay`
  // 1 accepts, 2 refuses.
  virtual platform::Routine ReplyFriendRequest(int userID, int replay, VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine GetRecommendFriendsList(VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine CreateFriendRequest(int userID, VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine SearchUser(std::string nickName, VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine CancelFriendRequest(int friendRequestID, VoidDelegate<PomeloREQError> cb);
  // Missions, mail and the town ad.
  virtual platform::Routine TakeDailyReward(std::vector<std::uint32_t> uids, VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine TakeWeekReward(std::vector<std::uint32_t> uids, VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine TakeEventDailyReward(std::vector<std::uint32_t> uids, VoidDelegate<PomeloREQError> cb);
  // The next levels of the claimed achievements.
  virtual platform::Routine TakeAchievementReward(
      std::vector<std::uint32_t> uids, VoidDelegate<std::optional<std::vector<CPomeloMissionInfo>>, PomeloREQError> cb);
  virtual platform::Routine TakeMailReward(std::vector<std::uint32_t> mailIDs, VoidDelegate<PomeloREQError> cb);
  // The free rubies won.
  virtual platform::Routine TakeTownADView(VoidDelegate<std::uint32_t, PomeloREQError> cb);
  // The witch world.
  virtual platform::Routine RequestWitchWorldTime(VoidDelegate<bool> cb);
  virtual platform::Routine GetWitchWorldInfo(VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine RefreshWitchWorldShop(VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine PurchaseWitchWorld(std::uint32_t shopID, VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine TouchTownWitch(int tableIndex, VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine StartMatch_Witch(std::uint32_t uid, std::vector<PointKind> useBoosters,
                                             VoidDelegate<bool, std::uint32_t> cb);
  virtual platform::Routine RetryMatchWitch(std::uint32_t uid, VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine ClearMatchRegular_Witch(std::uint32_t uid, VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine FailMatch_Witch(bool isAbort, VoidDelegate<bool> cb);

  // The stage operations: a regular stage, a favour mission and the weekly
  // challenge. An implementation that does not serve one yet answers it on
  // the next frame with its failure value, logged, like the popups' ones.
  // Regular stage: `cb(ok, granted booster bits)`.
  virtual platform::Routine StartMatch(std::vector<PointKind> useBoosters, int stage, bool isJump,
                                       VoidDelegate<bool, std::uint32_t> cb);
  // `cb(error, mystery-box index, stars)`; the stamp and remaining count are
  // not sent (the spheres travel with the result's used count).
  virtual platform::Routine ClearMatchRegular(int levelID, int difficulty, std::string magicSpheresStamp,
                                              std::uint32_t remainMagicSpheres, CMatchPlayData playData,
                                              VoidDelegate<PomeloREQError, int, int> cb);
  virtual platform::Routine FailMatch(bool isAbort, std::string magicSpheresStamp, std::uint32_t remainMagicSpheres,
                                      std::uint32_t consumeMagicSpheres, VoidDelegate<bool> cb);
  virtual platform::Routine RetryMatchRegular(VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine RetryMatchRegularAD(VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine StageClearExtraRewardAD(int levelID, MatchStageDifficulty difficulty, int remainLimit,
                                                    CRewardInfo reward, VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine ClearChapter(VoidDelegate<PomeloREQError> cb);
  // Favour mission.
  virtual platform::Routine StartMatch_FM(NPCKind kind, VoidDelegate<PomeloREQError> cb);
  // `cb(error, clays granted, top score)`.
  virtual platform::Routine ClearMatchTimeScore_FM(NPCKind kind, CMatchPlayData playData, std::uint32_t stageUID,
                                                   VoidDelegate<PomeloREQError, std::vector<PointInfo>, bool> cb);
  virtual platform::Routine FailMatch_FM(bool isAbort, NPCKind kind, VoidDelegate<bool> cb);
  virtual platform::Routine RetryMatchTimeScore(VoidDelegate<PomeloREQError> cb);
  // `cb(ok, own row, rows by rank)`; no row when the request failed.
  virtual platform::Routine RequestFavorMissionRank(
      VoidDelegate<bool, const CFavorMissionRankingData*, std::vector<CFavorMissionRankingData>> cb);
  // `cb(taken, band)`; false and ETC when the request failed.
  virtual platform::Routine CheckFMRankingReward(VoidDelegate<bool, FMRankType> cb);
  // Weekly challenge: the week's info (none on failure), the start with the
  // server's raw code, the final score.
  virtual platform::Routine GetWeeklyChallengeInfo(VoidDelegate<PomeloREQError, const CMyWeeklyChallengeInfo*> cb);
  virtual platform::Routine StartWeeklyChallengeMatch(std::string pay, std::vector<PointKind> useBoosters,
                                                      VoidDelegate<bool, ECODE, std::uint32_t> cb);
  virtual platform::Routine ClearMatchWeeklyChallenge(int idWeek, int totalScore, std::vector<int> scores,
                                                      VoidDelegate<PomeloREQError> cb);

  // Wears the item: its loadout slot (and, for an emblem, the user's
  // emblem) holds it when the answer is true.
  virtual platform::Routine EquipItem(std::uint32_t itemUID, VoidDelegate<bool> cb);

  // ---- shop purchases, passes, equipment and craft, event rewards ----
  // An implementation that does not serve one yet answers it on the next
  // frame with its failure value (logged): Unknown, false, an empty text,
  // an empty reward.
  // Goods paid with in-game currency; the booster and game-item shops also
  // send the amounts changed locally and not yet sent.
  virtual platform::Routine PurchaseGold(std::uint32_t shopPackID, VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine PurchaseCollectionBookItem(std::uint32_t shopPackID, VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine PurchaseGameItem(std::uint32_t shopPackID, VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine PurchaseBooster(std::uint32_t shopPackID, VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine PurchaseHeart(VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine PurchaseAssistantSkinRuby(std::uint32_t shopPackID, VoidDelegate<PomeloREQError> cb);
  // Nothing waits on it: the game server's implementation sends nothing and
  // never calls back.
  virtual platform::Routine PurchaseFurniture(std::uint32_t shopPackID, VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine SyncStoreInfo(VoidDelegate<PomeloREQError> cb);
  // Store purchases confirmed with their receipt: `cb(store error text, result)`.
  virtual platform::Routine PurchaseRuby(std::uint32_t shopID, ServerPurchasableReceipt receipt,
                                         VoidDelegate<std::string, PomeloREQError> cb);
  virtual platform::Routine PurchaseClothes(std::uint32_t shopID, ServerPurchasableReceipt receipt,
                                            VoidDelegate<std::string, PomeloREQError> cb);
  virtual platform::Routine PurchaseCashPackage(std::uint32_t shopID, ServerPurchasableReceipt receipt,
                                                VoidDelegate<std::string, PomeloREQError> cb);
  virtual platform::Routine PurchaseSeasonPass(std::uint32_t shopPackID, ServerPurchasableReceipt receipt,
                                               VoidDelegate<std::string, PomeloREQError> cb);
  virtual platform::Routine PurchaseClothesPass(std::uint32_t shopPackID, ServerPurchasableReceipt receipt,
                                                VoidDelegate<std::string, PomeloREQError> cb);
  // Pass score bought with rubies, and pass rewards by their scores (a
  // missing list is sent as empty text).
  virtual platform::Routine PurchaseSeasonPassScore(VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine PurchaseClothesPassScore(VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine TakeSeasonPassReward(std::optional<std::vector<int>> arrBasicScore,
                                                 std::optional<std::vector<int>> arrPaidScore,
                                                 VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine TakeClothesPassReward(std::vector<int> arrScore, VoidDelegate<PomeloREQError> cb);
  // Equipment: true when the loadout now holds the items.
  virtual platform::Routine EquipItems(std::vector<std::uint32_t> itemUIDs, VoidDelegate<bool> cb);
  virtual platform::Routine EquipPlayerItems(std::vector<CChangedPlayerItemInfo> itemInfos, VoidDelegate<bool> cb);
  // The one craft slot; `CraftReward` hands what was gained (empty on an error).
  virtual platform::Routine StartCraft(std::uint32_t slotUID, VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine CraftImmediate(std::uint32_t slotUID, VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine CraftReward(std::uint32_t slotUID, VoidDelegate<CRewardInfo, PomeloREQError> cb);
  // Exchange and everyday events (the roulette, cashback and coupon are
  // with the popups' operations above).
  virtual platform::Routine ExchangeReward(std::uint32_t uid, VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine EverydayEventReward(std::uint32_t uid, VoidDelegate<PomeloREQError> cb);
  virtual platform::Routine EverydayEventPurchase(std::uint32_t uid, VoidDelegate<PomeloREQError> cb);
};

class IAuthHandle {
 public:
  virtual ~IAuthHandle() = default;
  virtual bool IsValid() const = 0;
  virtual bool IsSignedIn() const = 0;
  virtual bool IsAnonymous() const = 0;
  virtual bool CanSignInAnonymous() const = 0;
  virtual bool CanSignInWithCredential() const = 0;
  virtual bool CanSignOut() const = 0;
  // None while nobody is signed in.
  virtual const AuthUser* CurrentUser() const = 0;
};

// The read side both sign-in layers share: what they set as they sign in
// and out answers every question of the handle.
class CAuthHandleState : public IAuthHandle {
 public:
  bool IsSignedIn() const override { return m_isSignIn; }
  bool IsAnonymous() const override { return m_isAnonymous; }
  bool CanSignInAnonymous() const override { return !m_isSignIn; }
  // A guest may still take a provider.
  bool CanSignInWithCredential() const override { return CanSignInAnonymous() || IsAnonymous(); }
  bool CanSignOut() const override { return m_isSignIn && !m_isAnonymous; }
  const AuthUser* CurrentUser() const override { return m_user ? &*m_user : nullptr; }

 protected:
  bool m_isSignIn = false;
  bool m_isAnonymous = true;
  std::optional<AuthUser> m_user;
};

class IAuthProtocol {
 public:
  virtual ~IAuthProtocol() = default;
  virtual bool IsValid() const = 0;
  // Keeps the settings for the start-up.
  virtual void Setup(CAuthProtocolCfg cfg) = 0;
  virtual void Startup(VoidDelegate<bool> cb) = 0;
  virtual void Cleanup() = 0;
  // Answers the parameter's callback (succeeded, error text).
  virtual void SignIn(SignInParam param) = 0;
  // Signs in again with the provider last used on this device, if any.
  virtual void SignInForLastLoggedInProvider(VoidDelegate<bool> cb) = 0;
  // Links the provider's account to the signed-in one.
  virtual void AddMapping(AuthProviderType type, VoidDelegate<bool, std::string> cb) = 0;
  virtual void SignOut(VoidDelegate<bool> cb) = 0;
  virtual void RequestWithdrawal(VoidDelegate<bool> cb) = 0;
};

class IStorageProtocol {
 public:
  virtual ~IStorageProtocol() = default;
  virtual bool IsValid() const = 0;
  virtual void Startup(VoidDelegate<bool> cb) = 0;
  virtual platform::Routine DownloadImage(std::string filePath, std::string localFilePath, VoidDelegate<bool> cb) = 0;
  virtual platform::Routine DownloadBytes(std::string filePath, VoidDelegate<std::vector<std::uint8_t>> cb) = 0;
  virtual platform::Routine DownloadToFile(std::string filePath, std::string localFilePath, VoidDelegate<bool> cb) = 0;
  virtual platform::Routine UploadFromByte(std::vector<std::uint8_t> bytes, std::string uploadPath,
                                           VoidDelegate<bool> cb) = 0;
  virtual platform::Routine UploadFromFile(std::string localFilePath, std::string uploadPath,
                                           VoidDelegate<bool> cb) = 0;
  virtual platform::Routine Abort() = 0;
};

// The storage stub: nothing calls it; every transfer answers false after
// its latency.
class CStorageProtocolWithDummy final : public IStorageProtocol {
 public:
  bool IsValid() const override { return m_valid; }
  void Startup(VoidDelegate<bool> cb) override;
  platform::Routine DownloadImage(std::string filePath, std::string localFilePath, VoidDelegate<bool> cb) override;
  platform::Routine DownloadBytes(std::string filePath, VoidDelegate<std::vector<std::uint8_t>> cb) override;
  platform::Routine DownloadToFile(std::string filePath, std::string localFilePath, VoidDelegate<bool> cb) override;
  platform::Routine UploadFromByte(std::vector<std::uint8_t> bytes, std::string uploadPath,
                                   VoidDelegate<bool> cb) override;
  platform::Routine UploadFromFile(std::string localFilePath, std::string uploadPath, VoidDelegate<bool> cb) override;
  platform::Routine Abort() override;

  float m_latency = 1.0f;
  bool m_valid = false;
};

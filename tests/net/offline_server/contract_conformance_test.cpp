// The whole protocol contract against the offline server in one walk:
// every member of `IPomeloProtocol` is called through the contract on one
// account and must end, and its callback must be called exactly once,
// whatever it answers. The members left silent on purpose are listed with
// the reason; they end without calling back.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/net/offline_server/offline_fixture.h"

namespace {

using P = IPomeloProtocol;
using E = PomeloREQError;
using Start = std::function<platform::Routine(P&, int&)>;

// A callback of any shape that counts its calls.
struct Count {
  // Points at the caller's counter, so every copy made of the callback counts in the same place.
  // The counter must outlive the routine, which may call back several frames later.
  int* n;
  // Takes arguments of any number and type and drops them, so one functor fits the contract's
  // different callback shapes. It is const so that a const copy can be called too.
  template <class... A>
  void operator()(A&&...) const {
    ++*n;
  }
};

// Adds nothing to the fixture; the class gives the walk a suite of its own, which TEST_F names
// after the class.
class ContractConformance : public OfflineServerTest {};

// Only the number of answers is judged in the walk, not which answer comes, so the arguments can
// be empty or plain and a refusal counts as well as a success. The rows still share one account:
// what an earlier call changed is there for the later ones.
TEST_F(ContractConformance, EveryMemberEndsAndCallsBackOnceButThoseLeftSilent) {
  BootAndConfigure();
  CreateAccount();
  // The purchase rows capture this by value, so each stored function has its own receipt. The same
  // one goes with products of different kinds, since the walk asks only for an answer and not for
  // a purchase that succeeds.
  const ServerPurchasableReceipt receipt{"user", "seq-1", "token", "pomelo.ruby.100"};
  // The names serve the messages and the one exception in the loop. Each function takes the
  // interface, so the call goes through the contract. The table is written by hand: a member added
  // to the contract is walked only once it has a row here or in the silent list below. The order
  // matters in places: CreateClub, if it succeeds, makes the club 10000 that EditClub and
  // ShowClubDetail name, the heart list adds members such as cloneID_ADD_0, whom KickClubUser
  // names, and WithdrawClub comes before JoinClub.
  const std::vector<std::pair<const char*, Start>> members{
      // Account, sync, day change.
      {"HasAccount", [](P& p, int& n) { return p.HasAccount(Count{&n}); }},
      {"Login", [](P& p, int& n) { return p.Login(Count{&n}); }},
      {"GetUserPublic", [](P& p, int& n) { return p.GetUserPublic("", Count{&n}); }},
      {"GetUserPrivate", [](P& p, int& n) { return p.GetUserPrivate("", Count{&n}); }},
      {"GetUserItems", [](P& p, int& n) { return p.GetUserItems("", Count{&n}); }},
      {"GetUserItem", [](P& p, int& n) { return p.GetUserItem("", 1, Count{&n}); }},
      {"SyncPoints", [](P& p, int& n) { return p.SyncPoints(Count{&n}); }},
      {"CheckAttendanceBasic", [](P& p, int& n) { return p.CheckAttendanceBasic(Count{&n}); }},
      {"CheckAttendanceEvent", [](P& p, int& n) { return p.CheckAttendanceEvent(3, Count{&n}); }},
      {"CheckChangeDate", [](P& p, int& n) { return p.CheckChangeDate(Count{&n}); }},
      {"GetPatchVersion", [](P& p, int& n) { return p.GetPatchVersion(Count{&n}); }},
      {"SyncMagicSpheres", [](P& p, int& n) { return p.SyncMagicSpheres("5/1/2024 1:00:00 PM", 3, 1, Count{&n}); }},
      {"GetMatchList", [](P& p, int& n) { return p.GetMatchList(1, Count{&n}); }},
      // Popups, coupon, events.
      {"UseCoupon", [](P& p, int& n) { return p.UseCoupon("CODE", Count{&n}); }},
      {"PullMail", [](P& p, int& n) { return p.PullMail(Count{&n}); }},
      {"TakeCashbackReward", [](P& p, int& n) { return p.TakeCashbackReward(1, Count{&n}); }},
      {"TakeRouletteReward", [](P& p, int& n) { return p.TakeRouletteReward(Count{&n}); }},
      {"TakeRouletteAccPoint", [](P& p, int& n) { return p.TakeRouletteAccPoint(Count{&n}); }},
      {"ExchangeReward", [](P& p, int& n) { return p.ExchangeReward(1, Count{&n}); }},
      {"EverydayEventReward", [](P& p, int& n) { return p.EverydayEventReward(1, Count{&n}); }},
      {"EverydayEventPurchase", [](P& p, int& n) { return p.EverydayEventPurchase(1, Count{&n}); }},
      // Stages, favour missions, weekly challenge, ad-paid extras.
      {"StartMatch", [](P& p, int& n) { return p.StartMatch({}, 0, false, Count{&n}); }},
      {"ClearMatchRegular", [](P& p, int& n) { return p.ClearMatchRegular(0, 0, "", 0, CMatchPlayData{}, Count{&n}); }},
      {"FailMatch", [](P& p, int& n) { return p.FailMatch(false, "", 0, 0, Count{&n}); }},
      {"RetryMatchRegular", [](P& p, int& n) { return p.RetryMatchRegular(Count{&n}); }},
      {"RetryMatchRegularAD", [](P& p, int& n) { return p.RetryMatchRegularAD(Count{&n}); }},
      {"StageClearExtraRewardAD",
       [](P& p, int& n) { return p.StageClearExtraRewardAD(0, MatchStageDifficulty::NORMAL, 3, CRewardInfo{}, Count{&n}); }},
      {"ClearChapter", [](P& p, int& n) { return p.ClearChapter(Count{&n}); }},
      {"StartMatch_FM", [](P& p, int& n) { return p.StartMatch_FM(NPCKind::TIRSA, Count{&n}); }},
      {"ClearMatchTimeScore_FM",
       [](P& p, int& n) { return p.ClearMatchTimeScore_FM(NPCKind::TIRSA, CMatchPlayData{}, 3, Count{&n}); }},
      {"FailMatch_FM", [](P& p, int& n) { return p.FailMatch_FM(false, NPCKind::TIRSA, Count{&n}); }},
      {"RetryMatchTimeScore", [](P& p, int& n) { return p.RetryMatchTimeScore(Count{&n}); }},
      {"RequestFavorMissionRank", [](P& p, int& n) { return p.RequestFavorMissionRank(Count{&n}); }},
      {"CheckFMRankingReward", [](P& p, int& n) { return p.CheckFMRankingReward(Count{&n}); }},
      {"StartWeeklyChallengeMatch", [](P& p, int& n) { return p.StartWeeklyChallengeMatch("0", {}, Count{&n}); }},
      {"ClearMatchWeeklyChallenge", [](P& p, int& n) { return p.ClearMatchWeeklyChallenge(1, 0, {}, Count{&n}); }},
      // Shop, passes, equipment, craft.
      {"PurchaseGold", [](P& p, int& n) { return p.PurchaseGold(1, Count{&n}); }},
      {"PurchaseCollectionBookItem", [](P& p, int& n) { return p.PurchaseCollectionBookItem(1, Count{&n}); }},
      {"PurchaseGameItem", [](P& p, int& n) { return p.PurchaseGameItem(1, Count{&n}); }},
      {"PurchaseBooster", [](P& p, int& n) { return p.PurchaseBooster(1, Count{&n}); }},
      {"PurchaseHeart", [](P& p, int& n) { return p.PurchaseHeart(Count{&n}); }},
      {"PurchaseAssistantSkinRuby", [](P& p, int& n) { return p.PurchaseAssistantSkinRuby(1, Count{&n}); }},
      {"PurchaseFurniture", [](P& p, int& n) { return p.PurchaseFurniture(1, Count{&n}); }},
      {"SyncStoreInfo", [](P& p, int& n) { return p.SyncStoreInfo(Count{&n}); }},
      {"PurchaseRuby", [receipt](P& p, int& n) { return p.PurchaseRuby(200, receipt, Count{&n}); }},
      {"PurchaseClothes", [receipt](P& p, int& n) { return p.PurchaseClothes(400, receipt, Count{&n}); }},
      {"PurchaseCashPackage", [receipt](P& p, int& n) { return p.PurchaseCashPackage(1000, receipt, Count{&n}); }},
      {"PurchaseSeasonPass", [receipt](P& p, int& n) { return p.PurchaseSeasonPass(950, receipt, Count{&n}); }},
      {"PurchaseClothesPass", [receipt](P& p, int& n) { return p.PurchaseClothesPass(951, receipt, Count{&n}); }},
      {"PurchaseSeasonPassScore", [](P& p, int& n) { return p.PurchaseSeasonPassScore(Count{&n}); }},
      {"PurchaseClothesPassScore", [](P& p, int& n) { return p.PurchaseClothesPassScore(Count{&n}); }},
      {"TakeSeasonPassReward",
       [](P& p, int& n) { return p.TakeSeasonPassReward(std::vector<int>{1}, std::nullopt, Count{&n}); }},
      {"TakeClothesPassReward", [](P& p, int& n) { return p.TakeClothesPassReward({1}, Count{&n}); }},
      {"EquipItem", [](P& p, int& n) { return p.EquipItem(1, Count{&n}); }},
      {"EquipItems", [](P& p, int& n) { return p.EquipItems({1, 2}, Count{&n}); }},
      {"EquipPlayerItems", [](P& p, int& n) { return p.EquipPlayerItems({{0, 1}}, Count{&n}); }},
      {"StartCraft", [](P& p, int& n) { return p.StartCraft(1, Count{&n}); }},
      {"CraftImmediate", [](P& p, int& n) { return p.CraftImmediate(1, Count{&n}); }},
      {"CraftReward", [](P& p, int& n) { return p.CraftReward(1, Count{&n}); }},
      // Missions, mail, town ad, witch world.
      {"TakeDailyReward", [](P& p, int& n) { return p.TakeDailyReward({}, Count{&n}); }},
      {"TakeWeekReward", [](P& p, int& n) { return p.TakeWeekReward({}, Count{&n}); }},
      {"TakeEventDailyReward", [](P& p, int& n) { return p.TakeEventDailyReward({}, Count{&n}); }},
      {"TakeAchievementReward", [](P& p, int& n) { return p.TakeAchievementReward({}, Count{&n}); }},
      {"TakeMailReward", [](P& p, int& n) { return p.TakeMailReward({1}, Count{&n}); }},
      {"TakeTownADView", [](P& p, int& n) { return p.TakeTownADView(Count{&n}); }},
      {"RequestWitchWorldTime", [](P& p, int& n) { return p.RequestWitchWorldTime(Count{&n}); }},
      {"GetWitchWorldInfo", [](P& p, int& n) { return p.GetWitchWorldInfo(Count{&n}); }},
      {"RefreshWitchWorldShop", [](P& p, int& n) { return p.RefreshWitchWorldShop(Count{&n}); }},
      {"PurchaseWitchWorld", [](P& p, int& n) { return p.PurchaseWitchWorld(3, Count{&n}); }},
      {"TouchTownWitch", [](P& p, int& n) { return p.TouchTownWitch(0, Count{&n}); }},
      {"StartMatch_Witch", [](P& p, int& n) { return p.StartMatch_Witch(301, {}, Count{&n}); }},
      {"RetryMatchWitch", [](P& p, int& n) { return p.RetryMatchWitch(301, Count{&n}); }},
      {"ClearMatchRegular_Witch", [](P& p, int& n) { return p.ClearMatchRegular_Witch(301, Count{&n}); }},
      {"FailMatch_Witch", [](P& p, int& n) { return p.FailMatch_Witch(false, Count{&n}); }},
      // Clubs, hearts, club events, chat, the friends' main list.
      {"CheckClubName", [](P& p, int& n) { return p.CheckClubName("Lilac", Count{&n}); }},
      {"CreateClub", [](P& p, int& n) { return p.CreateClub(1, "Lilac", "Hi", Count{&n}); }},
      {"EditClub", [](P& p, int& n) { return p.EditClub(10000, 2, "Hello", Count{&n}); }},
      {"FindClub", [](P& p, int& n) { return p.FindClub("Lilac", Count{&n}); }},
      {"ShowClubHeartList", [](P& p, int& n) { return p.ShowClubHeartList(Count{&n}); }},
      {"RequestClubHeart", [](P& p, int& n) { return p.RequestClubHeart(Count{&n}); }},
      {"SendClubHeart", [](P& p, int& n) { return p.SendClubHeart("cloneID_ADD_1", Count{&n}); }},
      {"GetClubHeart", [](P& p, int& n) { return p.GetClubHeart(Count{&n}); }},
      {"GetClubEventRankList", [](P& p, int& n) { return p.GetClubEventRankList(Count{&n}); }},
      {"GetClubEventRankReward", [](P& p, int& n) { return p.GetClubEventRankReward(Count{&n}); }},
      {"KickClubUser", [](P& p, int& n) { return p.KickClubUser("cloneID_ADD_0", Count{&n}); }},
      {"ShowClubDetail", [](P& p, int& n) { return p.ShowClubDetail(10000, Count{&n}); }},
      {"ShowClubRank", [](P& p, int& n) { return p.ShowClubRank(Count{&n}); }},
      {"RecommendClubList", [](P& p, int& n) { return p.RecommendClubList(Count{&n}); }},
      {"WithdrawClub", [](P& p, int& n) { return p.WithdrawClub(Count{&n}); }},
      {"JoinClub", [](P& p, int& n) { return p.JoinClub(2, Count{&n}); }},
      {"GetClubChatList", [](P& p, int& n) { return p.GetClubChatList(0, Count{&n}); }},
      {"GetClubChatHistoryList", [](P& p, int& n) { return p.GetClubChatHistoryList(5, Count{&n}); }},
      {"PushClubChat", [](P& p, int& n) { return p.PushClubChat(0, 1, "hi", Count{&n}); }},
      {"GetMainFriendsList", [](P& p, int& n) { return p.GetMainFriendsList(Count{&n}); }},
      {"GetFriendDetailInfo", [](P& p, int& n) { return p.GetFriendDetailInfo(4, Count{&n}); }},
      {"SendFriendHeart", [](P& p, int& n) { return p.SendFriendHeart(4, Count{&n}); }},
      {"TakeFriendHeart", [](P& p, int& n) { return p.TakeFriendHeart(4, Count{&n}); }},
      {"DeleteFriend", [](P& p, int& n) { return p.DeleteFriend(4, Count{&n}); }},
      {"GetFriendRequestInfo", [](P& p, int& n) { return p.GetFriendRequestInfo(Count{&n}); }},
      {"ReplyFriendRequest", [](P& p, int& n) { return p.ReplyFriendRequest(-1, 1, Count{&n}); }},
      {"GetRecommendFriendsList", [](P& p, int& n) { return p.GetRecommendFriendsList(Count{&n}); }},
      {"CreateFriendRequest", [](P& p, int& n) { return p.CreateFriendRequest(4, Count{&n}); }},
      {"SearchUser", [](P& p, int& n) { return p.SearchUser("Oren", Count{&n}); }},
      {"CancelFriendRequest", [](P& p, int& n) { return p.CancelFriendRequest(3, Count{&n}); }},
      {"CreateUser", [](P& p, int& n) { return p.CreateUser("Oren", Count{&n}); }},
  };
  // Each is called inside a frame, as a screen calls it, and answers on a
  // later frame: not inside the call, nor at the end of the call's frame
  // (where the operation acts). StartWeeklyChallengeMatch alone answers in
  // its first step, which nothing waits for (no screen calls it).
  for (const auto& [name, start] : members) {
    // The name is a plain character pointer; the string_view makes the comparison look at the
    // letters and not at the address.
    const bool answersAtOnce = std::string_view(name) == "StartWeeklyChallengeMatch";
    int answers = 0;
    // True until the call has been made, so a frame that never runs the call fails the check below
    // instead of passing it unseen.
    bool answeredInCall = true;
    platform::RoutineHandle running;
    // The call waits in nextUpdate until the next Step, which puts it inside a frame. The lambda
    // refers to locals of this pass, so it has to run before the pass ends; the Step(1) right
    // after sees to that. `start` is captured by an initializer because it is a structured
    // binding, which not every compiler lets a lambda capture by name.
    host->nextUpdate = [&, &start = start] {
      running = runtime->Routines().Start(*host, start(*server, answers));
      // Read straight after Start returns, so it tells an answer given during the start from one
      // given later in the frame, which the count after Step(1) catches.
      answeredInCall = answers != 0;
    };
    runtime->Step(1);
    if (!answersAtOnce) {
      EXPECT_FALSE(answeredInCall) << name << " answered inside its call";
      EXPECT_EQ(answers, 0) << name << " answered in its call's frame";
    }
    // At most 50 more frames, so a routine that never ends fails its row instead of hanging the
    // test. The save queue is drained before each frame, so an operation that waits for its save
    // depends on frames and not on the speed of the disk.
    for (int frame = 0; frame < 50 && !running.IsDone(); ++frame) {
      platform::SaveQueue::Shared().Drain();
      runtime->Step(1);
    }
    // These checks don't stop the walk, so one run reports each member that fails. A routine that
    // did not end stays behind while the later rows run, so failures after it may come from it.
    EXPECT_TRUE(running.IsDone()) << name << " never ended";
    // Two more frames after the end give a second callback time to arrive. The count of exactly 1
    // then fails both for a missing answer and for a doubled one.
    runtime->Step(2);
    EXPECT_EQ(answers, 1) << name;
  }

  // Left silent on purpose: each ends after a frame and calls nothing back.
  // - GetWeeklyChallengeInfo: no weekly challenge is kept offline; its
  //   caller goes on with the default record it put in place.
  const std::vector<std::pair<const char*, Start>> silent{
      {"GetWeeklyChallengeInfo", [](P& p, int& n) { return p.GetWeeklyChallengeInfo(Count{&n}); }},
  };
  // Run drives these without the start inside a frame, since there is no answer whose moment could
  // matter. The frame count is exact: ending at once or waiting for anything more would both fail.
  // The two extra frames catch a late callback.
  for (const auto& [name, start] : silent) {
    int answers = 0;
    EXPECT_EQ(Run(start(*server, answers)), 1) << name << " did not end after one frame";
    runtime->Step(2);
    EXPECT_EQ(answers, 0) << name;
  }

  int started = 0;
  // Startup isn't driven as a routine: its callback must have run by the time the call returns, so
  // the counter is read with no frame between.
  server->Startup(Count{&started});
  EXPECT_EQ(started, 1);
  // WithdrawAccount has no callback: it ends.
  EXPECT_GE(Run(server->WithdrawAccount()), 0);

  // An operation not built for a mode logs and answers Unknown.
  std::optional<E> regularFM;
  // The optional starts empty, so no answer at all can't be taken for Unknown. The refusal behaves
  // like any other operation, with at least one frame taken and one callback made, so a caller
  // that waits for it goes on.
  EXPECT_GE(Run(server->ClearMatchRegular_FM(NPCKind::TIRSA, CMatchPlayData{}, [&](E e) { regularFM = e; })), 1);
  EXPECT_EQ(regularFM, E::Unknown);
  // The log line names the member, which tells this refusal from another that answers Unknown too.
  EXPECT_TRUE(log.Contains("CPomeloProtocolWithDummy.ClearMatchRegular_FM() - Reject"));
}

}  // namespace
